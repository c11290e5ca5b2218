#pragma once
// Files a person picks may be anything the file system holds: a device that never ends, a FIFO
// that never answers, a folder. Only regular files are read, and never more than a reader needs.

#include <QByteArray>
#include <QString>

namespace kv {

// True for a regular file or a link to one.
bool IstNormaleDatei(const QString& pfad);

enum class BegrenztGelesen { Ok, KeineNormaleDatei, ZuGross, Fehler };

// Reads a whole regular file of at most maxBytes. On Fehler (also: missing) the system's description
// is in *fehler.
BegrenztGelesen BegrenztLesen(const QString& pfad, qint64 maxBytes, QByteArray& inhalt, QString* fehler = nullptr);

} // namespace kv
