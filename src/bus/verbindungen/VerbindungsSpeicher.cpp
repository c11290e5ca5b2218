#include "bus/verbindungen/VerbindungsSpeicher.h"

#include "shell/core/Einstellungen.h"

#include <algorithm>

namespace kv {

namespace {

const QString sListe = QStringLiteral("List");
const QString kAnzahl = QStringLiteral("Count");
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

// A damaged "Count" must not make us walk through millions of empty sections.
constexpr int kMaxEintraege = 9999;

QString abschnitt(int i) {
    return QStringLiteral("Connection%1").arg(i);
}

} // namespace

QList<Verbindung> VerbindungenLesen() {
    const QString& app = kAppVerbindungen;
    const int n = std::clamp(Speicher::LeseZahl(app, sListe, kAnzahl, 0), 0, kMaxEintraege);
    QList<Verbindung> liste;
    QStringList namen;
    for (int i = 1; i <= n; ++i) {
        const QString a = abschnitt(i);
        Verbindung v;
        v.Name = Speicher::Lesen(app, a, kName).trimmed();
        if (v.Name.isEmpty()) continue;
        bool doppelt = false;
        for (const QString& m : namen)
            doppelt = doppelt || NamenGleich(m, v.Name);
        if (doppelt) continue;
        v.Port = PortNormalisieren(Speicher::Lesen(app, a, kPort, v.Port));
        v.Umsetzer = Speicher::LeseZahl(app, a, kUmsetzer, v.Umsetzer);
        v.IstModem = Speicher::LeseWahr(app, a, kModem, false);
        v.InitString = Speicher::Lesen(app, a, kInit);
        v.Rufnummer = Speicher::Lesen(app, a, kRufnummer);
        v.Zusatzverzoegerung = Speicher::LeseZahl(app, a, kVerzoegerung, 0);
        v.AutomatischTrennen = Speicher::LeseWahr(app, a, kAutoTrennen, false);
        v.TrennMinuten = Speicher::LeseZahl(app, a, kMinuten, v.TrennMinuten);
        namen << v.Name;
        liste << v;
    }
    return liste;
}

bool VerbindungenSchreiben(const QList<Verbindung>& liste, SpeicherFehler* fehler) {
    const QString& app = kAppVerbindungen;
    const int alt = std::clamp(Speicher::LeseZahl(app, sListe, kAnzahl, 0), 0, kMaxEintraege);
    for (int i = 1; i <= liste.size(); ++i) {
        const Verbindung& v = liste[i - 1];
        const QString a = abschnitt(i);
        // Rewrite the section from scratch so that no key of an earlier entry survives.
        if (!Speicher::AbschnittLoeschen(app, a, fehler)) return false;
        const std::pair<QString, QString> werte[] = {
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
        for (const auto& [schluessel, wert] : werte)
            if (!Speicher::Schreiben(app, a, schluessel, wert, fehler)) return false;
    }
    if (!Speicher::Schreiben(app, sListe, kAnzahl, QString::number(liste.size()), fehler)) return false;
    for (int i = liste.size() + 1; i <= alt; ++i)
        if (!Speicher::AbschnittLoeschen(app, abschnitt(i), fehler)) return false;
    return true;
}

QString GewaehlteVerbindungLesen() {
    return Speicher::Lesen(kAppVerbindungen, sListe, kGewaehlt);
}

bool GewaehlteVerbindungSchreiben(const QString& name, SpeicherFehler* fehler) {
    return Speicher::Schreiben(kAppVerbindungen, sListe, kGewaehlt, name, fehler);
}

} // namespace kv
