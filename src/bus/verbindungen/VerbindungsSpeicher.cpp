/*
 * Keeps the connection list in the per-user settings store: one numbered section per connection,
 * plus a list section holding order, count and the selected name. gespeicherteAbschnitte decides
 * which sections count and in what order, and both reading and writing start from it.
 * VerbindungenLesen turns those sections into Verbindung values. VerbindungenSchreiben gives new
 * entries free numbers, rewrites each section through schreibeWennAnders, then writes order and
 * count, and finally deletes sections that left the list, all inside one Buendel. The name-only
 * overload reads the list first to recover each entry's section number.
 */
#include "bus/verbindungen/VerbindungsSpeicher.h"

#include "shell/core/Einstellungen.h"

#include <QSet>
#include <algorithm>

namespace kv {

namespace {

const QString sListe = QStringLiteral("List");
const QString kAnzahl = QStringLiteral("Count");
const QString kReihenfolge = QStringLiteral("Order");
const QString kGewaehlt = QStringLiteral("Selected");
const QString kName = QStringLiteral("Name");
const QString kPort = QStringLiteral("Port");
const QString kUmsetzer = QStringLiteral("Converter");
const QString kModem = QStringLiteral("Modem");
const QString kInit = QStringLiteral("InitString");
const QString kRufnummer = QStringLiteral("PhoneNumber");
const QString kVerzoegerung = QStringLiteral("Delay");
const QString kAutoTrennen = QStringLiteral("AutoDisconnect");
const QString kMinuten = QStringLiteral("Minutes");

// A damaged list must not make us walk through millions of sections.
constexpr int kMaxEintraege = 999;

QString abschnitt(int n) {
    return QStringLiteral("Connection%1").arg(n);
}

// Section numbers in list order. Without an "Order" key (a list written by hand) the sections
// 1..Count are taken.
QList<int> gespeicherteAbschnitte() {
    const QString& app = kAppVerbindungen;
    QList<int> nummern;
    const QString reihenfolge = Speicher::Lesen(app, sListe, kReihenfolge).trimmed();
    if (!reihenfolge.isEmpty()) {
        for (const QString& t : reihenfolge.split(u',', Qt::SkipEmptyParts)) {
            bool ok = false;
            const int n = t.trimmed().toInt(&ok);
            // Numbers that do not parse, are not positive, or repeat are dropped, so "3, 1,3,x,0"
            // gives 3,1.
            if (ok && n > 0 && !nummern.contains(n)) nummern << n;
            if (nummern.size() >= kMaxEintraege) break;
        }
        return nummern;
    }
    // A negative Count gives no sections; 5000 gives sections 1..999.
    const int anzahl = std::clamp(Speicher::LeseZahl(app, sListe, kAnzahl, 0), 0, kMaxEintraege);
    for (int n = 1; n <= anzahl; ++n)
        nummern << n;
    return nummern;
}

// These keys are also the set abschnittSchreiben treats as its own, so a key added here is kept
// and any key missing here is deleted from every written section.
QList<std::pair<QString, QString>> werte(const Verbindung& v) {
    return {
        {kName, v.Name},
        {kPort, v.Port},
        {kUmsetzer, QString::number(v.Umsetzer)},
        {kModem, Speicher::WahrText(v.IstModem)},
        {kInit, v.InitString},
        {kRufnummer, v.Rufnummer},
        {kVerzoegerung, QString::number(v.Zusatzverzoegerung)},
        {kAutoTrennen, Speicher::WahrText(v.AutomatischTrennen)},
        {kMinuten, QString::number(v.TrennMinuten)},
    };
}

// Writes a key only when its stored text differs: reading is cheap, writing is not.
bool schreibeWennAnders(const QString& abschnitt, const QString& schluessel, const QString& wert,
                        SpeicherFehler* fehler) {
    const QString& app = kAppVerbindungen;
    // A missing key is written even when the default that Lesen returns for it matches the wanted
    // text.
    if (Speicher::Vorhanden(app, abschnitt, schluessel) &&
        Speicher::Lesen(app, abschnitt, schluessel) == wert)
        return true;
    return Speicher::Schreiben(app, abschnitt, schluessel, wert, fehler);
}

bool abschnittSchreiben(int n, const Verbindung& v, SpeicherFehler* fehler) {
    const QString a = abschnitt(n);
    QStringList eigene;
    for (const auto& [schluessel, wert] : werte(v)) {
        // Stops at the first failed write; keys already written in this section stay changed.
        if (!schreibeWennAnders(a, schluessel, wert, fehler)) return false;
        eigene << schluessel;
    }
    // Keys we do not write (left by hand or by another version) would be misread later.
    for (const QString& k : Speicher::Schluessel(kAppVerbindungen, a))
        if (!eigene.contains(k) && !Speicher::SchluesselLoeschen(kAppVerbindungen, a, k, fehler))
            return false;
    return true;
}

} // namespace

QList<Verbindung> VerbindungenLesen(QList<int>* abschnitte) {
    const QString& app = kAppVerbindungen;
    QList<Verbindung> liste;
    if (abschnitte) abschnitte->clear();
    for (int n : gespeicherteAbschnitte()) {
        const QString a = abschnitt(n);
        Verbindung v;
        v.Name = Speicher::Lesen(app, a, kName).trimmed();
        // Sections skipped here are still listed by gespeicherteAbschnitte, so the next
        // VerbindungenSchreiben deletes them.
        if (v.Name.isEmpty()) continue;
        // The first section in list order keeps the name; later ones that NamenGleich matches are
        // dropped.
        if (std::any_of(liste.cbegin(), liste.cend(),
                        [&](const Verbindung& w) { return NamenGleich(w.Name, v.Name); }))
            continue;
        // The defaults set up by Verbindung itself serve as fallbacks for port, converter and
        // minutes.
        v.Port = PortNormalisieren(Speicher::Lesen(app, a, kPort, v.Port));
        v.Umsetzer = Speicher::LeseZahl(app, a, kUmsetzer, v.Umsetzer);
        v.IstModem = Speicher::LeseWahr(app, a, kModem, false);
        v.InitString = Speicher::Lesen(app, a, kInit);
        v.Rufnummer = Speicher::Lesen(app, a, kRufnummer);
        v.Zusatzverzoegerung = Speicher::LeseZahl(app, a, kVerzoegerung, 0);
        v.AutomatischTrennen = Speicher::LeseWahr(app, a, kAutoTrennen, false);
        v.TrennMinuten = Speicher::LeseZahl(app, a, kMinuten, v.TrennMinuten);
        liste << v;
        if (abschnitte) *abschnitte << n;
    }
    return liste;
}

bool VerbindungenSchreiben(const QList<Verbindung>& liste, QList<int>& abschnitte, SpeicherFehler* fehler) {
    const QString& app = kAppVerbindungen;
    // All keys of one change reach the file in one write.
    Speicher::Buendel buendel;
    // Missing slots become 0 and so get new numbers; extra trailing numbers are cut off.
    abschnitte.resize(liste.size());
    const QList<int> vorher = gespeicherteAbschnitte();

    // New entries get numbers used neither by the list nor by a stored section.
    QSet<int> belegt(vorher.cbegin(), vorher.cend());
    for (int n : abschnitte)
        if (n > 0) belegt.insert(n);
    int naechste = 1;
    for (int& n : abschnitte) {
        if (n > 0) continue;
        // This also skips numbers whose section still holds keys without being listed. Example:
        // stored 1,3, section 2 left by hand, abschnitte 3,0,0 gives 3,4,5.
        while (belegt.contains(naechste) || !Speicher::Schluessel(app, abschnitt(naechste)).isEmpty())
            ++naechste;
        n = naechste;
        belegt.insert(n);
    }

    // Sections go first, so an order written afterwards never names a section that is not there.
    for (int i = 0; i < liste.size(); ++i)
        if (!abschnittSchreiben(abschnitte[i], liste[i], fehler)) return false;

    QStringList reihenfolge;
    for (int n : abschnitte)
        reihenfolge << QString::number(n);
    if (!schreibeWennAnders(sListe, kReihenfolge, reihenfolge.join(u','), fehler)) return false;
    // Count is kept in step so a reader that ignores Order still finds the right number of
    // entries.
    if (!schreibeWennAnders(sListe, kAnzahl, QString::number(liste.size()), fehler)) return false;

    // Only sections that were listed before are removed; unlisted leftovers stay untouched.
    for (int n : vorher)
        if (!abschnitte.contains(n) && !Speicher::AbschnittLoeschen(app, abschnitt(n), fehler)) return false;
    return buendel.abschliessen(fehler);
}

bool VerbindungenSchreiben(const QList<Verbindung>& liste, SpeicherFehler* fehler) {
    QList<int> gespeichert;
    const QList<Verbindung> alt = VerbindungenLesen(&gespeichert);
    QList<int> abschnitte;
    for (const Verbindung& v : liste) {
        int n = 0;
        for (int i = 0; i < alt.size(); ++i)
            if (NamenGleich(alt[i].Name, v.Name) && !abschnitte.contains(gespeichert[i])) n = gespeichert[i];
        abschnitte << n;
    }
    return VerbindungenSchreiben(liste, abschnitte, fehler);
}

QString GewaehlteVerbindungLesen() {
    return Speicher::Lesen(kAppVerbindungen, sListe, kGewaehlt);
}

bool GewaehlteVerbindungSchreiben(const QString& name, SpeicherFehler* fehler) {
    return schreibeWennAnders(sListe, kGewaehlt, name, fehler);
}

} // namespace kv
