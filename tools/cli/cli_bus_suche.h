#pragma once
// korvedat-cli bus: finding the modules on a connection, per converter type.

#include <QList>
#include <QString>

namespace kvcli {

struct GefundenesModul {
    int adresse = 0;
    quint32 id = 0;
};

// Finds the modules the way the converter type allows: the SX2000 is scanned at addresses 1 to 9,
// the single-logger cable has its logger at address 1, every other converter searches itself
// (alle: also unassigned modules). Returns 0 or the bus status that stopped the search.
int ModuleSuchen(int umsetzer, bool alle, QList<GefundenesModul>& gefunden);

// The SXW2 sleeps until it is asked often enough; gives up after one second.
int UmsetzerWecken();

} // namespace kvcli
