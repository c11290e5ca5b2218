// korvedat-cli read: reads a logger's memory with the device window's readout and writes a data
// file, as the read dialog followed by Save As would.

#include "CliBefehl.h"
#include "cli_device_gemeinsam.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDateTime>
#include <QFileInfo>

namespace kvcli {

namespace {

// "2026-12-10T08:00:00", "2026-12-10 08:00" or "2026-12-10": the PC's clock time.
bool zeitLesen(const QString& text, double& serial) {
    for (const char* f : {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd HH:mm", "yyyy-MM-dd"}) {
        QDateTime t = QDateTime::fromString(text, QLatin1String(f));
        if (!t.isValid()) continue;
        t.setTimeSpec(Qt::UTC);   // a wall-clock value, as the time routines take it
        serial = kv::SerialAusDatumZeit(t);
        return true;
    }
    return false;
}

int lesen(const QStringList& args) {
    const GeraeteAufruf a = GeraeteAufrufZerlegen(args, {QStringLiteral("--from"), QStringLiteral("--to"),
                                                         QStringLiteral("--recording"), QStringLiteral("--out")},
                                                  {QStringLiteral("--all"), QStringLiteral("--force"),
                                                   QStringLiteral("--progress")});
    if (a.hilfe) {
        out() << "korvedat-cli read --port P --converter T --address A [--all | --from DATE --to DATE]\n"
                 "                  [--recording N] --out FILE.kv1 [--force] [--progress]\n\n"
              << kVerbindungsHilfe
              << "  --all           every record of the logger or of the chosen recording (the default)\n"
                 "  --from, --to    a time range in the PC's clock time: 2026-12-10T08:00:00 or 2026-12-10 08:00\n"
                 "  --recording N   recording N (from 1) of a logger that keeps several (default: the newest)\n"
                 "  --out FILE      the data file to write; an existing file is kept unless --force is given\n"
                 "  --progress      show the progress of the readout on stderr\n";
        return ExitOk;
    }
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
    const bool bereich = a.hat(QStringLiteral("--from")) || a.hat(QStringLiteral("--to"));
    if (bereich && a.hat(QStringLiteral("--all"))) {
        err() << "--all and --from/--to exclude each other" << Qt::endl;
        return ExitAufruf;
    }
    double von = 0, bis = 0;
    if (bereich) {
        if (!zeitLesen(a.werte.value(QStringLiteral("--from")), von) || !zeitLesen(a.werte.value(QStringLiteral("--to")), bis)) {
            err() << "--from and --to need both a date and time such as 2026-12-10T08:00:00" << Qt::endl;
            return ExitAufruf;
        }
        if (von > bis) {
            err() << kv::LeseText(723) << Qt::endl;
            return ExitAufruf;
        }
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
    if (!GeraetVerbinden(a, d, anzeige, g)) {
        GeraetTrennen();
        return ExitFehler;
    }
    if (d.Info_LoggerMehrfach) {
        g.AufzeichnungenDarstellen();
        if (aufzeichnung > d.Info_LMA_Anzahl) {
            err() << "the logger keeps " << d.Info_LMA_Anzahl << " recordings, not " << aufzeichnung << Qt::endl;
            GeraetTrennen();
            return ExitAufruf;
        }
        if (d.Info_LMA_Anzahl > 0) {
            d.Info_LMA_AufzeichnungsIndex = qint16(aufzeichnung > 0 ? aufzeichnung - 1 : d.Info_LMA_Anzahl - 1);
            if (g.LLS_SetzeFileZeiger() < 0) {
                GeraetTrennen();
                return ExitFehler;
            }
        }
    } else if (aufzeichnung > 1) {
        err() << "the logger keeps a single recording" << Qt::endl;
        GeraetTrennen();
        return ExitAufruf;
    }
    if (d.P_Datensaetze <= 0 && d.Info_LMA_Anzahl <= 0) {
        err() << kv::LeseText(778) << Qt::endl;
        GeraetTrennen();
        return ExitFehler;
    }

    double start = bereich ? kv::OrtszeitZuNormalzeit(von) : g.LeseStart();
    double stop = bereich ? kv::OrtszeitZuNormalzeit(bis) : g.LeseStopp();
    const qint32 gewollt = g.LLS_CalcNrOfValuesWanted(start, stop);
    kv::LeseRestwerte = std::max<qint32>(gewollt, 0) * d.P_Serien;
    if (anzeige.fortschrittZeigen)
        err() << kv::LeseRestwerte << ' ' << kv::LeseText(900) << ", " << kv::LeseText(967) << ' '
              << kv::LadezeitText(kv::LeseRestwerte) << Qt::endl;
    g.LLS_LeseLoggerspeicher(start, stop, !bereich);
    GeraetTrennen();

    const qint32 n = d.P_Daten_Datensaetze();
    if (n <= 0) {
        // A readout that began and failed has said why; only one that found nothing says so here.
        if (anzeige.erwartet == 0) err() << kv::LeseText(720) << Qt::endl;
        return ExitFehler;
    }
    if (kv::DateiSpeichern(d, ziel, true) != 0) return ExitFehler;
    out() << n << " records of " << d.P_Daten_Serien() << " channels, " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Start))
          << " - " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Stopp)) << " -> " << ziel << Qt::endl;
    // Fewer records than the range holds: the readout stopped early and said why on stderr.
    return d.DatenErwartet > 0 ? ExitFehler : ExitOk;
}

const CliBefehl befehl("read",
                       "read --port P --converter T --address A [--all | --from DATE --to DATE] [--recording N] --out FILE.kv1",
                       "Reads the memory of one logger with the same readout as the read dialog and writes a data file.\n"
                       "Questions are answered No unless a flag says otherwise; they and every message are shown on\n"
                       "stderr. Exit status 1 when nothing could be read or the readout stopped early (the records\n"
                       "read until then are written).",
                       lesen);

} // namespace
} // namespace kvcli
