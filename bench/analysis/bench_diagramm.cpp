// Diagram speed and memory with 13 series of 1,000,000 points against 13 series of 1,000 points,
// in one run: the hand-over from a logger window's block, a whole-range redraw of a 1400 x 900
// picture (again, as after a cursor move, and with its column envelopes made anew), pan and zoom
// steps (new time window, value ranges and redraw), and what the diagram holds beyond the
// window's values. Run with QT_QPA_PLATFORM=offscreen on a Release build.
// Times are the thread's CPU time (a shared machine's other jobs would otherwise show up in them).

#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammUebergabe.h"
#include "data/LoggerDaten.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

using namespace kv;

namespace {

constexpr int kSerien = 13;

// CPU time of this thread, in milliseconds.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A logger window's data: 13 channels on a 10 s cycle, a daily swing, noise, now and then a spike
// and an error value.
LoggerDaten Daten(int punkte) {
    LoggerDaten d;
    d.DatenDimensionieren(kSerien, punkte, 45000, 10);
    for (int i = 1; i <= punkte; ++i) {
        double* satz = d.Datensatz(i);
        for (int s = 0; s < kSerien; ++s)
            satz[s] = 20 + 5 * std::sin(i * 6.2832 / 8640 * (1 + 0.1 * s)) + 0.3 * std::sin(i * 0.7) +
                      (i % 997 == 0 ? 3 : 0) + (i % 50021 == 0 ? 16352 + 4 : 0);
    }
    for (int s = 1; s <= kSerien; ++s) d.Kanal[s - 1].DP = 1;
    return d;
}

// Milliseconds to hand every channel to the diagram (what the new-diagram dialog does).
double Uebergeben(DiagrammControl& c, const LoggerDaten& d) {
    const double t = CpuMs();
    c.setZeichnenAus(true);
    const DatenBlock b = KurvenBlock(d);
    for (int s = 1; s <= kSerien; ++s)
        c.KurveHinzufuegen(QStringLiteral("S%1").arg(s), 0, 1, s, b, s % 3 ? QStringLiteral("°C") : QStringLiteral("%rH"),
                           QString(), 0, 100, 1);
    c.ZoomAlles();
    c.setZeichnenAus(false);
    return CpuMs() - t;
}

// Median time of one picture in milliseconds (the median keeps other jobs on the machine out).
double Zeichnen(DiagrammControl& c, int mal, const std::function<void(int)>& vorher = {}) {
    QImage bild(1400, 900, QImage::Format_RGB32);
    std::vector<double> zeiten;
    for (int i = 0; i < mal; ++i) {
        const double t = CpuMs();
        if (vorher) vorher(i);
        QPainter p(&bild);
        c.Zeichnen(p, bild.rect());
        p.end();
        zeiten.push_back(CpuMs() - t);
    }
    std::nth_element(zeiten.begin(), zeiten.begin() + mal / 2, zeiten.end());
    return zeiten[size_t(mal / 2)];
}

size_t ZusatzBytes(const DiagrammControl& c) {
    // The envelopes are shared by the series of one block: count each once.
    std::vector<const void*> gesehen;
    size_t n = 0;
    for (int g = 1; g <= c.NumGroups(); ++g)
        for (int s = 1; s <= c.NumSeries(g); ++s) {
            const Kurve* k = c.modell().kurve(g, s);
            n += k->huelle->zusatzBytes() + sizeof(Kurve);
            if (k->daten.zeitListe && std::find(gesehen.begin(), gesehen.end(), k->daten.zeitListe.get()) == gesehen.end()) {
                gesehen.push_back(k->daten.zeitListe.get());
                n += k->daten.zeitListe->size() * sizeof(double);
            }
        }
    return n;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    DiagrammControl klein, gross;
    for (DiagrammControl* c : {&klein, &gross}) {
        c->resize(1400, 900);
        c->setToolbar(false);
    }
    const LoggerDaten dk = Daten(1000), dg = Daten(1000000);
    Uebergeben(klein, dk);
    const double laden = Uebergeben(gross, dg);
    const double werteBytes = double(dg.Werte().size()) * sizeof(double);
    std::printf("hand-over of 13 x 1,000,000 records: %.1f ms\n", laden);
    std::printf("held beyond the window's values: %.1f MB = %.3f x the values' %.0f MB\n", ZusatzBytes(gross) / 1e6,
                ZusatzBytes(gross) / werteBytes, werteBytes / 1e6);

    const double k = Zeichnen(klein, 31), g = Zeichnen(gross, 31);
    std::printf("whole-range redraw: 13 x 1,000 points %.2f ms, 13 x 1,000,000 points %.2f ms, ratio %.2f\n", k, g, g / k);
    // The same with the column envelopes made anew for every picture: the window moves by a
    // hundredth of a column each time, so nothing of the last picture can be taken over.
    auto haarweise = [](DiagrammControl& c) {
        c.ZoomAlles();
        const double t0 = c.Tmin(), t1 = c.Tmax(), schritt = (t1 - t0) / 1400 / 100;
        return [&c, t0, t1, schritt](int i) { c.modell().ZeitSetzen(t0 + schritt * (i + 1), t1 + schritt * (i + 1)); };
    };
    const double kn = Zeichnen(klein, 31, haarweise(klein)), gn = Zeichnen(gross, 31, haarweise(gross));
    std::printf("whole-range redraw, envelopes made anew: 13 x 1,000 points %.2f ms, 13 x 1,000,000 points %.2f ms, "
                "ratio %.2f\n", kn, gn, gn / kn);

    // Zoomed to a tenth and to a thousandth of the range, then panned step by step: each step sets
    // the time window (value ranges follow) and draws.
    for (double anteil : {0.1, 0.001}) {
        for (DiagrammControl* c : {&klein, &gross}) {
            c->ZoomAlles();
            const double t0 = c->Tmin(), t1 = c->Tmax();
            c->modell().ZeitSetzen(t0 + 0.4 * (t1 - t0), t0 + (0.4 + anteil) * (t1 - t0));
        }
        const double kz = Zeichnen(klein, 31), gz = Zeichnen(gross, 31);
        const double t0 = gross.Tmin(), t1 = gross.Tmax();
        const double schwenk = Zeichnen(gross, 31, [&](int i) {
            const double dt = (t1 - t0) * 0.02 * i;
            gross.modell().ZeitSetzen(t0 + dt, t1 + dt);
        });
        std::printf("zoomed to %.3f: 13 x 1,000 points %.2f ms, 13 x 1,000,000 points %.2f ms, ratio %.2f; "
                    "pan step at 13 x 1,000,000: %.2f ms\n", anteil, kz, gz, gz / kz, schwenk);
    }
    // A wheel zoom step over the whole range: each step narrows the window by a fifth and draws.
    gross.ZoomAlles();
    const double zoom = Zeichnen(gross, 31, [&](int) {
        const double t0 = gross.Tmin(), t1 = gross.Tmax(), m = (t0 + t1) / 2, h = (t1 - t0) / 2 * 0.8;
        gross.modell().ZeitSetzen(m - h, m + h);
    });
    std::printf("zoom step at 13 x 1,000,000: %.2f ms\n", zoom);
    // The data-size part alone: min/max per pixel column of all 13 series at 1400 px, made
    // together as the drawer makes them.
    for (DiagrammControl* c : {&klein, &gross}) {
        c->ZoomAlles();
        std::vector<const Kurve*> kurven;
        for (int g = 1; g <= c->NumGroups(); ++g)
            for (int s = 1; s <= c->NumSeries(g); ++s) kurven.push_back(c->modell().kurve(g, s));
        std::vector<std::vector<MinMax>> spalten;
        const double t = CpuMs();
        for (int r = 0; r < 20; ++r) SpaltenHuellen(kurven, c->Tmin(), c->Tmax(), 1400, spalten);
        std::printf("column envelopes of 13 series x %lld points at 1400 px: %.3f ms\n", kurven[0]->daten.anzahl,
                    (CpuMs() - t) / 20);
    }
    return 0;
}
