#include "analysis/Achsen.h"

#include "shell/core/Zeit.h"

#include <algorithm>
#include <cmath>

namespace kv {

double WertSchritt(double von, double bis, int anzahl) {
    const double roh = (bis - von) / std::max(anzahl, 1);
    if (!(roh > 0) || !std::isfinite(roh)) return 1;
    const double p = std::pow(10.0, std::floor(std::log10(roh)));
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= roh) return f * p;
    return 10 * p;
}

QList<double> WertTicks(double von, double bis, int anzahl) {
    QList<double> ticks;
    const double s = WertSchritt(von, bis, anzahl);
    // Each tick from its own index, so that rounding does not pile up along the axis.
    const double erster = std::ceil(von / s - 1e-9);
    for (int i = 0; i < 200; ++i) {
        const double v = (erster + i) * s;
        if (v > bis + s * 1e-9) break;
        ticks << (std::fabs(v) < s * 1e-9 ? 0.0 : v);
    }
    return ticks;
}

double ZeitSchritt(double mindestTage) {
    static const double sekunden[] = {1,     2,     5,     10,    15,    30,     60,     120,    300,
                                      600,   900,   1800,  3600,  7200,  10800,  21600,  43200,  86400,
                                      172800, 604800, 1209600, 2592000, 7776000, 31536000};
    for (double s : sekunden)
        if (s / 86400.0 >= mindestTage) return s / 86400.0;
    return std::ceil(mindestTage / 365) * 365;
}

QList<double> ZeitTicks(double von, double bis, double schritt) {
    QList<double> ticks;
    if (!(schritt > 0)) return ticks;
    const double erster = std::ceil(von / schritt - 1e-9);
    for (int i = 0; i < 400; ++i) {
        const double t = (erster + i) * schritt;
        if (t > bis + schritt * 1e-9) break;
        ticks << t;
    }
    return ticks;
}

int StellenFuerSchritt(double schritt) {
    if (!(schritt > 0)) return 0;
    const int s = int(std::ceil(-std::log10(schritt) - 1e-9));
    return std::clamp(s, 0, 8);
}

namespace {

// Clock-time candidates for the ticks: multiples of the step, or month and year starts.
QList<double> UhrzeitKandidaten(double von, double bis, double schritt) {
    QList<double> k;
    if (schritt < 28) return ZeitTicks(von, bis, schritt);
    const int monate = schritt >= 360 ? 12 * std::max(1, int(std::lround(schritt / 365))) : std::max(1, int(std::lround(schritt / 30)));
    const QDate a = DatumZeitAusSerial(von).date();
    int jahr = a.year(), monat = a.month();
    // Round down to a multiple of the step in months, counted from January.
    int index = (jahr * 12 + monat - 1) / monate * monate;
    for (int i = 0; i < 400; ++i, index += monate) {
        const double t = SerialAusDatum(index / 12, index % 12 + 1, 1);
        if (t > bis) break;
        if (t >= von) k << t;
    }
    return k;
}

} // namespace

QList<ZeitTick> UhrzeitTicks(double von, double bis, double schritt) {
    QList<ZeitTick> ticks;
    if (!(schritt > 0) || !(bis >= von)) return ticks;
    // A clock time T stands where logger time minus the offset in force there gives T; the
    // offset is the standard or the daylight bias, so there are at most two such places.
    const ZeitzonenInfo& z = Zeitzone();
    QList<double> versaetze{z.StandardBias / 1440.0};
    if (z.DaylightBias != z.StandardBias) versaetze << z.DaylightBias / 1440.0;
    double uhrVon = NormalzeitZuOrtszeit(von), uhrBis = NormalzeitZuOrtszeit(bis);
    for (double v : versaetze) {
        uhrVon = std::min(uhrVon, von - v);
        uhrBis = std::max(uhrBis, bis - v);
    }
    const double genau = 0.5 / 86400;   // half a second
    for (double uhr : UhrzeitKandidaten(uhrVon, uhrBis, schritt)) {
        for (double v : versaetze) {
            const double x = uhr + v;
            if (x < von - genau || x > bis + genau) continue;
            if (std::fabs(NormalzeitZuOrtszeit(x) - uhr) > genau) continue;
            bool schonDa = false;
            for (const ZeitTick& t : ticks) schonDa = schonDa || std::fabs(t.position - x) < genau;
            if (!schonDa) ticks << ZeitTick{x, NormalzeitZuOrtszeit(x)};
        }
    }
    std::sort(ticks.begin(), ticks.end(), [](const ZeitTick& a, const ZeitTick& b) { return a.position < b.position; });
    return ticks;
}

} // namespace kv
