#include "analysis/DiagrammZeichner.h"

#include "analysis/Achsen.h"
#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {
constexpr double kRand = 8;
constexpr double kLeereAchse = 40;   // room left of the plot when no group has its axis there
}

double GeraeteMassstab(const QPainter& p) {
    const QPaintDevice* d = p.device();
    if (!d) return 1;
    // Screens report 96 dpi (or 72 on some); only devices of a finer resolution scale up.
    const double dpi = d->logicalDpiY();
    return dpi > 110 ? dpi / 96.0 : 1.0;
}

QList<std::pair<int, const Kurve*>> AlleKurven(const DiagrammModell& m) {
    QList<std::pair<int, const Kurve*>> l;
    for (int g = 1; g <= m.NumGroups(); ++g)
        for (const auto& k : m.gruppe(g)->kurven) l.append({g, k.get()});
    return l;
}

QString LegendenText(const Kurve& k) {
    // A series whose source could not be opened has no unit to show yet.
    QString t = k.einheit.isEmpty() && k.daten.anzahl <= 0 ? k.name : k.name + QStringLiteral(" [") + k.einheit + u']';
    // A series whose source has no records yet (or could not be opened) says so.
    if (k.daten.anzahl <= 0) t += QStringLiteral(" (") + LeseText(2050) + u')';
    return t;
}

int WertStellen(const DiagrammModell& m, const Kurve& k, int gruppe) {
    if (k.stellen >= 0) return GueltigeDP(k.stellen);
    return StellenFuerSchritt(WertSchritt(m.Ymin(gruppe), m.Ymax(gruppe), 50));
}

QString KurvenWertText(const Kurve&, double v, int stellen) {
    if (IstFehlerwert(v) && v < 1e300) return FehlerwertText(v);
    if (IstLuecke(v)) return QStringLiteral("---");
    return ZahlMitStellen(v, stellen);
}

DiagrammLayout LayoutBerechnen(const DiagrammModell& m, const DiagrammAnsicht& a, const QRect& bereich,
                               const QFontMetricsF& fm, double e) {
    DiagrammLayout l;
    l.e = e;
    const int rand = int(std::lround(kRand * e));
    const int zeile = int(std::ceil(fm.height()));
    int oben = bereich.top() + rand + a.obenFrei;
    l.titelY = oben + int(std::ceil(fm.ascent()));
    if (!a.titel.isEmpty()) oben += zeile + rand;
    oben += zeile * 3 / 2 + int(std::lround(2 * e));   // room for the axis units
    l.zeitAchseHoehe = 2 * zeile + int(std::lround(6 * e));
    int unten = bereich.bottom() - rand - l.zeitAchseHoehe;
    int rechtsFrei = 0;

    const auto kurven = AlleKurven(m);
    if (a.legende && !kurven.isEmpty()) {
        const int probe = int(std::lround(38 * e));   // colour sample and gaps
        double textBreite = 0;
        for (const auto& [g, k] : kurven) textBreite = std::max(textBreite, fm.horizontalAdvance(LegendenText(*k)));
        if (a.legendenPlatz == LegendenPlatz::Rechts) {
            const int breite = std::min(int(std::ceil(textBreite)) + probe, bereich.width() / 3);
            l.legende = QRect(bereich.right() - rand - breite, oben, breite,
                              int(kurven.size()) * zeile + int(std::lround(8 * e)));
            rechtsFrei = breite + rand;
        } else {
            // Below the time axis, in as many columns as fit side by side.
            const int eintrag = std::min(int(std::ceil(textBreite)) + probe, bereich.width() - 2 * rand);
            const int spalten = std::max(1, (bereich.width() - 2 * rand) / std::max(eintrag, 1));
            const int zeilen = (int(kurven.size()) + spalten - 1) / spalten;
            const int hoehe = zeilen * zeile + int(std::lround(8 * e));
            l.legende = QRect(bereich.left() + rand, bereich.bottom() - rand - hoehe + 1, bereich.width() - 2 * rand, hoehe);
            unten -= hoehe + rand / 2;
        }
    }

    // Axis widths from their widest label; the plot height decides how many labels there are.
    const int n = m.NumGroups();
    const int hoehe = std::max(unten - oben, 1);
    for (int g = 1; g <= n; ++g) {
        const Gruppe* gr = m.gruppe(g);
        const int anzahl = std::max(2, hoehe / std::max(zeile * 2, 1));
        const int stellen = StellenFuerSchritt(WertSchritt(gr->ymin, gr->ymax, anzahl));
        double breite = fm.horizontalAdvance(u'[' + gr->einheit + u']');
        for (double v : WertTicks(gr->ymin, gr->ymax, anzahl))
            breite = std::max(breite, fm.horizontalAdvance(WertText(v, stellen)) + 10 * e);
        l.achsenBreite << std::max(int(std::ceil(breite)), int(std::lround(30 * e)));
    }
    int links = 0, rechts = 0;
    for (int g = 0; g < n; ++g) (g % 2 == 0 ? links : rechts) += l.achsenBreite[g];
    if (links == 0) links = int(std::lround(kLeereAchse * e));
    // Half a time label must fit right of the last tick.
    rechts = std::max(rechts, int(std::ceil(fm.horizontalAdvance(QStringLiteral("00:00:00")) / 2 + 12 * e)));
    l.flaeche = QRect(QPoint(bereich.left() + rand + links, oben), QPoint(bereich.right() - rand - rechts - rechtsFrei, unten));
    // Groups alternate left and right; further axes stand outside the first ones.
    int xLinks = l.flaeche.left(), xRechts = l.flaeche.right();
    for (int g = 0; g < n; ++g) {
        const bool linksSeite = g % 2 == 0;
        l.achseLinks << linksSeite;
        l.achseX << (linksSeite ? xLinks : xRechts);
        if (linksSeite) xLinks -= l.achsenBreite[g];
        else xRechts += l.achsenBreite[g];
    }
    if (a.legende && a.legendenPlatz == LegendenPlatz::Rechts && !l.legende.isNull())
        l.legende.moveLeft(std::max(xRechts + rand, l.legende.left()));
    return l;
}

void DiagrammZeichner::zeichnen(QPainter& p, const QRect& bereich, const DiagrammModell& m, const DiagrammAnsicht& a) {
    // Pixels may be written straight into a picture only where nobody else clips or transforms.
    const bool direkt = !p.hasClipping();
    p.save();
    p.fillRect(bereich, Qt::white);
    const double e = GeraeteMassstab(p);
    const QFontMetricsF fm(p.font(), p.device());
    const DiagrammLayout l = LayoutBerechnen(m, a, bereich, fm, e);
    if (l.flaeche.width() < 10 || l.flaeche.height() < 10) {
        p.restore();
        return;
    }
    achsen_.zeichnen(p, l, m, bereich, a.titel);
    kurven_.zeichnen(p, l, m, a.symbole, direkt);
    marken_.labels(p, l, m);
    if (a.legende) legende_.zeichnen(p, l, m);
    // Cursor last, so that its read-out stays readable over everything.
    if (a.cursor) marken_.cursor(p, l, m, a.mausX, a.mausY);
    p.restore();
}

} // namespace kv
