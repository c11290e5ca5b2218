#pragma once
// Little-endian writing and bounds-checked reading of payload fields.

#include <QByteArray>
#include <cstring>

namespace sentrax::protokoll {

class Schreiber {
public:
    QByteArray daten;
    void u8(quint8 v) { daten.append(char(v)); }
    void u16(quint16 v) { u8(v & 0xFF); u8(v >> 8); }
    void i16(qint16 v) { u16(quint16(v)); }
    void u32(quint32 v) { u16(v & 0xFFFF); u16(v >> 16); }
    void i32(qint32 v) { u32(quint32(v)); }
    void f64(double v) {
        quint64 b;
        std::memcpy(&b, &v, 8);
        u32(quint32(b & 0xFFFFFFFFu));
        u32(quint32(b >> 32));
    }
    // A short text: one length byte, then at most 255 single-byte characters.
    void text(const QByteArray& t) {
        const QByteArray k = t.left(255);
        u8(quint8(k.size()));
        daten.append(k);
    }
};

// Every read checks the remaining length; after the first short read ok() stays false and all
// further reads give 0, so a decoder checks ok() once at the end.
class Leser {
public:
    explicit Leser(const QByteArray& d, qsizetype pos = 0) : d_(d), p_(pos) {}
    bool ok() const { return ok_; }
    bool amEnde() const { return p_ == d_.size(); }
    qsizetype rest() const { return d_.size() - p_; }
    quint8 u8() {
        if (!brauche(1)) return 0;
        return quint8(d_[p_++]);
    }
    quint16 u16() {
        if (!brauche(2)) return 0;
        const quint16 v = quint8(d_[p_]) | (quint8(d_[p_ + 1]) << 8);
        p_ += 2;
        return v;
    }
    qint16 i16() { return qint16(u16()); }
    quint32 u32() {
        if (!brauche(4)) return 0;
        const quint32 lo = u16();
        return lo | (quint32(u16()) << 16);
    }
    qint32 i32() { return qint32(u32()); }
    double f64() {
        if (!brauche(8)) return 0;
        const quint64 lo = u32();
        const quint64 b = lo | (quint64(u32()) << 32);
        double v;
        std::memcpy(&v, &b, 8);
        return v;
    }
    QByteArray text() {
        const int n = u8();
        if (!brauche(n)) return {};
        const QByteArray t = d_.mid(p_, n);
        p_ += n;
        return t;
    }

private:
    bool brauche(qsizetype n) {
        if (!ok_ || d_.size() - p_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }
    const QByteArray& d_;
    qsizetype p_;
    bool ok_ = true;
};

} // namespace sentrax::protokoll
