// korvedat-cli status: what a device window shows of one logger, as text.

#include "CliBefehl.h"
#include "cli_device_gemeinsam.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

namespace kvcli {

namespace {

// Connects one logger through GeraetVerbinden, then prints "title:<TAB>value" lines taken from d
// and from what the device wrote into anzeige. GeraetTrennen is called on both the failure and the
// success path.
int status(const QStringList& args) {
    const GeraeteAufruf a = GeraeteAufrufZerlegen(args, {}, {});
    // No command-specific options are passed. A parse failure returns 2.
    if (!a.ok) return ExitAufruf;
    kv::LoggerDaten d;
    CliAnzeige anzeige;
    kv::Geraet g(d, anzeige);
    const bool ok = GeraetVerbinden(a, d, anzeige, g);
    if (!ok) {
        GeraetTrennen();
        return ExitFehler;
    }
    auto zeile = [](const QString& titel, const QString& wert) { out() << titel << ":\t" << wert << "\n"; };
    QString zustand = anzeige.zustand;
    // Carriage returns are removed from the state text so it stays on one output line.
    zustand.replace(u'\r', QString());
    zeile(kv::LeseText(919), d.IDListe());
    zeile(kv::LeseText(918), d.P_LoggerTyp());
    zeile(kv::LeseText(935), d.VersionText());
    if (!anzeige.name.isEmpty()) zeile(kv::LeseText(960), anzeige.name);
    zeile(kv::LeseText(906), zustand);
    // QStringList::value returns an empty string when the entry is missing, so a short info list
    // prints an empty value instead of failing.
    zeile(kv::LeseText(901), anzeige.info.value(0));
    zeile(kv::LeseText(956), kv::SekundenText(d.P_Zykluszeit));
    QString saetze = QString::number(d.P_Datensaetze);
    // The maximum record count is appended only when it is known, that is, greater than 0.
    if (d.LoggerMaxDatensaetze > 0) saetze += QStringLiteral(" (max.") + QString::number(d.LoggerMaxDatensaetze) + u')';
    zeile(kv::LeseText(907), saetze);
    // The first and last record times exist only when records are present. They are converted from
    // standard time to local clock time before they are formatted.
    if (d.P_Datensaetze > 0) {
        zeile(kv::LeseText(904), kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.P_LoggerStart())));
        zeile(kv::LeseText(905), kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.P_LoggerStopp())));
    }
    if (d.Info_LoggerMehrfach) zeile(kv::LeseText(601), anzeige.info.value(6));
    zeile(kv::LeseText(957), kv::LeseText(d.LoggerRingMemory ? 958 : 959));
    if (anzeige.batterie >= 0) zeile(kv::LeseText(903), QString::number(anzeige.batterie) + u'%');
    // Channels are numbered from 1 while Kanal is indexed from 0. The live value and status in
    // anzeige are keyed by the 1-based number and print empty when absent.
    for (int i = 1; i <= d.P_Serien; ++i) {
        QString kanal = kv::LeseText(343) + u' ' + QString::number(i);
        if (!d.Kanal[i - 1].Bezeichner.isEmpty()) kanal += QStringLiteral(" (") + d.Kanal[i - 1].Bezeichner + u')';
        zeile(kanal, anzeige.werte.value(i) + QStringLiteral("\t") + anzeige.status.value(i));
    }
    out().flush();
    GeraetTrennen();
    return ExitOk;
}

const CliBefehl befehl("status", "status --port P --converter T --address A [--reset-fe7] [--set-clock]",
                       "Connects one logger as a device window does and prints its identity, type, version,\n"
                       "designation, state, cycle, record count, first and last record, memory kind, battery\n"
                       "and live values, one \"name:<TAB>value\" line each. Questions are answered No unless a\n"
                       "flag says otherwise; they and every message are shown on stderr.\n"
                       "\n" KV_VERBINDUNGSHILFE
                       "\n"
                       "Exit status: 0 the logger was read; 1 the connection or the logger failed; 2 wrong\n"
                       "arguments.",
                       status);

} // namespace
} // namespace kvcli
