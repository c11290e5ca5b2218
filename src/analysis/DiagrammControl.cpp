/*
 * Plot widget: it holds the model (modell_), the painter (zeichner_), a tool bar and the mouse
 * handler. Changes to series, zoom or labels go to the model, then to geaendert, which repaints
 * unless drawing is switched off and emits ZustandGeaendert. Painting gathers the switches and
 * mouse position into a DiagrammAnsicht and hands it to the painter, first into an off-screen
 * image, which is then copied to the widget. Zeichnen also serves other painters and areas,
 * without the measuring cursor. Tool bar actions and the two legend-place actions are offered in
 * the context menu through KontextAktionen.
 */
#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammZugang.h"

#include "analysis/DiagrammBedienung.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>
#include <QToolBar>
#include <algorithm>
#include <cmath>

namespace kv {

DiagrammControl::DiagrammControl(QWidget* eltern) : QWidget(eltern) {
    // Mouse tracking lets moves without a pressed button reach the handler, so the measuring
    // cursor can follow the mouse.
    setMouseTracking(true);
    // paintEvent covers the whole widget with the image, so Qt need not clear the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(240, 160);
    toolbarAnlegen();
    new DiagrammZugang(this);   // what the diagram shows, for screen readers
    // Created last; ansicht tolerates a null handler, but CursorZeit and paintEvent use it
    // unchecked.
    bedienung_ = new DiagrammBedienung(*this);
}

void DiagrammControl::toolbarAnlegen() {
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("DiagrammToolbar"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Texts start empty; toolbarTexte fills them at the end and again on every language change.
    zoomAlles_ = toolbar_->addAction(QString(), this, [this] { ZoomAlles(); });
    zoomZurueck_ = toolbar_->addAction(QString(), this, [this] { ZoomZurueck(); });
    toolbar_->addSeparator();
    cursorAktion_ = toolbar_->addAction(QString(), this, [this] { CursorUmschalten(); });
    legendeAktion_ = toolbar_->addAction(QString(), this, [this] { LegendeUmschalten(); });
    symboleAktion_ = toolbar_->addAction(QString(), this, [this] { SymboleUmschalten(); });
    toolbar_->addSeparator();
    hinzufuegen_ = toolbar_->addAction(QString(), this, [this] { emit KurvenHinzufuegenAngefordert(); });
    for (QAction* a : {cursorAktion_, legendeAktion_, symboleAktion_}) a->setCheckable(true);
    // The check mark starts from legende_, so the button matches the initial state.
    legendeAktion_->setChecked(legende_);
    // Where the legend stands: offered in the context menu only.
    legendeRechts_ = new QAction(this);
    legendeUnten_ = new QAction(this);
    auto* platz = new QActionGroup(this);
    for (QAction* a : {legendeRechts_, legendeUnten_}) {
        a->setCheckable(true);
        platz->addAction(a);
    }
    // The action group makes the two places exclusive; the check mark starts on "below".
    legendeUnten_->setChecked(true);
    connect(legendeRechts_, &QAction::triggered, this, [this] { setLegendenPlatz(LegendenPlatz::Rechts); });
    connect(legendeUnten_, &QAction::triggered, this, [this] { setLegendenPlatz(LegendenPlatz::Unten); });
    toolbarTexte();
}

QList<QAction*> DiagrammControl::KontextAktionen() const {
    // nullptr entries mark separators for the context menu.
    return {zoomAlles_, zoomZurueck_, nullptr, cursorAktion_, legendeAktion_, symboleAktion_, nullptr, legendeRechts_,
            legendeUnten_};
}

void DiagrammControl::setLegendenPlatz(LegendenPlatz p) {
    legendenPlatz_ = p;
    (p == LegendenPlatz::Rechts ? legendeRechts_ : legendeUnten_)->setChecked(true);
    neuZeichnen();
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
    legendeRechts_->setText(LeseText(1151));
    legendeUnten_->setText(LeseText(1152));
}

// The language number is not used; the texts are simply read again.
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

// While drawing is off, neuZeichnen does nothing, so switching it back on repaints once and
// catches every change made in between.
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
    // n is the smallest of anzahl (negative counts as 0) and the two vector sizes: anzahl 100 with
    // 80 times gives 80 points.
    const size_t n = std::min({size_t(std::max(anzahl, 0)), zeiten.size(), werte.size()});
    const bool ok = modell_.KurveHinzufuegen(name, art, modul, kanal, {zeiten.begin(), zeiten.begin() + n},
                                             {werte.begin(), werte.begin() + n}, einheit, messart, bereichMin,
                                             bereichMax);
    // Repaints and signals even when the model refuses the series.
    geaendert();
    return ok;
}

bool DiagrammControl::KurveHinzufuegen(const QString& name, int art, int modul, int kanal, const DatenBlock& block,
                                       const QString& einheit, const QString& messart, double bereichMin,
                                       double bereichMax, int stellen) {
    const bool ok = modell_.KurveHinzufuegen(name, art, modul, kanal, block, einheit, messart, bereichMin, bereichMax,
                                             stellen);
    geaendert();
    return ok;
}

bool DiagrammControl::KurveAktualisieren(int art, int modul, int kanal, const DatenBlock& block) {
    const bool ok = modell_.KurveAktualisieren(art, modul, kanal, block);
    // Only a successful update repaints and signals.
    if (ok) geaendert();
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
    // geaendert runs whatever the model returns.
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
    // Only a zoom the model accepts repaints and signals.
    const bool ok = modell_.ZoomErweitert(g, tmin, tmax, ymin, ymax);
    if (ok) geaendert();
    return ok;
}

// ---- switches ----

void DiagrammControl::CursorUmschalten() {
    // The check mark is synced here because the toggle can also come from code, not only from the
    // button.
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

// Toggling goes through SymboleSetzen, so both paths set the check mark and emit the signal.
void DiagrammControl::SymboleUmschalten() { SymboleSetzen(!symbole_); }

void DiagrammControl::SymboleSetzen(bool an) {
    symbole_ = an;
    symboleAktion_->setChecked(an);
    neuZeichnen();
    emit SymboleUmgeschaltet();
}

// ---- labels ----

const Datenlabel& DiagrammControl::label(int i) const {
    // Indices are 1-based; anything out of range gives a shared empty label instead of failing.
    static const Datenlabel leer;
    return i >= 1 && i <= modell_.labels.size() ? modell_.labels[i - 1] : leer;
}

bool DiagrammControl::LabelSetzen(int g, int s, qint32 punkt, const QString& text) {
    const bool ok = modell_.LabelSetzen(g, s, punkt, text);
    if (ok) geaendert();
    return ok;
}

void DiagrammControl::LabelsLoeschen() {
    // Labels are cleared straight in the model's list, followed by the usual repaint and signal.
    modell_.labels.clear();
    geaendert();
}

// ---- geometry and drawing ----

DiagrammAnsicht DiagrammControl::ansicht(const QRect& bereich) const {
    DiagrammAnsicht a;
    a.titel = titel_;
    a.cursor = cursor_;
    a.legende = legende_;
    a.symbole = symbole_;
    a.legendenPlatz = legendenPlatz_;
    // Without a handler the mouse counts as outside (-1).
    a.mausX = bedienung_ ? bedienung_->mausX() : -1;
    a.mausY = bedienung_ ? bedienung_->mausY() : -1;
    // The tool bar covers the top of the widget, not of a picture drawn elsewhere.
    if (toolbarSichtbar_ && toolbar_->isVisible() && bereich.top() == 0) a.obenFrei = toolbar_->height();
    return a;
}

QRect DiagrammControl::Zeichenflaeche() const {
    // Built from the same view data that painting the widget uses, so the mouse mapping in the
    // handler matches what is drawn.
    return LayoutBerechnen(modell_, ansicht(rect()), rect(), QFontMetricsF(font()), 1).flaeche;
}

double DiagrammControl::CursorZeit() const {
    const QRect r = Zeichenflaeche();
    const int x = bedienung_->mausX();
    // Linear mapping: x at r.left() gives Tmin, and x near r.right() gives close to Tmax. With the
    // cursor off or the mouse outside the plot area, the middle of the window is returned.
    if (cursor_ && x >= r.left() && x <= r.right())
        return modell_.Tmin() + (modell_.Tmax() - modell_.Tmin()) * double(x - r.left()) / std::max(r.width(), 1);
    return (modell_.Tmin() + modell_.Tmax()) / 2;
}

void DiagrammControl::resizeEvent(QResizeEvent*) {
    // The tool bar spans the top at its preferred height; ansicht reserves that height when
    // painting the widget.
    toolbar_->setGeometry(0, 0, width(), toolbar_->sizeHint().height());
}

void DiagrammControl::paintEvent(QPaintEvent*) {
    // Drawn into a picture of our own first: the curves can then be written straight into it.
    const qreal dpr = devicePixelRatioF();
    // The buffer is sized in device pixels: 800x600 at ratio 1.5 gives 1200x900. It is only
    // reallocated when that size changes.
    const QSize groesse = (QSizeF(size()) * dpr).toSize();
    if (puffer_.size() != groesse) puffer_ = QImage(groesse, QImage::Format_RGB32);
    // With the ratio set, painting into the buffer uses the widget's logical coordinates.
    puffer_.setDevicePixelRatio(dpr);
    {
        // The buffer painter lives in its own scope, so it has finished before the image is copied
        // to the widget.
        QPainter bp(&puffer_);
        bp.setFont(font());
        Zeichnen(bp, rect());
    }
    QPainter p(this);
    p.drawImage(0, 0, puffer_);
    // The zoom rectangle is drawn on the widget over the copied image, never into the buffer, so
    // prints and pictures do not contain it.
    if (const auto z = bedienung_->zoomRahmen()) {
        p.setPen(QPen(Qt::black, 1, Qt::DashLine));
        p.setBrush(QColor(30, 80, 200, 40));
        p.drawRect(*z);
    }
}

void DiagrammControl::Zeichnen(QPainter& p, const QRect& bereich) {
    DiagrammAnsicht a = ansicht(bereich);
    // The measuring cursor follows the mouse on the screen; a print or a picture goes without it.
    a.cursor = cursor_ && p.device() == &puffer_;
    zeichner_.zeichnen(p, bereich, modell_, a);
}

} // namespace kv
