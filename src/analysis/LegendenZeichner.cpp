// The legend: outside the plot area (beside or below it, as the layout placed it), so it never
// hides a curve. Below the plot the entries run in columns side by side.

#include "analysis/DiagrammZeichner.h"

#include <QPainter>
#include <cmath>

namespace kv {

void LegendenZeichner::zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m) {
    const auto kurven = AlleKurven(m);
    if (kurven.isEmpty() || l.legende.isEmpty()) return;
    const double e = l.e;
    const QFontMetricsF fm(p.font(), p.device());
    const int zeile = int(std::ceil(fm.height()));
    const QRect box = l.legende;
    const int innen = int(std::lround(4 * e));
    const int probe = int(std::lround(20 * e)), probeAbstand = int(std::lround(6 * e));
    p.save();
    p.setPen(QPen(Qt::gray, e > 1 ? e : 0));
    p.setBrush(Qt::white);
    p.drawRect(box);
    // Entries as wide as the widest, in as many columns as the box holds.
    double textBreite = 0;
    for (const auto& [g, k] : kurven) textBreite = std::max(textBreite, fm.horizontalAdvance(LegendenText(*k)));
    const int eintrag = std::min(int(std::ceil(textBreite)) + 2 * probeAbstand + probe + innen, box.width() - 2 * innen);
    const int spalten = std::max(1, (box.width() - 2 * innen) / std::max(eintrag, 1));
    for (int i = 0; i < kurven.size(); ++i) {
        const Kurve& k = *kurven[i].second;
        const int x = box.left() + innen + (i % spalten) * eintrag;
        const int y = box.top() + innen + (i / spalten) * zeile;
        p.setPen(QPen(k.farbe, 2 * e, k.stil));
        p.drawLine(x + probeAbstand, y + zeile / 2, x + probeAbstand + probe, y + zeile / 2);
        p.setPen(Qt::black);
        const int textX = x + 2 * probeAbstand + probe;
        const int breite = std::max(eintrag - (textX - x), 1);
        p.drawText(QRect(textX, y, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                   fm.elidedText(LegendenText(k), Qt::ElideMiddle, breite));
    }
    p.restore();
}

} // namespace kv
