// Simulator scenarios (JSON): the scenario reader, and the bus it builds answering what the
// program asks first (search, identity, state, settings, a block of values). Written back as JSON
// and read again, the scenario must give a bus that answers byte for byte the same.

#include "FuzzGemeinsam.h"

#include "protocol/Nachricht.h"
#include "protocol/Rahmen.h"
#include "sim/Szenario.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <set>

using namespace sentrax::protokoll;

namespace {

// Read-only commands a device window sends while it connects and polls.
constexpr int kBefehle[] = {0, 3, 12, 100, 199, 200, 201, 202, 203, 204, 208, 214, 216, 218, 220,
                            225, 227, 228, 229, 231, 233, 234, 236, 237, 254};

QByteArray fragen(sim::Bus& bus) {
    QByteArray protokoll;
    quint8 seq = 0;
    auto senden = [&](const QByteArray& nutzlast) { protokoll += bus.empfangen(RahmenBauen(nutzlast)); };
    bus.geoeffnet(1);
    senden(Kodieren({++seq, quint8(Op::Hallo)}, TextNachricht{}));
    senden(Kodieren({++seq, quint8(Op::Suche)}, SucheAnfrage{1}));
    std::set<int> adressen;
    for (const sim::BusModul& m : bus.module) adressen.insert(m.adresse);
    int gefragt = 0;
    for (int adresse : adressen) {
        if (++gefragt > 12) break;
        for (int b : kBefehle) senden(Kodieren({++seq, quint8(Op::Befehl)}, BefehlAnfrage{quint16(adresse), quint16(b), 0, 0, 0}));
        senden(Kodieren({++seq, quint8(Op::Text)}, TextAnfrage{quint16(adresse), 1, 0, 0, {}}));
        senden(Kodieren({++seq, quint8(Op::Block)}, BlockAnfrage{quint16(adresse), 239, 0, 4}));
        senden(Kodieren({++seq, quint8(Op::Block)}, BlockAnfrage{quint16(adresse), 224, 0, 40}));
    }
    return protokoll;
}

// Loads, asks, lets a simulated day pass, asks again.
bool durchspielen(const QByteArray& json, QByteArray& protokoll) {
    QString fehler;
    std::unique_ptr<sim::Bus> bus = sim::SzenarioLaden(json, fehler);
    if (!bus) {
        kvfuzz::Pruefen(!fehler.isEmpty(), "a scenario refused without a reason");
        return false;
    }
    protokoll = fragen(*bus);
    bus->uhr.vorstellen(86400);
    for (const auto& l : bus->logger()) l->aktualisieren();
    protokoll += fragen(*bus);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    kvfuzz::Einrichten();
    const QByteArray eingabe = kvfuzz::Eingabe(daten, groesse);
    QByteArray protokoll;
    if (!durchspielen(eingabe, protokoll)) return 0;

    // The round trip needs a clock that stands still at a known time; a scenario on the PC's clock
    // (or a simulated one starting at the PC's time) gets one.
    QJsonObject o = QJsonDocument::fromJson(eingabe).object();
    QJsonObject uhr = o.value(u"uhr").toObject();
    if (!uhr.value(u"simuliert").toBool(false) || !uhr.contains(u"start")) {
        uhr.insert(u"simuliert", true);
        uhr.insert(u"start", QStringLiteral("2026-12-10T12:00:00"));
        o.insert(u"uhr", uhr);
    }
    const QByteArray fest = QJsonDocument(o).toJson(QJsonDocument::Compact);
    QByteArray a, b;
    if (!durchspielen(fest, a)) return 0;   // e.g. a start time the clock cannot hold
    kvfuzz::Pruefen(durchspielen(QJsonDocument::fromJson(fest).toJson(QJsonDocument::Indented), b),
                    "the scenario written back is refused");
    kvfuzz::PruefenGleich(a, b, "the scenario written back builds a different bus");
    return 0;
}
