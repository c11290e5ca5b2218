// The time axis and the cursor read-out in the PC's clock time, around the changes to and from
// daylight saving (central European rules): every tick reads the clock time of its own place,
// ticks stand on round clock times, and the read-out reads like the data table's row. Values
// show each series' own decimal places.

#include "analysis/Achsen.h"
#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammZugang.h"
#include "analysis/DiagrammZeichner.h"
#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QPainter>
#include <QtTest>

#include "TextAufnahme.h"

using namespace kv;

namespace {

ZeitzonenInfo Mitteleuropa() {
    ZeitzonenInfo z;
    z.DaylightDate = ZeitRegel{3, 0, 5, 2, 0, 0};    // last Sunday of March, 02:00
    z.StandardDate = ZeitRegel{10, 0, 5, 3, 0, 0};   // last Sunday of October, 03:00
    z.StandardBias = 0;
    z.DaylightBias = -60;
    return z;
}

constexpr double kStunde = 1.0 / 24;

} // namespace

class TestDiagrammAchse : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetzeZeitzonenQuelle(Mitteleuropa);
        ZeitzoneLesen();
        Region() = RegionaleFormate{};
    }
    void cleanupTestCase() { SetzeZeitzonenQuelle({}); }

    void ticks_data() {
        QTest::addColumn<double>("von");   // logger time
        QTest::addColumn<double>("bis");
        QTest::addColumn<double>("schritt");
        QTest::addColumn<QStringList>("texte");   // clock times of the ticks, in order
        const double fruehling = SerialAusDatum(2025, 3, 30), herbst = SerialAusDatum(2025, 10, 26);
        // Spring: the clock skips 02:00-03:00; the ticks stay an hour apart on the curve. At the
        // very moment of the change the clock reads 02:00 or 03:00 (one instant, either name).
        QTest::newRow("frühling") << fruehling << fruehling + 5 * kStunde << kStunde
                                  << QStringList{"00:00", "01:00", "02:00|03:00", "04:00", "05:00", "06:00"};
        // Autumn: 02:00-03:00 comes twice.
        QTest::newRow("herbst") << herbst << herbst + 4 * kStunde << kStunde
                                << QStringList{"01:00", "02:00", "02:00|03:00", "03:00", "04:00"};
        QTest::newRow("sommer, 15 min") << SerialAusDatum(2025, 7, 1, 11, 50) << SerialAusDatum(2025, 7, 1, 12, 20)
                                        << 15.0 / 1440 << QStringList{"13:00", "13:15"};
        QTest::newRow("winter") << SerialAusDatum(2025, 1, 10, 6) << SerialAusDatum(2025, 1, 10, 8) << kStunde
                                << QStringList{"06:00", "07:00", "08:00"};
    }
    void ticks() {
        QFETCH(double, von);
        QFETCH(double, bis);
        QFETCH(double, schritt);
        QFETCH(QStringList, texte);
        const QList<ZeitTick> t = UhrzeitTicks(von, bis, schritt);
        QStringList gelesen;
        for (int i = 0; i < t.size(); ++i) {
            const QString text = ZeitText(t[i].uhrzeit + 1e-7).left(5);
            gelesen << (i < texte.size() && texte[i].split(u'|').contains(text) ? texte[i] : text);
            // Each label is its own position converted, and a round clock time.
            QCOMPARE(SerialSekunden(t[i].uhrzeit), SerialSekunden(NormalzeitZuOrtszeit(t[i].position)));
            QCOMPARE(SerialSekunden(t[i].uhrzeit) % qint64(std::lround(schritt * 86400)), 0);
            QVERIFY(t[i].position >= von - 1e-9 && t[i].position <= bis + 1e-9);
            if (i > 0) QVERIFY(t[i].position > t[i - 1].position);
        }
        QCOMPARE(gelesen, texte);
    }

    // Steps of a month and more fall on the first of a month (clock time), also in summer.
    void monatsTicks() {
        const QList<ZeitTick> t = UhrzeitTicks(SerialAusDatum(2025, 1, 15), SerialAusDatum(2025, 12, 20), 30);
        QCOMPARE(t.size(), 11);
        for (const ZeitTick& z : t) {
            QCOMPARE(DatumZeitAusSerial(z.uhrzeit).date().day(), 1);
            QCOMPARE(DatumZeitAusSerial(z.uhrzeit).time(), QTime(0, 0));
        }
        QCOMPARE(DatumZeitAusSerial(t[5].uhrzeit).date(), QDate(2025, 7, 1));
        // In summer the clock's midnight is the logger's 23:00 of the day before.
        QCOMPARE(SerialSekunden(t[5].position), SerialSekunden(SerialAusDatum(2025, 6, 30, 23)));
    }

    // The read-out shows the record the table shows (same clock time), each series with its
    // own decimal places, error values as their text.
    void cursorWieTabelle() {
        LoggerDaten d;
        const double start = SerialAusDatum(2025, 10, 26, 1, 30);   // logger time, crosses the change
        d.DatenDimensionieren(2, 20, start, 600);
        for (int i = 1; i <= 20; ++i) {
            d.SetzeY(1, i, 21.256 + i);
            d.SetzeY(2, i, 40.5);
        }
        d.SetzeY(2, 7, 16352 + 4);
        d.Kanal[0].DP = 2;
        d.Kanal[1].DP = 0;
        DatenBlock b{d.WerteGeteilt(), d.WerteGeteilt()->data(), 2, 20, start, 600, {2, 0}};
        DiagrammModell m;
        m.KurveHinzufuegen(QStringLiteral("a"), 0, 1, 1, b, QStringLiteral("°C"), QString(), 0, 50, 2);
        m.KurveHinzufuegen(QStringLiteral("b"), 0, 1, 2, b, QStringLiteral("%"), QString(), 0, 100, 0);
        m.ZoomAlles();
        for (int satz : {3, 7, 12}) {
            // A little beside the record: the nearest one is shown.
            const auto z = CursorZeilen(m, d.P_Daten_T(satz) + 100.0 / 86400);
            QCOMPARE(z.size(), 3);
            const double uhr = NormalzeitZuOrtszeit(d.P_Daten_T(satz));
            QCOMPARE(z[0].first, DatumText(uhr) + u' ' + ZeitText(uhr));
            QCOMPARE(z[1].first, ZahlMitStellen(d.P_Daten_Y(1, satz), 2) + QStringLiteral(" °C"));
            QCOMPARE(z[2].first, (satz == 7 ? FehlerwertText(16352 + 4) : ZahlMitStellen(40.5, 0)) + QStringLiteral(" %"));
        }
        // Records 3 and 12 lie either side of the change: 90 minutes of logger time are 30 minutes
        // on the clock, which gives the hour back.
        QCOMPARE(SerialSekunden(NormalzeitZuOrtszeit(d.P_Daten_T(12))) - SerialSekunden(NormalzeitZuOrtszeit(d.P_Daten_T(3))),
                 qint64(9 * 600 - 3600));
    }

    // A diagram whose series hold no records (a view restored before its loggers were read) has
    // no time range: no label anywhere may read a date around serial 0 (30.12.1899), neither the
    // axis, the cursor read-out nor the description for screen readers; the plot says that data
    // are missing, the legend marks the series. Also after every series' data went and after
    // Zoom All and Zoom Back.
    void keinDatumOhneDaten_data() {
        QTest::addColumn<QString>("fall");
        QTest::newRow("series without data") << QStringLiteral("leer");
        QTest::newRow("after zoom all") << QStringLiteral("zoom");
        QTest::newRow("data went") << QStringLiteral("weg");
    }
    void keinDatumOhneDaten() {
        QFETCH(QString, fall);
        DiagrammControl c;
        c.resize(900, 560);
        c.setTitel(QStringLiteral("Klima"));
        c.KurveHinzufuegen(QStringLiteral("Lab temp"), 0, 3, 1, DatenBlock{}, QStringLiteral("°C"), QString(), -10, 40);
        c.KurveHinzufuegen(QStringLiteral("Lab humidity"), 0, 3, 2, DatenBlock{}, QStringLiteral("%rF"), QString(), 0, 100);
        if (fall == u"zoom") {
            c.ZoomAlles();
            c.ZoomErweitert(1, 0, 73051, 0, 10);   // what a view with Xall=-1 asks for
            c.ZoomZurueck();
        }
        if (fall == u"weg") {
            std::vector<double> z{46000.5, 46000.6}, w{20, 21};
            DiagrammModell& m = c.modell();
            m.KurveAktualisieren(0, 3, 1, 2, z, w.data(), 1);
            QVERIFY(m.HatDaten());
            m.KurveAktualisieren(0, 3, 1, 0, {}, nullptr, 1);
            c.ZoomAlles();
        }
        QVERIFY(!c.modell().HatDaten());
        if (!c.Cursor()) c.CursorUmschalten();
        c.show();
        QTest::mouseMove(&c, c.Zeichenflaeche().center());

        TextAufnahme bild(c.width(), c.height());
        {
            QPainter p(&bild);
            c.Zeichnen(p, QRect(0, 0, c.width(), c.height()));
        }
        const QStringList texte = bild.texte();
        const QStringList verboten{QStringLiteral("1899"), DatumText(0), DatumText(1), DatumText(-1), DatumText(0.5)};
        for (const QString& t : texte)
            for (const QString& v : verboten) QVERIFY2(!t.contains(v), qPrintable(t));
        // What the picture says instead: no data in the plot, each series marked in the legend.
        QVERIFY(texte.contains(LeseText(2051)));
        QCOMPARE(LegendenText(*c.modell().kurve(1, 1)), QStringLiteral("Lab temp [°C] (") + LeseText(2050) + u')');
        int markiert = 0;
        for (const QString& t : texte) markiert += t.contains(LeseText(2050)) ? 1 : 0;
        QVERIFY(markiert >= 2);
        // The cursor reads nothing out, the description names no time.
        QVERIFY(CursorZeilen(c.modell(), c.CursorZeit()).isEmpty());
        const QString beschreibung = DiagrammBeschreibung(c, SprachBasis());
        for (const QString& v : verboten) QVERIFY2(!beschreibung.contains(v), qPrintable(beschreibung));
    }

    // The same picture with records shows real dates (the check above can fail).
    void datumMitDaten() {
        DiagrammControl c;
        c.resize(900, 560);
        std::vector<double> z{46000.5, 46002.5}, w{20, 21};
        c.KurveHinzufuegen(QStringLiteral("T"), 0, 1, 1, 2, z, w, QStringLiteral("°C"), QString(), true, 0, 40);
        c.ZoomAlles();
        TextAufnahme bild(c.width(), c.height());
        {
            QPainter p(&bild);
            c.Zeichnen(p, QRect(0, 0, c.width(), c.height()));
        }
        const QStringList texte = bild.texte();
        QVERIFY(!texte.contains(LeseText(2051)));
        QVERIFY2(std::any_of(texte.cbegin(), texte.cend(), [](const QString& t) { return t.contains(DatumText(46001)); }),
                 qPrintable(texte.join(u'|')));
    }
};

QTEST_MAIN(TestDiagrammAchse)
#include "test_diagrammachse.moc"
