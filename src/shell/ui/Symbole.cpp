/*
 * Draws the program's icons with QPainter instead of loading images. Symbol checks the name
 * against a fixed list and wraps it in a SymbolEngine. The engine scales the painter so that
 * zeichnen always draws on a 24 by 24 grid, whatever size is asked for, and fades disabled icons.
 * The list in Symbol and the branches in zeichnen must agree, or a listed name paints an empty
 * icon.
 */
#include "shell/ui/Symbole.h"

#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>

namespace kv {
namespace {

// The shape is picked by comparing the name string, and an unmatched name draws nothing.
void zeichnen(QPainter& p, const QString& n) {
    // Everything is drawn on a 24 x 24 grid.
    p.setRenderHint(QPainter::Antialiasing);
    // This outline colour is shared. Branches that need a thinner or thicker line set their own
    // pen.
    const QColor rand(60, 60, 70);
    p.setPen(QPen(rand, 1.2));
    if (n == u"open") {
        p.setBrush(QColor(240, 200, 90));
        QPainterPath f;
        f.moveTo(2, 6); f.lineTo(9, 6); f.lineTo(11, 8); f.lineTo(20, 8); f.lineTo(20, 19); f.lineTo(2, 19); f.closeSubpath();
        p.drawPath(f);
        p.setBrush(QColor(250, 220, 120));
        QPainterPath d;
        // The front flap is wider at the top (x 5 to 23) than at the bottom (x 2 to 20), so it
        // leans forward over the back panel.
        d.moveTo(5, 11); d.lineTo(23, 11); d.lineTo(20, 19); d.lineTo(2, 19); d.closeSubpath();
        p.drawPath(d);
    } else if (n == u"save") {
        p.setBrush(QColor(70, 110, 190));
        p.drawRoundedRect(QRectF(3, 3, 18, 18), 2, 2);
        p.setBrush(QColor(235, 240, 250));
        p.drawRect(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(200, 210, 230));
        p.drawRect(QRectF(6, 13, 12, 8));
    } else if (n == u"print") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 2, 10, 7));
        p.setBrush(QColor(150, 155, 165));
        p.drawRoundedRect(QRectF(2, 8, 20, 9), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(6, 14, 12, 8));
        // A thinner pen draws the lines of the printed page.
        p.setPen(QPen(rand, 0.8));
        p.drawLine(QPointF(8, 17), QPointF(16, 17));
        p.drawLine(QPointF(8, 19), QPointF(14, 19));
    } else if (n == u"search") {
        p.setBrush(QColor(200, 215, 230));
        p.drawRoundedRect(QRectF(2, 10, 11, 11), 1.5, 1.5);
        p.setBrush(QColor(120, 200, 120));
        p.drawRect(QRectF(4, 12, 7, 3));
        // The lens fill is partly transparent (alpha 200), so the shape behind it shows through.
        p.setBrush(QColor(220, 240, 255, 200));
        p.setPen(QPen(rand, 2));
        p.drawEllipse(QRectF(10, 2, 10, 10));
        p.drawLine(QPointF(18.5, 10.5), QPointF(22.5, 14.5));
    } else if (n == u"start") {
        p.setBrush(QColor(60, 170, 80));
        QPainterPath t;
        t.moveTo(6, 4); t.lineTo(20, 12); t.lineTo(6, 20); t.closeSubpath();
        p.drawPath(t);
    } else if (n == u"stop") {
        p.setBrush(QColor(210, 60, 50));
        p.drawRoundedRect(QRectF(5, 5, 14, 14), 2, 2);
    } else if (n == u"read") {
        p.setBrush(QColor(200, 215, 230));
        p.drawRoundedRect(QRectF(3, 2, 18, 8), 1.5, 1.5);
        p.setBrush(QColor(60, 120, 200));
        QPainterPath a;
        a.moveTo(9, 9); a.lineTo(15, 9); a.lineTo(15, 14); a.lineTo(19, 14); a.lineTo(12, 21); a.lineTo(5, 14); a.lineTo(9, 14);
        a.closeSubpath();
        p.drawPath(a);
    } else if (n == u"clear") {
        p.setBrush(QColor(200, 215, 230));
        p.drawRoundedRect(QRectF(3, 3, 14, 18), 1.5, 1.5);
        p.setPen(QPen(QColor(210, 60, 50), 2.6, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(13, 11), QPointF(21, 19));
        p.drawLine(QPointF(21, 11), QPointF(13, 19));
    } else if (n == u"diagram") {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 3, 20, 18));
        p.setPen(QPen(QColor(60, 120, 200), 1.8));
        p.drawPolyline(QPolygonF({QPointF(4, 17), QPointF(8, 11), QPointF(12, 14), QPointF(16, 7), QPointF(20, 9)}));
        p.setPen(QPen(QColor(210, 60, 50), 1.8));
        p.drawPolyline(QPolygonF({QPointF(4, 19), QPointF(9, 16), QPointF(13, 18), QPointF(20, 14)}));
    } else if (n == u"interface" || n == u"direct") {
        p.setBrush(QColor(150, 155, 165));
        p.drawRoundedRect(QRectF(3, 8, 10, 8), 1.5, 1.5);
        p.drawLine(QPointF(13, 10), QPointF(17, 10));
        p.drawLine(QPointF(13, 14), QPointF(17, 14));
        p.setPen(QPen(rand, 1.8));
        p.drawLine(QPointF(3, 12), QPointF(0, 12));
        if (n == u"interface") {
            p.setPen(QPen(rand, 1.2));
            p.setBrush(QColor(240, 200, 90));
            p.drawEllipse(QRectF(15, 14, 8, 8));
            p.drawLine(QPointF(19, 16), QPointF(19, 20));
            p.drawLine(QPointF(17, 18), QPointF(21, 18));
        }
    } else if (n == u"dialup") {
        p.setBrush(QColor(70, 70, 80));
        QPainterPath h;
        h.moveTo(3, 9); h.cubicTo(3, 3, 21, 3, 21, 9); h.lineTo(17, 11); h.lineTo(15, 8); h.lineTo(9, 8); h.lineTo(7, 11);
        h.closeSubpath();
        p.drawPath(h);
        p.setBrush(QColor(150, 155, 165));
        p.drawRoundedRect(QRectF(5, 12, 14, 9), 2, 2);
    } else if (n == u"info") {
        p.setBrush(QColor(60, 120, 200));
        p.drawEllipse(QRectF(2, 2, 20, 20));
        // No pen here, so the dot and bar of the "i" have no outline on the blue disc.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
        p.drawRoundedRect(QRectF(10.5, 10, 3, 9), 1, 1);
    } else if (n == u"program") {
        p.setBrush(QColor(60, 90, 140));
        p.drawRoundedRect(QRectF(3, 2, 18, 20), 3, 3);
        p.setBrush(QColor(200, 235, 210));
        p.drawRect(QRectF(6, 5, 12, 7));
        p.setPen(QPen(QColor(40, 120, 60), 1.2));
        p.drawPolyline(QPolygonF({QPointF(7, 10), QPointF(10, 7), QPointF(13, 9), QPointF(17, 6)}));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 200, 90));
        p.drawEllipse(QRectF(7, 15, 4, 4));
        p.drawEllipse(QRectF(13, 15, 4, 4));
    }
}

class SymbolEngine : public QIconEngine {
public:
    explicit SymbolEngine(QString n) : name_(std::move(n)) {}
    // The painter is moved to the rectangle and scaled per axis. For a 48 by 48 rectangle the
    // scale is 2, so grid point (12,12) lands at pixel (24,24); a rectangle that is not square
    // stretches the drawing. save and restore return the caller's painter unchanged.
    void paint(QPainter* p, const QRect& r, QIcon::Mode mode, QIcon::State) override {
        p->save();
        p->translate(r.topLeft());
        p->scale(r.width() / 24.0, r.height() / 24.0);
        // Only Disabled changes the look. Other modes and the on or off state paint the same.
        if (mode == QIcon::Disabled) p->setOpacity(0.35);
        zeichnen(*p, name_);
        p->restore();
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap starts transparent, so only the drawn shapes cover it.
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }
    // QIcon copies its engine through clone, so the copy only needs the name.
    QIconEngine* clone() const override { return new SymbolEngine(name_); }

private:
    QString name_;
};

} // namespace

QIcon Symbol(const QString& name) {
    static const QStringList bekannt{"open", "save", "print", "search", "start", "stop", "read", "clear",
                                     "diagram", "interface", "info", "direct", "dialup", "program"};
    // An unknown name gives a null QIcon, not an engine that would paint nothing.
    if (!bekannt.contains(name)) return {};
    return QIcon(new SymbolEngine(name));
}

} // namespace kv
