#pragma once
// korvedat-cli bus: finding the modules on a connection, per converter type.

#include <QList>
#include <QString>

namespace kvcli {

struct GefundenesModul {
    int adresse = 0;
    quint32 id = 0;
    bool kollision = false; // several modules answered at this address (the scan cannot tell who)
};

// Finds the modules the way the converter type allows: the SX2000 is scanned at addresses 1 to 9
// and on while further addresses answer (after a system initialisation there may be more than
// nine), the single-logger cable has its logger at address 1, every other converter searches
// itself (alle: also unassigned modules). Returns 0 or the bus status that stopped the search.
int ModuleSuchen(int umsetzer, bool alle, QList<GefundenesModul>& gefunden);

// The SXW2 sleeps until it is asked often enough; gives up after one second (five over a
// telephone line, where each question takes a round trip).
int UmsetzerWecken(bool fern);

// The SX3000 presence check at 4092: 0 an SX3000 answered; -23, -32 and -34 mean there is none;
// every other result is a fault of the line and decides nothing.
int Sx3000Pruefen();
inline bool Sx3000Fehlt(int r) { return r == -23 || r == -32 || r == -34; }

} // namespace kvcli
