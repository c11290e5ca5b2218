#pragma once
// The in-process simulator behind the ports "DEMO" (the built-in demo bus) and "SIM:<scenario.json>"
// (the simulator on a scenario file). The bus library does not know the simulator: the program, the
// command-line tool, the tests and the benchmarks call SimulatorRegistrieren once at start-up.

namespace sim {
class Bus;
}

namespace sentrax {

void SimulatorRegistrieren();

// Test support: the simulator behind the open "DEMO" or "SIM:" connection, so a test can move its
// clock or inject faults. nullptr when no simulated connection is open. Not for the program.
sim::Bus* TestSimulator();
// The demo bus lives for the whole run; a test that needs it fresh drops it (the open connection
// keeps its own until it closes).
void DemoBusVergessen();

} // namespace sentrax
