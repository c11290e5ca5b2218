#pragma once
// The connection list in the per-user settings store, application "T_Connections":
//   [List]           Count = number of connections, Order = their section numbers in list order
//                    ("3,1,4"), Selected = name of the chosen one
//   [Connection<n>]  Name, Port, Converter, Modem, InitString, PhoneNumber, Delay, AutoDisconnect, Minutes
// A connection keeps its section for life, so a rename or an edit rewrites only the keys that
// changed and a delete touches no other connection: every write of the store rewrites its file.
// Passwords are never written here; they live in the password store.

#include "bus/verbindungen/Verbindung.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QList>

namespace kv {

// Reads the list; `abschnitte` (optional) receives each entry's section number. Entries without
// a name, or whose name repeats an earlier one, cannot be addressed and are left out; everything
// else is kept as stored, even a port that no longer checks out, so that the person can repair it
// in the editor.
QList<Verbindung> VerbindungenLesen(QList<int>* abschnitte = nullptr);

// Writes the list. `abschnitte` runs parallel to it: the section of each entry, 0 for a new one
// (a free number is filled in). Sections are written first, then "Order" and "Count", and
// sections that left the list are removed last, so an interrupted write never lists an entry
// that is not there.
bool VerbindungenSchreiben(const QList<Verbindung>& liste, QList<int>& abschnitte,
                           SpeicherFehler* fehler = nullptr);
// The same for a whole list without known sections: entries are matched to stored ones by name.
bool VerbindungenSchreiben(const QList<Verbindung>& liste, SpeicherFehler* fehler = nullptr);

QString GewaehlteVerbindungLesen();
bool GewaehlteVerbindungSchreiben(const QString& name, SpeicherFehler* fehler = nullptr);

} // namespace kv
