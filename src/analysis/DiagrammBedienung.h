#pragma once
// The mouse on a diagram: drag a rectangle to zoom (a click is no zoom), pan with the middle
// button, stretch the time window with the wheel around the mouse, double click for Zoom All,
// the measuring cursor following the mouse, and the context menu. Installed on the plot widget
// as an event filter, so the widget itself only paints.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <optional>

class QMouseEvent;
class QWheelEvent;
class QContextMenuEvent;

namespace kv {

class DiagrammControl;

class DiagrammBedienung : public QObject {
    Q_OBJECT
public:
    explicit DiagrammBedienung(DiagrammControl& c);

    // The rectangle being dragged, to be drawn over the picture.
    std::optional<QRect> zoomRahmen() const;
    int mausX() const { return mausX_; }
    int mausY() const { return mausY_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void druecken(QMouseEvent* e);
    void bewegen(QMouseEvent* e);
    void loslassen(QMouseEvent* e);
    void rad(QWheelEvent* e);
    void kontextMenue(QContextMenuEvent* e);

    DiagrammControl& c_;
    bool ziehen_ = false, schieben_ = false;
    QPoint ziehStart_, ziehEnde_;
    double schiebTmin_ = 0, schiebTmax_ = 0;
    int mausX_ = -1, mausY_ = -1;
};

} // namespace kv
