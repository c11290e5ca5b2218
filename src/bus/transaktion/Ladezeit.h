#pragma once
// How long a readout takes on our line: the estimate before it starts, from what the line carries
// for the block size in use, and the countdown while it runs, from the readout's own pace.

#include <QString>
#include <functional>

namespace kv {

// Seconds one value costs in a readout with blocks of `blockgroesse` values: a request frame and an
// answer frame per block, one byte per value (a logger's values change slowly, and our block coding
// sends such a step in one byte), the converter's turnaround, and on a dial-up line the modem's
// delay per block. Each byte is 10 bit times at 4800 baud.
double SekundenProWert(qint32 blockgroesse, bool fernverbindung);

// The estimate for n values (records x channels) with the block size and connection of the readout
// (Blockgroesse, FernverbindungOffen); 0 for n <= 0.
double LadezeitSekunden(qint32 n);

// The countdown of one logger's readout. Until the first block is in it gives the line estimate;
// from then on the rest at the pace measured since Beginnen, which follows the real line, modem
// and logger, whatever the estimate assumed.
class LeseRestzeit {
public:
    void Beginnen();
    void Gelesen(qint32 werte);
    // Seconds still needed for `restWerte` values (at least 0).
    double Sekunden(qint32 restWerte) const;
    // The same as the progress window shows it ("-" when nothing is left); keeps LeseRestSekunden.
    QString Text(qint32 restWerte) const;

private:
    double beginn_ = 0;
    qint64 gelesen_ = 0;
};

// The countdown's clock in seconds (monotonic); tests put the simulator's line clock in.
void SetzeLeseUhr(std::function<double()> uhr);
double LeseUhr();

// The last countdown the readout showed, in whole seconds (-1 before the first block).
extern qint32 LeseRestSekunden;

} // namespace kv
