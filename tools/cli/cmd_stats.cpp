// korvedat-cli stats: the statistics of a data file's series, as the logger window's Extras page
// shows them, as text or as JSON for scripts.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"
#include "cli_zeitpunkt.h"

#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>

namespace kvcli {
namespace {

// A logger time as the PC's clock time in ISO 8601 with its UTC offset, so the repeated autumn hour
// and times from either side of a change compare without a calendar.
QJsonValue isoZeit(double loggerZeit) { return kv::IsoMitVersatz(loggerZeit); }

// A figure at full precision: the JSON is read by programs, which round for themselves ("decimals"
// says how many places the program shows). Written shortest round-trip, so it reads back exactly.
QJsonValue zahl(double v) { return v == 0 ? 0.0 : v; }

// Builds one series' JSON object from its view (name, unit, decimals, limits) and its computed
// figures. Every key is written for every series, as null where the figure does not exist, so a
// script finds the same set of keys in each entry of series[].
QJsonObject reiheJson(int nummer, const kv::SeriesView& s, const kv::SeriesStatistics& r) {
    QJsonObject o;
    o[QStringLiteral("series")] = nummer;
    o[QStringLiteral("name")] = s.name;
    o[QStringLiteral("unit")] = s.unit;
    o[QStringLiteral("decimals")] = s.decimals;
    o[QStringLiteral("count")] = double(r.count);
    o[QStringLiteral("errors")] = double(r.errors);
    auto wertMitZeit = [&](double v, double t) {
        return QJsonObject{{QStringLiteral("value"), zahl(v)}, {QStringLiteral("time"), isoZeit(t)}};
    };
    // Minimum and maximum are objects of value and time, and both are null together when the range
    // held no usable value.
    o[QStringLiteral("minimum")] = r.hasValues() ? QJsonValue(wertMitZeit(r.minimum, r.minimumTime)) : QJsonValue();
    o[QStringLiteral("maximum")] = r.hasValues() ? QJsonValue(wertMitZeit(r.maximum, r.maximumTime)) : QJsonValue();
    o[QStringLiteral("mean")] = r.hasValues() ? zahl(r.mean) : QJsonValue();
    // Guarded by hasDeviation rather than hasValues, so this figure can be null while mean,
    // minimum and maximum are set.
    o[QStringLiteral("standard_deviation")] = r.hasDeviation() ? zahl(r.deviation) : QJsonValue();
    // Limit figures are written only for a series that has limits. The else branch writes the same
    // four keys as null so the key set stays fixed. The seconds are written as they are, not
    // through zahl.
    if (r.hasLimits) {
        o[QStringLiteral("upper_limit")] = zahl(s.upperLimit);
        o[QStringLiteral("lower_limit")] = zahl(s.lowerLimit);
        o[QStringLiteral("seconds_above_upper_limit")] = r.secondsAbove;
        o[QStringLiteral("seconds_below_lower_limit")] = r.secondsBelow;
    } else {
        for (const char* k : {"upper_limit", "lower_limit", "seconds_above_upper_limit", "seconds_below_lower_limit"})
            o[QLatin1String(k)] = QJsonValue();
    }
    // Null unless the statistics computed a mean kinetic temperature for this series.
    o[QStringLiteral("mean_kinetic_temperature")] = r.hasMkt ? zahl(r.mkt) : QJsonValue();
    return o;
}

// Parses the arguments, resolves the optional time range and activation energy, loads the file,
// computes the statistics of all series, and prints them as JSON or as text. It returns ExitAufruf
// for wrong arguments, ExitFehler when the file cannot be loaded, and ExitOk otherwise, also when
// the range holds no records.
int statistik(const QStringList& args) {
    // The first list holds the options that take a value, the second the plain flag. Exactly one
    // file name must be left over.
    const Aufruf a = AufrufZerlegen(args,
                                    {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--energy")},
                                    {QStringLiteral("--json")});
    if (!a.ok || a.dateien.size() != 1) {
        err() << "usage: korvedat-cli stats FILE [--from DATE] [--to DATE] [--energy KJ_PER_MOL] [--json]"
              << Qt::endl;
        return ExitAufruf;
    }
    // The range in the PC's clock time; an end not given is open.
    double von = -std::numeric_limits<double>::infinity(), bis = std::numeric_limits<double>::infinity();
    // Both options share one parse-and-report path through a pointer to the bound each one fills.
    // A nonzero code from ZeitpunktAusText is turned into the message by ZeitpunktFehler.
    for (const auto& [option, ziel] : {std::pair{QStringLiteral("--from"), &von}, std::pair{QStringLiteral("--to"), &bis}}) {
        if (!a.hat(option)) continue;
        const QString text = a.wert(option);
        if (const int code = ZeitpunktAusText(text, *ziel)) {
            err() << ZeitpunktFehler(option, text, code) << Qt::endl;
            return ExitAufruf;
        }
    }
    // With one end open the infinite default makes this pass. For example, --to alone leaves von
    // at -inf, which is never greater than bis.
    if (von > bis) {
        err() << "--from lies after --to" << Qt::endl;
        return ExitAufruf;
    }
    // The default is kept unless --energy is given. An unparsable value or one not above 0 makes
    // ActivationEnergyFromText return false.
    double energie = kv::DefaultActivationEnergy;
    if (a.hat(QStringLiteral("--energy")) && !kv::ActivationEnergyFromText(a.wert(QStringLiteral("--energy")), energie)) {
        err() << "--energy takes the activation energy in kJ/mol, a number greater than 0" << Qt::endl;
        return ExitAufruf;
    }

    const QString pfad = a.dateien.first();
    kv::LoggerDaten d;
    if (!DatenDateiLaden(pfad, d)) return ExitFehler;
    // With neither bound given the range is StatisticsRange::all(), not between(-inf, +inf).
    const bool ganz = !a.hat(QStringLiteral("--from")) && !a.hat(QStringLiteral("--to"));
    const kv::StatisticsRange bereich = ganz ? kv::StatisticsRange::all() : kv::StatisticsRange::between(von, bis);
    const QList<kv::SeriesView> reihen = kv::AllLoggerSeries(d);
    // The loops below index reihen and ergebnis with the same k. This relies on one result per
    // series, in the same order.
    const QList<kv::SeriesStatistics> ergebnis = kv::ComputeStatistics(reihen, bereich, energie);
    const kv::SeriesStatistics leer;
    // The header figures (records, rangeFrom, rangeTo) are read from the first result. With no
    // series, a default-constructed SeriesStatistics is used so the header code needs no separate
    // empty case.
    const kv::SeriesStatistics& erste = ergebnis.isEmpty() ? leer : ergebnis.first();

    if (a.hat(QStringLiteral("--json"))) {
        QJsonObject o;
        o[QStringLiteral("file")] = FensterTitelFuer(pfad);
        o[QStringLiteral("records")] = double(erste.records);
        // from and to are null when no record fell in the range.
        o[QStringLiteral("from")] = erste.records > 0 ? isoZeit(erste.rangeFrom) : QJsonValue();
        o[QStringLiteral("to")] = erste.records > 0 ? isoZeit(erste.rangeTo) : QJsonValue();
        o[QStringLiteral("cycle_seconds")] = d.Kopf().Zyklus;
        o[QStringLiteral("time_zone")] = kv::ZeitzonenName();
        o[QStringLiteral("activation_energy_kj_per_mol")] = energie;
        QJsonArray liste;
        // Series are numbered from 1 in the order AllLoggerSeries returned them.
        for (qsizetype k = 0; k < reihen.size(); ++k) liste.append(reiheJson(int(k) + 1, reihen[k], ergebnis[k]));
        o[QStringLiteral("series")] = liste;
        out() << QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Indented));
        return ExitOk;
    }

    // The text output is the file title, then either the range line with the record count or the
    // no-records line, then one block per series.
    out() << FensterTitelFuer(pfad) << "\n";
    if (erste.records > 0)
        out() << kv::LeseText(1670).arg(kv::StatisticsTime(erste.rangeFrom), kv::StatisticsTime(erste.rangeTo)) << " ("
              << erste.records << " " << kv::LeseText(907) << ")\n";
    else
        out() << kv::LeseText(1671) << "\n";
    const QStringList kopf = kv::StatisticsHeadings();
    int breite = 0;
    // The label width is the longest heading. Each label gets a colon and is padded to breite + 2.
    // For example, with a longest heading of 10 characters every label takes 12 columns, so all
    // values start in the same column.
    for (const QString& k : kopf) breite = std::max(breite, int(k.size()));
    for (qsizetype k = 0; k < reihen.size(); ++k) {
        const QStringList zeile = kv::StatisticsRow(reihen[k], ergebnis[k]);
        out() << "\n";
        // The series column heads each block unindented, and the other columns follow indented by
        // two spaces.
        for (int c = 0; c < kv::StatisticsColumns; ++c) {
            // The mean kinetic temperature line is left out for a series without a temperature
            // scale.
            if (c == kv::ColumnMkt && reihen[k].temperature == kv::TemperatureScale::None) continue;
            out() << (c == kv::ColumnSeries ? QString() : QStringLiteral("  ")) << (kopf[c] + u':').leftJustified(breite + 2)
                  << zeile[c] << "\n";
        }
    }
    // With no series, the output still ends with the blank line a series block would have started
    // with.
    if (reihen.isEmpty()) out() << "\n";
    return ExitOk;
}

// A namespace-scope object whose constructor adds the command to the list that main searches. It
// holds the name, the usage line, the help text and the function.
const CliBefehl befehl(
    "stats", "stats FILE [--from DATE] [--to DATE] [--energy KJ_PER_MOL] [--json]",
    "Prints the statistics of every series of a data file (.kv1 or legacy .kvf), as the logger\n"
    "window's Extras page shows them: number of values and of error values, minimum and maximum\n"
    "with their times, mean value, standard deviation (sample, divisor n - 1), the time above the\n"
    "upper and below the lower alarm limit, and for temperatures the mean kinetic temperature.\n"
    "\n"
    "Values above 13056 are device error values: they are counted and left out of every other\n"
    "figure. Each value at or above the upper (at or below the lower) alarm limit counts one record\n"
    "cycle; a series whose limits are both 0 has none. Times are the PC's clock time.\n"
    "\n"
    "  FILE               the data file\n"
    "  --from DATE        first record taken (default: the first one); DATE as YYYY-MM-DD[THH:MM[:SS]]\n"
    "                     with an optional UTC offset (+01:00) or Z, or as the program shows dates\n"
    "                     and times (e.g. \"10.12.2026 08:00:00\")\n"
    "  --to DATE          last record taken (default: the last one)\n"
    "  --energy E         activation energy of the mean kinetic temperature in kJ/mol (default\n"
    "                     83.144); R = 8.3144 J/(mol K)\n"
    "  --json             one JSON object: file, records, from, to, cycle_seconds,\n"
    "                     activation_energy_kj_per_mol and series[] with series, name, unit, decimals,\n"
    "                     count, errors, minimum {value, time}, maximum {value, time}, mean,\n"
    "                     standard_deviation, upper_limit, lower_limit, seconds_above_upper_limit,\n"
    "                     seconds_below_lower_limit, mean_kinetic_temperature (null where a figure\n"
    "                     does not exist; numbers at full precision, unrounded: decimals is how\n"
    "                     many places the program shows; times in ISO 8601 as the PC's clock\n"
    "                     time with its UTC offset, YYYY-MM-DDTHH:MM:SS+HH:MM), and time_zone\n"
    "                     (the zone's name)\n"
    "--lang chooses the language of the text output.\n"
    "\n"
    "Exit status: 0 done (also for a range without records); 1 the file could not be read;\n"
    "2 wrong arguments.",
    statistik);

} // namespace
} // namespace kvcli
