#include "SimTransport.h"

#include "protocol/Status.h"
#include "sim/Bus.h"

#include <QElapsedTimer>
#include <QThread>

namespace sentrax {

SimTransport::SimTransport(std::shared_ptr<sim::Bus> bus, int umsetzer) : bus_(std::move(bus)), umsetzer_(umsetzer) {}
SimTransport::~SimTransport() = default;

int SimTransport::oeffnen() {
    bus_->geoeffnet(umsetzer_);
    return OK;
}

void SimTransport::umsetzerGewaehlt(int umsetzer) {
    bus_->geoeffnet(umsetzer);
}

void SimTransport::schliessen() {
    bus_->aufgelegt();
    ausstehend_.clear();
}

bool SimTransport::schreiben(const QByteArray& bytes) {
    // A vanished line takes nothing any more, like a port whose device is gone.
    if (bus_->verschwunden()) return false;
    QElapsedTimer t;
    t.start();
    const QByteArray antwort = bus_->empfangen(bytes);
    ausstehend_.append(antwort);
    if (bus_->baudTiming) {
        // The call returns when the request and its answer would have crossed the line. A
        // simulated clock carries that time itself, so tests see it without waiting for it.
        const double sekunden = bus_->austauschSekunden(bytes.size(), antwort.size());
        if (bus_->uhr.simuliert()) {
            bus_->uhr.vorstellen(sekunden);
        } else {
            const qint64 rest = qint64(sekunden * 1e6) - t.nsecsElapsed() / 1000;
            if (rest > 0) QThread::usleep(quint64(rest));
        }
    }
    return true;
}

bool SimTransport::verschwunden() const { return bus_->verschwunden(); }

QByteArray SimTransport::lesen(int) {
    QByteArray r;
    r.swap(ausstehend_);
    return r;
}

} // namespace sentrax
