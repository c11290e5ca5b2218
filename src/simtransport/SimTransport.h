#pragma once
// The in-process simulator as a transport. The same bytes as on a serial line go through it, so
// the frame link, its retries and the simulator's faults are exercised exactly as on the wire.
// With baud timing the call takes as long as the bytes would take on a 4800-baud line.

#include "bus/sentrax/Transport.h"

#include <memory>

namespace sim {
class Bus;
}

namespace sentrax {

class SimTransport : public Transport {
public:
    SimTransport(std::shared_ptr<sim::Bus> bus, int umsetzer);
    ~SimTransport() override;
    int oeffnen() override;
    void schliessen() override;
    bool schreiben(const QByteArray& bytes) override;
    QByteArray lesen(int ms) override;
    bool synchron() const override { return true; }
    bool verschwunden() const override;
    void umsetzerGewaehlt(int umsetzer) override;
    sim::Bus* bus() const { return bus_.get(); }

private:
    std::shared_ptr<sim::Bus> bus_;
    int umsetzer_;
    QByteArray ausstehend_;
};

} // namespace sentrax
