// korvedat-cli info: what a data file holds, without opening the program.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "data/LoggerDaten.h"
#include "shell/core/Zeit.h"

namespace kvcli {
namespace {

// Each file is loaded on its own: one that fails sets rc to ExitFehler and is skipped, while the
// others are still printed.
int info(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {});
    if (!a.ok || a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli info FILE..." << Qt::endl;
        return ExitAufruf;
    }
    int rc = ExitOk;
    bool erste = true;
    for (const QString& pfad : a.dateien) {
        kv::LoggerDaten d;
        if (!DatenDateiLaden(pfad, d)) {
            rc = ExitFehler;
            continue;
        }
        // erste is cleared only after a successful load, so a blank line separates printed blocks
        // and none comes before the first.
        if (!erste) out() << "\n";
        erste = false;
        const qint32 N = d.P_Daten_Datensaetze();
        out() << "file:        " << FensterTitelFuer(pfad) << "\n";
        out() << "format:      "
              << (d.DateiFormatVersion > 0 ? QStringLiteral("kv1 version %1").arg(d.DateiFormatVersion)
                                           : QStringLiteral("kvf (legacy)"))
              << "\n";
        out() << "identity:    " << d.IDListe() << "\n";
        out() << "type:        " << d.P_LoggerTyp() << "\n";
        out() << "version:     " << d.VersionText() << " (program " << d.ProgKennung << ")\n";
        out() << "series:      " << d.P_Daten_Serien() << "\n";
        // Series are numbered from 1 and Kanal from 0, hence s - 1.
        for (int s = 1; s <= d.P_Daten_Serien(); ++s)
            out() << "  " << s << ": " << d.Kanal[s - 1].KanalID << "  " << d.P_Bezeichner(s) << "  ["
                  << d.P_Daten_Einheit(s) << "]  " << d.P_Daten_Messart(s) << "\n";
        out() << "records:     " << N << "\n";
        out() << "cycle:       " << kv::SekundenText(d.Kopf().Zyklus) << " (" << d.Kopf().Zyklus << " s)\n";
        // With no records, "--" is shown in place of the header's start and stop.
        if (N > 0) {
            // Start and Stopp are converted by NormalzeitZuOrtszeit before formatting.
            out() << "first:       " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Start)) << "\n";
            out() << "last:        " << kv::DatumZeitText(kv::NormalzeitZuOrtszeit(d.Kopf().Stopp)) << "\n";
        } else {
            out() << "first:       --\nlast:        --\n";
        }
        out() << "window name: " << d.MyName() << "\n";
        QString kommentar = d.P_DatenKommentar();
        // CRLF is turned into LF first so that no stray '\r' is left behind. Each line break is
        // then followed by 13 spaces, the width of "comment:     ", to keep the lines aligned.
        kommentar.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        out() << "comment:     " << kommentar.replace(u'\n', QStringLiteral("\n             ")) << "\n";
    }
    // Flushing here pushes the output out before the exit code is returned.
    out().flush();
    return rc;
}

const CliBefehl
    befehl("info", "info FILE...",
           "Prints what each data file (.kv1 or legacy .kvf) holds: logger identity and channel IDs, type,\n"
           "program version, the series (channel ID, designation, unit, measuring type), record count,\n"
           "cycle, first and last time stamp in the PC's clock time as the program shows them, window name\n"
           "and comment.\n"
           "\n"
           "  FILE...      data files, each read as the program opens it\n"
           "\n"
           "Exit status: 0 every file was read; 1 a file could not be read (the others are still shown);\n"
           "2 wrong arguments.",
           info);

} // namespace
} // namespace kvcli
