#pragma once
// Inside the library: a port text taken apart.

#include "TransportRegister.h"

#include <QString>

namespace sentrax {

enum class PortArt { Ungueltig, Com, Geraet, Demo, Szenario };

struct PortAngabe {
    PortArt art = PortArt::Ungueltig;
    int com = 0;
    QString geraet;   // device node (Com, Geraet) or scenario path (Szenario)
};

PortAngabe PortZerlegen(const QString& port);

// The registered factory for the port text (see TransportRegister.h) and the text after its
// prefix; empty when none is registered.
TransportFabrik RegistrierteFabrik(const QString& port, QString& rest);

// A library text of one kind ('F', 'W', 'S', 'E', 'M', 'T', 'P') for a code and language offset;
// empty when the table has none.
QString BibliotheksText(char art, int code, int sprachOffset, bool* gefunden = nullptr);
// The language offset of the last text asked for, for GetType.
int LetzterSprachOffset();

} // namespace sentrax
