// korvedat-cli read: reads a logger's memory with the device window's readout and writes a data
// file, as the read dialog followed by Save As would.

#include "CliBefehl.h"
#include "cli_device_gemeinsam.h"
#include "cli_zeitpunkt.h"

#include "alarms/AlarmStore.h"
#include "alarms/AlarmText.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QFileInfo>
#include <tuple>

namespace kvcli {

namespace {

int lesen(const QStringList& args) {
    const GeraeteAufruf a = GeraeteAufrufZerlegen(args, {QStringLiteral("--from"), QStringLiteral("--to"),
                                                         QStringLiteral("--recording"), QStringLiteral("--out")},
                                                  {QStringLiteral("--all"), QStringLiteral("--force"),
                                                   QStringLiteral("--progress")});
    if (!a.ok) return ExitAufruf;
    const QString ziel = a.werte.value(QStringLiteral("--out"));
    if (ziel.isEmpty()) {
        err() << "--out FILE.kv1 is needed" << Qt::endl;
        return ExitAufruf;
    }
    if (!ziel.endsWith(QStringLiteral(".kv1"), Qt::CaseInsensitive)) {
        err() << "the data file must end in .kv1: " << ziel << Qt::endl;
        return ExitAufruf;
    }
    if (QFileInfo::exists(ziel) && !a.hat(QStringLiteral("--force"))) {
        err() << ziel << " exists; give --force to replace it" << Qt::endl;
        return ExitAufruf;
    }
    const bool vonGegeben = a.hat(QStringLiteral("--from")), bisGegeben = a.hat(QStringLiteral("--to"));
    if ((vonGegeben || bisGegeben) && a.hat(QStringLiteral("--all"))) {
        err() << "--all and --from/--to exclude each other" << Qt::endl;
        return ExitAufruf;
    }
    // Either end may be left open: it is then the first or the last record the logger holds.
    double von = 0, bis = 0;
    for (const auto& [option, gegeben, wohin] : {std::tuple{QStringLiteral("--from"), vonGegeben, &von},
                                                std::tuple{QStringLiteral("--to"), bisGegeben, &bis}}) {
        if (!gegeben) continue;
        const QString text = a.werte.value(option);
        if (const int code = ZeitpunktAusText(text, *wohin)) {
            err() << ZeitpunktFehler(option, text, code) << Qt::endl;
            return ExitAufruf;
        }
    }
    if (vonGegeben && bisGegeben && von > bis) {
        err() << kv::LeseText(723) << Qt::endl;
        return ExitAufruf;
    }
    int aufzeichnung = 0;
    if (a.hat(QStringLiteral("--recording"))) {
        bool ok = false;
        aufzeichnung = a.werte.value(QStringLiteral("--recording")).toInt(&ok);
        if (!ok || aufzeichnung < 1) {
            err() << "--recording needs a recording number from 1" << Qt::endl;
            return ExitAufruf;
        }
    }

    kv::LoggerDaten d;
    CliAnzeige anzeige;
    anzeige.fortschrittZeigen = a.hat(QStringLiteral("--progress"));
    kv::Geraet g(d, anzeige);
    // Whatever stopped the command after the connection was tried, its last word is that no file
    // came of it (the reason was told before).
    auto nichtsGeschrieben = [] {
        GeraetTrennen();
        err() << kv::LeseText(1902) << Qt::endl;
        return ExitFehler;
    };
    if (!GeraetVerbinden(a, d, anzeige, g)) return nichtsGeschrieben();
    if (d.Info_LoggerMehrfach) {
        g.AufzeichnungenDarstellen();
        if (g.VerbindungWeg) return nichtsGeschrieben();
        if (aufzeichnung > d.Info_LMA_Anzahl) {
            err() << "the logger keeps " << d.Info_LMA_Anzahl << " recordings, not " << aufzeichnung << Qt::endl;
            GeraetTrennen();
            return ExitAufruf;
        }
        if (d.Info_LMA_Anzahl > 0) {
            d.Info_LMA_AufzeichnungsIndex = qint16(aufzeichnung > 0 ? aufzeichnung - 1 : d.Info_LMA_Anzahl - 1);
            if (g.LLS_SetzeFileZeiger() < 0) return nichtsGeschrieben();
        }
    } else if (aufzeichnung > 1) {
        err() << "the logger keeps a single recording" << Qt::endl;
        GeraetTrennen();
        return ExitAufruf;
    }
    if (d.P_Datensaetze <= 0 && d.Info_LMA_Anzahl <= 0) {
        err() << kv::LeseText(778) << Qt::endl;
        return nichtsGeschrieben();
    }

    double start = vonGegeben ? von : g.LeseStart();
    double stop = bisGegeben ? bis : g.LeseStopp();
    const qint32 gewollt = g.LLS_CalcNrOfValuesWanted(start, stop);
    kv::LeseRestwerte = std::max<qint32>(gewollt, 0) * d.P_Serien;
    if (anzeige.fortschrittZeigen)
        err() << kv::LeseRestwerte << ' ' << kv::LeseText(900) << ", " << kv::LeseText(967) << ' '
              << kv::LadezeitText(kv::LeseRestwerte) << Qt::endl;
    // Without --to the readout runs to the newest record found when it starts reading.
    g.LLS_LeseLoggerspeicher(start, stop, !bisGegeben);
    GeraetTrennen();

    const qint32 n = d.P_Daten_Datensaetze();
    if (n <= 0) {
        // A readout that began or lost its line has said why; only one that found nothing says so
        // here. The last word is that no file came of it.
        if (anzeige.erwartet == 0 && !g.VerbindungWeg) err() << kv::LeseText(720) << Qt::endl;
        return nichtsGeschrieben();
    }
    const bool unvollstaendig = d.DatenErwartet > 0;
    // A file of part of the records says so in its comment, so that nobody who opens it later takes
    // it for the whole readout.
    if (unvollstaendig) {
        const QString hinweis = kv::LeseText(1903).arg(n).arg(d.DatenErwartet);
        d.Kommentar = d.P_DatenKommentar().isEmpty() ? hinweis : hinweis + QStringLiteral("\r\n") + d.Kommentar;
    }
    if (kv::DateiSpeichern(d, ziel, true) != 0) return ExitFehler;
    out() << n << " records of " << d.P_Daten_Serien() << " channels, " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Start))
          << " - " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Stopp)) << " -> " << ziel;
    // Fewer records than the range holds: the readout stopped early and said why on stderr; the
    // last line says how far it got.
    if (unvollstaendig) out() << "; " << kv::LeseText(1100).arg(n).arg(d.DatenErwartet);
    out() << Qt::endl;
    // The records read are judged for alarms in the archive, once; an alarm that could not be
    // judged is a failure too, though the file is written.
    const kv::alarms::JudgeResult alarme = kv::alarms::judgeIntoArchive(d);
    if (!alarme.ok) {
        err() << kv::LeseText(2168).arg(alarme.error) << Qt::endl;
        return ExitFehler;
    }
    if (alarme.raised > 0) err() << kv::LeseTextZahl(2167, alarme.raised) << Qt::endl;
    for (const kv::alarms::Event& e : alarme.events) err() << kv::alarms::describe(e) << Qt::endl;
    return unvollstaendig ? ExitFehler : ExitOk;
}

const CliBefehl befehl("read",
                       "read --port P --converter T --address A [--all | --from TIME --to TIME] [--recording N]\n"
                       "                  --out FILE.kv1 [--force] [--progress] [--reset-fe7] [--set-clock]",
                       "Reads the memory of one logger with the same readout as the read dialog and writes a data\n"
                       "file. Questions are answered No unless a flag says otherwise; they and every message are\n"
                       "shown on stderr.\n"
                       "\n" KV_VERBINDUNGSHILFE
                       "  --all           every record of the logger or of the chosen recording (the default)\n"
                       "  --from TIME     the first record wanted, in the PC's clock time; without it the oldest\n"
                       "  --to TIME       the last record wanted; without it the newest\n"
                       "                  TIME: the date and time as the program shows them (its regional form,\n"
                       "                  e.g. 10.12.2026 08:00:00), a date alone (midnight), or ISO 8601 such as\n"
                       "                  2026-12-10T08:00:00 or 2026-12-10 08:00; an offset (+01:00) or Z\n"
                       "                  names the moment exactly (the repeated hour in autumn: without one, its\n"
                       "                  first pass); a time the clock skipped in spring is refused\n"
                       "  --recording N   recording N (from 1) of a logger that keeps several (default: the newest)\n"
                       "  --out FILE.kv1  the data file to write; an existing file is kept unless --force is given\n"
                       "  --force         replace an existing data file\n"
                       "  --progress      show the progress of the readout on stderr\n"
                       "\n"
                       "The records read are judged for alarms in the configured archive (korvedat-cli help alarms);\n"
                       "new alarms are named on stderr.\n"
                       "\n"
                       "Exit status: 0 read and written; 1 nothing could be read, the connection was lost, the\n"
                       "readout stopped early (the records read until then are written, the file's comment and the\n"
                       "last line say how many of how many), or the alarms could not be judged; 2 wrong arguments.",
                       lesen);

} // namespace
} // namespace kvcli
