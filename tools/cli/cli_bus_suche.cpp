/*
 * Finds modules on a bus through sentrax::SXTransmit and the converter's own address search.
 * UmsetzerWecken and Sx3000Pruefen are single probes. ModuleSuchen either probes address by
 * address or lets the converter search, and keeps collisions as entries rather than failures.
 */
#include "cli_bus_suche.h"

#include "bus/sentrax/Sentrax.h"

#include <QElapsedTimer>

namespace kvcli {

namespace {
// Statuses treated as several modules answering at once: ModuleSuchen records them and goes on,
// and UmsetzerWecken stops on them.
bool kollision(int r) { return r == -26 || r == -25 || r == -24 || r == -14; }
constexpr int kHoechsteAdresse = 250; // above are the converter's own addresses
} // namespace

int UmsetzerWecken(bool fern) {
    QElapsedTimer t;
    t.start();
    int r = 0;
    int versuche = 0;
    // The loop ends on status 0, on a collision, at the time limit or at the 2000th try, whichever
    // comes first; the last status is returned.
    do {
        qint16 k = 0;
        double w = 0;
        qint32 z = -1;
        r = sentrax::SXTransmit(255, 14, k, w, z);
    } while (r != 0 && !kollision(r) && t.elapsed() < (fern ? 5000 : 1000) && ++versuche < 2000);
    return r;
}

int Sx3000Pruefen() {
    qint16 k = 0;
    double w = 0;
    qint32 z = -1;
    return sentrax::SXTransmit(4092, 14, k, w, z);
}

int ModuleSuchen(int umsetzer, bool alle, QList<GefundenesModul>& gefunden) {
    gefunden.clear();
    auto lesen = [&](int a) {
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        const int r = sentrax::SXTransmit(a, 12, k, w, z);
        if (r == 0) gefunden.append({a, quint32(z), false});
        if (kollision(r)) gefunden.append({a, 0, true});
        return r;
    };
    if (umsetzer == 9) {
        const int r = lesen(1);
        return r < 0 && r != -23 && !kollision(r) ? r : 0;
    }
    if (umsetzer == 0) {
        bool antwort = false;
        // Past address 9 the scan goes on only while the previous address answered (a status other
        // than -23): if 1 to 12 answer and 13 does not, 13 is the last address read.
        for (int a = 1; a <= kHoechsteAdresse && (a <= 9 || antwort); ++a) {
            const int r = lesen(a);
            antwort = r != -23;
            if (r < 0 && r != -23 && !kollision(r)) return r;
        }
        return 0;
    }
    const int n = sentrax::SXSearchAddresses(alle ? 0 : 1);
    if (n < 0) return n;
    for (int i = 0; i < n; ++i) gefunden.append({sentrax::SXReadAddress(i), quint32(sentrax::SXReadID(i)), false});
    return 0;
}

} // namespace kvcli
