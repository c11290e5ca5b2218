#pragma once
// Writing a file so that a full disk or a failing medium never leaves an empty or cut-off file that
// looks saved. Qt 6.4's QSaveFile::commit() flushes its last buffered block but ignores the error of
// that flush and puts the short file in place; every writer of the program finishes its QSaveFile
// here instead.

#include <QByteArray>
#include <QFileDevice>
#include <QString>

class QIODevice;
class QSaveFile;

namespace kv {

struct SchreibFehler {
    QFileDevice::FileError art = QFileDevice::NoError;
    QString text; // the system's description, e.g. "No space left on device"
};

// Writes all n bytes: a write that falls short (a full disk takes part of a block) is carried on, so
// that the next attempt fails with the system's reason; false when one fails.
bool GanzSchreiben(QIODevice& dev, const char* daten, qint64 n);
bool GanzSchreiben(QIODevice& dev, const QByteArray& daten);

// Pushes out what is still buffered, checks that every byte reached the file and only then puts the
// file in place. On failure the new file is discarded (the old one stays as it was), *fehler holds the
// reason and false comes back. A write that failed or fell short earlier counts as a failure too, and
// so does inhaltGanz == false (the caller's own writing failed): the file is discarded either way.
bool SaveFileAbschliessen(QSaveFile& f, SchreibFehler* fehler = nullptr, bool inhaltGanz = true);

// Writes all n bytes: a write that falls short (a full disk takes part of a block) is carried on, so
// that the next attempt fails with the system's reason; false when one fails.
bool GanzSchreiben(QIODevice& dev, const char* daten, qint64 n);
bool GanzSchreiben(QIODevice& dev, const QByteArray& daten);

// Pushes out what is still buffered and tells whether every byte written so far reached the file.
bool AllesGeschrieben(QFileDevice& f, SchreibFehler* fehler = nullptr);

// Writes bytes as a whole file the same way: complete, or not at all.
bool DateiSicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler = nullptr);

} // namespace kv
