/*
 * Sends numbered request frames to the converter and waits for the matching answer, and exchanges
 * text lines with a modem on the same transport. Both paths feed received bytes into the frame
 * reader `leser_` and count sent and received bytes on the object. `anfrage` accepts only a frame
 * with its own sequence number and the answer bit on its operation, so late answers to earlier
 * requests are dropped. `modemZeile` empties the reader first and hands any bytes that follow the
 * final modem line back to it.
 */
#include "Leitung.h"

#include "protocol/Status.h"

#include <QElapsedTimer>
#include <QThread>

namespace sentrax {

using namespace protokoll;

// The status is little-endian in bytes 2 and 3: 0x05, 0x00 gives 5. The answer counts as
// status-only when it is exactly 4 bytes long, or 5 bytes with a zero last byte.
bool NurStatus(const QByteArray& antwort, qint16& status) {
    if (antwort.size() < 4) return false;
    status = qint16(quint8(antwort[2]) | (quint8(antwort[3]) << 8));
    return antwort.size() == 4 || (antwort.size() == 5 && antwort[4] == 0);
}

int Leitung::anfrage(Op op, const std::function<QByteArray(Kopf)>& kodieren, QByteArray& antwort, int zusatzWartenMs) {
    const Kopf kopf{++seq_, quint8(op)};
    const QByteArray rahmen = RahmenBauen(kodieren(kopf));
    const qsizetype verworfenVorher = leser_.verworfeneBytes();
    leser_.fremdtextLeeren();
    // Our request takes its own time on the line before the converter can answer.
    const int leitungMs = int(rahmen.size() * 10 * 1000 / 4800);
    int ergebnis = KeineAntwort;
    for (int versuch = 1; versuch <= grenzen.versuche; ++versuch) {
        if (!transport_->schreiben(rahmen)) return PortSchreiben;
        gesendet_ += rahmen.size();
        ++rahmen_;
        QElapsedTimer uhr;
        uhr.start();
        qint64 frist = grenzen.erstesByteMs + leitungMs + zusatzWartenMs;
        for (;;) {
            const qint64 rest = frist - uhr.elapsed();
            // A synchronous transport is not stopped by the deadline; its loop ends only on an
            // empty read.
            if (rest <= 0 && !transport_->synchron()) break;
            const QByteArray bytes = transport_->lesen(int(std::max<qint64>(rest, 1)));
            if (bytes.isEmpty()) {
                if (transport_->verschwunden()) return PortLesen;
                if (transport_->synchron()) break;
                continue;
            }
            empfangen_ += bytes.size();
            leser_.hinzufuegen(bytes);
            QByteArray n;
            while (leser_.naechster(n)) {
                Kopf k;
                if (KopfLesen(n, k) && k.seq == kopf.seq && k.op == (kopf.op | kAntwortBit)) {
                    antwort = n;
                    if (zusatzMs > 0) QThread::msleep(zusatzMs);
                    return OK;
                }
                // an answer to an earlier request that came too late: not ours
            }
            // Each batch of bytes moves the deadline to `pauseMs` from now, so the wait lasts as
            // long as the line keeps talking.
            frist = uhr.elapsed() + grenzen.pauseMs;
        }
        // The line went quiet: whatever is left is garbage or a damaged frame. Look behind each
        // false start once more; a good frame may hide there.
        while (!leser_.leer()) {
            leser_.stillstand();
            QByteArray n;
            while (leser_.naechster(n)) {
                Kopf k;
                if (KopfLesen(n, k) && k.seq == kopf.seq && k.op == (kopf.op | kAntwortBit)) {
                    antwort = n;
                    return OK;
                }
            }
        }
        // A lost carrier ends the request with no further tries.
        if (leser_.fremdtext().contains("NO CARRIER")) {
            traegerVerloren_ = true;
            return VerbindungVerloren;
        }
        // Only the last try's result is returned: `VerbindungGestoert` if any bytes were discarded
        // since this request began, otherwise `KeineAntwort`.
        ergebnis = leser_.verworfeneBytes() > verworfenVorher ? VerbindungGestoert : KeineAntwort;
    }
    return ergebnis;
}

// Returns the trimmed first line that starts with one of `endungen`. It returns empty on a failed
// write, on a timeout, or on an empty read from a synchronous transport; `text` keeps everything
// received.
QByteArray Leitung::modemZeile(const QByteArray& zeile, const QList<QByteArray>& endungen, int timeoutMs, QByteArray& text) {
    text.clear();
    leser_.leeren();
    if (!transport_->schreiben(zeile + "\r")) return {};
    gesendet_ += zeile.size() + 1;
    QElapsedTimer uhr;
    uhr.start();
    for (;;) {
        for (const QByteArray& z : text.split('\n')) {
            const QByteArray t = z.trimmed();
            for (const QByteArray& e : endungen)
                if (t.startsWith(e)) {
                    // bytes after the final line belong to the data that follows (after CONNECT)
                    const qsizetype ende = text.indexOf('\n', text.indexOf(t)) + 1;
                    if (ende > 0 && ende < text.size()) leser_.hinzufuegen(text.mid(ende));
                    return t;
                }
        }
        const qint64 rest = timeoutMs - uhr.elapsed();
        if (rest <= 0) return {};
        const QByteArray b = transport_->lesen(int(rest));
        if (b.isEmpty() && transport_->synchron()) return {};
        empfangen_ += b.size();
        text += b;
    }
}

} // namespace sentrax
