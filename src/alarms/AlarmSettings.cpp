/*
 * Reads and writes the silent-after count in the Alarms section of the program settings. A
 * missing, unparsable or below-1 value reads as 2, and writes are raised to at least 1.
 */
#include "alarms/AlarmSettings.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QString>

namespace kv::alarms {

namespace {
const QString kAbschnitt = QStringLiteral("Alarms");
const QString kStumm = QStringLiteral("SilentAfterRuns");
} // namespace

int silentAfterRuns() {
    bool ok = false;
    const int n = Speicher::Lesen(kApp, kAbschnitt, kStumm).trimmed().toInt(&ok);
    return ok && n >= 1 ? n : 2;
}

bool setSilentAfterRuns(int n) {
    return Speicher::Schreiben(kApp, kAbschnitt, kStumm, QString::number(qMax(1, n)));
}

} // namespace kv::alarms
