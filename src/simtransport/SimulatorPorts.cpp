// The simulator's factories for the bus library's "DEMO" and "SIM:" ports.

#include "SimulatorPorts.h"

#include "SimTransport.h"
#include "bus/sentrax/SentraxTest.h"
#include "bus/sentrax/TransportRegister.h"
#include "sim/Bus.h"
#include "sim/Szenario.h"

#include <memory>

namespace sentrax {

namespace {
std::shared_ptr<sim::Bus>& demoBus() {
    static std::shared_ptr<sim::Bus> b;
    return b;
}

std::unique_ptr<Transport> demoOeffnen(const QString&, int umsetzer, QString& fehler) {
    // The demo loggers keep what was done to them for the whole run, as real ones do when the line
    // is closed and opened again.
    if (!demoBus()) demoBus() = sim::DemoBus();
    if (!demoBus()) {
        fehler = QStringLiteral("the built-in demo bus could not be built");
        return nullptr;
    }
    return std::make_unique<SimTransport>(demoBus(), umsetzer);
}

std::unique_ptr<Transport> szenarioOeffnen(const QString& datei, int umsetzer, QString& fehler) {
    std::shared_ptr<sim::Bus> bus = sim::SzenarioDatei(datei, fehler);
    if (!bus) return nullptr;
    return std::make_unique<SimTransport>(std::move(bus), umsetzer);
}
} // namespace

void SimulatorRegistrieren() {
    TransportRegistrieren(QStringLiteral("DEMO"), demoOeffnen);
    TransportRegistrieren(QStringLiteral("SIM:"), szenarioOeffnen);
}

sim::Bus* TestSimulator() {
    auto* t = dynamic_cast<SimTransport*>(TestTransport());
    return t ? t->bus() : nullptr;
}

void DemoBusVergessen() {
    demoBus().reset();
}

} // namespace sentrax
