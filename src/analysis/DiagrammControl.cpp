#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammZugang.h"

#include "analysis/Achsen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Above this many values per pixel column a curve is drawn as its min/max envelope.
constexpr double kHuelleAb = 24.0;
constexpr int kAchsenBreite = 62;
constexpr int kRand = 8;
} // namespace

struct DiagrammControl::Layout {
    QRect flaeche;             // the plot area
    QList<int> achseX;         // per group: x of its axis line
    QList<bool> achseLinks;    // per group: labels left of the line
    int titelY = 0;
};

DiagrammControl::DiagrammControl(QWidget* eltern) : QWidget(eltern) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 160);
    toolbarAnlegen();
    new DiagrammZugang(this);   // what the diagram shows, for screen readers
}

void DiagrammControl::toolbarAnlegen() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("DiagrammToolbar"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    zoomAlles_ = toolbar_->addAction(QString(), this, [this] { ZoomAlles(); });
    zoomZurueck_ = toolbar_->addAction(QString(), this, [this] { ZoomZurueck(); });
    toolbar_->addSeparator();
    cursorAktion_ = toolbar_->addAction(QString(), this, [this] { CursorUmschalten(); });
    legendeAktion_ = toolbar_->addAction(QString(), this, [this] { LegendeUmschalten(); });
    symboleAktion_ = toolbar_->addAction(QString(), this, [this] { SymboleUmschalten(); });
    toolbar_->addSeparator();
    hinzufuegen_ = toolbar_->addAction(QString(), this, [this] { emit KurvenHinzufuegenAngefordert(); });
    for (QAction* a : {cursorAktion_, legendeAktion_, symboleAktion_}) a->setCheckable(true);
    legendeAktion_->setChecked(legende_);
    toolbarTexte();
}

void DiagrammControl::toolbarTexte() {
    // The menu texts without their accelerator marks and trailing dots.
    auto ohne = [](int k) { return LeseText(k).remove(u'&').remove(QStringLiteral("..")); };
    zoomAlles_->setText(ohne(184));
    zoomZurueck_->setText(ohne(185));
    cursorAktion_->setText(ohne(189));
    legendeAktion_->setText(ohne(182));
    symboleAktion_->setText(ohne(183));
    hinzufuegen_->setText(ohne(187));
}

void DiagrammControl::SpracheSetzen(int) { toolbarTexte(); }
void DiagrammControl::Aktivieren() { neuZeichnen(); }
QString DiagrammControl::Version() { return QStringLiteral("KORVEDAT Diagram 1.0"); }

void DiagrammControl::setToolbar(bool an) {
    toolbarSichtbar_ = an;
    toolbar_->setVisible(an);
    neuZeichnen();
}

void DiagrammControl::setTitel(const QString& t) {
    titel_ = t;
    neuZeichnen();
}

void DiagrammControl::setZeichnenAus(bool aus) {
    zeichnenAus_ = aus;
    if (!aus) neuZeichnen();
}

void DiagrammControl::neuZeichnen() {
    if (!zeichnenAus_) update();
}

void DiagrammControl::geaendert() {
    neuZeichnen();
    emit ZustandGeaendert();
}

// ---- series ----

bool DiagrammControl::KurveHinzufuegen(const QString& name, int art, int modul, int kanal, qint32 anzahl,
                                       const std::vector<double>& zeiten, const std::vector<double>& werte,
                                       const QString& einheit, const QString& messart, bool, double bereichMin,
                                       double bereichMax) {
    const size_t n = std::min({size_t(std::max(anzahl, 0)), zeiten.size(), werte.size()});
    const bool ok = modell_.KurveHinzufuegen(name, art, modul, kanal, {zeiten.begin(), zeiten.begin() + n},
                                             {werte.begin(), werte.begin() + n}, einheit, messart, bereichMin,
                                             bereichMax);
    geaendert();
    return ok;
}

bool DiagrammControl::KurveAktualisieren(int art, int modul, int kanal, qint32 anzahl,
                                         const std::vector<double>& zeiten, const double* tabelle, int serien) {
    const bool ok = modell_.KurveAktualisieren(art, modul, kanal, anzahl, zeiten, tabelle, serien);
    if (ok) geaendert();
    return ok;
}

bool DiagrammControl::KurveEntfernen(int g, int s) {
    const bool rest = modell_.KurveEntfernen(g, s);
    geaendert();
    return rest;
}

// ---- zoom ----

void DiagrammControl::ZoomAlles() {
    modell_.ZoomAlles();
    geaendert();
}

void DiagrammControl::ZoomAllesX() {
    modell_.ZoomAllesX();
    geaendert();
}

void DiagrammControl::ZoomZurueck() {
    modell_.ZoomZurueck();
    geaendert();
}

void DiagrammControl::ZeitZoomen(double tmin, double tmax) {
    modell_.Zoomen(tmin, tmax);
    geaendert();
}

bool DiagrammControl::ZoomErweitert(int g, double tmin, double tmax, double ymin, double ymax) {
    const bool ok = modell_.ZoomErweitert(g, tmin, tmax, ymin, ymax);
    if (ok) geaendert();
    return ok;
}

// ---- switches ----

void DiagrammControl::CursorUmschalten() {
    cursor_ = !cursor_;
    cursorAktion_->setChecked(cursor_);
    neuZeichnen();
    emit CursorUmgeschaltet();
}

void DiagrammControl::LegendeUmschalten() {
    legende_ = !legende_;
    legendeAktion_->setChecked(legende_);
    neuZeichnen();
    emit LegendeUmgeschaltet();
}

void DiagrammControl::SymboleUmschalten() { SymboleSetzen(!symbole_); }

void DiagrammControl::SymboleSetzen(bool an) {
    symbole_ = an;
    symboleAktion_->setChecked(an);
    neuZeichnen();
    emit SymboleUmgeschaltet();
}

// ---- labels ----

const Datenlabel& DiagrammControl::label(int i) const {
    static const Datenlabel leer;
    return i >= 1 && i <= modell_.labels.size() ? modell_.labels[i - 1] : leer;
}

bool DiagrammControl::LabelSetzen(int g, int s, qint32 punkt, const QString& text) {
    const bool ok = modell_.LabelSetzen(g, s, punkt, text);
    if (ok) geaendert();
    return ok;
}

void DiagrammControl::LabelsLoeschen() {
    modell_.labels.clear();
    geaendert();
}

// ---- geometry ----

DiagrammControl::Layout DiagrammControl::layoutFuer(const QRect& flaeche, const QFontMetrics& fm) const {
    Layout l;
    int oben = flaeche.top() + kRand;
    if (toolbarSichtbar_ && toolbar_->isVisible() && flaeche.top() == 0) oben += toolbar_->height();
    l.titelY = oben + fm.ascent();
    oben += fm.height() + kRand + fm.height() * 3 / 2 + 2;   // title, then room for the axis units
    const int n = modell_.NumGroups();
    const int links = (n + 1) / 2, rechts = n / 2;
    QRect r(QPoint(flaeche.left() + kRand + std::max(links, 1) * kAchsenBreite, oben),
            QPoint(flaeche.right() - kRand - std::max(rechts, 1) * kAchsenBreite / (rechts ? 1 : 2),
                   flaeche.bottom() - kRand - 2 * fm.height() - 6));
    l.flaeche = r;
    // Groups alternate left and right; further axes stand outside the first ones.
    for (int g = 0; g < n; ++g) {
        const bool linksSeite = g % 2 == 0;
        const int stufe = g / 2;
        l.achseLinks << linksSeite;
        l.achseX << (linksSeite ? r.left() - stufe * kAchsenBreite : r.right() + stufe * kAchsenBreite);
    }
    return l;
}

QRect DiagrammControl::Zeichenflaeche() const { return layoutFuer(rect(), fontMetrics()).flaeche; }

double DiagrammControl::zeitBeiX(int x) const {
    const QRect r = Zeichenflaeche();
    return modell_.Tmin() + (modell_.Tmax() - modell_.Tmin()) * double(x - r.left()) / std::max(r.width(), 1);
}

double DiagrammControl::CursorZeit() const {
    const QRect r = Zeichenflaeche();
    if (cursor_ && mausX_ >= r.left() && mausX_ <= r.right()) return zeitBeiX(mausX_);
    return (modell_.Tmin() + modell_.Tmax()) / 2;
}

// ---- drawing ----

void DiagrammControl::resizeEvent(QResizeEvent*) {
    toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
}

void DiagrammControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    Zeichnen(p, rect());
    if (ziehen_) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(QColor(30, 80, 200, 40));
        p.drawRect(QRect(ziehStart_, ziehEnde_).normalized());
    }
}

void DiagrammControl::Zeichnen(QPainter& p, const QRect& bereich) {
    p.save();
    p.fillRect(bereich, Qt::white);
    const QFontMetrics fm = p.fontMetrics();
    const Layout l = layoutFuer(bereich, fm);
    const QRect r = l.flaeche;
    if (r.width() < 10 || r.height() < 10) {
        p.restore();
        return;
    }
    const double tmin = modell_.Tmin(), tmax = modell_.Tmax();
    auto xVon = [&](double t) { return r.left() + (t - tmin) / (tmax - tmin) * r.width(); };

    // Title
    QFont fett = p.font();
    fett.setBold(true);
    p.setFont(fett);
    p.setPen(Qt::black);
    p.drawText(QRect(bereich.left(), l.titelY - fm.ascent(), bereich.width(), fm.height()), Qt::AlignHCenter,
               titel_);
    p.setFont(QWidget::font());

    // Time axis in the PC's clock time: the offset of the middle of the view holds for the view.
    const double mitte = (tmin + tmax) / 2;
    const double versatz = NormalzeitZuOrtszeit(mitte) - mitte;
    const int textBreite = fm.horizontalAdvance(QStringLiteral("00:00:00")) + 24;
    const double schritt = ZeitSchritt((tmax - tmin) * textBreite / std::max(r.width(), 1));
    const QList<double> zeitTicks = ZeitTicks(tmin + versatz, tmax + versatz, schritt);
    p.setPen(QColor(225, 225, 225));
    for (double t : zeitTicks) {
        const int x = int(std::lround(xVon(t - versatz)));
        p.drawLine(x, r.top(), x, r.bottom());
    }
    p.setPen(Qt::black);
    double letzterTag = -1;
    for (double t : zeitTicks) {
        const int x = int(std::lround(xVon(t - versatz)));
        p.drawLine(x, r.bottom(), x, r.bottom() + 4);
        const QString zeit = schritt >= 1 ? DatumText(t + 1e-7) : ZeitText(t + 1e-7).left(schritt < 1.0 / 1440 ? 8 : 5);
        p.drawText(QRect(x - textBreite / 2, r.bottom() + 5, textBreite, fm.height()), Qt::AlignHCenter, zeit);
        // The date under the first tick and under every tick that starts a new day.
        // A tick at midnight may come out a hair before it: the day is taken with a little slack.
        const double tag = std::floor(t + 1e-7);
        if (schritt < 1 && tag != letzterTag) {
            p.drawText(QRect(x - textBreite, r.bottom() + 5 + fm.height(), 2 * textBreite, fm.height()),
                       Qt::AlignHCenter, DatumText(tag));
            letzterTag = tag;
        }
    }

    // Value axes, one per group, in the colour of the group's first series.
    for (int g = 1; g <= modell_.NumGroups(); ++g) {
        const Gruppe* gr = modell_.gruppe(g);
        const double ymin = gr->ymin, ymax = gr->ymax;
        auto yVon = [&](double v) { return r.bottom() - (v - ymin) / (ymax - ymin) * r.height(); };
        const int ax = l.achseX[g - 1];
        const bool links = l.achseLinks[g - 1];
        const QColor farbe = modell_.NumGroups() > 1 ? gr->kurven.first()->farbe : QColor(Qt::black);
        const int anzahl = std::max(2, r.height() / (fm.height() * 2));
        const QList<double> ticks = WertTicks(ymin, ymax, anzahl);
        const int stellen = StellenFuerSchritt(WertSchritt(ymin, ymax, anzahl));
        if (g == 1) {
            p.setPen(QColor(225, 225, 225));
            for (double v : ticks) p.drawLine(r.left(), int(yVon(v)), r.right(), int(yVon(v)));
        }
        p.setPen(farbe);
        p.drawLine(ax, r.top(), ax, r.bottom());
        for (double v : ticks) {
            const int y = int(std::lround(yVon(v)));
            p.drawLine(links ? ax - 4 : ax, y, links ? ax : ax + 4, y);
            const QRect tr = links ? QRect(ax - kAchsenBreite, y - fm.height() / 2, kAchsenBreite - 6, fm.height())
                                   : QRect(ax + 6, y - fm.height() / 2, kAchsenBreite - 6, fm.height());
            p.drawText(tr, (links ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, WertText(v, stellen));
        }
        const QRect er = links ? QRect(ax - kAchsenBreite, r.top() - fm.height() * 3 / 2 - 2, kAchsenBreite, fm.height())
                               : QRect(ax, r.top() - fm.height() * 3 / 2 - 2, kAchsenBreite, fm.height());
        p.drawText(er, (links ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, u'[' + gr->einheit + u']');
    }
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);

    // Curves
    p.setClipRect(r.adjusted(1, 1, 0, 0));
    for (int g = 1; g <= modell_.NumGroups(); ++g) {
        const Gruppe* gr = modell_.gruppe(g);
        const double ymin = gr->ymin, ymax = gr->ymax;
        auto yVon = [&](double v) { return r.bottom() - (v - ymin) / (ymax - ymin) * r.height(); };
        for (const auto& kp : gr->kurven) {
            const Kurve& k = *kp;
            p.setPen(QPen(k.farbe, k.breite, k.stil));
            const long long von = std::max(IndexAb(k, tmin) - 1, 0LL);
            const long long bis = std::min<long long>(
                std::upper_bound(k.zeiten.begin(), k.zeiten.end(), tmax) - k.zeiten.begin() + 1, k.werte.anzahl());
            if (bis <= von) continue;
            const double jeSpalte = double(bis - von) / std::max(r.width(), 1);
            if (jeSpalte > kHuelleAb) {
                // Envelope: per column one vertical stroke from min to max, stretched to reach the
                // previous column's range so the curve stays connected. One stroke per column keeps a
                // dense band as cheap as a quiet curve.
                const std::vector<MinMax> spalten = SpaltenHuelle(k, tmin, tmax, r.width());
                QList<QLine> striche;
                striche.reserve(qsizetype(spalten.size()));
                const MinMax* vorige = nullptr;
                for (int c = 0; c < int(spalten.size()); ++c) {
                    const MinMax& m = spalten[size_t(c)];
                    if (m.leer()) {
                        vorige = nullptr;
                        continue;
                    }
                    const double unten = vorige ? std::min(m.min, vorige->max) : m.min;
                    const double oben = vorige ? std::max(m.max, vorige->min) : m.max;
                    const int x = r.left() + c;
                    striche << QLine(x, int(std::lround(yVon(unten))), x, int(std::lround(yVon(oben))));
                    vorige = &m;
                }
                p.drawLines(striche);
            } else {
                QPolygonF zug;
                auto abschliessen = [&] {
                    if (zug.size() > 1) p.drawPolyline(zug);
                    else if (zug.size() == 1) p.drawPoint(zug.first());
                    zug.clear();
                };
                for (long long i = von; i < bis; ++i) {
                    const double v = k.werte.werte()[size_t(i)];
                    if (IstLuecke(v)) {
                        abschliessen();
                        continue;
                    }
                    zug << QPointF(xVon(k.zeiten[size_t(i)]), yVon(v));
                }
                abschliessen();
                if (symbole_ && jeSpalte < 0.25) {
                    p.setPen(QPen(k.farbe, 1));
                    for (long long i = von; i < bis; ++i) {
                        const double v = k.werte.werte()[size_t(i)];
                        if (!IstLuecke(v)) p.drawRect(QRectF(xVon(k.zeiten[size_t(i)]) - 2, yVon(v) - 2, 4, 4));
                    }
                }
            }
        }
    }

    // Data labels: a marker on the point and the text in a box beside it.
    for (const Datenlabel& dl : modell_.labels) {
        const Kurve* k = modell_.kurve(dl.gruppe, dl.serie);
        const Gruppe* gr = modell_.gruppe(dl.gruppe);
        if (!k || !gr || dl.punkt < 1 || dl.punkt > k->werte.anzahl()) continue;
        const double v = k->werte.werte()[size_t(dl.punkt - 1)];
        if (IstLuecke(v)) continue;
        const QPointF pt(xVon(k->zeiten[size_t(dl.punkt - 1)]),
                         r.bottom() - (v - gr->ymin) / (gr->ymax - gr->ymin) * r.height());
        p.setPen(QPen(k->farbe, 2));
        p.setBrush(Qt::white);
        p.drawEllipse(pt, 4, 4);
        const QRect tr = fm.boundingRect(dl.text).adjusted(-4, -2, 4, 2);
        QRectF box(pt + QPointF(8, -tr.height() - 8), tr.size());
        p.setPen(k->farbe);
        p.drawLine(pt, box.bottomLeft());
        p.setBrush(QColor(255, 255, 225));
        p.drawRect(box);
        p.setPen(Qt::black);
        p.drawText(box, Qt::AlignCenter, dl.text);
    }

    // Legend in the upper right corner of the plot area.
    if (legende_ && modell_.NumGroups() > 0) {
        QStringList zeilen;
        QList<const Kurve*> kurven;
        for (int g = 1; g <= modell_.NumGroups(); ++g)
            for (const auto& kp : modell_.gruppe(g)->kurven) {
                zeilen << kp->name + QStringLiteral(" [") + kp->einheit + u']';
                kurven << kp.get();
            }
        int breite = 0;
        for (const QString& z : zeilen) breite = std::max(breite, fm.horizontalAdvance(z));
        // A few pixels of slack: eliding measures a little wider than the plain advance.
        breite = std::min(breite + 6, r.width() - 60);
        QRect box(r.right() - breite - 44, r.top() + 6, breite + 38, int(zeilen.size()) * fm.height() + 8);
        p.setPen(Qt::gray);
        p.setBrush(QColor(255, 255, 255, 230));
        p.drawRect(box);
        for (int i = 0; i < zeilen.size(); ++i) {
            const int y = box.top() + 4 + i * fm.height();
            p.setPen(QPen(kurven[i]->farbe, 2, kurven[i]->stil));
            p.drawLine(box.left() + 6, y + fm.height() / 2, box.left() + 26, y + fm.height() / 2);
            p.setPen(Qt::black);
            p.drawText(QRect(box.left() + 32, y, breite, fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                       fm.elidedText(zeilen[i], Qt::ElideMiddle, breite));
        }
    }
    // Cursor last, so that its values stay readable over the legend.
    if (cursor_ && mausX_ >= r.left() && mausX_ <= r.right() && modell_.NumGroups() > 0) {
        const double t = zeitBeiX(mausX_);
        p.setPen(QPen(Qt::darkGray, 1, Qt::DashLine));
        p.drawLine(mausX_, r.top(), mausX_, r.bottom());
        QStringList zeilen{DatumText(NormalzeitZuOrtszeit(t)) + u' ' + ZeitText(NormalzeitZuOrtszeit(t))};
        QList<QColor> farben{Qt::black};
        for (int g = 1; g <= modell_.NumGroups(); ++g)
            for (const auto& kp : modell_.gruppe(g)->kurven) {
                const Kurve& k = *kp;
                if (k.zeiten.empty()) continue;
                // The record nearest to the cursor time.
                long long i = IndexAb(k, t);
                if (i >= k.werte.anzahl() || (i > 0 && t - k.zeiten[size_t(i - 1)] < k.zeiten[size_t(i)] - t)) --i;
                i = std::clamp(i, 0LL, k.werte.anzahl() - 1);
                // Outside a series' records by more than a cycle there is no value to show.
                const double schrittK = k.zeiten.size() > 1 ? (k.zeiten.back() - k.zeiten.front()) / double(k.zeiten.size() - 1) : 0;
                const bool ausserhalb = t < k.zeiten.front() - schrittK || t > k.zeiten.back() + schrittK;
                const double v = ausserhalb ? Luecke : k.werte.werte()[size_t(i)];
                const int stellen = StellenFuerSchritt(WertSchritt(modell_.gruppe(g)->ymin, modell_.gruppe(g)->ymax, 50));
                zeilen << (IstLuecke(v) ? QStringLiteral("---") : WertText(v, stellen)) + u' ' + k.einheit;
                farben << k.farbe;
            }
        int breite = 0;
        for (const QString& z : zeilen) breite = std::max(breite, fm.horizontalAdvance(z));
        // The box goes beside the mouse, so the user can move it off whatever it hides.
        QRect box(mausX_ + 10, 0, breite + 12, int(zeilen.size()) * fm.height() + 8);
        box.moveTop(std::clamp(mausY_ + 10, r.top() + 2, std::max(r.top() + 2, r.bottom() - box.height() - 2)));
        if (box.right() > r.right()) box.moveRight(mausX_ - 10);
        p.setPen(Qt::gray);
        p.setBrush(Qt::white);
        p.drawRect(box);
        for (int i = 0; i < zeilen.size(); ++i) {
            p.setPen(farben[i]);
            p.drawText(box.left() + 6, box.top() + 4 + i * fm.height() + fm.ascent(), zeilen[i]);
        }
    }

    p.restore();
}

// ---- mouse ----

void DiagrammControl::mousePressEvent(QMouseEvent* e) {
    AktivitaetMerken();
    const QRect r = Zeichenflaeche();
    if (!r.contains(e->position().toPoint()) || modell_.NumGroups() == 0) return;
    if (e->button() == Qt::LeftButton) {
        ziehen_ = true;
        ziehStart_ = ziehEnde_ = e->position().toPoint();
    } else if (e->button() == Qt::MiddleButton) {
        schieben_ = true;
        ziehStart_ = e->position().toPoint();
        schiebTmin_ = modell_.Tmin();
        schiebTmax_ = modell_.Tmax();
    }
}

void DiagrammControl::mouseMoveEvent(QMouseEvent* e) {
    const QRect r = Zeichenflaeche();
    const QPoint pos = e->position().toPoint();
    if (ziehen_) {
        ziehEnde_ = QPoint(std::clamp(pos.x(), r.left(), r.right()), std::clamp(pos.y(), r.top(), r.bottom()));
        update();
    } else if (schieben_) {
        const double dt = (schiebTmax_ - schiebTmin_) * double(pos.x() - ziehStart_.x()) / std::max(r.width(), 1);
        modell_.ZeitSetzen(schiebTmin_ - dt, schiebTmax_ - dt);
        neuZeichnen();
    }
    mausX_ = pos.x();
    mausY_ = pos.y();
    if (cursor_) update();
}

void DiagrammControl::mouseReleaseEvent(QMouseEvent* e) {
    if (schieben_) {
        schieben_ = false;
        emit ZustandGeaendert();
        return;
    }
    if (!ziehen_ || e->button() != Qt::LeftButton) return;
    ziehen_ = false;
    const QRect r = Zeichenflaeche();
    const QRect z = QRect(ziehStart_, ziehEnde_).normalized();
    if (z.width() < 5) {
        update();
        return;   // a click, not a zoom
    }
    const double t0 = zeitBeiX(z.left()), t1 = zeitBeiX(z.right());
    QList<std::pair<double, double>> werte;
    if (z.height() >= 5) {
        // A rectangle: every group's value range follows it.
        for (int g = 1; g <= modell_.NumGroups(); ++g) {
            const double ymin = modell_.Ymin(g), ymax = modell_.Ymax(g);
            auto wert = [&](int y) { return ymin + (ymax - ymin) * double(r.bottom() - y) / std::max(r.height(), 1); };
            werte.append({wert(z.bottom()), wert(z.top())});
        }
    }
    modell_.Zoomen(t0, t1, werte);
    geaendert();
}

void DiagrammControl::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) ZoomAlles();
}

void DiagrammControl::wheelEvent(QWheelEvent* e) {
    // Wheel: stretch the time window around the mouse; the values follow the visible data.
    const QRect r = Zeichenflaeche();
    if (modell_.NumGroups() == 0 || r.width() <= 0) return;
    const double anteil = std::clamp(double(e->position().x() - r.left()) / r.width(), 0.0, 1.0);
    const double faktor = std::pow(0.8, e->angleDelta().y() / 120.0);
    const double tmin = modell_.Tmin(), tmax = modell_.Tmax();
    const double t = tmin + anteil * (tmax - tmin);
    const double neu = std::max((tmax - tmin) * faktor, 1.0 / 86400);
    modell_.ZeitSetzen(t - anteil * neu, t + (1 - anteil) * neu);
    geaendert();
    e->accept();
}

void DiagrammControl::leaveEvent(QEvent*) {
    mausX_ = -1;
    if (cursor_) update();
}

void DiagrammControl::contextMenuEvent(QContextMenuEvent* e) {
    QMenu m(this);
    m.addAction(zoomAlles_);
    m.addAction(zoomZurueck_);
    m.addSeparator();
    m.addAction(cursorAktion_);
    m.addAction(legendeAktion_);
    m.addAction(symboleAktion_);
    m.exec(e->globalPos());
}

} // namespace kv
