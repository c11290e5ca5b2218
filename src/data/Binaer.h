#pragma once
// Little-endian fields in byte buffers, and the single-byte text encoding of data files (the PC's
// ANSI code page, see shell/core/Codepage.h).

#include <QByteArray>
#include <QString>
#include <QtEndian>
#include <cstring>

namespace kv::binaer {

inline qint16 i16(const char* p) {
    return qFromLittleEndian<qint16>(p);
}
inline qint32 i32(const char* p) {
    return qFromLittleEndian<qint32>(p);
}
inline double f64(const char* p) {
    const quint64 b = qFromLittleEndian<quint64>(p);
    double d;
    std::memcpy(&d, &b, 8);
    return d;
}

inline void setzeI16(char* p, qint16 v) {
    qToLittleEndian<qint16>(v, p);
}
inline void setzeI32(char* p, qint32 v) {
    qToLittleEndian<qint32>(v, p);
}
inline void setzeF64(char* p, double v) {
    quint64 b;
    std::memcpy(&b, &v, 8);
    qToLittleEndian<quint64>(b, p);
}
inline qint16 flagge(bool b) {
    return b ? -1 : 0;
}

// Code page bytes <-> Unicode. Characters the code page lacks are written as '?' and collected
// in *verloren.
QString Dekodieren(const char* p, qsizetype n, int codepage);
QByteArray Kodieren(const QString& s, int codepage, QString* verloren = nullptr);

} // namespace kv::binaer
