#pragma once
// Attaches the bus commands, the connection dialogs and the transaction layer's windows to the
// main window.

#include <QString>

namespace kv {

// demo: make sure the built-in demo bus is configured as a connection.
void BusVerdrahten(bool demo);
// Adds a connection to the built-in demo bus unless one exists; returns its name.
QString DemoVerbindungSicherstellen();

} // namespace kv
