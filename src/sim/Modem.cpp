/*
 * Emulates the command mode of a dial-up modem: bytes are gathered into lines ended by CR, each
 * line is answered, and a successful dial switches to connected and hands back the remaining
 * bytes. Hanging up or a lost carrier clears connection, login and any partial line.
 */
#include "Modem.h"

#include "protocol/Status.h"

namespace sim {

namespace {
QByteArray antwort(const char* t) { return QByteArray("\r\n") + t + "\r\n"; }
QByteArray ziffern(const QByteArray& s) {
    QByteArray r;
    for (char c : s)
        if (c >= '0' && c <= '9') r.append(c);
    return r;
}
} // namespace

QByteArray Modem::befehlsmodus(const QByteArray& bytes, QByteArray& rest) {
    QByteArray aus;
    rest.clear();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        // LF is ignored and characters beyond 256 per line are dropped.
        if (c == '\n') continue;
        if (c != '\r') {
            if (zeile_.size() < 256) zeile_.append(c);
            continue;
        }
        // Compared without case and surrounding spaces; blank lines get no answer.
        const QByteArray z = zeile_.trimmed().toUpper();
        zeile_.clear();
        if (z.isEmpty()) continue;
        if (!z.startsWith("AT")) {
            aus += antwort("ERROR");
            continue;
        }
        if (z.startsWith("ATD")) {
            // Only digits count, so ATDT 0 12-3 dials 0123.
            const QByteArray nummer = ziffern(z.mid(3));
            if (konfig.besetzt) {
                aus += antwort("BUSY");
            } else if (nummer.isEmpty() || (!konfig.rufnummer.isEmpty() && nummer != ziffern(konfig.rufnummer))) {
                aus += antwort("NO CARRIER");
            } else {
                aus += antwort("CONNECT 9600");
                verbunden_ = true;
                angemeldet_ = false;
                fehlversuche_ = 0;
                // Returns at once: bytes after this CR belong to the data path.
                rest = bytes.mid(i + 1);
                return aus;
            }
            continue;
        }
        if (z.startsWith("ATH") || z == "AT" || z.startsWith("ATZ")) {
            aus += antwort("OK");
            continue;
        }
        // Any other AT line counts as an init string.
        aus += antwort(konfig.initAblehnen ? "ERROR" : "OK");
    }
    return aus;
}

void Modem::auflegen() {
    verbunden_ = false;
    angemeldet_ = false;
    zeile_.clear();
}

QByteArray Modem::traegerVerloren() {
    auflegen();
    return antwort("NO CARRIER");
}

int Modem::anmelden(const QByteArray& passwort) {
    // An empty configured password accepts anything; wrong ones are counted until the next
    // connect.
    if (konfig.passwort.isEmpty() || passwort == konfig.passwort) {
        angemeldet_ = true;
        return sentrax::OK;
    }
    ++fehlversuche_;
    return sentrax::PasswortFalsch;
}

} // namespace sim
