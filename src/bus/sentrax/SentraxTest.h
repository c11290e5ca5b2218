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

// Bytes the library wrote to and read from the line of the open connection (0 when none is open),
// for tests and benchmarks that hold the line timing against the bytes really moved.
struct LeitungsBytes {
    long long gesendet = 0, empfangen = 0;
    long long anfragen = 0;   // request frames written (each waits for the converter's turnaround)
};
LeitungsBytes TestLeitungsBytes();
}
