#pragma once
#include <QString>
#include <QStringList>

namespace kv {

// Splits a raw command line at tab characters only, so a path with blanks stays one argument,
// quotes included. At most maxArgs arguments are returned; the rest of the text is ignored.
QStringList BefehlsZeileAbrufen(const QString& rohtext, int maxArgs = 10);

// The raw text a desktop launcher would pass: the arguments joined by tabs, each wrapped in double
// quotes unless it already is.
QString RohBefehlszeile(const QStringList& argumente);

// Step of start-up: the data files named on the command line, as full paths without quotes. Only
// arguments of the form "…​.kv1" (quoted, lower-case extension) count; the first maxArgs are looked at.
QStringList DatendateienAusBefehlszeile(const QString& rohtext, int maxArgs = 2);

} // namespace kv
