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
#include <limits>
#include <optional>

namespace kv {

namespace {

// Above this many values per pixel column a curve is drawn as its min/max envelope.
constexpr double kHuelleAb = 24.0;

// Envelope strokes of consecutive series written straight into the picture's memory, clipped to
// `clip`. Where series overlap, a dense picture would write the same pixel once per series, so the
// strokes are gathered first and each column is then written from the last series down: a pixel
// gets the colour of the last series covering it, as if drawn one after the other, and is written
// only once.
class Schicht {
public:
    Schicht(QImage& bild, const QRect& clip, const QPoint& versatz, std::vector<int>& oben, std::vector<int>& unten,
            std::vector<QRgb>& farben)
        : bild_(bild), clip_(clip.intersected(bild.rect().translated(-versatz))), versatz_(versatz), oben_(oben),
          unten_(unten), farben_(farben), n_(std::max(clip_.width(), 0)) {
        leeren();
    }
    ~Schicht() { schreiben(); }
    // The strokes that follow belong to a new series of this colour.
    void serie(QRgb farbe) {
        farben_.push_back(farbe);
        oben_.resize(oben_.size() + size_t(n_), std::numeric_limits<int>::max());
        unten_.resize(unten_.size() + size_t(n_), std::numeric_limits<int>::min());
    }
    void strich(int x, int y0, int y1) {
        if (x < clip_.left() || x > clip_.right() || farben_.empty()) return;
        if (y0 > y1) std::swap(y0, y1);
        y0 = std::max(y0, clip_.top());
        y1 = std::min(y1, clip_.bottom());
        if (y0 > y1) return;
        const size_t i = oben_.size() - size_t(n_) + size_t(x - clip_.left());
        oben_[i] = std::min(oben_[i], y0);
        unten_[i] = std::max(unten_[i], y1);
    }
    // Writes what was gathered (before anything else is painted over it).
    void schreiben() {
        const int serien = int(farben_.size());
        const qsizetype zeile = bild_.bytesPerLine();
        uchar* const bits = bild_.bits();
        // Rows already taken in the current column by later series: a few disjoint, sorted ranges.
        std::vector<std::pair<int, int>> belegt, neu;
        for (int c = 0; c < n_ && serien > 0; ++c) {
            belegt.clear();
            uchar* const spalte = bits + qsizetype(clip_.left() + c + versatz_.x()) * 4;
            for (int k = serien - 1; k >= 0; --k) {
                const int a = oben_[size_t(k) * size_t(n_) + size_t(c)], b = unten_[size_t(k) * size_t(n_) + size_t(c)];
                if (a > b) continue;
                const QRgb farbe = farben_[size_t(k)];
                auto fuellen = [&](int y0, int y1) {
                    uchar* q = spalte + qsizetype(y0 + versatz_.y()) * zeile;
                    for (int y = y0; y <= y1; ++y, q += zeile) *reinterpret_cast<QRgb*>(q) = farbe;
                };
                // The free parts of [a, b], then [a, b] joins the taken ranges.
                int y = a;
                neu.clear();
                int na = a, nb = b;
                for (const auto& [lo, hi] : belegt) {
                    if (hi < a - 1 || lo > b + 1) {
                        neu.push_back({lo, hi});
                    } else {
                        na = std::min(na, lo);
                        nb = std::max(nb, hi);
                    }
                    if (hi < y || lo > b) continue;
                    if (lo > y) fuellen(y, lo - 1);
                    y = std::max(y, hi + 1);
                }
                if (y <= b) fuellen(y, b);
                neu.push_back({na, nb});
                std::sort(neu.begin(), neu.end());
                belegt.swap(neu);
                if (belegt.size() == 1 && belegt[0].first <= clip_.top() && belegt[0].second >= clip_.bottom()) break;
            }
        }
        leeren();
    }

private:
    void leeren() {
        oben_.clear();
        unten_.clear();
        farben_.clear();
    }

    QImage& bild_;
    QRect clip_;
    QPoint versatz_;
    std::vector<int>& oben_;
    std::vector<int>& unten_;
    std::vector<QRgb>& farben_;
    int n_;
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

    // Which series are drawn as envelopes, and those envelopes: taken over from the last picture
    // where it showed the same window, else made together for the series of one logger window's
    // block.
    struct Plan {
        const Kurve* k;
        long long von, bis;
        double jeSpalte;
        int stand = -1;   // index into staende_
    };
    std::vector<Plan> plaene;
    std::vector<std::pair<const Kurve*, size_t>> offen;
    vorige_.swap(staende_);
    staende_.clear();
    for (const auto& [g, k] : AlleKurven(m)) {
        const ReihenDaten& d = k->daten;
        const long long von = std::max(d.IndexAb(tmin) - 1, 0LL);
        const long long bis = std::min(d.IndexNach(tmax) + 1, d.anzahl);
        const double jeSpalte = double(bis - von) / std::max(r.width(), 1) * spaltenBreite;
        plaene.push_back({k, von, bis, jeSpalte});
        if (bis <= von || jeSpalte <= kHuelleAb) continue;
        plaene.back().stand = int(staende_.size());
        auto alt = std::find_if(vorige_.begin(), vorige_.end(), [&](const Spaltenstand& s) { return passt(s, *k, tmin, tmax, spalten); });
        if (alt != vorige_.end()) {
            staende_.push_back(std::move(*alt));
            alt->spalten = -1;   // taken
            continue;
        }
        Spaltenstand s;
        s.huelle = k->huelle;
        s.huelleZeiger = k->huelle.get();
        s.halter = d.halter;
        s.basis = d.basis;
        s.schritt = d.schritt;
        s.anzahl = d.anzahl;
        s.start = d.start;
        s.zyklusSek = d.zyklusSek;
        s.zeitListe = d.zeitListe.get();
        s.tmin = tmin;
        s.tmax = tmax;
        s.spalten = spalten;
        offen.push_back({k, staende_.size()});
        staende_.push_back(std::move(s));
    }
    vorige_.clear();
    while (!offen.empty()) {
        std::vector<const Kurve*> gruppe;
        std::vector<size_t> ziele;
        for (auto it = offen.begin(); it != offen.end();)
            if (gruppe.empty() || GleicheSaetze(gruppe.front()->daten, it->first->daten)) {
                gruppe.push_back(it->first);
                ziele.push_back(it->second);
                it = offen.erase(it);
            } else {
                ++it;
            }
        SpaltenHuellen(gruppe, tmin, tmax, spalten, gruppenHuellen_);
        for (size_t i = 0; i < gruppe.size(); ++i) staende_[ziele[i]].werte.swap(gruppenHuellen_[i]);
    }
    size_t planIndex = 0;
    std::optional<Schicht> schicht;
    if (bild) schicht.emplace(*bild, clip, p.worldTransform().map(QPoint(0, 0)), oben_, unten_, farben_);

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
            const bool einfach = k.breite == 1 && k.stil == Qt::SolidLine && spaltenBreite == 1;
            Schicht* schreiber = plan.stand >= 0 && einfach && schicht ? &*schicht : nullptr;
            if (schreiber) schreiber->serie(k.farbe.rgba() | 0xff000000u);
            else if (schicht) schicht->schreiben();   // what the painter draws comes on top
            if (plan.stand >= 0) {
                const std::vector<MinMax>& spalten_ = staende_[size_t(plan.stand)].werte;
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
    schicht.reset();
    p.restore();
}

bool KurvenZeichner::passt(const Spaltenstand& s, const Kurve& k, double tmin, double tmax, int spalten) {
    // Same owner and same address: the very envelope and values the columns were made from (the
    // weak references keep an owner's identity from being taken by a new one).
    auto gleicherBesitzer = [](const auto& schwach, const auto& stark) {
        return !schwach.owner_before(stark) && !stark.owner_before(schwach);
    };
    const ReihenDaten& d = k.daten;
    return s.spalten == spalten && s.tmin == tmin && s.tmax == tmax && s.huelleZeiger == k.huelle.get() &&
           !s.huelle.expired() && gleicherBesitzer(s.huelle, k.huelle) && gleicherBesitzer(s.halter, d.halter) &&
           s.basis == d.basis && s.schritt == d.schritt && s.anzahl == d.anzahl && s.start == d.start &&
           s.zyklusSek == d.zyklusSek && s.zeitListe == d.zeitListe.get();
}

} // namespace kv
