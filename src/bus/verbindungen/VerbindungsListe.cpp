/*
 * Keeps the connections together with the settings section number of each. Laden fills both from
 * the settings store, and every Uebernehmen or Entfernen rewrites the whole list at once. After
 * that write, the password store and the stored chosen connection are brought in line with the
 * change. Outcomes go back to the caller in VerbindungsAenderung or the out-parameters.
 */
#include "bus/verbindungen/VerbindungsListe.h"

#include "bus/verbindungen/VerbindungsSpeicher.h"

namespace kv {

void VerbindungsListe::Laden() {
    liste_ = VerbindungenLesen(&abschnitte_);
}

int VerbindungsListe::IndexVon(const QString& name) const {
    // Stored names are trimmed by normalisation, so only the search name needs trimming.
    const QString n = name.trimmed();
    for (int i = 0; i < liste_.size(); ++i)
        if (NamenGleich(liste_[i].Name, n)) return i;
    return -1;
}

// Index -1 matches no entry and yields every name, so a new record may not take any existing name.
QStringList VerbindungsListe::namenAusser(int index) const {
    QStringList namen;
    for (int i = 0; i < liste_.size(); ++i)
        if (i != index) namen << liste_[i].Name;
    return namen;
}

VerbindungsFehler VerbindungsListe::Pruefen(int index, const Verbindung& v) const {
    return VerbindungPruefen(VerbindungNormalisieren(v), namenAusser(index));
}

VerbindungsAenderung VerbindungsListe::Uebernehmen(int index, const Verbindung& eingabe) {
    VerbindungsAenderung a;
    // Any index outside the list is treated as a new entry instead of failing.
    if (index < -1 || index >= liste_.size()) index = -1;
    a.neu = VerbindungNormalisieren(eingabe);
    a.fehler = VerbindungPruefen(a.neu, namenAusser(index));
    if (!a.ok()) return a;

    if (index < 0) {
        liste_.append(a.neu);
        // Section 0 marks an entry not yet stored and keeps both lists the same length.
        abschnitte_.append(0);
        a.index = int(liste_.size()) - 1;
    } else {
        a.alterName = liste_[index].Name;
        // The compare is exact, so a case-only change counts as a rename: the password stays under
        // the same key, but the chosen connection is rewritten with the new spelling.
        a.umbenannt = a.alterName != a.neu.Name;
        liste_[index] = a.neu;
        a.index = index;
    }
    // The list in memory keeps the change even when the store fails; the caller reports it.
    a.gespeichert = VerbindungenSchreiben(liste_, abschnitte_, &a.speicherFehler);

    if (a.umbenannt) {
        a.passwort = PasswortVerschieben(a.alterName, a.neu.Name);
        if (NamenGleich(GewaehlteVerbindungLesen(), a.alterName)) GewaehlteVerbindungSchreiben(a.neu.Name);
    } else if (index < 0 && a.neu.IstModem) {
        // A password left behind under this name (a delete that could not reach the store) must
        // not be offered to the new connection.
        const auto s = Passwoerter().loeschen(a.neu.Name);
        // Without a store no stale password can be offered, so that case counts as Ok.
        a.passwort = s == PasswortSpeicher::Status::NichtVerfuegbar ? PasswortSpeicher::Status::Ok : s;
    }
    return a;
}

bool VerbindungsListe::Entfernen(int index, bool* gespeichert, SpeicherFehler* fehler) {
    if (index < 0 || index >= liste_.size()) return false;
    const QString name = liste_.takeAt(index).Name;
    abschnitte_.removeAt(index);
    // The settings are written before the password and the chosen connection are touched; the
    // password deletion's outcome is not reported.
    const bool ok = VerbindungenSchreiben(liste_, abschnitte_, fehler);
    if (gespeichert) *gespeichert = ok;
    Passwoerter().loeschen(name);
    // A removed chosen connection leaves no connection chosen.
    if (NamenGleich(GewaehlteVerbindungLesen(), name)) GewaehlteVerbindungSchreiben(QString());
    return true;
}

} // namespace kv
