#pragma once
// Tick positions for the value axes (steps of 1, 2 or 5 times a power of ten) and the time axis
// (steps from a second to months, on round clock times).

#include <QList>

namespace kv {

// Round step for about `anzahl` intervals over [von, bis].
double WertSchritt(double von, double bis, int anzahl);
QList<double> WertTicks(double von, double bis, int anzahl);
// Time ticks in days over [von, bis] (clock times), step at least `mindestTage`.
double ZeitSchritt(double mindestTage);
QList<double> ZeitTicks(double von, double bis, double schritt);
// Decimal places that show a step of this size.
int StellenFuerSchritt(double schritt);

// A tick of the time axis: where it stands (logger time, as the curves are plotted) and the PC's
// clock time it reads there.
struct ZeitTick {
    double position;
    double uhrzeit;
};
// Ticks on round clock times over the logger-time range [von, bis]: every position whose clock
// time (NormalzeitZuOrtszeit, one by one) is a multiple of the step, or the first of a month or
// year for steps of a month and more. Around a change to or from daylight saving a clock time may
// stand twice (the repeated hour) or not at all (the skipped hour), as the data table shows it.
QList<ZeitTick> UhrzeitTicks(double von, double bis, double schritt);

} // namespace kv
