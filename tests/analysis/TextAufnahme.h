/*
 * Collects the text of each text item painted on it and discards all other drawing, so no pixels
 * are ever stored. A QPainter opened on this device draws through the single engine member, whose
 * drawTextItem appends to a list that texte() returns. metric() reports the given size at 96 dpi,
 * so text is laid out as on a screen.
 */
#pragma once
// A paint device that keeps every text drawn on it: a test can read what a picture says (axis
// labels, legend, read-outs) without looking at pixels.

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>

class TextAufnahme : public QPaintDevice {
public:
    TextAufnahme(int breite, int hoehe) : breite_(breite), hoehe_(hoehe) {}
    // The engine is a mutable member so this const override can hand it out; painters opened one
    // after another share it, and their texts accumulate.
    QPaintEngine* paintEngine() const override { return &engine_; }
    QStringList texte() const { return engine_.texte; }

protected:
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth: return breite_;
        case PdmHeight: return hoehe_;
        // Millimetres at 96 dpi are pixels × 25.4 / 96; integer division truncates, so 900 pixels
        // give 238 mm.
        case PdmWidthMM: return breite_ * 254 / 960;
        case PdmHeightMM: return hoehe_ * 254 / 960;
        case PdmNumColors: return 1 << 24;
        case PdmDepth: return 32;
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        // The ratio is 1, so the scaled ratio is just the scale factor.
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    struct Engine : QPaintEngine {
        // Claiming every feature lets QPainter hand its calls straight to this engine instead of
        // emulating them.
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // Shapes are of no interest (and the base class would turn lines and polygons into each other).
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
        void drawLines(const QLineF*, int) override {}
        void drawLines(const QLine*, int) override {}
        void drawRects(const QRectF*, int) override {}
        void drawRects(const QRect*, int) override {}
        void drawPoints(const QPointF*, int) override {}
        void drawPoints(const QPoint*, int) override {}
        void drawEllipse(const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
        void drawTextItem(const QPointF&, const QTextItem& t) override { texte << t.text(); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texte;
    };
    int breite_, hoehe_;
    mutable Engine engine_;
};
