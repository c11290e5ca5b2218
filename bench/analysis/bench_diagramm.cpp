// Draws 13 series of 1,000,000 points and 13 series of 1,000 points into a 1400 px wide picture,
// whole and zoomed, and prints the times and their ratio. Run with QT_QPA_PLATFORM=offscreen.

#include "analysis/DiagrammControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>

using namespace kv;

namespace {

// Returns the milliseconds spent handing the series over (envelopes included), not making them up.
double fuellen(DiagrammControl& c, int punkte) {
    const double start = 45000, zyklus = 10.0 / 86400;
    std::vector<double> zeiten(static_cast<size_t>(punkte));
    for (int i = 0; i < punkte; ++i) zeiten[size_t(i)] = start + i * zyklus;
    double ms = 0;
    for (int s = 1; s <= 13; ++s) {
        std::vector<double> werte(static_cast<size_t>(punkte));
        for (int i = 0; i < punkte; ++i)
            // A daily swing (10 s cycle), a little noise and now and then a spike: logger-like data.
            werte[size_t(i)] = 20 + 5 * std::sin(i * 6.2832 / 8640 * (1 + 0.1 * s)) + 0.3 * std::sin(i * 0.7) +
                               (i % 997 == 0 ? 3 : 0);
        QElapsedTimer t;
        t.start();
        c.KurveHinzufuegen(QStringLiteral("S%1").arg(s), 0, 1, s, punkte, zeiten, werte,
                           s % 3 ? QStringLiteral("°C") : QStringLiteral("%rH"), QString(), true, 0, 100);
        ms += double(t.nsecsElapsed()) / 1e6;
    }
    c.ZoomAlles();
    return ms;
}

// Mean time per picture in milliseconds.
double zeichnen(DiagrammControl& c, int mal) {
    QImage bild(1400, 900, QImage::Format_RGB32);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < mal; ++i) {
        QPainter p(&bild);
        c.Zeichnen(p, bild.rect());
    }
    return double(t.nsecsElapsed()) / 1e6 / mal;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DiagrammControl klein, gross;
    for (DiagrammControl* c : {&klein, &gross}) {
        c->resize(1400, 900);
        c->setToolbar(false);
    }
    fuellen(klein, 1000);
    const double laden = fuellen(gross, 1000000);
    QElapsedTimer t;

    const double k = zeichnen(klein, 20), g = zeichnen(gross, 20);
    std::printf("13 x 1,000,000 points handed over (copy and envelopes) in %.0f ms\n", laden);
    std::printf("whole range:   13 x 1,000 points %.2f ms, 13 x 1,000,000 points %.2f ms, ratio %.2f\n", k, g, g / k);
    // Zoomed to a tenth and to a thousandth of the time range (pan and zoom steps).
    for (double anteil : {0.1, 0.001}) {
        for (DiagrammControl* c : {&klein, &gross}) {
            const double t0 = c->Tmin(), t1 = c->Tmax();
            c->modell().ZeitSetzen(t0 + 0.4 * (t1 - t0), t0 + (0.4 + anteil) * (t1 - t0));
        }
        const double kz = zeichnen(klein, 20), gz = zeichnen(gross, 20);
        std::printf("zoomed to %.3f: 13 x 1,000 points %.2f ms, 13 x 1,000,000 points %.2f ms, ratio %.2f\n", anteil,
                    kz, gz, gz / kz);
        for (DiagrammControl* c : {&klein, &gross}) c->ZoomAlles();
    }
    // The data-size part alone: min/max per pixel column of all 13 series at 1400 px.
    for (DiagrammControl* c : {&klein, &gross}) {
        t.restart();
        size_t spalten = 0;
        for (int r = 0; r < 20; ++r)
            for (int g = 1; g <= c->NumGroups(); ++g)
                for (int s = 1; s <= c->NumSeries(g); ++s)
                    spalten += SpaltenHuelle(*c->modell().kurve(g, s), c->Tmin(), c->Tmax(), 1400).size();
        std::printf("column envelopes of 13 series x %d points at 1400 px: %.3f ms (%zu columns)\n",
                    int(c->modell().kurve(1, 1)->werte.anzahl()), double(t.nsecsElapsed()) / 1e6 / 20, spalten / 20);
    }
    // Panning: moving the window also recomputes the value ranges over what is visible.
    const double t0 = gross.Tmin(), t1 = gross.Tmax();
    t.restart();
    for (int i = 0; i < 100; ++i) gross.modell().ZeitSetzen(t0 + i * 0.005 * (t1 - t0), t0 + (0.3 + i * 0.005) * (t1 - t0));
    std::printf("one pan step (value ranges of 13 x 1,000,000 points): %.3f ms\n", double(t.nsecsElapsed()) / 1e6 / 100);
    return 0;
}
