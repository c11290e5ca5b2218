#include "analysis/DiagrammZugang.h"

#include "analysis/Achsen.h"
#include "analysis/DiagrammControl.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QEvent>
#include <QTimer>

#include <algorithm>

namespace kv {

namespace {

QString zeitText(double t) {
    const double ort = NormalzeitZuOrtszeit(t);
    return DatumText(ort) + u' ' + ZeitText(ort);
}

// The value of a series nearest to time t; a gap when t lies more than a cycle outside its records.
double wertBei(const Kurve& k, double t) {
    const ReihenDaten& r = k.daten;
    const long long i = r.IndexNaechster(t);
    if (i < 0) return Luecke;
    const double schritt = r.anzahl > 1 ? (r.letzteZeit() - r.ersteZeit()) / double(r.anzahl - 1) : 0;
    if (t < r.ersteZeit() - schritt || t > r.letzteZeit() + schritt) return Luecke;
    return r.wert(i);   // an error value reads as a gap (IstLuecke)
}

} // namespace

QString DiagrammBeschreibung(const DiagrammControl& d, int basis) {
    const DiagrammModell& m = d.modell();
    if (m.NumGroups() == 0) return LeseTextIn(basis, 1371);
    // A diagram whose sources hold no records yet has no time range to tell.
    QStringList saetze;
    if (m.HatDaten()) saetze << LeseTextIn(basis, 1366).arg(zeitText(m.Tmin()), zeitText(m.Tmax()));
    else saetze << LeseTextIn(basis, 2051);
    const bool cursor = d.Cursor() && m.HatDaten();
    const double t = d.CursorZeit();
    QStringList cursorWerte;
    for (int g = 1; g <= m.NumGroups(); ++g) {
        const Gruppe& gr = *m.gruppe(g);
        const int stellen = StellenFuerSchritt(WertSchritt(gr.ymin, gr.ymax, 50));
        saetze << LeseTextIn(basis, 1367).arg(gr.einheit, WertText(gr.ymin, stellen), WertText(gr.ymax, stellen));
        // Values are read out finer than the axis is labelled: a listener cannot look closer.
        const int wertStellen = std::max(stellen, 2);
        for (const auto& kp : gr.kurven) {
            const Kurve& k = *kp;
            const MinMax b = SichtbarerBereich(k, m.Tmin(), m.Tmax());
            saetze << (b.leer() ? LeseTextIn(basis, 1369).arg(k.name, k.einheit)
                                : LeseTextIn(basis, 1368).arg(k.name, k.einheit, WertText(b.min, wertStellen),
                                                              WertText(b.max, wertStellen)));
            if (cursor) {
                const double v = wertBei(k, t);
                cursorWerte << k.name + QStringLiteral(" = ") +
                                   (IstLuecke(v) ? QStringLiteral("---") : WertText(v, wertStellen) + u' ' + k.einheit);
            }
        }
    }
    if (cursor) saetze << LeseTextIn(basis, 1370).arg(zeitText(t), cursorWerte.join(QStringLiteral("; ")));
    return saetze.join(u' ');
}

DiagrammZugang::DiagrammZugang(DiagrammControl* d) : QObject(d), d_(d), spaeter_(new QTimer(this)) {
    spaeter_->setSingleShot(true);
    spaeter_->setInterval(250);
    connect(spaeter_, &QTimer::timeout, this, &DiagrammZugang::aktualisieren);
    for (auto signal : {&DiagrammControl::ZustandGeaendert, &DiagrammControl::CursorUmgeschaltet})
        connect(d, signal, spaeter_, qOverload<>(&QTimer::start));
    d->installEventFilter(this);
    aktualisieren();
}

void DiagrammZugang::aktualisieren() {
    const QString name = d_->Titel().isEmpty() ? LeseText(10) : d_->Titel();
    if (d_->accessibleName() != name) d_->setAccessibleName(name);
    const QString beschreibung = DiagrammBeschreibung(*d_, SprachBasis());
    if (d_->accessibleDescription() != beschreibung) d_->setAccessibleDescription(beschreibung);
}

bool DiagrammZugang::eventFilter(QObject* o, QEvent* e) {
    // Whatever changes the picture (cursor, panning, title) repaints it; data and zoom changes also
    // come as signals.
    if (o == d_ && (e->type() == QEvent::Paint || e->type() == QEvent::MouseMove || e->type() == QEvent::Show) &&
        !spaeter_->isActive())
        spaeter_->start();
    return false;
}

} // namespace kv
