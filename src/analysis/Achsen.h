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

} // namespace kv
