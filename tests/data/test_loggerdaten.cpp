// The logger data model: property rules, dimensioning, record layout.

#include "data/GeraeteTexte.h"
#include "data/LoggerDaten.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QtTest>

using namespace kv;

namespace {
class FesteTexte : public GeraeteTextQuelle {
public:
    QString EinheitText(int code) const override {
        return code == 1 ? QStringLiteral("°C") : QStringLiteral("?");
    }
    QString MessartText(int code) const override {
        return code == 5 ? QStringLiteral("Temp") : QStringLiteral("?");
    }
    QString FehlerText(int k) const override { return QStringLiteral("E%1").arg(k); }
};

LoggerDaten zweiSerien(qint32 n) {
    LoggerDaten d;
    DatenKopf k;
    k.Serien = 2;
    k.Datensaetze = n;
    k.Zyklus = 60;
    k.Start = SerialAusDatum(2024, 3, 1, 12, 0, 0);
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    return d;
}
} // namespace

class TestLoggerDaten : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        SetzeGeraeteTextQuelle(std::make_shared<FesteTexte>());
        Region().Dezimaltrenner = QStringLiteral(",");
    }

    // With LoggerBezeichner false every series reads "---" and only one label counts, even after
    // label 1 was set; once it is true the stored label shows and P_BezeichnerZahl follows
    // P_Serien (2).
    void bezeichner() {
        LoggerDaten d = zweiSerien(1);
        d.P_Serien = 2;
        d.SetzeBezeichner(1, QStringLiteral("Kühlraum"));
        QCOMPARE(d.P_Bezeichner(1), QStringLiteral("---"));
        QCOMPARE(d.P_Bezeichner(2), QStringLiteral("---"));
        QCOMPARE(d.P_BezeichnerZahl(), 1);
        d.LoggerBezeichner = true;
        QCOMPARE(d.P_Bezeichner(1), QStringLiteral("Kühlraum"));
        QCOMPARE(d.P_BezeichnerZahl(), 2);
    }

    // A window reset to address 17 reports that base address while it has no file name; once
    // Filename is set it reports BasisadresseDateifenster, and a channel address of 5 does not
    // change that.
    void basisadresse() {
        LoggerDaten d;
        d.FensterZuruecksetzen(17);
        QCOMPARE(d.P_Basisadresse(), qint16(17));
        QVERIFY(!d.P_DatenDatei());
        d.Filename = QStringLiteral("/tmp/a.kv1");
        d.Kanal[0].Adresse = 5;
        QCOMPARE(d.P_Basisadresse(), BasisadresseDateifenster);
    }

    // 254 characters are the longest name taken; a 255-character name is refused and the earlier
    // name stays.
    void myNameLaenge() {
        LoggerDaten d;
        QVERIFY(d.SetzeMyName(QString(254, u'x')));
        QCOMPARE(d.MyName().size(), 254);
        QVERIFY(!d.SetzeMyName(QString(255, u'y')));
        QCOMPARE(d.MyName(), QString(254, u'x'));
    }

    // From 16352.0 on a value counts as an error value with code value − 16352: 16355.0 gives code
    // 3, which FesteTexte turns into "E3"; 16351.9 is an ordinary value.
    void fehlerwerte() {
        QVERIFY(IstFehlerwert(16352.0));
        QCOMPARE(FehlerCode(16352.0), 0);
        QCOMPARE(FehlerwertText(16352.0), QStringLiteral("E0"));
        QCOMPARE(FehlerwertText(16355.0), QStringLiteral("E3"));
        QVERIFY(!IstFehlerwert(16351.9));
    }

    void dezimalFormat_data() {
        QTest::addColumn<int>("dp");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("zahl"); // 3.14159 with those places, "," as separator
        // Rows -1 and 9 show that outside the places 0..8 the format falls back to "0", and the
        // number is then written with no places.
        QTest::newRow("-1") << -1 << "0"
                            << "3";
        QTest::newRow("0") << 0 << "0"
                           << "3";
        QTest::newRow("1") << 1 << "0.0"
                           << "3,1";
        QTest::newRow("8") << 8 << "0.00000000"
                           << "3,14159000";
        QTest::newRow("9") << 9 << "0"
                           << "3";
    }
    void dezimalFormat() {
        QFETCH(int, dp);
        QFETCH(QString, format);
        QFETCH(QString, zahl);
        QCOMPARE(DezimalFormatAusDP(dp), format);
        // ZahlMitStellen uses Region().Dezimaltrenner, set to "," in initTestCase.
        QCOMPARE(ZahlMitStellen(3.14159, dp), zahl);
    }

    void anzeigeBereichUndTexte() {
        LoggerDaten d = zweiSerien(1);
        d.SetzeEinheitCode(1, 1);
        d.SetzeMessartCode(1, KeineMessart);
        d.SetzeMessartCode(2, 5);
        d.P_Daten_DP(1, 1);
        d.P_Daten_Min(1, -20);
        d.P_Daten_Max(1, 70.25);
        // One place after the point: -20 becomes "-20,0", 70.25 rounds to "70,3", and unit code 1
        // adds FesteTexte's "°C".
        QCOMPARE(d.P_AnzeigeBereich(1), QStringLiteral("-20,0..70,3 °C"));
        QCOMPARE(d.P_Daten_Messart(1), QStringLiteral("---"));
        QCOMPARE(d.P_Daten_Messart(2), QStringLiteral("Temp"));
        // Rounding -0.001 to two places yields "0,00" with no minus sign.
        QCOMPARE(ZahlMitStellen(-0.001, 2), QStringLiteral("0,00"));
    }

    // A single recording uses LoggerStart; with Info_LoggerMehrfach set,
    // Info_LMA_AufzeichnungsIndex picks from LMA_Start/LMA_Stopp counting from 0, so index 2 gives
    // 30 and 31.
    void mehrfachLoggerStart() {
        LoggerDaten d;
        d.LoggerStart = 100;
        d.LoggerStopp = 101;
        d.LMA_Start = {10, 20, 30};
        d.LMA_Stopp = {11, 21, 31};
        QCOMPARE(d.P_LoggerStart(), 100.0);
        d.Info_LoggerMehrfach = true;
        d.Info_LMA_AufzeichnungsIndex = 2;
        QCOMPARE(d.P_LoggerStart(), 30.0);
        QCOMPARE(d.P_LoggerStopp(), 31.0);
    }

    // Fresh data holds nothing; one recording in the multiple list, or P_Datensaetze above zero
    // without it, is enough for LoggerHasData.
    void loggerHasData() {
        LoggerDaten d;
        QVERIFY(!d.LoggerHasData());
        d.Info_LoggerMehrfach = true;
        d.Info_LMA_Anzahl = 1;
        QVERIFY(d.LoggerHasData());
        d.Info_LoggerMehrfach = false;
        d.P_Datensaetze = 3;
        QVERIFY(d.LoggerHasData());
    }

    // Dimensioning sets stop and the logger state, and values of record i sit side by side.
    void dimensionieren() {
        LoggerDaten d = zweiSerien(3);
        const double start = d.Kopf().Start;
        // Stopp is Start plus (records − 1) cycles in days: 3 records at 60 s give 120/86400.
        QCOMPARE(d.Kopf().Stopp, start + 120.0 / 86400.0);
        QCOMPARE(d.P_Serien, 2);
        QCOMPARE(d.P_Datensaetze, 3);
        QCOMPARE(d.LoggerStart, start);
        QCOMPARE(d.Kanal.size(), 2);
        QCOMPARE(d.Werte().size(), size_t(6));
        // Values are stored record by record, series side by side: series s of record i sits at
        // (i−1)·Serien + (s−1), so series 2 of record 3 is index (3−1)·2+1 = 5.
        d.SetzeY(2, 3, 7.5);
        d.Datensatz(2)[0] = 1.25;
        QCOMPARE(d.Werte()[5], 7.5);
        QCOMPARE(d.P_Daten_Y(1, 2), 1.25);
        QCOMPARE(d.P_Daten_T(3), start + 2 * 60 / 86400.0);

        LoggerDaten eins = zweiSerien(1);
        QCOMPARE(eins.Kopf().Stopp, eins.Kopf().Start);
        LoggerDaten leer = zweiSerien(0);
        // With 0 records the same rule puts Stopp one cycle before Start, (0−1)·60 s.
        QCOMPARE(leer.Kopf().Stopp, leer.Kopf().Start - 60 / 86400.0);
        QVERIFY(leer.Werte().empty());
    }

    // A readout keeps the channel descriptions and the logger state, and can end early.
    void auslesenUndKuerzen() {
        LoggerDaten d = zweiSerien(2);
        d.SetzeBezeichner(2, QStringLiteral("B"));
        d.P_Datensaetze = 5000;
        // Redimensioning for a readout to 2 series and 10 records, start 200.0 and a 30-second
        // cycle keeps label "B" and leaves P_Datensaetze at 5000 while P_Daten_Datensaetze becomes
        // 10.
        d.DatenDimensionieren(2, 10, 200.0, 30);
        QCOMPARE(d.Kanal[1].Bezeichner, QStringLiteral("B"));
        QCOMPARE(d.P_Datensaetze, 5000);
        QCOMPARE(d.P_Daten_Datensaetze(), 10);
        d.Datensatz(4)[1] = 9;
        // Shortening keeps the first 4 records with their values (8 values, record 4 intact) and
        // recomputes Stopp from 4 records: 200 + 3·30/86400.
        d.DatensaetzeKuerzen(4);
        QCOMPARE(d.P_Daten_Datensaetze(), 4);
        QCOMPARE(d.Werte().size(), size_t(8));
        QCOMPARE(d.P_Daten_Y(2, 4), 9.0);
        QCOMPARE(d.Kopf().Stopp, 200.0 + 3 * 30 / 86400.0);
    }

    void kanalIDs_data() {
        QTest::addColumn<qint32>("id");
        QTest::addColumn<int>("kanal");
        QTest::addColumn<QString>("text");
        // The channel number minus one is added to the ID, and the digits carry as decimal digits:
        // 0x00099999 for channel 2 gives "00100000".
        QTest::newRow("first") << qint32(0x32012345) << 1 << "32012345";
        QTest::newRow("third") << qint32(0x32012345) << 3 << "32012347";
        QTest::newRow("carry") << qint32(0x00099999) << 2 << "00100000";
    }
    void kanalIDs() {
        QFETCH(qint32, id);
        QFETCH(int, kanal);
        QFETCH(QString, text);
        QCOMPARE(KanalIDText(id, kanal), text);
    }

    // Trailing blanks of the comment are cut, its inner line break stays; without a program
    // version the text is "?", and 53 gives "5.3".
    void kommentarUndVersion() {
        LoggerDaten d;
        d.Kommentar = QStringLiteral("line 1\r\nline 2   ");
        QCOMPARE(d.P_DatenKommentar(), QStringLiteral("line 1\r\nline 2"));
        QCOMPARE(d.VersionText(), QStringLiteral("?"));
        d.ProgVersion = 53;
        QCOMPARE(d.VersionText(), QStringLiteral("5.3"));
    }
};

QTEST_GUILESS_MAIN(TestLoggerDaten)
#include "test_loggerdaten.moc"
