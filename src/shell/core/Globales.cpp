/*
 * Defines the shared state G and the helpers for the version text and activity stamp.
 */
#include "shell/core/Globales.h"

#include "shell/core/Zeit.h"

namespace kv {

GlobalerZustand G;

QString ProgrammVersionText(int major, int minor, int revision) {
    return QStringLiteral("V%1.%2%3").arg(major).arg(minor).arg(revision);
}

void AktivitaetMerken() { G.LetzteAktivitaet = Jetzt(); }

} // namespace kv
