#pragma once
// The converter between the serial line and the two-wire bus: it routes every request to the
// modules at the address, answers for the bus itself (no answer, several answers at once), and
// offers what its type can do: SX2000 (address scan by the program, system initialisation that
// takes time), SX3000 (address search, the 4092 presence check), SXW2 (asleep until woken, battery),
// the single-logger cable (type 9), or a generic converter (search and system initialisation).

#include "Logger.h"

#include <QSet>
#include <memory>
#include <vector>

namespace sim {

struct BusModul {
    quint32 id = 0;
    quint16 adresse = 0;
    quint16 vorigeAdresse = 0;   // before it was parked at 251
    Logger* logger = nullptr;    // nullptr: a module that only tells its identity
    int kanal = 0;
};

enum UmsetzerTyp : int { SX2000 = 0, SX3000 = 1, SXW2 = 6, Kabel = 9 };

class Umsetzer {
public:
    Umsetzer(Uhr& uhr, std::vector<BusModul>& module) : uhr_(uhr), module_(module) {}

    int typ = SX3000;
    // SX2000: what command 254 at 254 returns (below 16: cannot initialise), and how long it takes
    double sx2000Faehigkeit = 32;
    double sx2000InitSekunden = 20;
    std::optional<double> sx2000InitEnde;
    // SXW2: presence checks answered -23 after opening until it is awake; battery empty: -24
    int sxw2Weckversuche = 2;
    bool sxw2BatterieLeer = false;
    QSet<int> stummeAdressen;    // modules at these addresses do not answer
    // A line fault on the SX3000 presence check (e.g. -20, -22): the status it gets instead of
    // the converter's answer, as often as pruefungFehlerMal says (-1: always).
    int pruefungFehler = 0;
    int pruefungFehlerMal = -1;

    void geoeffnet();            // the program opened the port
    sentrax::protokoll::BefehlAntwort befehl(const sentrax::protokoll::BefehlAnfrage& a);
    sentrax::protokoll::TextAntwort text(const sentrax::protokoll::TextAnfrage& a);
    sentrax::protokoll::BlockAntwort block(const sentrax::protokoll::BlockAnfrage& a, int& dp);
    sentrax::protokoll::SucheAntwort suche(int schnell);
    sentrax::protokoll::SucheAntwort sysinit();

private:
    // Modules answering at address a; the status is set when none or several answer.
    QList<BusModul*> an(int a);
    qint16 busStatus(int adresse, int code);
    bool wach();
    void initFertig();
    Uhr& uhr_;
    std::vector<BusModul>& module_;
    int weckRest_ = 0;
};

} // namespace sim
