#include "shell/core/Pfade.h"

#include <QList>

namespace kv {

namespace {
bool istTrenner(QChar c) { return c == u'\\' || c == u'/'; }
}

QString VerzeichnisAusPfad(const QString& pfad) {
    for (int i = pfad.size() - 1; i >= 0; --i)
        if (istTrenner(pfad[i])) return pfad.left(i);
    return {};
}

int PfadKuerzen(const QString& text, QString& kurz, int max) {
    kurz = text;
    QList<int> trenner;  // positions, 1-based as counted from the left
    for (int i = 0; i < text.size(); ++i)
        if (istTrenner(text[i])) trenner << i + 1;
    if (text.size() > max && trenner.size() >= 2) {
        const int p0 = trenner.last();
        // p1, p2, ... are the separators left of p0, going leftwards.
        for (int k = trenner.size() - 2; k >= 0 && kurz.size() > max; --k) {
            const int pk = trenner[k];
            kurz = text.left(pk) + QStringLiteral("...") + text.mid(p0 - 1);
        }
    }
    return int(kurz.size());
}

} // namespace kv
