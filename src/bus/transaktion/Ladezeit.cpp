#include "Ladezeit.h"

#include "SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Zeit.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cmath>

namespace kv {

qint32 LeseRestSekunden = -1;

namespace {
// The frames of a block read (docs/protocol.md): the request is 6 frame bytes and 18 payload bytes,
// the answer 6 frame bytes, the head, the status, the count and the decimal places before the values.
constexpr double kAnfrageBytes = 24, kAntwortKopfBytes = 13, kBytesProWert = 1;
constexpr double kSekundenProByte = 10.0 / 4800.0;
constexpr double kUmschaltSekunden = 0.005;   // converter turnaround per exchange
constexpr double kModemSekundenProBlock = 0.3;
// The commands around the blocks (count, newest time, read offset and its reset).
constexpr double kVorlaufSekunden = 1;

std::function<double()>& uhr() {
    static std::function<double()> u;
    return u;
}
} // namespace

double SekundenProWert(qint32 blockgroesse, bool fernverbindung) {
    const double b = std::max<qint32>(blockgroesse, 1);
    double proBlock = (kAnfrageBytes + kAntwortKopfBytes) * kSekundenProByte + kUmschaltSekunden;
    if (fernverbindung) proBlock += kModemSekundenProBlock;
    return kBytesProWert * kSekundenProByte + proBlock / b;
}

// Before a readout has set its block size, the largest block a converter can read is assumed.
qint32 blockOderGroesster() { return Blockgroesse > 0 ? Blockgroesse : (G.FernverbindungOffen ? 250 : 255); }

double LadezeitSekunden(qint32 n) {
    if (n <= 0) return 0;
    return kVorlaufSekunden + double(n) * SekundenProWert(blockOderGroesster(), G.FernverbindungOffen);
}

void LeseRestzeit::Beginnen() {
    beginn_ = LeseUhr();
    gelesen_ = 0;
    LeseRestSekunden = -1;
}

void LeseRestzeit::Gelesen(qint32 werte) { gelesen_ += std::max<qint32>(werte, 0); }

double LeseRestzeit::Sekunden(qint32 restWerte) const {
    if (restWerte <= 0) return 0;
    const double vergangen = LeseUhr() - beginn_;
    if (gelesen_ <= 0 || vergangen <= 0)
        return double(restWerte) * SekundenProWert(blockOderGroesster(), G.FernverbindungOffen);
    return double(restWerte) * vergangen / double(gelesen_);
}

QString LeseRestzeit::Text(qint32 restWerte) const {
    LeseRestSekunden = qint32(std::lround(Sekunden(restWerte)));
    return restWerte > 0 ? SekundenText(LeseRestSekunden) : QStringLiteral("-");
}

void SetzeLeseUhr(std::function<double()> u) { uhr() = std::move(u); }

double LeseUhr() {
    if (uhr()) return uhr()();
    static QElapsedTimer t;
    if (!t.isValid()) t.start();
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace kv
