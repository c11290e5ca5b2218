// The title, the time axis (in the PC's clock time, each tick converted on its own) and one value
// axis per group.

#include "analysis/Achsen.h"
#include "analysis/DiagrammZeichner.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QPainter>
#include <cmath>

namespace kv {

void AchsenZeichner::zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, const QRect& bereich,
                              const QString& titel) {
    const QRect r = l.flaeche;
    const double e = l.e;
    const double tmin = m.Tmin(), tmax = m.Tmax();
    auto xVon = [&](double t) { return r.left() + (t - tmin) / (tmax - tmin) * r.width(); };
    const QPen raster(QColor(225, 225, 225), e > 1 ? e : 0);
    const QPen linie(Qt::black, e > 1 ? e : 0);

    QFontMetricsF fm(p.font(), p.device());
    const int zeile = int(std::ceil(fm.height()));
    if (!titel.isEmpty()) {
        QFont fett = p.font();
        fett.setBold(true);
        p.save();
        p.setFont(fett);
        p.setPen(Qt::black);
        p.drawText(QRect(bereich.left(), l.titelY - int(fm.ascent()), bereich.width(), zeile), Qt::AlignHCenter, titel);
        p.restore();
    }

    // Time axis: curves stand in logger time; every tick reads the clock time of its own place.
    // Without a single record there is no time range to label (the range then is a stand-in
    // around date serial 0): the plot says that its data are missing instead.
    const bool daten = m.HatDaten();
    const double textBreite = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 24 * e;
    const double schritt = ZeitSchritt((tmax - tmin) * textBreite / std::max(r.width(), 1));
    const QList<ZeitTick> ticks = daten ? UhrzeitTicks(tmin, tmax, schritt) : QList<ZeitTick>{};
    if (!daten && m.NumGroups() > 0) {
        p.save();
        p.setPen(Qt::darkGray);
        p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, LeseText(2051));
        p.restore();
    }
    p.setPen(raster);
    for (const ZeitTick& t : ticks) {
        const int x = int(std::lround(xVon(t.position)));
        p.drawLine(x, r.top(), x, r.bottom());
    }
    p.setPen(linie);
    const int strich = int(std::lround(4 * e));
    const int tb = int(std::ceil(textBreite));
    double letzterTag = -1;
    for (const ZeitTick& t : ticks) {
        const int x = int(std::lround(xVon(t.position)));
        p.drawLine(x, r.bottom(), x, r.bottom() + strich);
        const QString text = schritt >= 1 ? DatumText(t.uhrzeit + 1e-7)
                                          : ZeitText(t.uhrzeit + 1e-7).left(schritt < 1.0 / 1440 ? 8 : 5);
        p.drawText(QRect(x - tb / 2, r.bottom() + strich + 1, tb, zeile), Qt::AlignHCenter, text);
        // The date under the first tick and under every tick that starts a new day (clock days).
        const double tag = std::floor(t.uhrzeit + 1e-7);
        if (schritt < 1 && tag != letzterTag) {
            p.drawText(QRect(x - tb, r.bottom() + strich + 1 + zeile, 2 * tb, zeile), Qt::AlignHCenter, DatumText(tag));
            letzterTag = tag;
        }
    }

    // Value axes, one per group, in the colour of the group's first series.
    const int abstand = int(std::lround(6 * e));
    for (int g = 1; g <= m.NumGroups(); ++g) {
        const Gruppe* gr = m.gruppe(g);
        const double ymin = gr->ymin, ymax = gr->ymax;
        auto yVon = [&](double v) { return r.bottom() - (v - ymin) / (ymax - ymin) * r.height(); };
        const int ax = l.achseX[g - 1];
        const int breite = l.achsenBreite[g - 1];
        const bool links = l.achseLinks[g - 1];
        const QColor farbe = m.NumGroups() > 1 ? gr->kurven.first()->farbe : QColor(Qt::black);
        const int anzahl = std::max(2, r.height() / std::max(zeile * 2, 1));
        const QList<double> werte = WertTicks(ymin, ymax, anzahl);
        const int stellen = StellenFuerSchritt(WertSchritt(ymin, ymax, anzahl));
        if (g == 1) {
            p.setPen(raster);
            for (double v : werte) p.drawLine(r.left(), int(yVon(v)), r.right(), int(yVon(v)));
        }
        p.setPen(QPen(farbe, e > 1 ? e : 0));
        p.drawLine(ax, r.top(), ax, r.bottom());
        for (double v : werte) {
            const int y = int(std::lround(yVon(v)));
            p.drawLine(links ? ax - strich : ax, y, links ? ax : ax + strich, y);
            const QRect tr = links ? QRect(ax - breite, y - zeile / 2, breite - abstand, zeile)
                                   : QRect(ax + abstand, y - zeile / 2, breite - abstand, zeile);
            p.drawText(tr, (links ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, WertText(v, stellen));
        }
        const QRect er = links ? QRect(ax - breite, r.top() - zeile * 3 / 2 - 2, breite, zeile)
                               : QRect(ax, r.top() - zeile * 3 / 2 - 2, breite, zeile);
        // Series whose source could not be opened have no unit yet: no empty brackets for them.
        if (!gr->einheit.isEmpty())
            p.drawText(er, (links ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, u'[' + gr->einheit + u']');
    }
    p.setPen(linie);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

} // namespace kv
