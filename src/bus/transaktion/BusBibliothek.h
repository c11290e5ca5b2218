#pragma once
// The bus library's operations as the transaction layer and the search call them. Every entry
// starts as the real library; tests replace single entries to play results the simulator cannot
// produce on demand (a collision that clears on the second try, an old library version).
// The clock of the bus layer lives here too: waits and time limits follow it, so a test can let
// five minutes pass at once.

#include <QString>
#include <functional>

namespace kv {

struct BusBibliothek {
    std::function<int(const QString& port, int baud, int umsetzer)> SXOpenCom;
    std::function<int(const QString& port, QString& puffer)> SXModemInitString;
    std::function<int(const QString& port, int umsetzer, QString& puffer)> SXModemOpenCom;
    std::function<int(const QString& passwort)> SXModemEnterPassword;
    std::function<int()> SXModemCheckLine;
    std::function<void()> SXCloseCom;
    std::function<int(int schnell)> SXSearchAddresses;
    std::function<int(int wert)> SXSysinit;
    std::function<qint32(int index)> SXReadID;
    std::function<int(int index)> SXReadAddress;
    std::function<int(int adresse, int befehl, qint16& kennung, double& wert, qint32& zahl)> SXTransmit;
    std::function<int(int adresse, int modus, qint16& kennung, QString& puffer, qint16& zusatz)>
        SXTransmitString;
    std::function<int()> GetVersionNumber;
    std::function<void(qint32 ms)> SetAdditionalDelay;
};

// The table in use; BibliothekZuruecksetzen puts the real library back into every entry.
BusBibliothek& Bibliothek();
void BibliothekZuruecksetzen();

// Milliseconds of a monotonic tick count, and a wait that processes no window events.
struct BusUhr {
    std::function<qint64()> ms;
    std::function<void(double sekunden)> warten;
};
// Empty members fall back to the system's tick count and a plain sleep.
void SetzeBusUhr(BusUhr uhr);
qint64 TickMs();

} // namespace kv
