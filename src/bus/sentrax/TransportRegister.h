#pragma once
// Ports the library names but does not drive itself: "DEMO" and "SIM:<scenario.json>" lead to the
// in-process simulator, which lives outside this library and is registered by the program, the
// command-line tool and the tests at start-up. A port whose transport nobody registered cannot be
// opened (-2, as a serial port that does not exist).

#include "Transport.h"

#include <QString>
#include <functional>
#include <memory>

namespace sentrax {

// Builds the transport for the text after the prefix (trimmed; empty for "DEMO") and the converter
// type the caller opens for. nullptr with the reason in `fehler` when it cannot, e.g. for an
// unreadable scenario file.
using TransportFabrik = std::function<std::unique_ptr<Transport>(const QString& rest, int umsetzer, QString& fehler)>;

// Registers the factory for ports that start with `praefix` (case does not matter), replacing an
// earlier one for the same prefix; an empty factory takes the registration back. Calling it again
// with the same factory is harmless.
void TransportRegistrieren(const QString& praefix, TransportFabrik fabrik);

} // namespace sentrax
