#include "cli_bus_suche.h"

#include "bus/sentrax/Sentrax.h"

#include <QElapsedTimer>

namespace kvcli {

namespace {
bool kollision(int r) { return r == -26 || r == -25 || r == -24 || r == -14; }
} // namespace

int UmsetzerWecken() {
    QElapsedTimer t;
    t.start();
    int r = 0;
    do {
        qint16 k = 0;
        double w = 0;
        qint32 z = -1;
        r = sentrax::SXTransmit(255, 14, k, w, z);
    } while (r != 0 && !kollision(r) && t.elapsed() < 1000);
    return r;
}

int ModuleSuchen(int umsetzer, bool alle, QList<GefundenesModul>& gefunden) {
    gefunden.clear();
    auto lesen = [&](int a) {
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        const int r = sentrax::SXTransmit(a, 12, k, w, z);
        if (r == 0) gefunden.append({a, quint32(z)});
        return r;
    };
    if (umsetzer == 0 || umsetzer == 9) {
        for (int a = 1; a <= (umsetzer == 0 ? 9 : 1); ++a) {
            const int r = lesen(a);
            if (r < 0 && r != -23) return r;
        }
        return 0;
    }
    const int n = sentrax::SXSearchAddresses(alle ? 0 : 1);
    if (n < 0) return n;
    for (int i = 0; i < n; ++i) gefunden.append({sentrax::SXReadAddress(i), quint32(sentrax::SXReadID(i))});
    return 0;
}

} // namespace kvcli
