/*
 * Turns each protocol message into a payload and back. Encoders start with mitKopf, so sequence
 * number and operation code fill the first two bytes, then append the fields little-endian through
 * Schreiber; each decoder reads the same fields in the same order with a Leser starting at offset
 * 2. Block answers carry their values in the delta coding of WerteKodieren and WerteDekodieren,
 * and both sides must use the same decimal places.
 */
#include "Nachricht.h"

#include "Puffer.h"

#include <algorithm>
#include <cmath>

namespace sentrax::protokoll {

namespace {

Schreiber mitKopf(Kopf k) {
    Schreiber s;
    s.u8(k.seq);
    s.u8(k.op);
    return s;
}

// A decoded message counts only if no read ran short and no byte is left over.
template <typename T>
std::optional<T> fertig(const Leser& l, T t) {
    if (!l.ok() || !l.amEnde()) return std::nullopt;
    return t;
}

// dp must lie in 0..6; every caller clamps or checks it first.
double zehnHoch(int dp) {
    static const double p[] = {1, 10, 100, 1000, 10000, 100000, 1000000};
    return p[dp];
}

// Value tokens. Deltas are taken between the scaled integers (value x 10^dp) of consecutive
// plain values; error reports and raw doubles leave the running value unchanged.
enum : quint8 { kAbsolut = 0xF0, kFehler = 0xF1, kRoh = 0xF2 };

} // namespace

QByteArray WerteKodieren(const QList<double>& werte, int dp) {
    dp = std::clamp(dp, 0, 6);
    const double p = zehnHoch(dp);
    Schreiber s;
    qint64 vorher = 0;
    for (double x : werte) {
        if (x >= kFehlerwertBasis && x < kFehlerwertBasis + 65536 && x == std::floor(x)) {
            s.u8(kFehler);
            s.u16(quint16(x - kFehlerwertBasis));
            continue;
        }
        const double skaliert = x * p;
        // Goes raw (token plus 8 bytes) for NaN, infinities, values whose scaled form leaves the
        // 32-bit range, or values that 10^dp cannot carry exactly; the decoder divides the same
        // way, so compact values come back identical. Example: dp 1 sends 20.55 raw.
        if (!(std::fabs(skaliert) < 2147483647.0) || double(std::llround(skaliert)) / p != x) {
            s.u8(kRoh);
            s.f64(x);
            continue;
        }
        const qint64 v = std::llround(skaliert);
        const qint64 d = v - vorher;
        // Deltas use 7, 14 or 21 signed bits behind the prefixes 0, 10 and 110, so leading bytes
        // from E0 up stay free for the tokens. Example: dp 1, values 20.5 then 20.7 scale to 205
        // and 207, sending 80 CD for delta 205 and 02 for delta 2.
        if (d >= -64 && d <= 63) {
            s.u8(quint8(d & 0x7F));
        } else if (d >= -8192 && d <= 8191) {
            s.u8(quint8(0x80 | ((d >> 8) & 0x3F)));
            s.u8(quint8(d & 0xFF));
        } else if (d >= -1048576 && d <= 1048575) {
            s.u8(quint8(0xC0 | ((d >> 16) & 0x1F)));
            s.u8(quint8((d >> 8) & 0xFF));
            s.u8(quint8(d & 0xFF));
        } else {
            // The range check above keeps v inside qint32.
            s.u8(kAbsolut);
            s.i32(qint32(v));
        }
        vorher = v;
    }
    return s.daten;
}

// pos moves behind the last value only on success; on failure werte may hold part of the values.
bool WerteDekodieren(const QByteArray& d, qsizetype& pos, int anzahl, int dp, QList<double>& werte) {
    if (dp < 0 || dp > 6 || anzahl < 0) return false;
    const double p = zehnHoch(dp);
    Leser l(d, pos);
    qint64 vorher = 0;
    werte.clear();
    werte.reserve(anzahl);
    for (int i = 0; i < anzahl && l.ok(); ++i) {
        const quint8 b = l.u8();
        if (b < 0x80) {
            // Bit 6 is the sign: 7D gives 7D - 80 = -3.
            vorher += (b & 0x40) ? qint64(b) - 0x80 : qint64(b);
        } else if (b < 0xC0) {
            qint64 v = (qint64(b & 0x3F) << 8) | l.u8();
            // The encoder sends -200 as BF 38: 3F38 is 16184, minus 4000 hex gives -200.
            if (v & 0x2000) v -= 0x4000;
            vorher += v;
        } else if (b < 0xE0) {
            qint64 v = (qint64(b & 0x1F) << 16) | (qint64(l.u8()) << 8);
            v |= l.u8();
            if (v & 0x100000) v -= 0x200000;
            vorher += v;
        } else if (b == kAbsolut) {
            vorher = l.i32();
        } else if (b == kFehler) {
            werte.append(kFehlerwertBasis + l.u16());
            continue;
        } else if (b == kRoh) {
            werte.append(l.f64());
            continue;
        } else {
            return false;
        }
        werte.append(double(vorher) / p);
    }
    // A short read ends the loop early, possibly after appending a zero value; this check turns it
    // into failure.
    if (!l.ok() || werte.size() != anzahl) return false;
    pos = d.size() - l.rest();
    return true;
}

QByteArray Kodieren(Kopf k, const BefehlAnfrage& a) {
    Schreiber s = mitKopf(k);
    s.u16(a.adresse);
    s.u16(a.befehl);
    s.i16(a.kennung);
    s.f64(a.wert);
    s.i32(a.zahl);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const BefehlAntwort& a) {
    Schreiber s = mitKopf(k);
    s.i16(a.status);
    s.i16(a.kennung);
    s.f64(a.wert);
    s.i32(a.zahl);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const TextAnfrage& a) {
    Schreiber s = mitKopf(k);
    s.u16(a.adresse);
    s.u8(a.modus);
    s.i16(a.kennung);
    s.i16(a.zusatz);
    s.text(a.text);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const TextAntwort& a) {
    Schreiber s = mitKopf(k);
    s.i16(a.status);
    s.i16(a.kennung);
    s.i16(a.zusatz);
    s.text(a.text);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const BlockAnfrage& a) {
    Schreiber s = mitKopf(k);
    s.u16(a.adresse);
    s.u16(a.befehl);
    s.f64(a.start);
    s.i32(a.anzahl);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const BlockAntwort& a, int dp) {
    Schreiber s = mitKopf(k);
    // dp is clamped before it is written, so the receiver scales back with the same places; the
    // count, not the byte length, tells the decoder how many values follow.
    dp = std::clamp(dp, 0, 6);
    s.i16(a.status);
    s.u16(quint16(a.werte.size()));
    s.u8(quint8(dp));
    s.daten.append(WerteKodieren(a.werte, dp));
    return s.daten;
}
QByteArray Kodieren(Kopf k, const SucheAnfrage& a) {
    Schreiber s = mitKopf(k);
    s.u8(a.modus);
    return s.daten;
}
QByteArray Kodieren(Kopf k, const SucheAntwort& a) {
    Schreiber s = mitKopf(k);
    s.i16(a.status);
    s.u16(quint16(a.module.size()));
    for (const Modul& m : a.module) {
        s.u32(m.id);
        s.u16(m.adresse);
    }
    return s.daten;
}
QByteArray Kodieren(Kopf k, const TextNachricht& a) {
    Schreiber s = mitKopf(k);
    s.i16(a.status);
    s.text(a.text);
    return s.daten;
}

// Only peeks at the head; the decoders below take the same whole payload and skip the two bytes
// themselves.
bool KopfLesen(const QByteArray& nutzlast, Kopf& k) {
    if (nutzlast.size() < 2) return false;
    k.seq = quint8(nutzlast[0]);
    k.op = quint8(nutzlast[1]);
    return true;
}

std::optional<BefehlAnfrage> BefehlAnfrageLesen(const QByteArray& n) {
    Leser l(n, 2);
    BefehlAnfrage a;
    a.adresse = l.u16();
    a.befehl = l.u16();
    a.kennung = l.i16();
    a.wert = l.f64();
    a.zahl = l.i32();
    return fertig(l, a);
}
std::optional<BefehlAntwort> BefehlAntwortLesen(const QByteArray& n) {
    Leser l(n, 2);
    BefehlAntwort a;
    a.status = l.i16();
    a.kennung = l.i16();
    a.wert = l.f64();
    a.zahl = l.i32();
    return fertig(l, a);
}
std::optional<TextAnfrage> TextAnfrageLesen(const QByteArray& n) {
    Leser l(n, 2);
    TextAnfrage a;
    a.adresse = l.u16();
    a.modus = l.u8();
    a.kennung = l.i16();
    a.zusatz = l.i16();
    a.text = l.text();
    return fertig(l, a);
}
std::optional<TextAntwort> TextAntwortLesen(const QByteArray& n) {
    Leser l(n, 2);
    TextAntwort a;
    a.status = l.i16();
    a.kennung = l.i16();
    a.zusatz = l.i16();
    a.text = l.text();
    return fertig(l, a);
}
std::optional<BlockAnfrage> BlockAnfrageLesen(const QByteArray& n) {
    Leser l(n, 2);
    BlockAnfrage a;
    a.adresse = l.u16();
    a.befehl = l.u16();
    a.start = l.f64();
    a.anzahl = l.i32();
    return fertig(l, a);
}
std::optional<BlockAntwort> BlockAntwortLesen(const QByteArray& n) {
    Leser l(n, 2);
    BlockAntwort a;
    a.status = l.i16();
    const int anzahl = l.u16();
    const int dp = l.u8();
    // Count and dp must be read before decoding the values; bytes after the last value also reject
    // the answer.
    if (!l.ok()) return std::nullopt;
    qsizetype pos = n.size() - l.rest();
    if (!WerteDekodieren(n, pos, anzahl, dp, a.werte) || pos != n.size()) return std::nullopt;
    return a;
}
std::optional<SucheAnfrage> SucheAnfrageLesen(const QByteArray& n) {
    Leser l(n, 2);
    SucheAnfrage a;
    a.modus = l.u8();
    return fertig(l, a);
}
std::optional<SucheAntwort> SucheAntwortLesen(const QByteArray& n) {
    Leser l(n, 2);
    SucheAntwort a;
    a.status = l.i16();
    const int anzahl = l.u16();
    // Each module is 6 bytes, so the remaining length must match the count before any module is
    // read.
    if (!l.ok() || l.rest() != qsizetype(anzahl) * 6) return std::nullopt;
    for (int i = 0; i < anzahl; ++i) {
        Modul m;
        m.id = l.u32();
        m.adresse = l.u16();
        a.module.append(m);
    }
    return fertig(l, a);
}
std::optional<TextNachricht> TextNachrichtLesen(const QByteArray& n) {
    Leser l(n, 2);
    TextNachricht a;
    a.status = l.i16();
    a.text = l.text();
    return fertig(l, a);
}

} // namespace sentrax::protokoll
