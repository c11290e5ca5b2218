// The curves. Up to a couple of dozen records per pixel column a series is a polyline through its
// records; above that it is its min/max envelope, one vertical stroke per column from the column's
// minimum to its maximum, stretched to reach the previous column's range so the curve stays
// connected. Envelope strokes are runs of one colour without blending: written straight into the
// picture when we paint into one, as filled rectangles otherwise (printers).

#include "analysis/DiagrammZeichner.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kv {

namespace {

// Above this many values per pixel column a curve is drawn as its min/max envelope.
constexpr double kHuelleAb = 24.0;

// Vertical one-colour runs straight into the picture's memory, clipped to `clip`.
class Spaltenschreiber {
public:
    Spaltenschreiber(QImage& bild, const QRect& clip, const QPoint& versatz, QRgb farbe)
        : bild_(bild), clip_(clip.intersected(bild.rect().translated(-versatz))), versatz_(versatz), farbe_(farbe) {}
    void strich(int x, int y0, int y1) {
        if (x < clip_.left() || x > clip_.right()) return;
        if (y0 > y1) std::swap(y0, y1);
        y0 = std::max(y0, clip_.top());
        y1 = std::min(y1, clip_.bottom());
        const qsizetype zeile = bild_.bytesPerLine();
        uchar* p = bild_.bits() + qsizetype(y0 + versatz_.y()) * zeile + qsizetype(x + versatz_.x()) * 4;
        for (int y = y0; y <= y1; ++y, p += zeile) *reinterpret_cast<QRgb*>(p) = farbe_;
    }

private:
    QImage& bild_;
    QRect clip_;
    QPoint versatz_;
    QRgb farbe_;
};

// A picture we may write into: 32-bit pixels, moved at most by whole pixels, plain painting.
QImage* DirektesBild(QPainter& p) {
    QPaintDevice* d = p.device();
    if (!d || d->devType() != QInternal::Image) return nullptr;
    auto* bild = static_cast<QImage*>(d);
    const auto f = bild->format();
    if (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied)
        return nullptr;
    const QTransform t = p.worldTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy())) return nullptr;
    if (p.opacity() < 1 || p.compositionMode() != QPainter::CompositionMode_SourceOver) return nullptr;
    if (bild->devicePixelRatio() != 1) return nullptr;
    return bild;
}

int Zeile(double y) {
    // Far outside the plot the position only needs to stay outside it.
    return int(std::lround(std::clamp(y, -1e7, 1e7)));
}

} // namespace

void KurvenZeichner::zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, bool symbole,
                              bool direktErlaubt) {
    const QRect r = l.flaeche;
    const double e = l.e;
    const double tmin = m.Tmin(), tmax = m.Tmax();
    auto xVon = [&](double t) { return r.left() + (t - tmin) / (tmax - tmin) * r.width(); };
    const QRect clip = r.adjusted(1, 1, 0, 0);
    p.save();
    p.setClipRect(clip);
    QImage* bild = direktErlaubt ? DirektesBild(p) : nullptr;
    // On a finer device an envelope column is as wide as a screen pixel.
    const int spaltenBreite = std::max(1, int(std::lround(e)));
    const int spalten = r.width() / spaltenBreite;

    // Which series are drawn as envelopes, and those envelopes, made together for the series
    // of one logger window's block.
    struct Plan {
        const Kurve* k;
        long long von, bis;
        double jeSpalte;
        std::vector<MinMax>* huelle = nullptr;
    };
    std::vector<Plan> plaene;
    std::vector<const Kurve*> offen;
    for (const auto& [g, k] : AlleKurven(m)) {
        const ReihenDaten& d = k->daten;
        const long long von = std::max(d.IndexAb(tmin) - 1, 0LL);
        const long long bis = std::min(d.IndexNach(tmax) + 1, d.anzahl);
        const double jeSpalte = double(bis - von) / std::max(r.width(), 1) * spaltenBreite;
        plaene.push_back({k, von, bis, jeSpalte});
        if (bis > von && jeSpalte > kHuelleAb) offen.push_back(k);
    }
    huellen_.resize(offen.size());
    size_t fertig = 0;
    while (!offen.empty()) {
        std::vector<const Kurve*> gruppe;
        for (auto it = offen.begin(); it != offen.end();)
            if (gruppe.empty() || GleicheSaetze(gruppe.front()->daten, (*it)->daten)) {
                gruppe.push_back(*it);
                it = offen.erase(it);
            } else {
                ++it;
            }
        SpaltenHuellen(gruppe, tmin, tmax, spalten, gruppenHuellen_);
        for (size_t i = 0; i < gruppe.size(); ++i) {
            huellen_[fertig].swap(gruppenHuellen_[i]);
            for (Plan& pl : plaene)
                if (pl.k == gruppe[i]) pl.huelle = &huellen_[fertig];
            ++fertig;
        }
    }
    size_t planIndex = 0;

    for (int g = 1; g <= m.NumGroups(); ++g) {
        const Gruppe* gr = m.gruppe(g);
        const double ymin = gr->ymin, ymax = gr->ymax;
        auto yVon = [&](double v) { return r.bottom() - (v - ymin) / (ymax - ymin) * r.height(); };
        for (const auto& kp : gr->kurven) {
            const Kurve& k = *kp;
            const ReihenDaten& d = k.daten;
            const Plan& plan = plaene[planIndex++];
            const QPen stift(k.farbe, e > 1 ? k.breite * e : k.breite, k.stil);
            p.setPen(stift);
            const long long von = plan.von, bis = plan.bis;
            if (bis <= von) continue;
            const double jeSpalte = plan.jeSpalte;
            if (plan.huelle) {
                const std::vector<MinMax>& spalten_ = *plan.huelle;
                const bool einfach = k.breite == 1 && k.stil == Qt::SolidLine && spaltenBreite == 1;
                std::optional<Spaltenschreiber> schreiber;
                if (bild && einfach) schreiber.emplace(*bild, clip, p.worldTransform().map(QPoint(0, 0)), k.farbe.rgba() | 0xff000000u);
                QList<QLine> striche;
                const MinMax* vorige = nullptr;
                for (int c = 0; c < spalten; ++c) {
                    const MinMax& mm = spalten_[size_t(c)];
                    if (mm.leer()) {
                        vorige = nullptr;
                        continue;
                    }
                    const double unten = vorige ? std::min(mm.min, vorige->max) : mm.min;
                    const double oben = vorige ? std::max(mm.max, vorige->min) : mm.max;
                    const int x = r.left() + c * spaltenBreite;
                    const int y0 = Zeile(yVon(unten)), y1 = Zeile(yVon(oben));
                    if (schreiber) schreiber->strich(x, y0, y1);
                    else if (spaltenBreite > 1) p.fillRect(QRect(x, std::min(y0, y1), spaltenBreite, std::abs(y1 - y0) + 1), k.farbe);
                    else striche << QLine(x, y0, x, y1);
                    vorige = &mm;
                }
                if (!striche.isEmpty()) p.drawLines(striche);
            } else {
                QPolygonF zug;
                auto abschliessen = [&] {
                    if (zug.size() > 1) p.drawPolyline(zug);
                    else if (zug.size() == 1) p.drawPoint(zug.first());
                    zug.clear();
                };
                for (long long i = von; i < bis; ++i) {
                    const double v = d.wert(i);
                    if (IstLuecke(v)) {
                        abschliessen();
                        continue;
                    }
                    zug << QPointF(xVon(d.zeit(i)), yVon(v));
                }
                abschliessen();
                if (symbole && jeSpalte < 0.25) {
                    p.setPen(QPen(k.farbe, e > 1 ? e : 1));
                    const double s = 2 * e;
                    for (long long i = von; i < bis; ++i) {
                        const double v = d.wert(i);
                        if (!IstLuecke(v)) p.drawRect(QRectF(xVon(d.zeit(i)) - s, yVon(v) - s, 2 * s, 2 * s));
                    }
                }
            }
        }
    }
    p.restore();
}

} // namespace kv
