#pragma once
// Connects the subsystems of this build to the shell's actions.

namespace kv {

struct Startoptionen {
    bool demo = false;   // make sure the built-in demo bus is configured as a connection
};

void SubsystemeVerdrahten(const Startoptionen& optionen);

} // namespace kv
