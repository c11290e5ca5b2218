// Statistics of series: extremes with their times, mean and deviation, error values, time beyond
// the alarm limits, mean kinetic temperature, ranges, and many series walked together.

#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "statistics/LoggerSeries.h"
#include "statistics/SeriesStatistics.h"
#include "statistics/StatisticsText.h"

#include <QtTest>
#include <cmath>
#include <random>

using namespace kv;

namespace {
// Any value above 13056 counts as an error, as the rows in kennzahlen_data show.
constexpr double E = 16400; // an error value (device error code)
const double T0 = SerialAusDatum(2026, 3, 1, 12, 0, 0);

// The view points into v without owning it, so v must outlive every use of the view. One decimal
// and °C are set, but the temperature scale keeps its default; tests that need an MKT set it
// themselves.
SeriesView reihe(const std::vector<double>& v, double zyklus = 60) {
    SeriesView s;
    s.values = v.data();
    s.count = qsizetype(v.size());
    s.start = T0;
    s.cycleSeconds = zyklus;
    s.decimals = 1;
    s.unit = QStringLiteral("°C");
    return s;
}
// Time of record i as a serial day value: i = 7 with a 60 s cycle gives T0 + 420/86400.
double zeitVon(qsizetype i, double zyklus = 60) { return T0 + double(i) * zyklus / 86400.0; }
} // namespace

class TestStatistics : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        // Default region with a '.' separator, so the texts compare with fixed literals.
        Region() = RegionaleFormate{};
        Region().Dezimaltrenner = QStringLiteral(".");
    }

    // count, errors, min/max with the index of their first occurrence, mean, sample deviation
    void kennzahlen_data() {
        QTest::addColumn<std::vector<double>>("werte");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("fehler");
        QTest::addColumn<double>("min");
        QTest::addColumn<int>("minIndex");
        QTest::addColumn<double>("max");
        QTest::addColumn<int>("maxIndex");
        QTest::addColumn<double>("mittel");
        QTest::addColumn<double>("abweichung"); // -1: none

        // Mean 40/8 = 5; squares 9+1+1+1+0+0+4+16 = 32, over n-1 = 7.
        QTest::newRow("plain") << std::vector<double>{2, 4, 4, 4, 5, 5, 7, 9} << 8 << 0 << 2.0 << 0 << 9.0 << 7
                               << 5.0 << std::sqrt(32.0 / 7.0);
        QTest::newRow("error values left out")
            << std::vector<double>{E, 3, 13057, 1, 16352, 5, E} << 3 << 4 << 1.0 << 3 << 5.0 << 5 << 3.0 << 2.0;
        // 13056 itself is still a measurement; only values above it are errors
        QTest::newRow("limit of the error values")
            << std::vector<double>{13056, 13056.5} << 1 << 1 << 13056.0 << 0 << 13056.0 << 0 << 13056.0 << -1.0;
        // Ties keep the earlier index: minimum 1 at 1 (not 3) and maximum 7 at 2 (not 4); the mean
        // is 19/5 = 3.8.
        QTest::newRow("first occurrence") << std::vector<double>{3, 1, 7, 1, 7} << 5 << 0 << 1.0 << 1 << 7.0 << 2
                                          << 3.8 << std::sqrt(9.2); // squares 0.64 + 7.84 + 10.24 + 7.84 + 10.24 = 36.8
        QTest::newRow("one record") << std::vector<double>{-4.5} << 1 << 0 << -4.5 << 0 << -4.5 << 0 << -4.5 << -1.0;
        // Rows with no valid value give -1 and zeros; the test function stops before reading
        // these.
        QTest::newRow("only errors") << std::vector<double>{E, E} << 0 << 2 << 0.0 << -1 << 0.0 << -1 << 0.0 << -1.0;
        QTest::newRow("empty") << std::vector<double>{} << 0 << 0 << 0.0 << -1 << 0.0 << -1 << 0.0 << -1.0;
        QTest::newRow("NaN counts as error")
            << std::vector<double>{1, std::numeric_limits<double>::quiet_NaN(), 3} << 2 << 1 << 1.0 << 0 << 3.0 << 2
            << 2.0 << std::sqrt(2.0);
        // A large offset must not eat the deviation (sums are kept relative to the first value).
        QTest::newRow("large offset") << std::vector<double>{10000.1, 10000.2, 10000.3} << 3 << 0 << 10000.1 << 0
                                      << 10000.3 << 2 << 10000.2 << 0.1;
    }
    void kennzahlen() {
        QFETCH(std::vector<double>, werte);
        QFETCH(int, anzahl);
        QFETCH(int, fehler);
        // StatisticsRange::all() takes every record of the view.
        const SeriesStatistics r = ComputeStatistics(reihe(werte), StatisticsRange::all());
        QCOMPARE(r.count, anzahl);
        QCOMPARE(r.errors, fehler);
        QCOMPARE(r.records, qsizetype(werte.size()));
        // hasValues is true exactly when at least one value is valid; without one only the counts
        // are checked.
        QCOMPARE(r.hasValues(), anzahl > 0);
        if (anzahl == 0) return;
        QFETCH(double, min);
        QFETCH(int, minIndex);
        QFETCH(double, max);
        QFETCH(int, maxIndex);
        QFETCH(double, mittel);
        QFETCH(double, abweichung);
        QCOMPARE(r.minimum, min);
        QCOMPARE(r.maximum, max);
        QCOMPARE(r.minimumTime, zeitVon(minIndex));
        QCOMPARE(r.maximumTime, zeitVon(maxIndex));
        QVERIFY(std::abs(r.mean - mittel) < 1e-9);
        // A single valid value gives no deviation, as the rows with -1 show.
        QCOMPARE(r.hasDeviation(), abweichung >= 0);
        if (abweichung >= 0) QVERIFY2(std::abs(r.deviation - abweichung) < 1e-9, qPrintable(QString::number(r.deviation)));
    }

    // Hand computation: 20, 25 and 30 °C with dH = 83.144 kJ/mol, so dH/R = 10000 K:
    //   exp(-10000/293.15) = 1.53196e-15, exp(-10000/298.15) = 2.71451e-15, exp(-10000/303.15) = 4.71999e-15
    //   mean 2.98882e-15, ln = -33.443898, MKT = 10000 / 33.443898 = 299.00821 K = 25.85821 °C
    // (above the arithmetic mean of 25 °C: warm spells weigh more).
    void mittlereKinetischeTemperatur_data() {
        QTest::addColumn<std::vector<double>>("werte");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<double>("energie");
        QTest::addColumn<double>("mkt");
        QTest::newRow("hand case °C") << std::vector<double>{20, 25, 30} << "°C" << 83.144 << 25.858208;
        // The error values are left out of the MKT too, so the result equals the hand case.
        QTest::newRow("error values ignored") << std::vector<double>{20, E, 25, 30, E} << "°C" << 83.144 << 25.858208;
        QTest::newRow("other activation energy") << std::vector<double>{20, 25, 30} << "°C" << 60.0 << 25.611723;
        // 68, 77 and 86 °F are 20, 25 and 30 °C, so the result is the hand case's °C figure
        // converted to °F.
        QTest::newRow("°F gives °F") << std::vector<double>{68, 77, 86} << "°F" << 83.144 << 25.858208 * 1.8 + 32;
        // The same three temperatures in kelvin give the hand case's 299.008208 K.
        QTest::newRow("kelvin") << std::vector<double>{293.15, 298.15, 303.15} << "K" << 83.144 << 299.008208;
        // Equal values give an MKT equal to the value itself.
        QTest::newRow("constant temperature") << std::vector<double>{4, 4, 4, 4} << "°C" << 83.144 << 4.0;
        // The arithmetic mean is 39/4 = 9.75, but the single 25 lifts the MKT to about 15.1.
        QTest::newRow("cold chain") << std::vector<double>{2, 8, 25, 4} << "°C" << 83.144 << 15.144920;
        // Repeated values whose kept terms go stale when a warmer value raises the scale.
        QTest::newRow("repeats across a new top") << std::vector<double>{20, 25, 20, 30, 25, 20, 30} << "°C" << 83.144
                                                  << 25.214293;
    }
    void mittlereKinetischeTemperatur() {
        QFETCH(std::vector<double>, werte);
        QFETCH(QString, einheit);
        QFETCH(double, energie);
        QFETCH(double, mkt);
        SeriesView s = reihe(werte);
        s.unit = einheit;
        // The temperature scale is taken from the unit text.
        s.temperature = TemperatureScaleOfUnit(einheit);
        const SeriesStatistics r = ComputeStatistics(s, StatisticsRange::all(), energie);
        QVERIFY(r.hasMkt);
        // A tolerance of 1e-5 fits the rounded hand figures; a failure prints the result to 8
        // decimals.
        QVERIFY2(std::abs(r.mkt - mkt) < 1e-5, qPrintable(QString::number(r.mkt, 'f', 8)));
    }

    void mktNurFuerTemperaturen() {
        const std::vector<double> v{40, 50, 60};
        SeriesView s = reihe(v);
        s.unit = QStringLiteral("%RH");
        // A %RH series has no MKT.
        QVERIFY(!ComputeStatistics(s, StatisticsRange::all()).hasMkt);
        // A value at or below absolute zero has no mean kinetic temperature.
        const std::vector<double> kalt{20, -300};
        SeriesView k = reihe(kalt);
        k.temperature = TemperatureScale::Celsius;
        // -300 °C lies below absolute zero, so the whole series gets no MKT.
        QVERIFY(!ComputeStatistics(k, StatisticsRange::all()).hasMkt);
        // Many very cold and a few hot values: no underflow of the sum, no overflow either.
        std::vector<double> weit(1000, -150.0);
        weit[500] = 120;
        SeriesView w = reihe(weit);
        w.temperature = TemperatureScale::Celsius;
        const SeriesStatistics r = ComputeStatistics(w, StatisticsRange::all(), 300);
        // With 300 kJ/mol the result must be finite and strictly between the coldest and the
        // hottest value.
        QVERIFY(r.hasMkt && std::isfinite(r.mkt) && r.mkt > -150 && r.mkt < 120);
    }

    // Each valid record stands for one cycle; ">= upper" and "<= lower" as the table colours them.
    void zeitJenseitsDerGrenzen_data() {
        QTest::addColumn<std::vector<double>>("werte");
        QTest::addColumn<double>("zyklus");
        QTest::addColumn<double>("oben");
        QTest::addColumn<double>("unten");
        QTest::addColumn<double>("sekundenOben");
        QTest::addColumn<double>("sekundenUnten");
        QTest::newRow("minute cycle") << std::vector<double>{10, 25, 30, 5, E, 20, -3, 0} << 60.0 << 25.0 << 0.0
                                      << 120.0 << 120.0;
        QTest::newRow("error values count no time") << std::vector<double>{E, E, 30} << 900.0 << 25.0 << 0.0
                                                    << 900.0 << 0.0;
        QTest::newRow("inside") << std::vector<double>{1, 2, 3} << 3600.0 << 25.0 << 0.0 << 0.0 << 0.0;
        // 24 hourly records above the limit make a whole day, 86400 s.
        QTest::newRow("a day above") << std::vector<double>(24, 40.0) << 3600.0 << 25.0 << 0.0 << 86400.0 << 0.0;
    }
    void zeitJenseitsDerGrenzen() {
        QFETCH(std::vector<double>, werte);
        QFETCH(double, zyklus);
        QFETCH(double, oben);
        QFETCH(double, unten);
        SeriesView s = reihe(werte, zyklus);
        s.hasLimits = true;
        s.upperLimit = oben;
        s.lowerLimit = unten;
        const SeriesStatistics r = ComputeStatistics(s, StatisticsRange::all());
        QVERIFY(r.hasLimits);
        QTEST(r.secondsAbove, "sekundenOben");
        QTEST(r.secondsBelow, "sekundenUnten");
    }

    // A series with a time per record: each record stands for the interval to the next one.
    void zeitJenseitsMitZeitliste() {
        const std::vector<double> v{30, 30, 10, 30};
        // Records lie at 0, 60, 180 and 190 s: the 30s give 60, 120 and, for the last, its
        // preceding 10 s.
        const std::vector<double> t{T0, T0 + 60 / 86400.0, T0 + 180 / 86400.0, T0 + 190 / 86400.0};
        SeriesView s = reihe(v);
        s.times = t.data();
        s.hasLimits = true;
        s.upperLimit = 25;
        s.lowerLimit = 0;
        SeriesStatistics r = ComputeStatistics(s, StatisticsRange::all());
        QVERIFY(std::abs(r.secondsAbove - (60 + 120 + 10)) < 1e-3); // the last one takes the interval before it
        // From t[1] to t[2], both ends included, holds records 2 and 3; the minimum 10 takes its
        // time from the time list.
        r = ComputeStatistics(s, StatisticsRange::between(t[1], t[2]));
        QCOMPARE(r.records, 2);
        QCOMPARE(r.minimumTime, t[2]);
    }

    // Records whose times lie in [from, to], both ends included, on a 10-minute grid.
    void bereich_data() {
        // Records lie every 10 minutes, 0 to 90 minutes after the first one.
        QTest::addColumn<double>("von"); // minutes after the first record
        QTest::addColumn<double>("bis");
        QTest::addColumn<int>("erster");
        QTest::addColumn<int>("letzter");
        QTest::newRow("exact ends") << 10.0 << 30.0 << 1 << 3;
        QTest::newRow("between records") << 11.0 << 29.0 << 2 << 2;
        // When erster exceeds letzter, no record is inside; std::max below turns this into 0.
        QTest::newRow("no record inside") << 11.0 << 19.0 << 2 << 1;
        QTest::newRow("before the data") << -100.0 << -50.0 << 0 << -1;
        QTest::newRow("after the data") << 500.0 << 900.0 << 10 << 9;
        QTest::newRow("around the data") << -100.0 << 1e6 << 0 << 9;
        // A reversed range selects nothing; it is not an error.
        QTest::newRow("reversed") << 50.0 << 20.0 << 5 << 4;
    }
    void bereich() {
        QFETCH(double, von);
        QFETCH(double, bis);
        const std::vector<double> v{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        const SeriesView s = reihe(v, 600);
        // Minutes become serial days by dividing by 1440.
        const auto range = StatisticsRange::between(T0 + von / 1440.0, T0 + bis / 1440.0);
        const SeriesStatistics r = ComputeStatistics(s, range);
        QFETCH(int, letzter);
        QFETCH(int, erster);
        const int n = std::max(0, letzter - erster + 1);
        QCOMPARE(r.records, n);
        QCOMPARE(r.count, n);
        if (n > 0) {
            QCOMPARE(r.minimum, double(erster));
            QCOMPARE(r.maximum, double(letzter));
            // rangeFrom is the time of the first record inside, not the requested start: 11
            // minutes gives the record at 20.
            QCOMPARE(r.rangeFrom, zeitVon(erster, 600));
        }
    }

    // Many series of one record-wise block, walked slice by slice, give what one walk per series gives.
    void vieleReihenWieEinzeln() {
        const int serien = 5, n = 20000;
        // Five series interleaved record by record: value i of series s lies at block[i*5 + s],
        // read through the stride.
        std::vector<double> block(size_t(serien) * n);
        std::mt19937 zufall(7);
        std::uniform_real_distribution<double> w(-20, 40);
        // Fixed seed 7 keeps the data the same on each run; about one draw in 97 becomes an error
        // value.
        for (size_t i = 0; i < block.size(); ++i) block[i] = zufall() % 97 == 0 ? E : w(zufall);
        QList<SeriesView> alle;
        for (int s = 0; s < serien; ++s) {
            SeriesView v;
            v.values = block.data() + s;
            v.stride = serien;
            // Lengths 20000, 19000, ... 16000, so the range's end runs past the last record of the
            // shorter series.
            v.count = n - s * 1000; // series of different lengths
            v.start = T0;
            v.cycleSeconds = 30;
            v.hasLimits = true;
            v.upperLimit = 30;
            v.lowerLimit = -10;
            v.temperature = TemperatureScale::Celsius;
            alle.append(v);
        }
        // In 30 s cycles this range spans records 1234 to 17000, both included.
        const auto range = StatisticsRange::between(T0 + 1234 * 30 / 86400.0, T0 + 17000 * 30 / 86400.0);
        const QList<SeriesStatistics> zusammen = ComputeStatistics(alle, range);
        for (int s = 0; s < serien; ++s) {
            // The plain way, record by record.
            const SeriesView& v = alle[s];
            // The end is clamped to the series' last record: 15999 for the series of 16000.
            const qsizetype bis = std::min<qsizetype>(17000, v.count - 1);
            double lo = 1e300, hi = -1e300, summe = 0, mkt = 0;
            qsizetype anzahl = 0, fehler = 0, oben = 0, unten = 0, loI = 0, hiI = 0;
            for (qsizetype i = 1234; i <= bis; ++i) {
                const double x = v.value(i);
                if (x > 13056) {
                    ++fehler;
                    continue;
                }
                ++anzahl;
                summe += x;
                // Strict comparisons keep the first occurrence, as ComputeStatistics must.
                if (x < lo) lo = x, loI = i;
                if (x > hi) hi = x, hiI = i;
                oben += x >= 30;
                unten += x <= -10;
                // 10000 K is dH/R for 83.144 kJ/mol, the energy ComputeStatistics uses when none
                // is passed.
                mkt += std::exp(-10000.0 / (x + 273.15));
            }
            const double mittel = summe / double(anzahl);
            double quadrate = 0;
            // A second pass sums squares about the finished mean.
            for (qsizetype i = 1234; i <= bis; ++i)
                if (v.value(i) <= 13056) quadrate += (v.value(i) - mittel) * (v.value(i) - mittel);
            const SeriesStatistics& r = zusammen[s];
            QCOMPARE(r.records, bis - 1234 + 1);
            QCOMPARE(r.count, anzahl);
            QCOMPARE(r.errors, fehler);
            QCOMPARE(r.minimum, lo);
            QCOMPARE(r.maximum, hi);
            QCOMPARE(r.minimumTime, v.time(loI));
            QCOMPARE(r.maximumTime, v.time(hiI));
            QVERIFY(std::abs(r.mean - mittel) < 1e-9);
            // Sample deviation, dividing by the count minus one.
            QVERIFY(std::abs(r.deviation - std::sqrt(quadrate / double(anzahl - 1))) < 1e-9);
            QCOMPARE(r.secondsAbove, double(oben) * 30);
            QCOMPARE(r.secondsBelow, double(unten) * 30);
            const double erwartet = 10000.0 / -std::log(mkt / double(anzahl)) - 273.15;
            QVERIFY(std::abs(r.mkt - erwartet) < 1e-6);
        }
    }

    // A logger window's series: decimals, unit, limits (none when both are 0), temperature by unit code.
    // The mean kinetic temperature is for temperatures goods are kept at: a dew point channel has
    // a temperature's unit but gets none; a temperature channel does, by unit text or code.
    void mktJeMessart_data() {
        QTest::addColumn<qint32>("messart");
        QTest::addColumn<qint32>("einheitCode");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<bool>("mkt");
        QTest::newRow("temperature") << qint32(1) << qint32(1) << "°C" << true;
        // An empty unit text with unit code 1 still counts as a temperature.
        QTest::newRow("temperature by code only") << qint32(1) << qint32(1) << "" << true;
        QTest::newRow("no measuring type, °F") << KeineMessart << qint32(2) << "°F" << true;
        // Dew point gets no MKT even in a temperature unit.
        QTest::newRow("dew point °C") << MessartTaupunkt << qint32(1) << "°C" << false;
        QTest::newRow("dew point °F") << MessartTaupunkt << qint32(2) << "°F" << false;
        QTest::newRow("humidity") << qint32(2) << qint32(3) << "%RH" << false;
    }
    void mktJeMessart() {
        QFETCH(qint32, messart);
        QFETCH(qint32, einheitCode);
        QFETCH(QString, einheit);
        QFETCH(bool, mkt);
        LoggerDaten d;
        DatenKopf k;
        k.Serien = 1;
        k.Datensaetze = 3;
        k.Zyklus = 300;
        k.Start = T0;
        d.FILE_SetDaten(k);
        d.FILE_DatenRedimensionieren();
        // The values are 11, 12 and 13.
        for (int i = 1; i <= 3; ++i) d.SetzeY(1, i, 10.0 + i);
        d.Kanal[0].MessartCode = messart;
        d.Kanal[0].EinheitCode = einheitCode;
        d.Kanal[0].Einheit = einheit;
        const SeriesView v = LoggerSeries(d, 1);
        const SeriesStatistics r = ComputeStatistics(v, StatisticsRange::all());
        QCOMPARE(r.hasMkt, mkt);
        // The text row shows "---" in the MKT column exactly when there is no MKT.
        QCOMPARE(StatisticsRow(v, r)[ColumnMkt] == QStringLiteral("---"), !mkt);
    }

    void loggerReihen() {
        LoggerDaten d;
        DatenKopf k;
        k.Serien = 2;
        k.Datensaetze = 3;
        k.Zyklus = 300;
        k.Start = T0;
        d.FILE_SetDaten(k);
        d.FILE_DatenRedimensionieren();
        const double werte[3][2] = {{21.5, 40}, {22.5, E}, {35.25, 60}};
        for (int i = 1; i <= 3; ++i)
            for (int s = 1; s <= 2; ++s) d.SetzeY(s, i, werte[i - 1][s - 1]);
        d.Kanal[0].EinheitCode = 1;
        d.Kanal[0].Einheit = QStringLiteral("°C");
        d.Kanal[0].DP = 2;
        d.Kanal[1].EinheitCode = 3;
        d.Kanal[1].Einheit = QStringLiteral("%RH");
        d.Kanal[1].DP = 0;
        d.Alarm[0].MaxGrenze = 30;
        // Limits 30 and 22 (not both 0): 35.25 lies above and 21.5 below, one 300 s cycle each.
        d.Alarm[0].MinGrenze = 22;
        const QList<SeriesView> v = AllLoggerSeries(d);
        QCOMPARE(v.size(), 2);
        QCOMPARE(v[0].temperature, TemperatureScale::Celsius);
        QCOMPARE(v[1].temperature, TemperatureScale::None);
        QVERIFY(v[0].hasLimits);
        QVERIFY(!v[1].hasLimits);
        // A series without a name is named by its number and unit.
        QCOMPARE(v[1].name, QStringLiteral("2 [%RH]"));
        const QList<SeriesStatistics> r = ComputeStatistics(v, StatisticsRange::all());
        QCOMPARE(r[0].secondsAbove, 300.0);
        QCOMPARE(r[0].secondsBelow, 300.0);
        // Humidity's record 2 is the error value.
        QCOMPARE(r[1].errors, 1);

        // The texts: the series' decimals and unit, local clock times, "---" where nothing exists.
        const QStringList t0 = StatisticsRow(v[0], r[0]);
        QCOMPARE(t0.size(), int(StatisticsColumns));
        // Two decimals from DP = 2: 21.5 shows as 21.50.
        QCOMPARE(t0[ColumnMinimum], QStringLiteral("21.50 °C"));
        QCOMPARE(t0[ColumnMaximum], QStringLiteral("35.25 °C"));
        // The maximum, record 3, lies 600 s after T0 and is shown in local clock time.
        QCOMPARE(t0[ColumnMaximumTime], DatumZeitText(NormalzeitZuOrtszeit(T0 + 600 / 86400.0)));
        // One 300 s cycle above is shown as "5 min".
        QCOMPARE(t0[ColumnAbove], QStringLiteral("5 min"));
        const QStringList t1 = StatisticsRow(v[1], r[1]);
        // The error value is left out: (40+60)/2 = 50.
        QCOMPARE(t1[ColumnMean], QStringLiteral("50 %RH"));
        QCOMPARE(t1[ColumnAbove], QStringLiteral("---"));
        QCOMPARE(t1[ColumnMkt], QStringLiteral("---"));
        QCOMPARE(t1[ColumnErrors], QStringLiteral("1"));
    }

    void aktivierungsenergieEingabe_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("wert");
        // Blanks around the number are ignored and a comma is taken as the decimal mark; zero,
        // negative, text and infinite values are refused.
        QTest::newRow("point") << " 83.144 " << true << 83.144;
        QTest::newRow("comma") << "60,5" << true << 60.5;
        QTest::newRow("zero") << "0" << false << 0.0;
        QTest::newRow("negative") << "-5" << false << 0.0;
        QTest::newRow("text") << "abc" << false << 0.0;
        QTest::newRow("infinite") << "inf" << false << 0.0;
    }
    void aktivierungsenergieEingabe() {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        // v starts at -1 and is checked only when the text is accepted.
        double v = -1;
        QCOMPARE(ActivationEnergyFromText(text, v), ok);
        if (ok) QTEST(v, "wert");
    }
};

QTEST_GUILESS_MAIN(TestStatistics)
#include "test_statistics.moc"
