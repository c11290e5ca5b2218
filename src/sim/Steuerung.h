#pragma once
// Control lines a person or a test gives a running simulated bus (sentrax-sim reads them on its
// standard input): move the simulated clock, and do to a logger what happens to one in the field
// between two readouts (a new recording started, the memory cleared, the clock set).
//   advance SECONDS        moves a simulated clock on (the PC's clock cannot be moved)
//   restart ADDR           the logger at ADDR stops its recording and starts a new one at once
//                          (one that keeps a single recording thereby clears its memory)
//   clear ADDR             the logger stops, clears its memory and starts a new recording at once
//   clock ADDR SECONDS     the logger's clock is set by SECONDS (negative: back), as the PC's clock
//                          command does: a running recording is dated by the new clock

#include <QString>

namespace sim {

class Bus;

// Carries out one control line; empty when done, else why not.
QString Steuern(Bus& bus, const QString& zeile);

} // namespace sim
