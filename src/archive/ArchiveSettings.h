#pragma once
// The archive the program writes into, kept in the program settings, and the one call every
// writer uses (the logger window's command, the scheduled readouts, the command-line tool).

#include "archive/Archive.h"

#include <QString>

namespace kv::archive {

// The configured archive address; the default file when none is stored.
QString configuredArchiveUrl();
// Stores the address (never a password: addresses with one are refused before they get here).
// false when the settings could not be written; the reason is in fehler.
bool saveArchiveUrl(const QString& url, QString* fehler = nullptr);

// Adds a data set to the configured archive: opens it, imports, closes. For callers without a
// window (scheduled readouts): the result carries the message's parts, nothing is shown.
ImportResult importIntoConfiguredArchive(const LoggerDaten& d, const QString& source, const Progress& p = {});

} // namespace kv::archive
