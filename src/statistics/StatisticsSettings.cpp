/*
 * Reads and writes the statistics' stored choices through the program's settings store: the
 * activation energy in the "Statistics" section and the print option in the "Print" section. A
 * write that fails is reported and returns false.
 */
#include "statistics/StatisticsSettings.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "statistics/SeriesStatistics.h"

#include <cmath>

namespace kv {

namespace {
const QString Section = QStringLiteral("Statistics");
const QString PrintSection = QStringLiteral("Print");

bool store(const QString& section, const QString& key, const QString& value) {
    SpeicherFehler f;
    // On failure, the store's error number and description are reported with the suffix "
    // (Statistics)".
    if (Speicher::Schreiben(kApp, section, key, value, &f)) return true;
    SpeicherfehlerMelden(QStringLiteral(" (Statistics)"), f.nummer, f.beschreibung);
    return false;
}
} // namespace

double StoredActivationEnergy() {
    const double v = Speicher::LeseGleitzahl(kApp, Section, QStringLiteral("Activation Energy"), DefaultActivationEnergy);
    // A stored value that is not finite, or is 0 or less, falls back to the default.
    return std::isfinite(v) && v > 0 ? v : DefaultActivationEnergy;
}

bool StoreActivationEnergy(double kJPerMol) {
    // Up to 12 significant digits are kept.
    return store(Section, QStringLiteral("Activation Energy"), QString::number(kJPerMol, 'g', 12));
}

// When nothing is stored the option reads as 0, so it is off; any non-zero number turns it on.
bool StoredPrintStatistics() { return Speicher::LeseZahl(kApp, PrintSection, QStringLiteral("Option Statistics"), 0) != 0; }

bool StorePrintStatistics(bool on) { return store(PrintSection, QStringLiteral("Option Statistics"), on ? QStringLiteral("1") : QStringLiteral("0")); }

} // namespace kv
