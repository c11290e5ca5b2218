#pragma once
// Comment templates: a text file read as delimited items, one comment line per item.

#include <QString>
#include <QStringList>

namespace kv {

// Splits template text into items: an item ends at a comma or a line end; enclosing double quotes
// are removed (a quoted item may hold commas); blanks around unquoted items are dropped.
QStringList VorlagenEintraege(const QString& inhalt);

// Reads a template file. On failure the result is empty and fehler holds the run-time error text.
bool VorlageLesen(const QString& pfad, QStringList& eintraege, QString* fehler = nullptr);

// The comment built from the items: each item followed by CR LF.
QString KommentarAusEintraegen(const QStringList& eintraege);

} // namespace kv
