#include "analysis/Achsen.h"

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

} // namespace kv
