#pragma once
// The connection list in the per-user settings store, application "T_Connections":
//   [List]         Count = number of connections, Selected = name of the chosen one
//   [Connection<i>] Name, Port, Converter, Modem, InitString, PhoneNumber, Delay, AutoDisconnect, Minutes
// (i from 1). Passwords are never written here; they live in the password store.

#include "bus/verbindungen/Verbindung.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QList>

namespace kv {

// Reads the list. Entries without a name, or whose name repeats an earlier one, cannot be
// addressed and are left out; everything else is kept as stored, even a port that no longer
// checks out, so that the person can repair it in the editor.
QList<Verbindung> VerbindungenLesen();

// Writes the whole list; "Count" is written after the entries and sections beyond the new count
// are removed afterwards, so an interrupted write never counts entries that are not there.
bool VerbindungenSchreiben(const QList<Verbindung>& liste, SpeicherFehler* fehler = nullptr);

QString GewaehlteVerbindungLesen();
bool GewaehlteVerbindungSchreiben(const QString& name, SpeicherFehler* fehler = nullptr);

} // namespace kv
