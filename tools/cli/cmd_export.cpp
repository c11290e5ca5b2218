// korvedat-cli export: the program's delimited-text export for many files at once.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "data/Export.h"
#include "data/ExportXlsx.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace kvcli {
namespace {

// Argument errors stop the command before any file is loaded. After that, each input is loaded and
// exported on its own: a failure sets rc to ExitFehler and the loop goes on, so later files are
// still written.
int exportieren(const QStringList& args) {
    // The first list holds the options that take a value; the second holds switches, here only
    // --no-bom.
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--out"), QStringLiteral("--divider"),
                                           QStringLiteral("--decimal"), QStringLiteral("--eol"),
                                           QStringLiteral("--date"), QStringLiteral("--format")},
                                    {QStringLiteral("--no-bom")});
    if (!a.ok || a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli export FILE... [--out DIR|FILE] [--divider ...] [--decimal ...] [--eol "
                 "...] "
                 "[--date ...] [--no-bom] [--format csv|xlsx]"
              << Qt::endl;
        return ExitAufruf;
    }

    kv::ExportFormat format;
    // ExportFormatAusOptionen fills format from the export options, and a false result is treated
    // as an argument error.
    if (!ExportFormatAusOptionen(a, format)) return ExitAufruf;
    // The kind is compared in lower case, so "XLSX" is accepted. Without --format it is csv.
    const QString art = a.hat(QStringLiteral("--format")) ? a.wert(QStringLiteral("--format")).toLower() : QStringLiteral("csv");
    if (art != u"csv" && art != u"xlsx") {
        err() << "--format takes csv|xlsx" << Qt::endl;
        return ExitAufruf;
    }
    // The kind also gives the target's ending, ".csv" or ".xlsx".
    const QString endung = u'.' + art;

    // --out names a folder (existing, or written with a trailing separator) or, for one input, a file.
    const QString aus = a.wert(QStringLiteral("--out"));
    // An existing folder, or any name ending in '/' or '\\', counts as a folder. So "out/" is a
    // folder even when it does not exist yet, while a missing "out" is taken as a file name.
    const bool ordner =
        !aus.isEmpty() && (QFileInfo(aus).isDir() || aus.endsWith(u'/') || aus.endsWith(u'\\'));
    // A single file target for several inputs would be overwritten by each one, so this is refused
    // before anything is loaded.
    if (!aus.isEmpty() && !ordner && a.dateien.size() > 1) {
        err() << "--out must name a folder when several files are exported" << Qt::endl;
        return ExitAufruf;
    }

    // mkpath also creates missing parent folders and succeeds when the folder already exists.
    if (ordner && !QDir().mkpath(aus)) {
        err() << "cannot create the folder " << aus << Qt::endl;
        return ExitFehler;
    }

    int rc = ExitOk;
    QSet<QString> geschrieben;
    for (const QString& pfad : a.dateien) {
        const QFileInfo info(pfad);
        QString ziel;
        // completeBaseName drops only the last suffix. For example, without --out,
        // /data/run.v2.kv1 becomes /data/run.v2.csv beside its input.
        if (aus.isEmpty())
            ziel = info.dir().filePath(info.completeBaseName() + endung);
        else if (ordner)
            ziel = QDir(aus).filePath(info.completeBaseName() + endung);
        else
            ziel = aus;
        // Making the target absolute lets two spellings of the same path compare equal in
        // geschrieben.
        ziel = QFileInfo(ziel).absoluteFilePath();
        // Two inputs with one base name, such as a/x.kv1 and b/x.kv1 sent to one --out folder,
        // both map to DIR/x.csv. The second one is skipped rather than overwriting the first.
        if (geschrieben.contains(ziel)) {
            err() << pfad << ": not exported, " << ziel << " was already written by an earlier file"
                  << Qt::endl;
            rc = ExitFehler;
            continue;
        }
        kv::LoggerDaten d;
        // A file that does not load is skipped; the remaining files are still processed.
        if (!DatenDateiLaden(pfad, d)) {
            rc = ExitFehler;
            continue;
        }
        // Both writers get the same data, a title derived from the input path, the target and
        // format; only the kind picks the writer.
        const bool ok = art == u"xlsx" ? kv::DateiExportXlsx(d, FensterTitelFuer(pfad), ziel, format)
                                       : kv::DateiExport(d, FensterTitelFuer(pfad), ziel, format);
        if (!ok) {
            rc = ExitFehler;
            continue;
        }
        // A target is recorded only after a successful write, so a target whose write failed may
        // still be used by a later input.
        geschrieben.insert(ziel);
        out() << pfad << " -> " << ziel;
        // A workbook whose records fill more than one sheet says so.
        if (art == u"xlsx") {
            // The sheet count is asked only for workbooks, and a note is added only when the
            // records need more than one sheet.
            if (const int blaetter = kv::XlsxBlattAnzahl(d, format); blaetter > 1)
                out() << " (" << d.P_Daten_Datensaetze() << " records on " << blaetter << " sheets)";
        }
        out() << Qt::endl;
    }
    return rc;
}

const CliBefehl
    befehl("export",
           "export FILE... [--out DIR|FILE] [--divider comma|tab|semicolon|space] [--decimal comma|point] "
           "[--eol none|cr|lf|crlf] [--date number|text|iso|iso-offset|utc] [--no-bom] [--format csv|xlsx]",
           "Writes one CSV per data file, byte for byte what the program's export writes with the same\n"
           "settings. Options not given come from the stored export settings (Configure Export).\n"
           "\n"
           "  FILE...            data files (.kv1 or legacy .kvf)\n"
           "  --out DIR|FILE     without it each CSV goes next to its data file (same name, .csv);\n"
           "                     --out DIR puts them into DIR (created when missing; a name ending in a\n"
           "                     separator is always a folder); --out FILE is for a single input\n"
           "  --divider D        column divider: comma, tab, semicolon or space\n"
           "  --decimal C        decimal separator: comma or point\n"
           "  --eol E            line end: none, cr, lf or crlf\n"
           "  --date F           time stamps as date serial numbers (number), as date and time text in\n"
           "                     the regional format (text), as year-month-day text (iso), as ISO 8601\n"
           "                     with each record's UTC offset (iso-offset: 2026-10-25T02:30:00+02:00,\n"
           "                     then 02:30:00+01:00 in the repeated hour) or in UTC (utc:\n"
           "                     2026-10-25T00:30:00Z); these two also name the time zone and the time\n"
           "                     base in the header\n"
           "  --no-bom           no UTF-8 byte-order mark at the start of the file (it is written\n"
           "                     unless the stored export settings or this option turn it off)\n"
           "  --format csv|xlsx  delimited text (default) or an Excel workbook (.xlsx): the same header\n"
           "                     block on top, frozen title rows, real date-time cells (UTC ones with\n"
           "                     --date utc; --date iso-offset adds a column with each record's UTC\n"
           "                     offset), values as numbers with the channel's decimal places, error\n"
           "                     values as empty cells with their text in a column beside the series;\n"
           "                     records beyond one sheet continue on numbered sheets\n"
           "--lang chooses the language of the texts in the file.\n"
           "\n"
           "Exit status: 0 every file was exported; 1 a file could not be read or written (the others are\n"
           "still exported); 2 wrong arguments.",
           exportieren);

} // namespace
} // namespace kvcli
