// korvedat-cli archive: imports data files into the record archive, lists it, and exports a
// logger's records as a data file or as the program's delimited text.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Zeit.h"

#include <QFileInfo>
#include <QTimeZone>

namespace kvcli {
namespace {

using kv::archive::Archive;

// A time as typed: "YYYY-MM-DD", "YYYY-MM-DD HH:MM" or "YYYY-MM-DDTHH:MM:SS", in the PC's clock
// time. A bare date as the end of a range means the whole of that day.
bool zeitAusText(const QString& text, bool ende, double& serial) {
    const QString t = text.trimmed();
    QDateTime dt;
    for (const char* form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-ddTHH:mm"}) {
        dt = QDateTime::fromString(t, QLatin1String(form));
        if (dt.isValid()) break;
    }
    if (!dt.isValid()) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (!d.isValid()) return false;
        dt = QDateTime(d, ende ? QTime(23, 59, 59) : QTime(0, 0));
    }
    dt.setTimeZone(QTimeZone::utc()); // naive wall clock, as the date serials are
    serial = kv::OrtszeitZuNormalzeit(kv::SerialAusDatumZeit(dt));
    return true;
}

QString zeitText(double serial) {
    if (serial <= 0) return QStringLiteral("-");
    return kv::DatumZeitAusSerial(kv::NormalzeitZuOrtszeit(serial)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool oeffnen(Archive& a, const QString& url, Archive::Access zugriff = Archive::Access::ReadWrite) {
    if (a.open(url.isEmpty() ? kv::archive::configuredArchiveUrl() : url, zugriff)) return true;
    err() << a.error() << Qt::endl;
    return false;
}

int importieren(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    if (!a.ok || a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli archive import [--db URL] FILE..." << Qt::endl;
        return ExitAufruf;
    }
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")))) return ExitFehler;
    int rc = ExitOk;
    for (const QString& pfad : a.dateien) {
        kv::LoggerDaten d;
        if (!DatenDateiLaden(pfad, d)) {
            rc = ExitFehler;
            continue;
        }
        const QString quelle = FensterTitelFuer(pfad);
        const kv::archive::ImportResult r = archiv.importData(d, quelle);
        (r.ok ? out() : err()) << kv::archive::importMessage(r, quelle) << Qt::endl;
        if (!r.ok) rc = ExitFehler;
    }
    return rc;
}

int auflisten(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    if (!a.ok || !a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli archive list [--db URL]" << Qt::endl;
        return ExitAufruf;
    }
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")), Archive::Access::Read)) return ExitFehler;
    QList<kv::archive::LoggerSummary> liste;
    if (!archiv.list(liste)) {
        err() << archiv.error() << Qt::endl;
        return ExitFehler;
    }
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

int exportieren(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db"), QStringLiteral("--serial"),
                                           QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--out")});
    if (a.hilfe) return BefehlsHilfe("archive"), ExitOk;
    const QString ziel = a.wert(QStringLiteral("--out"));
    const QString endung = QFileInfo(ziel).suffix().toLower();
    if (!a.ok || !a.dateien.isEmpty() || !a.hat(QStringLiteral("--serial")) || ziel.isEmpty() ||
        (endung != u"kv1" && endung != u"csv")) {
        err() << "usage: korvedat-cli archive export [--db URL] --serial ID [--from DATE] [--to DATE] "
                 "--out FILE.kv1|FILE.csv"
              << Qt::endl;
        return ExitAufruf;
    }
    qint32 id = 0;
    if (!kv::archive::idFromText(a.wert(QStringLiteral("--serial")), id)) {
        err() << "--serial takes the logger ID as its 8 digits, e.g. 00123456" << Qt::endl;
        return ExitAufruf;
    }
    double von = 0, bis = 0;
    if ((a.hat(QStringLiteral("--from")) && !zeitAusText(a.wert(QStringLiteral("--from")), false, von)) ||
        (a.hat(QStringLiteral("--to")) && !zeitAusText(a.wert(QStringLiteral("--to")), true, bis))) {
        err() << "--from and --to take YYYY-MM-DD or YYYY-MM-DD HH:MM[:SS] (the PC's clock time)" << Qt::endl;
        return ExitAufruf;
    }
    Archive archiv;
    if (!oeffnen(archiv, a.wert(QStringLiteral("--db")), Archive::Access::Read)) return ExitFehler;
    kv::LoggerDaten d;
    kv::archive::LoadReport bericht;
    if (!archiv.load(id, von, bis, d, {}, &bericht)) {
        err() << archiv.error() << Qt::endl;
        return ExitFehler;
    }
    const bool ok = endung == u"kv1"
                        ? kv::DateiSchreiben(d, ziel, true) == 0
                        : kv::DateiExport(d, kv::archive::archiveCaption(d), ziel,
                                          kv::ExportFormatAus(kv::ExportEinstellungenLesen()));
    if (!ok) return ExitFehler;
    out() << kv::IDText(id) << ": " << d.P_Daten_Datensaetze() << " records of " << d.P_Daten_Serien()
          << " channel(s), " << zeitText(d.Kopf().Start) << " .. " << zeitText(d.Kopf().Stopp) << " -> " << ziel
          << Qt::endl;
    if (bericht.offGrid > 0) err() << kv::archive::loadReportMessage(bericht) << Qt::endl;
    return ExitOk;
}

int archiv(const QStringList& args) {
    const QString unter = args.value(0);
    if (unter == u"import") return importieren(args.mid(1));
    if (unter == u"list") return auflisten(args.mid(1));
    if (unter == u"export") return exportieren(args.mid(1));
    if (unter == u"--help" || unter == u"-h") return BefehlsHilfe("archive"), ExitOk;
    err() << "usage: korvedat-cli archive import|list|export ...; see korvedat-cli help archive" << Qt::endl;
    return ExitAufruf;
}

const CliBefehl befehl(
    "archive",
    "archive import [--db URL] FILE... | archive list [--db URL] | archive export [--db URL] --serial ID "
    "[--from DATE] [--to DATE] --out FILE.kv1|FILE.csv",
    "The record archive: every record of every imported data file kept once.\n"
    "  import   adds the data files' records; records already there are counted as present, and a\n"
    "           stored record with another value is kept and counted as a conflict. Each file is one\n"
    "           transaction.\n"
    "  list     the loggers and channels with their record counts and first and last records.\n"
    "  export   one logger's records (optionally from/to, the PC's clock time, YYYY-MM-DD[ HH:MM[:SS]])\n"
    "           as a data file (.kv1) or as the delimited text of the export (.csv, stored settings).\n"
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
