#pragma once
// A PDF report reaches its file only whole. QPrinter writes a PDF file itself and says nothing when
// the disk fills up on the way; so the report is printed into a temporary file first, checked for
// its complete structure and then put in place through the program's checked writer.

#include <QByteArray>
#include <QString>

namespace kv {

// True when the bytes end in a trailer whose cross-reference table points at every object in place
// (a file cut short, or with a part missing, fails this).
bool PdfVollstaendig(const QByteArray& pdf);

// Checks the printed temporary file and writes it to ziel; false and the reason in *fehler when the
// file is incomplete or could not be written (ziel then stays as it was).
bool PdfAblegen(const QString& zwischen, const QString& ziel, QString* fehler);

} // namespace kv
