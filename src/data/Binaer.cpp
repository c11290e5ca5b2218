#include "data/Binaer.h"

namespace kv::binaer {

namespace {
// 0x80..0x9F of Windows-1252; 0 marks the five unassigned positions (kept as the C1 control).
constexpr char16_t kObereZeichen[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
} // namespace

QString Dekodieren(const char* p, qsizetype n) {
    QString s(n, Qt::Uninitialized);
    QChar* z = s.data();
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = uchar(p[i]);
        const char16_t o = (c >= 0x80 && c <= 0x9F) ? kObereZeichen[c - 0x80] : 0;
        z[i] = QChar(o ? o : char16_t(c));
    }
    return s;
}

QByteArray Kodieren(const QString& s) {
    QByteArray b(s.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t u = s[i].unicode();
        char c = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
            c = char(u);
        else if (u >= 0x80 && u <= 0x9F && kObereZeichen[u - 0x80] == 0)
            c = char(u);
        else
            for (int k = 0; k < 32; ++k)
                if (kObereZeichen[k] == u) {
                    c = char(0x80 + k);
                    break;
                }
        b[i] = c;
    }
    return b;
}

} // namespace kv::binaer
