// Data labels and the measuring cursor. Both show values as the data table does: each series with
// its own decimal places, error values as their text, and the times of the records in the PC's
// clock time.

#include "analysis/DiagrammZeichner.h"
#include "shell/core/Zeit.h"

#include <QPainter>
#include <cmath>

namespace kv {

void MarkenZeichner::labels(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m) {
    const QRect r = l.flaeche;
    const double e = l.e;
    const double tmin = m.Tmin(), tmax = m.Tmax();
    const QFontMetricsF fm(p.font(), p.device());
    const int zeile = int(std::ceil(fm.height()));
    p.save();
    p.setClipRect(r.adjusted(1, 1, 0, 0));
    for (const Datenlabel& dl : m.labels) {
        const Kurve* k = m.kurve(dl.gruppe, dl.serie);
        const Gruppe* gr = m.gruppe(dl.gruppe);
        if (!k || !gr || dl.punkt < 1 || dl.punkt > k->daten.anzahl) continue;
        const double v = k->daten.wert(dl.punkt - 1);
        if (IstLuecke(v)) continue;
        const double t = k->daten.zeit(dl.punkt - 1);
        const QPointF pt(r.left() + (t - tmin) / (tmax - tmin) * r.width(),
                         r.bottom() - (v - gr->ymin) / (gr->ymax - gr->ymin) * r.height());
        // The user's text, and under it the record's value as the table shows it.
        const QStringList zeilen{dl.text, KurvenWertText(*k, v, WertStellen(m, *k, dl.gruppe)) + u' ' + k->einheit};
        double breite = 0;
        for (const QString& z : zeilen) breite = std::max(breite, fm.horizontalAdvance(z));
        const double rand = 4 * e;
        QRectF box(0, 0, breite + 2 * rand, zeilen.size() * zeile + rand);
        box.moveBottomLeft(pt + QPointF(8 * e, -8 * e));
        // Keep the box inside the plot: to the left of the point near the right edge, below it near the top.
        if (box.right() > r.right()) box.moveRight(pt.x() - 8 * e);
        if (box.top() < r.top()) box.moveTop(pt.y() + 8 * e);
        p.setPen(QPen(k->farbe, 2 * e));
        p.setBrush(Qt::white);
        p.drawEllipse(pt, 4 * e, 4 * e);
        p.setPen(QPen(k->farbe, e > 1 ? e : 0));
        p.drawLine(pt, box.left() < pt.x() ? box.bottomRight() : box.bottomLeft());
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(box);
        p.setPen(Qt::black);
        for (int i = 0; i < zeilen.size(); ++i)
            p.drawText(QRectF(box.left() + rand, box.top() + rand / 2 + i * zeile, breite, zeile), Qt::AlignLeft | Qt::AlignVCenter,
                       zeilen[i]);
    }
    p.restore();
}

QList<std::pair<QString, QColor>> CursorZeilen(const DiagrammModell& m, double t) {
    // Each series shows its record nearest to the cursor. The heading is the time of the first
    // series' record, so it reads like that row of the data table; a series whose record lies
    // elsewhere adds its own time.
    QList<std::pair<QString, QColor>> zeilen;
    if (!m.HatDaten()) return zeilen;
    double kopfZeit = t;
    bool kopfGesetzt = false;
    for (const auto& [g, kp] : AlleKurven(m)) {
        const Kurve& k = *kp;
        const ReihenDaten& d = k.daten;
        if (d.anzahl == 0) continue;
        const long long i = d.IndexNaechster(t);
        // Outside a series' records by more than a cycle there is no value to show.
        const double schritt = d.anzahl > 1 ? (d.letzteZeit() - d.ersteZeit()) / double(d.anzahl - 1) : 0;
        const bool ausserhalb = t < d.ersteZeit() - schritt || t > d.letzteZeit() + schritt;
        QString text = ausserhalb ? QStringLiteral("---") : KurvenWertText(k, d.wert(i), WertStellen(m, k, g));
        text += u' ' + k.einheit;
        if (!ausserhalb) {
            const double ti = d.zeit(i);
            if (!kopfGesetzt) {
                kopfZeit = ti;
                kopfGesetzt = true;
            } else if (std::fabs(ti - kopfZeit) > 0.5 / 86400) {
                text += QStringLiteral("  (") + ZeitText(NormalzeitZuOrtszeit(ti)) + u')';
            }
        }
        zeilen.append({text, k.farbe});
    }
    const double uhr = NormalzeitZuOrtszeit(kopfZeit);
    zeilen.prepend({DatumText(uhr) + u' ' + ZeitText(uhr), QColor(Qt::black)});
    return zeilen;
}

void MarkenZeichner::cursor(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, int mausX, int mausY) {
    const QRect r = l.flaeche;
    // Without records there is no time under the mouse to read out.
    if (mausX < r.left() || mausX > r.right() || !m.HatDaten()) return;
    const double tmin = m.Tmin(), tmax = m.Tmax();
    const double t = tmin + (tmax - tmin) * double(mausX - r.left()) / std::max(r.width(), 1);
    const QFontMetricsF fm(p.font(), p.device());
    const int zeile = int(std::ceil(fm.height()));
    p.save();
    p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
    p.drawLine(mausX, r.top(), mausX, r.bottom());

    struct Zeile {
        QString text;
        QColor farbe;
    };
    QList<Zeile> zeilen;
    for (const auto& [text, farbe] : CursorZeilen(m, t)) zeilen.append({text, farbe});
    double breite = 0;
    for (const Zeile& z : zeilen) breite = std::max(breite, fm.horizontalAdvance(z.text));
    // The box goes beside the mouse, so the user can move it off whatever it hides.
    QRect box(mausX + 10, 0, int(std::ceil(breite)) + 12, int(zeilen.size()) * zeile + 8);
    box.moveTop(std::clamp(mausY + 10, r.top() + 2, std::max(r.top() + 2, r.bottom() - box.height() - 2)));
    if (box.right() > r.right()) box.moveRight(mausX - 10);
    p.setPen(Qt::gray);
    p.setBrush(Qt::white);
    p.drawRect(box);
    for (int i = 0; i < zeilen.size(); ++i) {
        p.setPen(zeilen[i].farbe);
        p.drawText(QPointF(box.left() + 6, box.top() + 4 + i * zeile + fm.ascent()), zeilen[i].text);
    }
    p.restore();
}

} // namespace kv
