/*
 * Builds and parses the framed byte stream: RahmenBauen wraps a payload, and RahmenLeser collects
 * incoming bytes and cuts intact payloads out of them. Bytes that belong to no valid frame are
 * dropped into a short text log and a running count.
 */
#include "Rahmen.h"

namespace sentrax::protokoll {

// Bitwise MSB-first CRC with polynomial 1021; pass a previous result as crc to continue over more
// data.
quint16 Crc16(const char* daten, qsizetype n, quint16 crc) {
    for (qsizetype i = 0; i < n; ++i) {
        crc ^= quint16(quint8(daten[i])) << 8;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? quint16((crc << 1) ^ 0x1021) : quint16(crc << 1);
    }
    return crc;
}

QByteArray RahmenBauen(const QByteArray& nutzlast) {
    Q_ASSERT(nutzlast.size() <= kMaxNutzlast);
    const auto n = quint16(nutzlast.size());
    QByteArray r;
    r.reserve(nutzlast.size() + kRahmenZusatz);
    r.append(kStart);
    r.append(char(n & 0xFF));
    r.append(char(n >> 8));
    r.append(char((n & 0xFF) ^ (n >> 8) ^ 0xFF));
    r.append(nutzlast);
    const quint16 crc = Crc16(r.constData() + 1, r.size() - 1);
    r.append(char(crc & 0xFF));
    r.append(char(crc >> 8));
    return r;
}

void RahmenLeser::verwerfen(qsizetype n) {
    fremdtext_.append(puffer_.left(n));
    // Keeps only the latest 256 discarded bytes, while verworfen_ counts all of them.
    if (fremdtext_.size() > 256) fremdtext_.remove(0, fremdtext_.size() - 256);
    verworfen_ += n;
    puffer_.remove(0, n);
}

bool RahmenLeser::naechster(QByteArray& nutzlast) {
    for (;;) {
        const qsizetype s = puffer_.indexOf(kStart);
        if (s < 0) {
            verwerfen(puffer_.size());
            return false;
        }
        if (s > 0) verwerfen(s);
        if (puffer_.size() < kKopfBytes) return false;
        const auto lo = quint8(puffer_[1]), hi = quint8(puffer_[2]), pruef = quint8(puffer_[3]);
        const int n = lo | (hi << 8);
        // A bad length check or an oversized length marks this 7E as a false start: drop that one
        // byte and search again.
        if (quint8(lo ^ hi ^ 0xFF) != pruef || n > kMaxNutzlast) {
            verwerfen(1);
            continue;
        }
        // Example: n 10 needs 16 bytes, 4 head, 10 payload and the CRC at 14 and 15.
        if (puffer_.size() < n + kRahmenZusatz) return false;
        const quint16 crc = Crc16(puffer_.constData() + 1, 3 + n);
        const quint16 ist = quint8(puffer_[kKopfBytes + n]) | (quint8(puffer_[kKopfBytes + n + 1]) << 8);
        if (crc != ist) {
            verwerfen(1);
            continue;
        }
        nutzlast = puffer_.mid(kKopfBytes, n);
        puffer_.remove(0, n + kRahmenZusatz);
        return true;
    }
}

void RahmenLeser::stillstand() {
    if (!puffer_.isEmpty()) verwerfen(1);
}

void RahmenLeser::leeren() {
    puffer_.clear();
    fremdtext_.clear();
}

} // namespace sentrax::protokoll
