#pragma once
// Test support: a look behind the open connection. Not for the program.

namespace sentrax {

class Transport;

// The byte pipe of the open connection (nullptr when none is open), for the side that registered
// it to reach its own state, e.g. the simulator's clock.
Transport* TestTransport();

// Bytes the library wrote to and read from the line of the open connection (0 when none is open),
// for tests and benchmarks that hold the line timing against the bytes really moved.
struct LeitungsBytes {
    long long gesendet = 0, empfangen = 0;
    long long anfragen = 0;   // request frames written (each waits for the converter's turnaround)
};
LeitungsBytes TestLeitungsBytes();
}
