#pragma once
// Test support: the simulator behind the open "DEMO" or "SIM:" connection, so a test can move its
// clock or inject faults. nullptr when no simulated connection is open. Not for the program.

namespace sim {
class Bus;
}

namespace sentrax {
sim::Bus* TestSimulator();
// The demo bus lives for the whole run; a test that needs it fresh drops it (the open connection
// keeps its own until it closes).
void DemoBusVergessen();
}
