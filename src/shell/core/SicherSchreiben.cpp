#include "shell/core/SicherSchreiben.h"

#include <QSaveFile>

namespace kv {
namespace {

void fehlerMerken(const QFileDevice& f, SchreibFehler* fehler) {
    if (fehler) {
        fehler->art = f.error() != QFileDevice::NoError ? f.error() : QFileDevice::WriteError;
        fehler->text = f.errorString();
    }
}

bool fehlschlag(QSaveFile& f, SchreibFehler* fehler) {
    fehlerMerken(f, fehler);
    // Discards the temporary file; the error text was taken first because cancelling replaces it.
    if (f.isOpen()) f.cancelWriting();
    return false;
}

} // namespace

bool SaveFileAbschliessen(QSaveFile& f, SchreibFehler* fehler, bool inhaltGanz) {
    if (!f.isOpen() || !inhaltGanz) return fehlschlag(f, fehler);
    if (!AllesGeschrieben(f)) return fehlschlag(f, fehler);
    if (!f.commit()) {
        if (fehler) {
            fehler->art = f.error() != QFileDevice::NoError ? f.error() : QFileDevice::RenameError;
            fehler->text = f.errorString();
        }
        return false;
    }
    return true;
}

bool AllesGeschrieben(QFileDevice& f, SchreibFehler* fehler) {
    // flush() reports what QSaveFile::commit() would swallow; error() also holds a failed or short
    // earlier write.
    if (f.error() == QFileDevice::NoError && f.flush() && f.error() == QFileDevice::NoError) return true;
    fehlerMerken(f, fehler);
    return false;
}

bool DateiSicherSchreiben(const QString& pfad, const QByteArray& daten, SchreibFehler* fehler) {
    QSaveFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) return fehlschlag(f, fehler);
    if (f.write(daten) != daten.size()) return fehlschlag(f, fehler);
    return SaveFileAbschliessen(f, fehler);
}

} // namespace kv
