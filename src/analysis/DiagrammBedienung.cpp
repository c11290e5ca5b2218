/*
 * Mouse handling for a DiagrammControl, installed as its event filter and parented to it. A press
 * starts either a zoom rectangle (left button) or a pan (middle button); moves update it and the
 * release finishes it. The wheel stretches the time span and a left double click zooms out fully.
 * The drag state is kept between events in ziehen_, schieben_ and the start point, and the control
 * reads the rectangle and mouse position back when it paints. Every change goes through the
 * control's model and then geaendert, or only neuZeichnen while panning, so ZustandGeaendert is
 * emitted once, when the pan ends.
 */
#include "analysis/DiagrammBedienung.h"

#include "analysis/DiagrammControl.h"
#include "shell/core/Globales.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace kv {

DiagrammBedienung::DiagrammBedienung(DiagrammControl& c) : QObject(&c), c_(c) { c.installEventFilter(this); }

std::optional<QRect> DiagrammBedienung::zoomRahmen() const {
    if (!ziehen_) return std::nullopt;
    return QRect(ziehStart_, ziehEnde_).normalized();
}

bool DiagrammBedienung::eventFilter(QObject* o, QEvent* e) {
    // Only the control's own events are handled; mouse events are consumed, while Leave passes on
    // after the cursor is cleared.
    if (o != &c_) return false;
    switch (e->type()) {
    case QEvent::MouseButtonPress: druecken(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::MouseMove: bewegen(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::MouseButtonRelease: loslassen(static_cast<QMouseEvent*>(e)); return true;
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) c_.ZoomAlles();
        return true;
    case QEvent::Wheel: rad(static_cast<QWheelEvent*>(e)); return true;
    case QEvent::Leave:
        // -1 marks the mouse as outside, so the measuring cursor disappears on the repaint.
        mausX_ = mausY_ = -1;
        if (c_.Cursor()) c_.update();
        return false;
    case QEvent::ContextMenu: kontextMenue(static_cast<QContextMenuEvent*>(e)); return true;
    default: return false;
    }
}

void DiagrammBedienung::druecken(QMouseEvent* e) {
    AktivitaetMerken();
    const QRect r = c_.Zeichenflaeche();
    // Presses outside the plot area, or when there are no groups, start nothing, so a later
    // release finds neither flag set.
    if (!r.contains(e->position().toPoint()) || c_.NumGroups() == 0) return;
    if (e->button() == Qt::LeftButton) {
        ziehen_ = true;
        ziehStart_ = ziehEnde_ = e->position().toPoint();
    } else if (e->button() == Qt::MiddleButton) {
        schieben_ = true;
        ziehStart_ = e->position().toPoint();
        schiebTmin_ = c_.Tmin();
        schiebTmax_ = c_.Tmax();
    }
}

void DiagrammBedienung::bewegen(QMouseEvent* e) {
    const QRect r = c_.Zeichenflaeche();
    const QPoint pos = e->position().toPoint();
    if (ziehen_) {
        // The end point is clamped to the plot area, so the rectangle never reaches past the axes.
        ziehEnde_ = QPoint(std::clamp(pos.x(), r.left(), r.right()), std::clamp(pos.y(), r.top(), r.bottom()));
        c_.update();
    } else if (schieben_) {
        // The pan is computed from the window saved at press time, not step by step, so it does
        // not drift: 100 px right in a 1000 px wide area over a 10-day window moves both ends 1
        // day earlier.
        const double dt = (schiebTmax_ - schiebTmin_) * double(pos.x() - ziehStart_.x()) / std::max(r.width(), 1);
        c_.modell().ZeitSetzen(schiebTmin_ - dt, schiebTmax_ - dt);
        c_.neuZeichnen();
    }
    mausX_ = pos.x();
    mausY_ = pos.y();
    if (c_.Cursor()) c_.update();
}

void DiagrammBedienung::loslassen(QMouseEvent* e) {
    if (schieben_) {
        schieben_ = false;
        emit c_.ZustandGeaendert();
        return;
    }
    // A release of another button during a left drag leaves the drag running.
    if (!ziehen_ || e->button() != Qt::LeftButton) return;
    ziehen_ = false;
    const QRect r = c_.Zeichenflaeche();
    const QRect z = QRect(ziehStart_, ziehEnde_).normalized();
    // Narrower than 5 px counts as a click; the update only clears the drawn rectangle.
    if (z.width() < 5) {
        c_.update();
        return;   // a click, not a zoom
    }
    auto zeitBeiX = [&](int x) { return c_.Tmin() + (c_.Tmax() - c_.Tmin()) * double(x - r.left()) / std::max(r.width(), 1); };
    const double t0 = zeitBeiX(z.left()), t1 = zeitBeiX(z.right());
    QList<std::pair<double, double>> werte;
    // A rectangle flatter than 5 px zooms time only, leaving werte empty. Screen y grows downward,
    // so the rectangle's bottom gives the lower value.
    if (z.height() >= 5) {
        // A rectangle: every group's value range follows it.
        for (int g = 1; g <= c_.NumGroups(); ++g) {
            const double ymin = c_.Ymin(g), ymax = c_.Ymax(g);
            auto wert = [&](int y) { return ymin + (ymax - ymin) * double(r.bottom() - y) / std::max(r.height(), 1); };
            werte.append({wert(z.bottom()), wert(z.top())});
        }
    }
    c_.modell().Zoomen(t0, t1, werte);
    c_.geaendert();
}

void DiagrammBedienung::rad(QWheelEvent* e) {
    // Wheel: stretch the time window around the mouse; the values follow the visible data.
    const QRect r = c_.Zeichenflaeche();
    if (c_.NumGroups() == 0 || r.width() <= 0) return;
    // The time under the mouse stays put: with anteil 0.25 it remains a quarter of the way across
    // after the zoom.
    const double anteil = std::clamp(double(e->position().x() - r.left()) / r.width(), 0.0, 1.0);
    // One notch (120) scales the span by 0.8, one notch back by 1.25; the span never shrinks below
    // one second.
    const double faktor = std::pow(0.8, e->angleDelta().y() / 120.0);
    const double tmin = c_.Tmin(), tmax = c_.Tmax();
    const double t = tmin + anteil * (tmax - tmin);
    const double neu = std::max((tmax - tmin) * faktor, 1.0 / 86400);
    c_.modell().ZeitSetzen(t - anteil * neu, t + (1 - anteil) * neu);
    c_.geaendert();
    e->accept();
}

void DiagrammBedienung::kontextMenue(QContextMenuEvent* e) {
    QMenu m(&c_);
    // Null entries in the action list become separators.
    for (QAction* a : c_.KontextAktionen()) {
        if (a) m.addAction(a);
        else m.addSeparator();
    }
    m.exec(e->globalPos());
}

} // namespace kv
