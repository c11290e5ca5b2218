// korvedat-cli function: a calculated series (dew point, absolute humidity, scaling, sum, mean) from
// the series of data files, written as the program's export writes a function window.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "functions/Function.h"
#include "functions/FunctionTable.h"
#include "shell/core/Texte.h"

#include <QFileInfo>
#include <QMap>
#include <cmath>
#include <memory>

namespace kvcli {
namespace {

namespace fn = kv::functions;

// "FILE" or "FILE:SERIES"; SERIES is a number from 1, a designation or a channel ID. A colon that
// belongs to the path (a drive letter, a file of that name) is not taken as the separator.
bool quelleZerlegen(const QString& arg, QString& datei, QString& reihe) {
    // datei starts as the whole argument and reihe as empty, which is what the early returns leave
    // behind. The function always returns true.
    datei = arg;
    reihe.clear();
    // The last colon is taken, so a drive letter earlier in the path is not mistaken for the
    // separator. For example, "C:\\x.kv1:2" gives "C:\\x.kv1" and series "2".
    const int doppelpunkt = int(arg.lastIndexOf(u':'));
    // If there is no colon (-1) or the colon comes first (0), the whole argument is the file. The
    // same holds when a file with the literal name exists.
    if (doppelpunkt <= 0 || QFileInfo(arg).isFile()) return true;
    const QString rest = arg.mid(doppelpunkt + 1);
    // For example, "C:\\data\\x.kv1" leaves "\\data\\x.kv1" after the colon; that contains a
    // separator, so it stays one path. "x.kv1:" with nothing after the colon stays whole too.
    if (rest.isEmpty() || rest.contains(u'/') || rest.contains(u'\\')) return true;
    datei = arg.left(doppelpunkt);
    reihe = rest;
    return true;
}

// Returns the 1-based series number, or 0 when nothing matches. An empty reihe means series 1.
int reiheFinden(const kv::LoggerDaten& d, const QString& reihe) {
    if (reihe.isEmpty()) return 1;
    bool zahl = false;
    const int n = reihe.toInt(&zahl);
    // Text that parses as a number is only range-checked and never matched as a name, so "0" or a
    // number above the series count gives 0.
    if (zahl) return n >= 1 && n <= d.P_Daten_Serien() ? n : 0;
    // The bound on Kanal.size() keeps the index inside Kanal even if it holds fewer entries than
    // P_Daten_Serien. Designations are matched after trimming, channel IDs exactly.
    for (int s = 1; s <= d.P_Daten_Serien() && s <= d.Kanal.size(); ++s)
        if (d.Kanal[s - 1].Bezeichner.trimmed() == reihe || d.Kanal[s - 1].KanalID == reihe) return s;
    return 0;
}

// An absent option leaves ziel at its default and counts as success. Text that is not a number,
// and infinite or NaN values, print the message and return false.
bool zahlLesen(const Aufruf& a, const char* name, double& ziel) {
    if (!a.hat(QLatin1String(name))) return true;
    bool ok = false;
    const double x = a.wert(QLatin1String(name)).toDouble(&ok);
    if (ok && std::isfinite(x)) {
        ziel = x;
        return true;
    }
    err() << name << " takes a number" << Qt::endl;
    return false;
}

int funktion(const QStringList& args) {
    QStringList optionen{QStringLiteral("--kind"),  QStringLiteral("--source"),   QStringLiteral("--scale"),
                         QStringLiteral("--offset"), QStringLiteral("--count"),   QStringLiteral("--out"),
                         QStringLiteral("--name"),  QStringLiteral("--unit"),     QStringLiteral("--decimals")};
    optionen << ExportOptionen();
    // The function's own switch --use-next-valid is added to the shared export switches.
    const Aufruf a = AufrufZerlegen(args, optionen, ExportSchalter() << QStringLiteral("--use-next-valid"));
    // Plain arguments are refused; every input comes through --source, and --kind, --source and
    // --out are all required.
    if (!a.ok || !a.dateien.isEmpty() || !a.hat(QStringLiteral("--kind")) || !a.hat(QStringLiteral("--source")) ||
        !a.hat(QStringLiteral("--out"))) {
        // The stray argument is named only when parsing itself succeeded; the usage line follows
        // in every case.
        if (a.ok && !a.dateien.isEmpty()) err() << "unexpected argument " << a.dateien.first() << Qt::endl;
        err() << "usage: korvedat-cli function --kind dewpoint|abshumidity|scale|sum|mean --source FILE[:SERIES]... "
                 "--out FILE.csv (see korvedat-cli help function)"
              << Qt::endl;
        return ExitAufruf;
    }
    fn::Definition def;
    if (!fn::kindFromKey(a.wert(QStringLiteral("--kind")), def.kind)) {
        err() << "--kind takes dewpoint, abshumidity, scale, sum or mean" << Qt::endl;
        return ExitAufruf;
    }
    // Without --scale or --offset, def keeps its own default values.
    if (!zahlLesen(a, "--scale", def.scale) || !zahlLesen(a, "--offset", def.offset)) return ExitAufruf;
    if (a.hat(QStringLiteral("--count"))) {
        bool ok = false;
        def.count = a.wert(QStringLiteral("--count")).toInt(&ok);
        // --count must be a whole number of at least 1.
        if (!ok || def.count < 1) {
            err() << "--count takes a whole number from 1" << Qt::endl;
            return ExitAufruf;
        }
    }
    kv::ExportFormat format;
    if (!ExportFormatAusOptionen(a, format)) return ExitAufruf;

    QStringList quellen;
    // --source may be repeated. Walking a.optionen collects every occurrence, in the order
    // a.optionen holds them; the first one found is the source that sets ersterKanal.
    for (const auto& [name, wert] : a.optionen)
        if (name == u"--source") quellen << wert;
    // The message adapts to the kind: equal limits give e.g. "takes 2 --source", otherwise "takes
    // at least N --source".
    if (quellen.size() < fn::minSources(def.kind) || quellen.size() > fn::maxSources(def.kind)) {
        err() << "--kind " << fn::kindKey(def.kind) << " takes "
              << (fn::minSources(def.kind) == fn::maxSources(def.kind)
                      ? QString::number(fn::minSources(def.kind))
                      : QStringLiteral("at least %1").arg(fn::minSources(def.kind)))
              << " --source" << Qt::endl;
        return ExitAufruf;
    }

    // Each file is read once, however many of its series are named.
    QMap<QString, std::shared_ptr<kv::LoggerDaten>> dateien;
    QList<fn::Source> sources;
    const kv::KanalDaten* ersterKanal = nullptr;
    for (const QString& q : quellen) {
        QString datei, reihe;
        quelleZerlegen(q, datei, reihe);
        const QString schluessel = QFileInfo(datei).absoluteFilePath();
        auto& d = dateien[schluessel];
        if (!d) {
            d = std::make_shared<kv::LoggerDaten>();
            // Here one unreadable source aborts the whole command, unlike export, which goes on
            // with the other files.
            if (!DatenDateiLaden(datei, *d)) return ExitFehler;
        }
        const int s = reiheFinden(*d, reihe);
        // An unknown series is reported as an argument error (2), not as a read failure.
        if (s == 0) {
            err() << datei << ": no series " << reihe << " (the file holds " << d->P_Daten_Serien() << ")" << Qt::endl;
            return ExitAufruf;
        }
        // Only the first source's channel is kept; it supplies the default unit and decimal
        // places.
        if (!ersterKanal) ersterKanal = &d->Kanal[s - 1];
        // Each source is labelled with the window title of its file, " - ", and the channel ID.
        sources << fn::sourceFromData(*d, s, FensterTitelFuer(datei) + QStringLiteral(" - ") + d->Kanal[s - 1].KanalID);
    }

    def.name = a.hat(QStringLiteral("--name")) ? a.wert(QStringLiteral("--name"))
                                                : kv::LeseText(fn::kindTextBase(def.kind)).trimmed();
    // The unit is chosen in this order: --unit, then the kind's default unit, then the first
    // source's unit when the kind has none.
    def.unit = a.hat(QStringLiteral("--unit")) ? a.wert(QStringLiteral("--unit"))
               : fn::defaultUnit(def.kind).isEmpty() ? ersterKanal->Einheit
                                                     : fn::defaultUnit(def.kind);
    // The default decimal places are 1 for dew point, 2 for absolute humidity, otherwise the first
    // channel's DP as passed through GueltigeDP. --decimals overrides this within 0 to 8.
    def.decimals = def.kind == fn::Kind::DewPoint ? 1 : def.kind == fn::Kind::AbsoluteHumidity ? 2 : kv::GueltigeDP(ersterKanal->DP);
    if (a.hat(QStringLiteral("--decimals"))) {
        bool ok = false;
        def.decimals = a.wert(QStringLiteral("--decimals")).toInt(&ok);
        if (!ok || def.decimals < 0 || def.decimals > 8) {
            err() << "--decimals takes 0 to 8" << Qt::endl;
            return ExitAufruf;
        }
    }

    const fn::ErrorValues fehlerwerte =
        a.hat(QStringLiteral("--use-next-valid")) ? fn::ErrorValues::UseNextValid : fn::ErrorValues::Keep;
    const fn::Result r = fn::calculate(def, sources, fehlerwerte);
    // Sources without a common time range, or a calculation that yields no records, give text 732
    // and exit 1 with nothing written.
    if (r.noCommonRange || r.count() == 0) {
        err() << kv::LeseText(732) << Qt::endl;
        return ExitFehler;
    }
    // A calculation error is only a note on stderr; the result is still written and the exit code
    // is unaffected.
    if (r.calculationError) err() << kv::LeseText(801) << Qt::endl;

    // Whatever the stored settings say, geraeteAngaben is off for this export.
    format.geraeteAngaben = false;
    kv::LoggerDaten ergebnis;
    // The result becomes a data set with a single column built from def and r.
    fn::fillData(ergebnis, {fn::Column{def, r}});
    const QString aus = a.wert(QStringLiteral("--out"));
    // DateiExportNachEndung chooses the writer from the ending of the --out name.
    if (!kv::DateiExportNachEndung(ergebnis, def.name, aus, format)) return ExitFehler;
    out() << aus << ": " << r.count() << " records" << Qt::endl;
    return ExitOk;
}

const CliBefehl befehl(
    "function",
    "function --kind dewpoint|abshumidity|scale|sum|mean --source FILE[:SERIES]... [--scale X] [--offset Y] "
    "[--count N] --out FILE.csv [export options]",
    "Computes a calculated series from series of data files, as a function window does, and writes it\n"
    "as the export writes a data file (the function is its one series).\n"
    "\n"
    "  --kind K           dewpoint     dew point in °C from relative humidity (first source, %) and\n"
    "                                  temperature (second source, °C), Magnus formula over water\n"
    "                     abshumidity  absolute humidity in g/m³ from the same two sources\n"
    "                     scale        scale x value + offset of one source\n"
    "                     sum          the sum of scale x value + offset over every source\n"
    "                     mean         the mean over the last N records of one source\n"
    "  --source FILE[:SERIES]\n"
    "                     a data file (.kv1 or legacy .kvf) and its series: a number from 1, a\n"
    "                     designation or a channel ID (the first series when none is given); repeat\n"
    "                     the option for each source. The records follow the first source's times;\n"
    "                     the others are read at the same instant or at their latest record before it,\n"
    "                     and only the range all sources cover is written\n"
    "  --scale X          scale (default 1)\n"
    "  --offset Y         offset (default 0)\n"
    "  --count N          values per mean (default 10); the first mean stands at the N-th record\n"
    "  --name TEXT        the function's name (default: the kind's name)\n"
    "  --unit TEXT        its unit (default: °C, g/m³, else the first source's unit)\n"
    "  --decimals N       its decimal places, 0 to 8\n"
    "  --use-next-valid   an error value in a source is replaced by the source's next valid value;\n"
    "                     without it the result holds an error value there\n"
    "  --out FILE.csv     the file written (FILE.xlsx: a workbook, as the export's --format xlsx)\n"
    "  --divider D        column divider: comma, tab, semicolon or space\n"
    "  --decimal C        decimal separator: comma or point\n"
    "  --eol E            line end: none, cr, lf or crlf\n"
    "  --date F           time stamps as number, text or iso (as korvedat-cli export)\n"
    "  --no-bom           no UTF-8 byte-order mark\n"
    "Export options not given come from the stored export settings. A value that cannot be computed\n"
    "(the dew point of 0 % humidity) is written as an error value, and a note goes to stderr.\n"
    "\n"
    "Exit status: 0 written; 1 a file could not be read or written, or the sources have no time in\n"
    "common; 2 wrong arguments.",
    funktion);

} // namespace
} // namespace kvcli
