#pragma once
// The settings store's INI files, read and written in the very format of Qt's own INI files (old files
// read back unchanged, and Qt reads ours), but written through SaveFileAbschliessen: Qt 6.4's INI
// writer puts an empty or cut-off file in place on a full disk and reports success.

#include <QSettings>

namespace kv {

// The registered format; files get the extension "conf" (the same names Qt's native format uses on Linux).
QSettings::Format PruefendesIniFormat();

// The codec itself, for tests: a file's bytes to the settings map and back.
bool IniLesen(const QByteArray& daten, QSettings::SettingsMap& werte);
QByteArray IniText(const QSettings::SettingsMap& werte);

} // namespace kv
