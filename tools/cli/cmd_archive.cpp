// korvedat-cli archive: imports data files into the record archive, lists it, and exports a
// logger's records as a data file or as the program's delimited text.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "alarms/AlarmStore.h"
#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

namespace kvcli {
namespace {

using kv::archive::Archive;

// A serial of zero or below means no time and prints as "-". Any other serial passes through
// kv::NormalzeitZuOrtszeit before it is formatted, so the text output shows the same clock time
// that --from and --to take.
QString zeitText(double serial) {
    if (serial <= 0) return QStringLiteral("-");
    return kv::DatumZeitAusSerial(kv::NormalzeitZuOrtszeit(serial)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// The stored export settings with a UTC column beside the clock time: archived records come from
// many readouts and zones' changes, and the UTC column orders them without a calendar.
kv::ExportFormat archivFormat() {
    // The settings are read anew on each call, so what the program last stored applies here too.
    // Only utcSpalte is forced on; every other export option stays as stored.
    kv::ExportFormat f = kv::ExportFormatAus(kv::ExportEinstellungenLesen());
    f.utcSpalte = true;
    return f;
}

// A logger time in ISO 8601 with its UTC offset; null where there is none.
QJsonValue isoZeit(double serial) { return serial > 0 ? QJsonValue(kv::IsoMitVersatz(serial)) : QJsonValue(); }

// Builds the --json form of list, with one entry per logger and its channels nested inside. Record
// counts and the cycle are cast to double because QJsonValue holds every number as a double.
// Absent first or last times become JSON null through isoZeit.
QJsonObject listeJson(const QString& url, const QList<kv::archive::LoggerSummary>& liste) {
    QJsonArray logger;
    for (const auto& l : liste) {
        QJsonArray kanaele;
        for (const auto& c : l.channels)
            kanaele.append(QJsonObject{{QStringLiteral("channel"), c.index},
                                       {QStringLiteral("designation"), c.designation},
                                       {QStringLiteral("unit"), c.unit},
                                       {QStringLiteral("decimals"), c.decimals},
                                       {QStringLiteral("records"), double(c.count)},
                                       {QStringLiteral("first"), isoZeit(c.first)},
                                       {QStringLiteral("last"), isoZeit(c.last)}});
        logger.append(QJsonObject{{QStringLiteral("serial"), l.serial},
                                  {QStringLiteral("type"), l.type},
                                  {QStringLiteral("name"), l.name},
                                  {QStringLiteral("cycle_seconds"), double(l.cycle)},
                                  {QStringLiteral("records"), double(l.count())},
                                  {QStringLiteral("first"), isoZeit(l.first())},
                                  {QStringLiteral("last"), isoZeit(l.last())},
                                  {QStringLiteral("channels"), kanaele}});
    }
    // The top-level keys archive, time_zone and loggers are the ones the help text promises.
    // time_zone names the zone of the UTC offsets written by isoZeit.
    return QJsonObject{{QStringLiteral("archive"), url}, {QStringLiteral("time_zone"), kv::ZeitzonenName()},
                       {QStringLiteral("loggers"), logger}};
}

// An empty url, as when no --db was given, falls back to the configured archive URL. Access
// defaults to ReadWrite for import, while list and export pass Read. The error is printed here, so
// callers only return ExitFehler.
bool oeffnen(Archive& a, const QString& url, Archive::Access zugriff = Archive::Access::ReadWrite) {
    if (a.open(url.isEmpty() ? kv::archive::configuredArchiveUrl() : url, zugriff)) return true;
    err() << a.error() << Qt::endl;
    return false;
}

// Loads, imports and alarm-judges each named file in turn. A file that fails sets the exit code to
// ExitFehler but never stops the loop, so the other files are still imported.
int importieren(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    if (!a.ok || a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli archive import [--db URL] FILE..." << Qt::endl;
        return ExitAufruf;
    }
    // One archive connection serves every file of the call.
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")))) return ExitFehler;
    int rc = ExitOk;
    for (const QString& pfad : a.dateien) {
        kv::LoggerDaten d;
        // A file that cannot be loaded is skipped, and the run ends with ExitFehler.
        if (!DatenDateiLaden(pfad, d)) {
            rc = ExitFehler;
            continue;
        }
        // The same source text goes to importData and into the message, so the report names the
        // file the way the import recorded it.
        const QString quelle = FensterTitelFuer(pfad);
        const kv::archive::ImportResult r = archiv.importData(d, quelle);
        (r.ok ? out() : err()) << kv::archive::importMessage(r, quelle) << Qt::endl;
        // A failed import skips alarm judging for that file.
        if (!r.ok) {
            rc = ExitFehler;
            continue;
        }
        // The imported records are judged for alarms in the same archive, once.
        kv::alarms::AlarmStore alarme;
        // A new AlarmStore per file opens the archive by the URL the import used. If the open
        // fails, a failure result carrying the store's error takes the place of judging, so both
        // cases end in the single check below.
        const kv::alarms::JudgeResult j = alarme.open(archiv.url().text()) ? alarme.judge(d) : kv::alarms::JudgeResult::failure(alarme.error());
        if (!j.ok) {
            // An alarm judging failure makes the run fail even though the records are already
            // imported.
            err() << kv::LeseText(2168).arg(j.error) << Qt::endl;
            rc = ExitFehler;
        } else if (j.raised > 0) {
            // Raised alarms are only reported on stderr; they leave the exit code unchanged.
            err() << kv::LeseTextZahl(2167, j.raised) << Qt::endl;
        }
    }
    return rc;
}

// list takes no file arguments. --json is passed in the third list of AufrufZerlegen, so it takes
// no value. The archive is opened read-only.
int auflisten(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")}, {QStringLiteral("--json")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    if (!a.ok || !a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli archive list [--db URL] [--json]" << Qt::endl;
        return ExitAufruf;
    }
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")), Archive::Access::Read)) return ExitFehler;
    QList<kv::archive::LoggerSummary> liste;
    if (!archiv.list(liste)) {
        err() << archiv.error() << Qt::endl;
        return ExitFehler;
    }
    if (a.hat(QStringLiteral("--json"))) {
        // The JSON goes out as indented UTF-8, and the function returns before any of the text
        // form is written.
        out() << QString::fromUtf8(QJsonDocument(listeJson(archiv.url().text(), liste)).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The text form is a header line with the URL and the logger count, then one block per logger
    // with its channels indented by two spaces. Times go through zeitText, so absent ones show as
    // "-".
    out() << "archive " << archiv.url().text() << ": " << liste.size() << " logger(s)\n";
    for (const auto& l : liste) {
        out() << "\n" << l.serial << "  " << l.type << "  \"" << l.name << "\"  cycle " << l.cycle << " s  "
              << l.count() << " records  " << zeitText(l.first()) << " .. " << zeitText(l.last()) << "\n";
        for (const auto& c : l.channels)
            out() << "  " << c.index << "  \"" << c.designation << "\"  [" << c.unit << "]  " << c.decimals
                  << " dp  " << c.count << " records  " << zeitText(c.first) << " .. " << zeitText(c.last)
                  << "\n";
    }
    return ExitOk;
}

// The kinds of file an export writes, by --format or by the target's ending.
bool bekannteArt(const QString& art) { return art == u"kv1" || art == u"csv" || art == u"xlsx"; }

// Checks run in this order: arguments, ending, ID, period. Only then is the archive opened, so an
// argument error never touches the database.
int exportieren(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db"), QStringLiteral("--serial"), QStringLiteral("--from"),
                                           QStringLiteral("--to"), QStringLiteral("--out"), QStringLiteral("--format")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    const QString ziel = a.wert(QStringLiteral("--out"));
    // The ending is lowercased, so FILE.CSV counts as csv.
    const QString endung = QFileInfo(ziel).suffix().toLower();
    // --format names the kind; without it the target's ending does.
    const bool formatGenannt = a.hat(QStringLiteral("--format"));
    // Example: "--out data.xlsx" without --format gives art "xlsx". "--out data.txt" without
    // --format gives "txt", which bekannteArt refuses, so the usage is printed.
    const QString art = formatGenannt ? a.wert(QStringLiteral("--format")).toLower() : endung;
    // Any missing or wrong part ends with the usage and ExitAufruf. The extra --format line
    // appears only when --format was given with an unknown kind; an unknown ending alone gets just
    // the usage.
    if (!a.ok || !a.dateien.isEmpty() || !a.hat(QStringLiteral("--serial")) || ziel.isEmpty() || !bekannteArt(art)) {
        if (formatGenannt && !bekannteArt(art)) err() << "--format takes kv1|csv|xlsx" << Qt::endl;
        err() << "usage: korvedat-cli archive export [--db URL] --serial ID [--from DATE] [--to DATE] "
                 "--out FILE.kv1|FILE.csv|FILE.xlsx [--format kv1|csv|xlsx]"
              << Qt::endl;
        return ExitAufruf;
    }
    // A target named for another kind would mislead whoever opens it.
    if (bekannteArt(endung) && endung != art) {
        err() << "--format " << art << " does not match the ending of " << ziel << Qt::endl;
        return ExitAufruf;
    }
    qint32 id = 0;
    // A --serial text that idFromText cannot parse into id is an argument error, not an archive
    // error.
    if (!kv::archive::idFromText(a.wert(QStringLiteral("--serial")), id)) {
        err() << "--serial takes the logger ID as its 8 digits, e.g. 00123456" << Qt::endl;
        return ExitAufruf;
    }
    double von = 0, bis = 0;
    // von and bis start at 0 and are filled by ZeitraumAusOptionen from --from and --to; its
    // failure counts as an argument error.
    if (!ZeitraumAusOptionen(a, von, bis)) return ExitAufruf;
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")), Archive::Access::Read)) return ExitFehler;
    kv::LoggerDaten d;
    kv::archive::LoadReport bericht;
    // Loads the logger's records for the period into d. The empty braces pass a
    // default-constructed argument. bericht collects the count of off-grid records, which is
    // reported only after the file is written.
    if (!archiv.load(id, von, bis, d, {}, &bericht)) {
        err() << archiv.error() << Qt::endl;
        return ExitFehler;
    }
    const QString titel = kv::archive::archiveCaption(d);
    const kv::ExportFormat format = archivFormat();
    // kv1 writes the data file through DateiSchreiben, whose success is 0. xlsx and csv both get
    // the caption and the stored format with its UTC column. A writer's failure returns ExitFehler
    // with no message printed here.
    const bool ok = art == u"kv1"   ? kv::DateiSchreiben(d, ziel, true) == 0
                    : art == u"xlsx" ? kv::DateiExportXlsx(d, titel, ziel, format)
                                     : kv::DateiExport(d, titel, ziel, format);
    if (!ok) return ExitFehler;
    // The summary line gives the ID, the record and channel counts, and the span from the header's
    // Start to its Stopp.
    out() << kv::IDText(id) << ": " << d.P_Daten_Datensaetze() << " records of " << d.P_Daten_Serien()
          << " channel(s), " << zeitText(d.Kopf().Start) << " .. " << zeitText(d.Kopf().Stopp) << " -> " << ziel;
    // A workbook whose records fill more than one sheet says so.
    if (art == u"xlsx") {
        // The sheet count is worked out from the same data and format the workbook was written
        // with, so it matches the file. It is mentioned only when there is more than one sheet.
        if (const int blaetter = kv::XlsxBlattAnzahl(d, format); blaetter > 1)
            out() << " (" << d.P_Daten_Datensaetze() << " records on " << blaetter << " sheets)";
    }
    out() << Qt::endl;
    // The off-grid warning goes to stderr after a successful write and leaves the exit code at
    // ExitOk.
    if (bericht.offGrid > 0) err() << kv::archive::loadReportMessage(bericht) << Qt::endl;
    return ExitOk;
}

// Dispatches on the first argument and hands the rest to the subcommand. No argument at all gives
// an empty string, which falls through to the usage and ExitAufruf.
int archiv(const QStringList& args) {
    const QString unter = args.value(0);
    if (unter == u"import") return importieren(args.mid(1));
    if (unter == u"list") return auflisten(args.mid(1));
    if (unter == u"export") return exportieren(args.mid(1));
    if (unter == u"--help" || unter == u"-h") return BefehlsHilfe("archive"), ExitOk;
    err() << "usage: korvedat-cli archive import|list|export ...; see korvedat-cli help archive" << Qt::endl;
    return ExitAufruf;
}

// A namespace-scope CliBefehl ties the name "archive" to its synopsis, its help text and archiv.
const CliBefehl befehl(
    "archive",
    "archive import [--db URL] FILE... | archive list [--db URL] [--json] | archive export [--db URL] --serial ID "
    "[--from DATE] [--to DATE] --out FILE.kv1|FILE.csv|FILE.xlsx [--format kv1|csv|xlsx]",
    "The record archive: every record of every imported data file kept once.\n"
    "  import   adds the data files' records; records already there are counted as present, and a\n"
    "           stored record with another value is kept and counted as a conflict. Each file is one\n"
    "           transaction.\n"
    "  list     the loggers and channels with their record counts and first and last records;\n"
    "           --json: one JSON object (archive, time_zone, loggers[] with serial, type, name,\n"
    "           cycle_seconds, records, first, last, channels[]), times in ISO 8601 with UTC offset.\n"
    "  export   one logger's records (optionally from/to, the PC's clock time, YYYY-MM-DD[ HH:MM[:SS]])\n"
    "           as a data file (.kv1), as the delimited text of the export (.csv, stored settings,\n"
    "           with a column of the times in UTC and the time zone named in the header) or as a\n"
    "           workbook (.xlsx, the same columns, real date-time cells; records beyond one sheet\n"
    "           continue on numbered sheets). --format names the kind where the name's ending does\n"
    "           not; an ending of another kind is refused.\n"
    "           Records off the recording grid of the others (a clock set by a few seconds) are left\n"
    "           out and counted in a warning on standard error; the archive keeps them.\n"
    "  list and export only read: they open the archive read-only (a read-only file or medium\n"
    "  serves) and create nothing. A file that is no archive of this program is never changed.\n"
    "URL: sqlite:PATH or postgresql://[user@]host[:port]/database[?sslmode=MODE&sslrootcert=FILE];\n"
    "     without sslmode a server on another PC has to pass verify-full (root certificate from\n"
    "     sslrootcert, PGSSLROOTCERT or ~/.postgresql/root.crt). Without --db the archive chosen in\n"
    "     the program's configuration (default: KORVEDAT/archive.sqlite in the user's data folder).\n"
    "     The PostgreSQL password comes from the credential store or\n"
    "     from PostgreSQL's password file (PGPASSFILE or ~/.pgpass), never from the command line.\n"
    "Exit status 1 when the archive or a file could not be used (the other files are still imported).",
    archiv);

} // namespace
} // namespace kvcli
