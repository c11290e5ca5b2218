// korvedat-cli stats, run as a separate process: text and JSON output of a small file, ranges,
// the activation energy, wrong arguments and the help.

#include "StatistikDaten.h"
#include "bus/datentexte/BusGeraeteTexte.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "statistics/LoggerSeries.h"
#include "statistics/StatisticsText.h"
#include "support/Skript.h"
#include "support/CliLauf.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {
// The PC's clock time of a logger time with its UTC offset, as the tool writes it into JSON.
QString iso(double loggerZeit) { return IsoMitVersatz(loggerZeit); }
// Logger time m minutes after the data's start, since serial times count days and a day has 1440
// minutes; minuten(50) is record 6 at 12:50.
double minuten(int m) { return statistik::start() + m / 1440.0; }

// The mean kinetic temperature of °C values, worked out here on its own (activation energy in kJ/mol).
double mkt(const QList<double>& celsius, double energie) {
    // Converts kJ/mol to J/mol and divides by the gas constant 8.3144 J/(mol K), giving dH/R in
    // kelvin; 83.144 kJ/mol gives exactly 10000 K.
    const double dhr = energie * 1000.0 / 8.3144;
    double summe = 0;
    // Each °C value becomes kelvin and adds its term exp(-dH/R / T), so warmer values add much
    // larger terms.
    for (double c : celsius) summe += std::exp(-dhr / (c + 273.15));
    // MKT in kelvin is dH/R over minus the log of the mean term, then turned back into °C; it is
    // worked out apart from the library so the tool's figure is checked against a separate
    // formula.
    return dhr / -std::log(summe / double(celsius.size())) - 273.15;
}
} // namespace

// Runs the built tool as a child process against one file that initTestCase writes, so
// initTestCase must have run before any other slot here.
class TestCliStats : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Keeps the object returned by SkriptMeldungen::installieren owned for the whole run.
    std::shared_ptr<SkriptMeldungen> meldungen;
    // Path of stat.kv1 in the temporary directory, set in initTestCase and put in place of "@" in
    // falscheAufrufe.
    QString datei;

    // Each call starts a new process of the tool at the path KV_CLI; the returned Lauf carries the
    // exit code rc, standard output aus and error output fehler.
    Lauf cli(QStringList args) {
        return ProgrammLaufen(QStringLiteral(KV_CLI), args);
    }
    QJsonObject json(const QStringList& args) {
        // Always passes stats, the shared file and --json ahead of the extra arguments.
        const Lauf l = cli(QStringList{QStringLiteral("stats"), datei, QStringLiteral("--json")} + args);
        // A failing run or bad JSON only warns; the object returned from a failed parse is empty,
        // so the caller's comparisons fail with their own message.
        if (l.rc != 0) qWarning() << l.fehler;
        QJsonParseError e;
        const QJsonDocument d = QJsonDocument::fromJson(l.aus.toUtf8(), &e);
        if (e.error != QJsonParseError::NoError) qWarning() << e.errorString() << l.aus;
        return d.object();
    }
    // The value after "Label:" in the text output's block of one series.
    static QString feld(const QString& aus, const QString& reihe, int spalte) {
        // Finds the whole line "<label>: <series name>"; the name is escaped so characters such as
        // % match literally.
        const QStringList zeilen = aus.split(u'\n');
        const QRegularExpression kopfzeile(
            QStringLiteral("^%1:\\s+%2$").arg(LeseText(1651), QRegularExpression::escape(reihe)));
        // indexOf with a regular expression gives the first line matching it, or -1.
        qsizetype i = zeilen.indexOf(kopfzeile);
        if (i < 0) return QStringLiteral("<no series>");
        // A block's lines are indented by two spaces; the scan stops at the first line without
        // that indent, so a label from the next series' block is never read.
        for (++i; i < zeilen.size() && zeilen[i].startsWith(QStringLiteral("  ")); ++i) {
            const QString z = zeilen[i].trimmed();
            // The label is the column's heading plus a colon, and the value is the rest of the
            // line trimmed.
            const QString kopf = StatisticsHeadings()[spalte] + u':';
            if (z.startsWith(kopf)) return z.mid(kopf.size()).trimmed();
        }
        // The distinct markers "<no series>" and "<missing>" make a failed QCOMPARE show whether
        // the block or the line was not found.
        return QStringLiteral("<missing>");
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Points these variables into the temporary directory, so anything located through them
        // lands there and not in the user's own folders.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        meldungen = SkriptMeldungen::installieren();
        // English texts and the system region make the expected strings, built with LeseText,
        // Region().Dezimaltrenner and StatisticsTime, match the tool's output when it uses the
        // same settings.
        SetzeSprachBasis(Englisch);
        Region() = RegionAusSystem();
        ZeitzoneLesen();
        // The tool names units from the bus library's tables: the file is written with them too.
        BusTexteFuerDatenInstallieren();
        datei = dir.filePath(QStringLiteral("stat.kv1"));
        // Writes the six sample records as stat.kv1; a non-zero result is a failure and stops the
        // whole test case.
        QCOMPARE(DateiSpeichern(statistik::daten(), datei, true), 0);
    }

    void text() {
        const Lauf l = cli({QStringLiteral("stats"), datei});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.fehler.isEmpty(), qPrintable(l.fehler));
        // The output starts with the file's absolute path in native separators on a line of its
        // own.
        QVERIFY(l.aus.startsWith(QDir::toNativeSeparators(QFileInfo(datei).absoluteFilePath()) + u'\n'));
        // The range line holds the first and last record times, 12:00 and 12:50, followed by " (6
        // ", the record count.
        QVERIFY(l.aus.contains(LeseText(1670).arg(StatisticsTime(minuten(0)), StatisticsTime(minuten(50))) +
                               QStringLiteral(" (6 ")));
        // Cold room has 5 valid values and 1 error, which is record 4.
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnCount), QStringLiteral("5"));
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnErrors), QStringLiteral("1"));
        // Minimum 15.0 with one decimal and the region's decimal separator.
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnMinimum), QStringLiteral("15") + Region().Dezimaltrenner + QStringLiteral("0 °C"));
        // The maximum 30.0 is record 3, 20 minutes after the start.
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnMaximumTime), StatisticsTime(minuten(20)));
        // Records 2 (25, which counts as at the limit) and 3 lie at or above 25: two cycles of 600
        // s give 1200 s.
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnAbove), DauerText(1200).trimmed());
        // At the default 83.144 kJ/mol the MKT of 20, 25, 30, 15 and 22 rounds to 23.7 °C.
        QCOMPARE(feld(l.aus, QStringLiteral("Cold room"), ColumnMkt), QStringLiteral("23") + Region().Dezimaltrenner + QStringLiteral("7 °C"));
        // Humidity: (40+50+60+70+80+90)/6 = 65, with no decimals.
        QCOMPARE(feld(l.aus, QStringLiteral("Humidity"), ColumnMean), QStringLiteral("65 %RH"));
        // Humidity has no limits, so the time above shows "---".
        QCOMPARE(feld(l.aus, QStringLiteral("Humidity"), ColumnAbove), QStringLiteral("---"));
        // No mean kinetic temperature line for a series that is not a temperature.
        QCOMPARE(feld(l.aus, QStringLiteral("Humidity"), ColumnMkt), QStringLiteral("<missing>"));

        // --lang switches the labels.
        const Lauf de = cli({QStringLiteral("stats"), datei, QStringLiteral("--lang"), QStringLiteral("de")});
        QCOMPARE(de.rc, 0);
        // With --lang de the block labels come out in German.
        QVERIFY(de.aus.contains(QStringLiteral("  Mittelwert:")));
    }

    void jsonGanz() {
        const QJsonObject o = json({});
        QCOMPARE(o[QStringLiteral("records")].toInt(), 6);
        // from and to are the PC's clock time with its UTC offset, in ISO form.
        QCOMPARE(o[QStringLiteral("from")].toString(), iso(minuten(0)));
        QCOMPARE(o[QStringLiteral("to")].toString(), iso(minuten(50)));
        QCOMPARE(o[QStringLiteral("cycle_seconds")].toInt(), 600);
        // Without --energy the default 83.144 kJ/mol is reported.
        QCOMPARE(o[QStringLiteral("activation_energy_kj_per_mol")].toDouble(), 83.144);
        const QJsonArray s = o[QStringLiteral("series")].toArray();
        QCOMPARE(s.size(), 2);
        const QJsonObject c = s[0].toObject(), h = s[1].toObject();
        QCOMPARE(c[QStringLiteral("series")].toInt(), 1);
        QCOMPARE(c[QStringLiteral("name")].toString(), QStringLiteral("Cold room"));
        QCOMPARE(c[QStringLiteral("unit")].toString(), QStringLiteral("°C"));
        QCOMPARE(c[QStringLiteral("count")].toInt(), 5);
        QCOMPARE(c[QStringLiteral("errors")].toInt(), 1);
        QCOMPARE(c[QStringLiteral("minimum")][QStringLiteral("value")].toDouble(), 15.0);
        // The minimum is record 5, 40 minutes after the start.
        QCOMPARE(c[QStringLiteral("minimum")][QStringLiteral("time")].toString(), iso(minuten(40)));
        QCOMPARE(c[QStringLiteral("maximum")][QStringLiteral("value")].toDouble(), 30.0);
        // (20+25+30+15+22)/5 = 112/5 = 22.4.
        QCOMPARE(c[QStringLiteral("mean")].toDouble(), 22.4);
        QCOMPARE(c[QStringLiteral("decimals")].toInt(), 1);
        // Sample deviation: the squares 5.76+6.76+57.76+54.76+0.16 = 125.2, divided by n-1 = 4.
        QCOMPARE(c[QStringLiteral("standard_deviation")].toDouble(), std::sqrt(125.2 / 4));
        QCOMPARE(c[QStringLiteral("upper_limit")].toDouble(), 25.0);
        QCOMPARE(c[QStringLiteral("seconds_above_upper_limit")].toDouble(), 1200.0);
        // Only record 5 (15) lies at or below 18: one cycle, 600 s.
        QCOMPARE(c[QStringLiteral("seconds_below_lower_limit")].toDouble(), 600.0);
        QCOMPARE(c[QStringLiteral("mean_kinetic_temperature")].toDouble(), mkt({20, 25, 30, 15, 22}, 83.144));
        // Squares about 65 are 625+225+25+25+225+625 = 1750, over n-1 = 5.
        QCOMPARE(h[QStringLiteral("standard_deviation")].toDouble(), std::sqrt(1750.0 / 5));
        // A series with no limits and no temperature unit gets JSON null for these keys, not 0.
        for (const char* k : {"upper_limit", "seconds_above_upper_limit", "mean_kinetic_temperature"})
            QVERIFY2(h[QLatin1String(k)].isNull(), k);
    }

    void jsonBereichUndEnergie() {
        // 12:10 to 12:35: records 2..4 (25, 30 and the error value)
        QJsonObject o = json({QStringLiteral("--from"), QStringLiteral("2026-03-01T12:10:00"), QStringLiteral("--to"),
                              DatumZeitText(NormalzeitZuOrtszeit(minuten(35))), QStringLiteral("--energy"),
                              QStringLiteral("60")});
        // --from/--to are the PC's clock time; the file's times are logger time.
        const double versatz = NormalzeitZuOrtszeit(minuten(0)) - minuten(0);
        // The JSON call above already ran; the checks after it are skipped when local clock time
        // and logger time differ at the start, because --from/--to would then pick other records.
        if (std::abs(versatz) > 1e-9) QSKIP("the machine's clock time differs from logger time; the range rows assume none");
        // 12:10 to 12:35 holds the records at 12:10, 12:20 and 12:30.
        QCOMPARE(o[QStringLiteral("records")].toInt(), 3);
        QCOMPARE(o[QStringLiteral("from")].toString(), iso(minuten(10)));
        QJsonObject c = o[QStringLiteral("series")].toArray()[0].toObject();
        // Of these, 25 and 30 are valid and record 4 is the error value.
        QCOMPARE(c[QStringLiteral("count")].toInt(), 2);
        QCOMPARE(c[QStringLiteral("errors")].toInt(), 1);
        QCOMPARE(o[QStringLiteral("activation_energy_kj_per_mol")].toDouble(), 60.0);

        // The same energy over the whole file changes only the MKT.
        o = json({QStringLiteral("--energy"), QStringLiteral("60")});
        c = o[QStringLiteral("series")].toArray()[0].toObject();
        QCOMPARE(c[QStringLiteral("mean_kinetic_temperature")].toDouble(), mkt({20, 25, 30, 15, 22}, 60));

        // Only --from: to the end. A range without records is no error.
        o = json({QStringLiteral("--from"), QStringLiteral("2026-03-01 12:45")});
        // From 12:45 to the end holds only record 6 at 12:50.
        QCOMPARE(o[QStringLiteral("records")].toInt(), 1);
        o = json({QStringLiteral("--from"), QStringLiteral("2026-03-02")});
        // From the next day on, no record is left: from, minimum and mean are null, not 0, and the
        // exit code is still 0.
        QCOMPARE(o[QStringLiteral("records")].toInt(), 0);
        QVERIFY(o[QStringLiteral("from")].isNull());
        c = o[QStringLiteral("series")].toArray()[0].toObject();
        QCOMPARE(c[QStringLiteral("count")].toInt(), 0);
        QVERIFY(c[QStringLiteral("minimum")].isNull());
        QVERIFY(c[QStringLiteral("mean")].isNull());
    }

    // The JSON carries the figures as computed, to the last bit; the text keeps the display rounding.
    void jsonVolleGenauigkeit() {
        // 20.0, 20.1, 20.1, ... °C with one decimal: mean 20.0666..., shown as 20.1
        kv::LoggerDaten d = statistik::daten();
        // Sum 120.4 over 6 gives a mean of 20.0666..., which is not on the 0.1 grid.
        const double werte[6] = {20.0, 20.1, 20.1, 20.0, 20.1, 20.1};
        // Only series 1 is overwritten, record 4 included, so this series now has no error value.
        for (int i = 1; i <= 6; ++i) d.SetzeY(1, i, werte[i - 1]);
        const QString genau = dir.filePath(QStringLiteral("genau.kv1"));
        QCOMPARE(DateiSpeichern(d, genau, true), 0);
        kv::LoggerDaten gelesen;
        QCOMPARE(DateiLaden(genau, gelesen), 0);
        // The expectation is computed from the file as reloaded, so it uses the same stored
        // doubles that the tool reads.
        const kv::SeriesStatistics r = kv::ComputeStatistics(kv::AllLoggerSeries(gelesen), kv::StatisticsRange::all()).first();

        const Lauf l = cli({QStringLiteral("stats"), genau, QStringLiteral("--json")});
        QCOMPARE(l.rc, 0);
        QJsonParseError e;
        const QJsonObject c = QJsonDocument::fromJson(l.aus.toUtf8(), &e).object()[QStringLiteral("series")].toArray()[0].toObject();
        QCOMPARE(e.error, QJsonParseError::NoError);
        QCOMPARE(c[QStringLiteral("decimals")].toInt(), 1);
        struct Zahl {
            const char* feld;
            double erwartet, unabhaengig;
        };
        double mittel = 0, quadrate = 0;
        // Independent mean and sample deviation over the six values.
        for (double w : werte) mittel += w / 6;
        for (double w : werte) quadrate += (w - mittel) * (w - mittel);
        const double abw = std::sqrt(quadrate / 5);
        for (const Zahl& z : {Zahl{"mean", r.mean, mittel}, Zahl{"standard_deviation", r.deviation, abw},
                              Zahl{"mean_kinetic_temperature", r.mkt, mkt({20.0, 20.1, 20.1, 20.0, 20.1, 20.1}, 83.144)}}) {
            const double j = c[QLatin1String(z.feld)].toDouble();
            // Bit for bit the computed double, which is not what the display shows.
            QVERIFY2(j == z.erwartet, qPrintable(QStringLiteral("%1: %2 != %3").arg(QLatin1String(z.feld))
                                                     .arg(j, 0, 'g', 17).arg(z.erwartet, 0, 'g', 17)));
            // Agreement with the independent figures is within 1e-9; exact equality is checked
            // only against the library's own result.
            QVERIFY2(std::abs(j - z.unabhaengig) < 1e-9, z.feld);
            // The value is more than 1e-6 away from a multiple of 0.1, so the JSON was not rounded
            // to the series' one decimal.
            QVERIFY2(std::abs(j * 10 - std::round(j * 10)) > 1e-6, z.feld);
        }
        QVERIFY(r.mean != 20.1);

        // The text output shows the rounded figure.
        const Lauf t = cli({QStringLiteral("stats"), genau});
        QCOMPARE(t.rc, 0);
        // The text output rounds 20.0666... to one decimal: 20.1.
        QCOMPARE(feld(t.aus, QStringLiteral("Cold room"), ColumnMean), QStringLiteral("20") + Region().Dezimaltrenner + QStringLiteral("1 °C"));
    }

    // Each row gives arguments, the expected exit code and a text that the error output must
    // contain; "@" stands for the data file. An empty text matches any output, so such rows check
    // only the code and that something went to the error output.
    void falscheAufrufe_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("meldung");
        const QString d = QStringLiteral("@"); // stands for the data file
        // Usage errors exit with 2; a file that cannot be read exits with 1.
        QTest::newRow("no file") << QStringList{} << 2 << "usage";
        QTest::newRow("two files") << QStringList{d, d} << 2 << "usage";
        QTest::newRow("unknown option") << QStringList{d, "--bogus"} << 2 << "";
        // 31 February does not exist, so the argument is refused and named in the error output.
        QTest::newRow("bad date") << QStringList{d, "--from", "31.02.2026"} << 2 << "--from";
        QTest::newRow("from after to") << QStringList{d, "--from", "2026-03-02", "--to", "2026-03-01"} << 2
                                       << "--from lies after --to";
        QTest::newRow("energy zero") << QStringList{d, "--energy", "0"} << 2 << "--energy";
        QTest::newRow("missing file") << QStringList{"/nonexistent/x.kv1"} << 1 << "";
    }
    void falscheAufrufe() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, meldung);
        // Every argument equal to or containing "@" gets the data file's path.
        args.replaceInStrings(QStringLiteral("@"), datei);
        const Lauf l = cli(QStringList{QStringLiteral("stats")} + args);
        QCOMPARE(l.rc, rc);
        // On every failure standard output stays empty and the message goes to the error output.
        QVERIFY(l.aus.isEmpty());
        QVERIFY(!l.fehler.isEmpty());
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    }

    void hilfe() {
        const Lauf a = cli({QStringLiteral("help"), QStringLiteral("stats")});
        const Lauf b = cli({QStringLiteral("stats"), QStringLiteral("--help")});
        QCOMPARE(a.rc, 0);
        QCOMPARE(b.rc, 0);
        // Help by command and by option must give the same text.
        QCOMPARE(a.aus, b.aus);
        for (const char* teil : {"Usage: korvedat-cli stats FILE", "--from", "--to", "--json", "--energy", "Exit status"})
            QVERIFY2(a.aus.contains(QLatin1String(teil)), teil);
        // The general help also lists the stats usage line.
        QVERIFY(cli({QStringLiteral("--help")}).aus.contains(QStringLiteral("korvedat-cli stats FILE")));
    }
};

// A QCoreApplication suffices because only child processes and JSON are used.
QTEST_GUILESS_MAIN(TestCliStats)
#include "test_cli_stats.moc"
