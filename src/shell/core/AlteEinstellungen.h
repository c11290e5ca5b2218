#pragma once
// Settings of the program this one replaces. On Windows it kept its per-user values in the classic
// per-application store of its kind (HKEY_CURRENT_USER\Software\VB and VBA Program Settings\<app>
// \<section>, key and text value), under the same application, section and key names we use. At
// the first start, while our own store of an application is still empty, they are copied over, so
// an upgrading user keeps language, connections, recent files, found loggers and export and print
// choices. docs/settings.md tells where each store lives.

#include <QString>

class QSettings;

namespace kv {

// Copies every section and key of the old store `alt` (opened on the old application's key) into
// our store of application `app`, unless ours already holds something. Returns the number of
// values taken over (0 when nothing was to be done or ours was not empty).
int AlteEinstellungenUebernehmen(QSettings& alt, const QString& app);

// Where the old program kept the values of application `app` (a registry path on Windows).
QString AlterSpeicherPfad(const QString& app);

// At start: takes over the old program's values for "KORVEDAT" and "T_Connections" where ours are
// empty. Only on Windows is there such a store; elsewhere this does nothing.
void AlteEinstellungenPruefen();

} // namespace kv
