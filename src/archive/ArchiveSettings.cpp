/*
 * Keeps the archive address in the program settings under the key URL of section Archive and
 * imports into that archive. Reading falls back to the default file when the stored text is blank,
 * and writing stores it trimmed.
 */
#include "archive/ArchiveSettings.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"

namespace kv::archive {

namespace {
const QString sArchiv = QStringLiteral("Archive");
const QString kAdresse = QStringLiteral("URL");
} // namespace

QString configuredArchiveUrl() {
    const QString t = Speicher::Lesen(kApp, sArchiv, kAdresse).trimmed();
    return t.isEmpty() ? defaultArchiveUrl() : t;
}

bool saveArchiveUrl(const QString& url, QString* fehler) {
    SpeicherFehler f;
    if (Speicher::Schreiben(kApp, sArchiv, kAdresse, url.trimmed(), &f)) return true;
    // The storage error's number and description become "number: description".
    if (fehler) *fehler = QStringLiteral("%1: %2").arg(f.nummer).arg(f.beschreibung);
    return false;
}

ImportResult importIntoConfiguredArchive(const LoggerDaten& d, const QString& source, const Progress& p) {
    Archive a;
    // If opening fails, the result carries only the error.
    if (!a.open(configuredArchiveUrl())) {
        ImportResult r;
        r.error = a.error();
        return r;
    }
    return a.importData(d, source, p);
}

} // namespace kv::archive
