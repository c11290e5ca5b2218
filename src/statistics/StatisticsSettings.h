#pragma once
// Stored choices of the statistics: the activation energy of the mean kinetic temperature and
// whether the table report prints the statistics.

namespace kv {

double StoredActivationEnergy();                // kJ/mol; the default when nothing valid is stored
bool StoreActivationEnergy(double kJPerMol);
bool StoredPrintStatistics();                   // off unless chosen
bool StorePrintStatistics(bool on);

} // namespace kv
