#pragma once
// The configured connections as one editable list: every change is checked, written to the
// settings store at once and keeps the password store in step (a rename moves the password, a
// delete removes it). Messages to the person are the caller's job; this class only reports.

#include "bus/verbindungen/PasswortSpeicher.h"
#include "bus/verbindungen/Verbindung.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QList>

namespace kv {

struct VerbindungsAenderung {
    VerbindungsFehler fehler = VerbindungsFehler::Keiner; // not Keiner: nothing was changed
    int index = -1;                                       // position of the changed entry (from 0)
    bool umbenannt = false;
    QString alterName;
    Verbindung neu;          // as stored (normalised)
    bool gespeichert = true; // false: settings could not be written
    SpeicherFehler speicherFehler;
    PasswortSpeicher::Status passwort = PasswortSpeicher::Status::Ok; // outcome of moving the password
    bool ok() const { return fehler == VerbindungsFehler::Keiner; }
};

class VerbindungsListe {
public:
    void Laden();
    const QList<Verbindung>& Eintraege() const { return liste_; }
    int Anzahl() const { return int(liste_.size()); }
    // Index (from 0) of the connection with this name, -1 when absent.
    int IndexVon(const QString& name) const;

    // Checks a record for position `index` (-1: a new one) without changing anything.
    VerbindungsFehler Pruefen(int index, const Verbindung& v) const;
    // Adds (index -1) or replaces the entry at `index`. A record that fails the check changes nothing.
    VerbindungsAenderung Uebernehmen(int index, const Verbindung& v);
    // Removes the entry and its password. False (and nothing removed) for a bad index.
    bool Entfernen(int index, bool* gespeichert = nullptr, SpeicherFehler* fehler = nullptr);

private:
    QStringList namenAusser(int index) const;
    QList<Verbindung> liste_;
    QList<int> abschnitte_; // settings section of each entry, parallel to liste_ (0: not yet stored)
};

} // namespace kv
