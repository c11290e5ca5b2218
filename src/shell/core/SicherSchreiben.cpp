#include "shell/core/SicherSchreiben.h"

#include "shell/core/Texte.h"

#include <QFile>
#include <QSaveFile>

namespace kv {
namespace {

void fehlerMerken(QFileDevice& f, SchreibFehler* fehler) {
    // A write that fell short (a full disk takes part of a block) leaves the rest in the buffer and
    // no reason; writing it once more brings the system's own ("No space left on device").
    if (f.isOpen() && f.error() != QFileDevice::NoError && f.errorString() == QFile().errorString()) f.flush();
    if (fehler) {
        fehler->art = f.error() != QFileDevice::NoError ? f.error() : QFileDevice::WriteError;
        fehler->text = f.error() != QFileDevice::NoError ? f.errorString() : LeseText(1803);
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

bool GanzSchreiben(QIODevice& dev, const char* daten, qint64 n) {
    for (qint64 fertig = 0; fertig < n;) {
        const qint64 k = dev.write(daten + fertig, n - fertig);
        if (k <= 0) return false;
        fertig += k;
    }
    return true;
}

bool GanzSchreiben(QIODevice& dev, const QByteArray& daten) { return GanzSchreiben(dev, daten.constData(), daten.size()); }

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
    if (!GanzSchreiben(f, daten)) return fehlschlag(f, fehler);
    return SaveFileAbschliessen(f, fehler);
}

} // namespace kv
