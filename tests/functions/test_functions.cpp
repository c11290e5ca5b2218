// Calculated series: the humidity formulas against published tables, the alignment of sources on
// different time grids, error values both ways, impossible values, means and the window's table.

#include "data/DatenFixture.h"
#include "data/Export.h"
#include "data/LoggerDaten.h"
#include "functions/Function.h"
#include "functions/FunctionTable.h"
#include "functions/Humidity.h"

#include <QBuffer>
#include <QtTest>
#include <cmath>

using namespace kv;
using namespace kv::functions;

namespace {

constexpr double kTag = 86400.0;

// A source over its own values, on a cycle in seconds, starting `startSek` seconds into day 45000.
struct Reihe {
    std::shared_ptr<std::vector<double>> werte;
    Source quelle;
    Reihe(std::vector<double> w, double zyklus, double startSek, const QString& name = QStringLiteral("src")) {
        werte = std::make_shared<std::vector<double>>(std::move(w));
        quelle.name = name;
        quelle.holder = werte;
        quelle.values = werte->data();
        quelle.count = (long long)werte->size();
        quelle.cycleSeconds = zyklus;
        quelle.start = 45000.0 + startSek / kTag;
    }
};

double sekunden(double serial) { return std::round((serial - 45000.0) * kTag * 1000.0) / 1000.0; }

Definition def(Kind k) {
    Definition d;
    d.kind = k;
    d.name = QStringLiteral("f");
    return d;
}

constexpr double kFehler3 = 16352.0 + 3;   // a device error value (sensor break)

} // namespace

class TestFunctions : public QObject {
    Q_OBJECT
private slots:
    // Published dew points and absolute humidities (psychrometric tables); the Magnus formula over
    // water stays within 0.1 °C and 0.5 % of them in its range.
    void feuchteFormeln_data() {
        QTest::addColumn<double>("t");
        QTest::addColumn<double>("rh");
        QTest::addColumn<double>("taupunkt");
        QTest::addColumn<double>("absolut");
        QTest::newRow("20 °C 50 %") << 20.0 << 50.0 << 9.26 << 8.64;
        QTest::newRow("25 °C 60 %") << 25.0 << 60.0 << 16.7 << 13.8;
        QTest::newRow("30 °C 90 %") << 30.0 << 90.0 << 28.2 << 27.3;
        QTest::newRow("10 °C 100 %") << 10.0 << 100.0 << 10.0 << 9.40;
        QTest::newRow("0 °C 80 %") << 0.0 << 80.0 << -3.0 << 3.88;
        QTest::newRow("-10 °C 70 %") << -10.0 << 70.0 << -14.4 << 1.65;
        QTest::newRow("40 °C 20 %") << 40.0 << 20.0 << 12.8 << 10.2;
    }
    void feuchteFormeln() {
        QFETCH(double, t);
        QFETCH(double, rh);
        QFETCH(double, taupunkt);
        QFETCH(double, absolut);
        const auto td = dewPoint(rh, t);
        const auto ah = absoluteHumidity(rh, t);
        QVERIFY(td && ah);
        QVERIFY2(std::abs(*td - taupunkt) <= 0.1, qPrintable(QString::number(*td)));
        QVERIFY2(std::abs(*ah - absolut) <= 0.005 * absolut, qPrintable(QString::number(*ah)));
        // At saturation the dew point is the temperature itself.
        QVERIFY(std::abs(*dewPoint(100.0, t) - t) < 1e-9);
    }

    void unmoeglicheWerte() {
        QVERIFY(!dewPoint(0.0, 20.0));
        QVERIFY(!dewPoint(-5.0, 20.0));
        QVERIFY(!dewPoint(50.0, -243.12));
        QVERIFY(!absoluteHumidity(-1.0, 20.0));
        QCOMPARE(*absoluteHumidity(0.0, 20.0), 0.0);

        // In a series the impossible value becomes the calculation error and is reported.
        Reihe rh({50, 0, 50}, 60, 0), t({20, 20, 20}, 60, 0);
        const Result r = calculate(def(Kind::DewPoint), {rh.quelle, t.quelle}, ErrorValues::Keep);
        QCOMPARE(r.count(), 3);
        QVERIFY(r.calculationError);
        QCOMPARE((*r.values)[1], calculationErrorValue());
        QVERIFY(std::abs((*r.values)[0] - *dewPoint(50, 20)) < 1e-12);
        // A result that a data set could not hold apart from an error value is one too.
        Reihe gross({100, 1}, 60, 0);
        Definition skal = def(Kind::Scale);
        skal.scale = 1000;
        const Result s = calculate(skal, {gross.quelle}, ErrorValues::Keep);
        QVERIFY(s.calculationError);
        QCOMPARE((*s.values)[0], calculationErrorValue());
        QCOMPARE((*s.values)[1], 1000.0);
    }

    // Records follow the first source's grid; the second is read at its latest record not after
    // each instant; nothing outside the range both cover.
    void rasterAusrichtung_data() {
        QTest::addColumn<double>("zyklus1");
        QTest::addColumn<double>("start1");
        QTest::addColumn<int>("n1");
        QTest::addColumn<double>("zyklus2");
        QTest::addColumn<double>("start2");
        QTest::addColumn<int>("n2");
        QTest::newRow("same grid") << 60.0 << 0.0 << 10 << 60.0 << 0.0 << 10;
        QTest::newRow("second coarser, later") << 60.0 << 0.0 << 30 << 300.0 << 120.0 << 4;
        QTest::newRow("second finer, earlier") << 600.0 << 3600.0 << 6 << 60.0 << 0.0 << 100;
        QTest::newRow("offset by seconds") << 10.0 << 5.0 << 50 << 15.0 << 0.0 << 30;
        QTest::newRow("second ends first") << 60.0 << 0.0 << 40 << 120.0 << 0.0 << 5;
    }
    void rasterAusrichtung() {
        QFETCH(double, zyklus1);
        QFETCH(double, start1);
        QFETCH(int, n1);
        QFETCH(double, zyklus2);
        QFETCH(double, start2);
        QFETCH(int, n2);
        std::vector<double> w1(static_cast<size_t>(n1)), w2(static_cast<size_t>(n2));
        for (int i = 0; i < n1; ++i) w1[size_t(i)] = i;
        for (int i = 0; i < n2; ++i) w2[size_t(i)] = 1000 + i;
        Reihe a(w1, zyklus1, start1), b(w2, zyklus2, start2);
        const Result r = calculate(def(Kind::ScaleSum), {a.quelle, b.quelle}, ErrorValues::Keep);
        QCOMPARE(r.cycleSeconds, zyklus1);

        // Expected by brute force over the first grid.
        const double ende2 = start2 + (n2 - 1) * zyklus2;
        QList<double> erwartet;
        double ersteZeit = -1;
        for (int i = 0; i < n1; ++i) {
            const double t = start1 + i * zyklus1;
            if (t < start2 || t > ende2) continue;
            int k = -1;
            for (int j = 0; j < n2; ++j)
                if (start2 + j * zyklus2 <= t) k = j;
            if (ersteZeit < 0) ersteZeit = t;
            erwartet << i + 1000 + k;
        }
        QCOMPARE(r.count(), erwartet.size());
        QVERIFY(!erwartet.isEmpty());
        QCOMPARE(sekunden(r.start), ersteZeit);
        for (int i = 0; i < erwartet.size(); ++i) QCOMPARE((*r.values)[size_t(i)], erwartet[i]);
    }

    void keinGemeinsamerBereich() {
        Reihe a({1, 2, 3}, 60, 0), b({1, 2, 3}, 60, 3600);
        const Result r = calculate(def(Kind::ScaleSum), {a.quelle, b.quelle}, ErrorValues::Keep);
        QVERIFY(r.noCommonRange);
        QCOMPARE(r.count(), 0);
        // The wrong number of sources for a kind gives nothing at all.
        QCOMPARE(calculate(def(Kind::DewPoint), {a.quelle}, ErrorValues::Keep).count(), 0);
    }

    // An error value in a source: kept (the result holds it) or replaced by the source's next valid
    // value (the last valid one where none follows).
    void fehlerwerte_data() {
        QTest::addColumn<int>("wahl");
        QTest::addColumn<QList<double>>("erwartet");
        const double e = kFehler3;
        QTest::newRow("keep") << int(ErrorValues::Keep) << QList<double>{2 * 1 + 1, e, e, 2 * 4 + 1, e};
        QTest::newRow("next valid") << int(ErrorValues::UseNextValid) << QList<double>{2 * 1 + 1, 2 * 4 + 1, 2 * 4 + 1, 2 * 4 + 1, 2 * 4 + 1};
    }
    void fehlerwerte() {
        QFETCH(int, wahl);
        QFETCH(QList<double>, erwartet);
        Reihe a({1, kFehler3, kFehler3, 4, kFehler3}, 60, 0, QStringLiteral("Logger A - 0001"));
        Definition d = def(Kind::Scale);
        d.scale = 2;
        d.offset = 1;
        QCOMPARE(firstSourceWithErrorValues(d, {a.quelle}), QStringLiteral("Logger A - 0001"));
        const Result r = calculate(d, {a.quelle}, ErrorValues(wahl));
        QCOMPARE(r.count(), erwartet.size());
        for (int i = 0; i < erwartet.size(); ++i) QCOMPARE((*r.values)[size_t(i)], erwartet[i]);
        QVERIFY(!r.calculationError);
    }

    void fehlerwerteNurImGenutztenBereich() {
        // The error lies before the range both sources cover: no question is needed.
        Reihe a({kFehler3, 1, 2, 3}, 60, 0, QStringLiteral("A")), b({5, 6}, 60, 120, QStringLiteral("B"));
        QVERIFY(firstSourceWithErrorValues(def(Kind::ScaleSum), {a.quelle, b.quelle}).isEmpty());
        Reihe c({5, kFehler3}, 60, 120, QStringLiteral("C"));
        QCOMPARE(firstSourceWithErrorValues(def(Kind::ScaleSum), {a.quelle, c.quelle}), QStringLiteral("C"));
    }

    void mittelwert() {
        Reihe a({1, 2, 3, 4, 5, 6}, 300, 0);
        Definition d = def(Kind::Mean);
        d.count = 3;
        Result r = calculate(d, {a.quelle}, ErrorValues::Keep);
        QCOMPARE(r.count(), 4);
        QCOMPARE(sekunden(r.start), 600.0);   // the first mean stands at the third record
        QCOMPARE(*r.values, (std::vector<double>{2, 3, 4, 5}));

        Reihe b({1, 2, kFehler3, 4, 5, 6, 7}, 300, 0);
        r = calculate(d, {b.quelle}, ErrorValues::Keep);
        QCOMPARE(*r.values, (std::vector<double>{kFehler3, kFehler3, kFehler3, 5, 6}));
        r = calculate(d, {b.quelle}, ErrorValues::UseNextValid);
        QCOMPARE(*r.values, (std::vector<double>{7.0 / 3, 10.0 / 3, 13.0 / 3, 5, 6}));

        d.count = 10;   // more than the source holds
        QCOMPARE(calculate(d, {a.quelle}, ErrorValues::Keep).count(), 0);
    }

    // NaN or infinity in a source (a damaged file) is no measured value: every kind hands on the error
    // value, both ways of treating error values give finite values only, and the export of the
    // window's data set writes the error text where "nan" would have stood.
    void nanInQuelle_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("kaputt");
        QTest::addColumn<int>("quelle");   // which source holds it
        for (const double k : {double(NAN), double(INFINITY)}) {
            const QByteArray n = std::isnan(k) ? "nan" : "inf";
            QTest::newRow("scale " + n) << int(Kind::Scale) << k << 0;
            QTest::newRow("sum " + n) << int(Kind::ScaleSum) << k << 1;
            QTest::newRow("dew point, humidity " + n) << int(Kind::DewPoint) << k << 0;
            QTest::newRow("dew point, temperature " + n) << int(Kind::DewPoint) << k << 1;
            QTest::newRow("absolute humidity " + n) << int(Kind::AbsoluteHumidity) << k << 1;
            QTest::newRow("mean " + n) << int(Kind::Mean) << k << 0;
        }
    }
    void nanInQuelle() {
        QFETCH(int, art);
        QFETCH(double, kaputt);
        QFETCH(int, quelle);
        const Kind kind = Kind(art);
        std::vector<double> w0{50, 60, 70, 80}, w1{20, 21, 22, 23};
        (quelle == 0 ? w0 : w1)[2] = kaputt;
        Reihe a(w0, 60, 0, QStringLiteral("A")), b(w1, 60, 0, QStringLiteral("B"));
        QList<Source> quellen{a.quelle};
        if (minSources(kind) == 2 || kind == Kind::ScaleSum) quellen << b.quelle;
        Definition d = def(kind);
        d.count = 2;
        d.unit = QStringLiteral("x");
        QVERIFY(!firstSourceWithErrorValues(d, quellen).isEmpty());

        const Result keep = calculate(d, quellen, ErrorValues::Keep);
        QVERIFY(keep.count() > 0);
        int fehler = 0;
        for (double v : *keep.values) {
            QVERIFY2(std::isfinite(v), qPrintable(QString::number(v)));
            if (isErrorValue(v)) {
                QCOMPARE(v, noValueValue());
                ++fehler;
            }
        }
        QVERIFY(fehler > 0);
        const Result weiter = calculate(d, quellen, ErrorValues::UseNextValid);
        for (double v : *weiter.values) QVERIFY2(std::isfinite(v) && !isErrorValue(v), qPrintable(QString::number(v)));

        auto vorher = SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
        LoggerDaten daten;
        fillData(daten, {Column{d, keep}});
        QByteArray csv;
        QBuffer puffer(&csv);
        QVERIFY(puffer.open(QIODevice::WriteOnly));
        ExportFormat format;
        format.geraeteAngaben = false;
        QVERIFY(ExportSchreiben(puffer, daten, QStringLiteral("f"), format));
        SetzeGeraeteTextQuelle(vorher);
        int zeilen = 0, fehlertexte = 0;
        for (const QByteArray& zeile : csv.split('\n')) {
            if (zeile.isEmpty() || !std::isdigit(uchar(zeile.at(0)))) continue;   // records only
            ++zeilen;
            QVERIFY2(!zeile.toLower().contains("nan") && !zeile.toLower().contains("inf"), zeile.constData());
            if (zeile.contains(";\"E5\"")) ++fehlertexte;
        }
        QCOMPARE(zeilen, int(keep.count()));
        QCOMPARE(fehlertexte, fehler);
    }

    // The window's data set: the first function's grid; a function on another grid is read on it,
    // and where it has no record the cell holds "no measured value".
    void fensterTabelle() {
        Reihe a({10, 11, 12, 13, 14, 15}, 60, 0), b({1, 2}, 120, 120);
        Definition f1 = def(Kind::Scale), f2 = def(Kind::Scale);
        f1.name = QStringLiteral("eins");
        f1.unit = QStringLiteral("°C");
        f1.decimals = 2;
        f2.name = QStringLiteral("zwei");
        const Result r1 = calculate(f1, {a.quelle}, ErrorValues::Keep);
        const Result r2 = calculate(f2, {b.quelle}, ErrorValues::Keep);
        LoggerDaten d;
        fillData(d, {Column{f1, r1}, Column{f2, r2}});
        QCOMPARE(d.P_Daten_Serien(), 2);
        QCOMPARE(d.P_Daten_Datensaetze(), 6);
        QCOMPARE(d.Kopf().Zyklus, 60);
        QCOMPARE(d.P_Bezeichner(1), QStringLiteral("eins"));
        QCOMPARE(d.P_Daten_Einheit(1), QStringLiteral("°C"));
        QCOMPARE(d.Kanal[0].DP, 2);
        const QList<double> zwei{noValueValue(), noValueValue(), 1, 1, 2, noValueValue()};
        for (int i = 1; i <= 6; ++i) {
            QCOMPARE(d.P_Daten_Y(1, i), 9.0 + i);
            QCOMPARE(d.P_Daten_Y(2, i), zwei[i - 1]);
        }
        // A function on a data set is a source like a logger's series.
        const Source s = sourceFromData(d, 1, QStringLiteral("eins"));
        QCOMPARE(s.count, 6);
        QCOMPARE(s.value(5), 15.0);
    }
};

QTEST_GUILESS_MAIN(TestFunctions)
#include "test_functions.moc"
