// The library's operations through the in-process simulator: ports, numeric/text/block commands,
// the frame link's retries and refusals, search and system initialisation, the modem dialogue,
// and the four-language texts.

#include "SimFixture.h"

#include "protocol/Status.h"
#include "sim/Szenario.h"

#include <QTest>
#include <array>

using namespace sentrax;

namespace {
// Shared scenario: a simulated clock and one logger at address 3 with identity 0x01212345 and two
// named channels, started 36000 s before the clock start with a 60 s cycle. That gives 36000 / 60
// = 600 intervals, so 601 records counting the first, the count befehleTexteUndBloecke checks.
const QByteArray kEinLogger = R"({
  "uhr": {"simuliert": true, "start": "2026-12-01T12:00:00"},
  "logger": [{"id": "01212345", "adresse": 3, "zustand": 1, "start": -36000, "zyklus": 60,
              "kanaele": [{"bezeichner": "Kühlraum", "dp": 1}, {"bezeichner": "Tür", "dp": 2}]}]
})";
}

// Qt Test runs each private slot as a test in declaration order, and each slot ending in _data
// supplies the rows for the slot of the same name.
class TestSentrax : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests so that the "SIM:" ports opened below have the simulator behind
    // them.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // Accepted forms are COM numbers, absolute device paths, "DEMO" and "SIM:" with a path. A COM
    // number maps to a device one lower (COM3 is /dev/ttyS2), and 0 and 256 fall outside the
    // accepted numbers.
    void portTexte_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("gueltig");
        QTest::addColumn<QString>("beschreibung");
        QTest::newRow("com") << "3" << true << "COM3 (/dev/ttyS2)";
        QTest::newRow("com 0") << "0" << false << "";
        QTest::newRow("com 256") << "256" << false << "";
        QTest::newRow("knoten") << "/dev/pts/7" << true << "/dev/pts/7";
        QTest::newRow("demo") << "DEMO" << true << "Demo bus";
        QTest::newRow("sim") << "SIM:/tmp/a.json" << true << "Simulator: /tmp/a.json";
        QTest::newRow("sim ohne pfad") << "SIM:" << false << "";
        QTest::newRow("leer") << "" << false << "";
        QTest::newRow("relativ") << "ttyS0" << false << "";
    }
    // A rejected port has no fixed description, so the test only requires that the text contains
    // the port as given.
    void portTexte() {
        QFETCH(QString, port);
        QFETCH(bool, gueltig);
        QFETCH(QString, beschreibung);
        QCOMPARE(PortGueltig(port), gueltig);
        if (gueltig) QCOMPARE(PortBeschreibung(port, 4096), beschreibung);
        else QVERIFY(PortBeschreibung(port, 4096).contains(port));
    }
    // %1 receives the COM number minus one, so COM1 becomes /dev/ttyUSB0 and COM4 /dev/ttyS3. The
    // pattern is process-wide, so the test ends by setting the ttyS form back for the tests after
    // it.
    void comMuster() {
        SetzeComMuster(QStringLiteral("/dev/ttyUSB%1"));
        QCOMPARE(PortGeraet(1), QStringLiteral("/dev/ttyUSB0"));
        SetzeComMuster(QStringLiteral("/dev/ttyS%1"));
        QCOMPARE(PortGeraet(4), QStringLiteral("/dev/ttyS3"));
    }

    // A missing device node, a scenario file that does not exist and text that is no port all give
    // PortFehlt. With nothing open, a transmit reports NichtOffen and TestSimulator returns null.
    void oeffnenFehler() {
        QCOMPARE(SXOpenCom(QStringLiteral("/dev/gibt-es-nicht-42"), 4800, 1), int(PortFehlt));
        QCOMPARE(SXOpenCom(QStringLiteral("SIM:/gibt/es/nicht.json"), 4800, 1), int(PortFehlt));
        QCOMPARE(SXOpenCom(QStringLiteral("kein port"), 4800, 1), int(PortFehlt));
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        QCOMPARE(SXTransmit(1, 12, k, w, z), int(NichtOffen));
        QVERIFY(!TestSimulator());
    }

    void befehleTexteUndBloecke() {
        SimFixture f;
        QCOMPARE(f.oeffnen(kEinLogger), 0);
        QVERIFY(TestSimulator());
        // Addresses follow the scenario: 3 is the logger, 4 answers for its second channel, and 9
        // is on no device, so it gets KeineAntwort.
        Befehl id = Senden(3, 12);
        QCOMPARE(id.status, 0);
        QCOMPARE(quint32(id.zahl), 0x01212345u);
        QCOMPARE(quint32(Senden(4, 12).zahl), 0x01212346u);   // channel 2, serial counted in decimal
        QCOMPARE(Senden(3, 208).zahl, 2);
        QCOMPARE(Senden(4, 208).zahl, 0);   // a further channel does not count as a logger
        QCOMPARE(Senden(9, 12).status, int(KeineAntwort));

        qint16 k = 0, z = 0;
        QString t;
        // Command 1 fills t with the second channel's label from the scenario. Command 2 is then
        // called with a new label in t.
        QCOMPARE(SXTransmitString(4, 1, k, t, z), 0);
        QCOMPARE(t, QStringLiteral("Tür"));
        t = QStringLiteral("Tor");
        QCOMPARE(SXTransmitString(4, 2, k, t, z), int(NichtAngeboten));   // refused while recording

        // 601 records (10 h at 60 s); read the newest 300 of channel 2 from offset 299
        Befehl off = Senden(3, 230, 0, 299);
        // The offset counts back from the newest record: 600 − 299 = 301, so the window holds the
        // 300 records 301 to 600.
        QCOMPARE(off.status, 0);
        QCOMPARE(off.zahl, 299);
        std::array<double, 255> puffer{};
        // puffer[0] goes in as the position within the window to read from: 0 here, and 255 for
        // the second read that continues after the first 255 values.
        puffer[0] = 0;
        qint32 n = 255;
        qint16 kennung = 0;
        // n goes in as the number of values wanted and comes back as the number delivered.
        QCOMPARE(SXTransmit(4, 224, kennung, std::span<double>(puffer), n), 0);
        QCOMPARE(n, 255);
        const sim::Logger& l = *f.bus().loggerMitId(0x01212345);
        QCOMPARE(l.geschrieben(0), qint64(601));
        // Buffer value i must equal record 301 + i of channel index 1, the second channel.
        for (int i = 0; i < 255; ++i) QCOMPARE(puffer[i], l.erwarteterWert(0, 1, 301 + i));
        // the rest of the window: 45 values, fewer than asked
        puffer[0] = 255;
        n = 255;
        QCOMPARE(SXTransmit(4, 224, kennung, std::span<double>(puffer), n), 0);
        // Only 300 − 255 = 45 values remain, so n comes back as 45, and puffer[44] is record 600,
        // the newest.
        QCOMPARE(n, 45);
        QCOMPARE(puffer[44], l.erwarteterWert(0, 1, 600));
        // a buffer smaller than the values wanted is refused, not overrun
        n = 10;
        // The capacity checked is the span's 5 elements, not the 10 asked for in n.
        QCOMPARE(SXTransmit(3, 224, kennung, std::span<double>(puffer.data(), 5), n), int(PufferZuKlein));
        SXCloseCom();
        // After closing, the simulator connection is gone and TestSimulator returns null.
        QVERIFY(!TestSimulator());
    }

    // Damaged and lost bytes on the way back: the link repeats and still delivers exact answers;
    // when nothing intact arrives it reports -22 (damaged) or -23 (silence), never a wrong value.
    void stoerungen_data() {
        QTest::addColumn<double>("korrupt");
        QTest::addColumn<double>("verlust");
        QTest::addColumn<int>("erwartet");   // 1: mostly right, else the status every time
        QTest::newRow("ein wenig") << 0.002 << 0.002 << 1;
        QTest::newRow("alles kaputt") << 1.0 << 0.0 << int(VerbindungGestoert);
        QTest::newRow("alles weg") << 0.0 << 1.0 << int(KeineAntwort);
    }
    void stoerungen() {
        QFETCH(double, korrupt);
        QFETCH(double, verlust);
        QFETCH(int, erwartet);
        SimFixture f;
        QCOMPARE(f.oeffnen(kEinLogger), 0);
        // Sets the rates of damaged and lost answers from the row for every command that follows.
        f.bus().stoerungen(korrupt, verlust, 7);
        int richtig = 0;
        // With 0.2 % damage and 0.2 % loss, at least 198 of the 200 commands must succeed. In the
        // other two rows none may succeed, and each failure must carry the row's status.
        for (int i = 0; i < 200; ++i) {
            Befehl b = Senden(3, 12);
            if (b.status == 0) {
                QCOMPARE(quint32(b.zahl), 0x01212345u);   // never a wrong identity
                ++richtig;
            } else if (erwartet != 1) {
                QCOMPARE(b.status, erwartet);
            }
        }
        if (erwartet == 1) QVERIFY2(richtig >= 198, qPrintable(QString::number(richtig)));
        else QCOMPARE(richtig, 0);
    }

    // A repeat after a lost answer must not run the command twice: the start whose first two
    // answers are lost is answered 0 from the converter's store (running it again would be -38).
    void wiederholungFuehrtNichtDoppeltAus() {
        SimFixture f;
        QCOMPARE(f.oeffnen(R"({"uhr":{"simuliert":true},"logger":[{"id":"01200001","adresse":1}]})"), 0);
        // The next two answers are dropped, so the start command gets through only on the link's
        // third attempt.
        f.bus().antwortenVerlieren(2);
        QCOMPARE(Senden(1, 227, 5, 6).status, 0);
        // Reads back 6, the second argument of the single start that ran.
        QCOMPARE(Senden(1, 229).zahl, 6);
        f.bus().antwortenVerlieren(3);
        // Three dropped answers use up every attempt of the link.
        QCOMPARE(Senden(1, 229).status, int(KeineAntwort));   // three attempts, then silence
        // A second start while the first is in force is refused.
        QCOMPARE(Senden(1, 227, 5, 6).status, int(NichtAngeboten));
    }

    void suche_data() {
        QTest::addColumn<int>("umsetzer");
        QTest::addColumn<int>("schnell");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("sx3000 schnell") << 1 << 1 << 4;      // lists both modules at address 5
        QTest::newRow("sx3000 alle") << 1 << 0 << 5;         // also the unassigned one at 0
        QTest::newRow("generisch schnell") << 3 << 1 << int(KollisionAdresse);
        QTest::newRow("sx2000") << 0 << 1 << int(SucheNichtMoeglich);
    }
    void suche() {
        QFETCH(int, umsetzer);
        QFETCH(int, schnell);
        QFETCH(int, erwartet);
        SimFixture f;
        // Four loggers, two of them sharing address 5, one at 7 and one unassigned at 0, plus a
        // module at 9. The converter type comes from the row: 1, 3 or 0.
        QCOMPARE(f.oeffnen(R"({"logger":[{"id":"01200001","adresse":5},{"id":"01200011","adresse":5},
                               {"id":"01200021","adresse":7},{"id":"01200031","adresse":0}],
                               "module":[{"id":"02300001","adresse":9}]})", umsetzer), 0);
        QCOMPARE(SXSearchAddresses(schnell), erwartet);
        if (erwartet == 4) {
            // Both entries 0 and 1 are at address 5, entry 3 is the module, and index 4 lies past
            // the four found.
            QCOMPARE(SXReadAddress(0), 5);
            QCOMPARE(SXReadAddress(1), 5);
            QCOMPARE(quint32(SXReadID(3)), 0x02300001u);
            QCOMPARE(SXReadAddress(4), int(UngueltigesArgument));
        }
        if (umsetzer != 0) {
            // system initialisation: addresses 1..n by identity, the collision is gone
            QCOMPARE(SXSysinit(255), 5);
            QCOMPARE(Senden(1, 12).zahl, 0x01200001);
            QCOMPARE(Senden(2, 12).zahl, 0x01200011);
            QCOMPARE(Senden(255, 14, 0, 0x02300001).zahl, 5);
        }
    }

    void modemDialog() {
        SimFixture f;
        // The modem answers to the number 0301234 and then asks for the password "geheim".
        QCOMPARE(f.oeffnen(R"({"modem":{"rufnummer":"0301234","passwort":"geheim"},
                               "logger":[{"id":"01200001","adresse":1}]})"), 0);
        const QString port = QStringLiteral("SIM:") + f.pfad;
        QString puffer = QStringLiteral("AT&F E0");
        QCOMPARE(SXModemInitString(port, puffer), 0);
        QCOMPARE(puffer, QStringLiteral("OK"));
        // 999 is not the scenario's number, so the call gets no carrier.
        puffer = QStringLiteral("ATDT 999");
        QCOMPARE(SXModemOpenCom(port, 1, puffer), int(KeinAnschluss));
        QCOMPARE(puffer, QStringLiteral("NO CARRIER"));
        // The dash is ignored when dialling, since 030-1234 reaches the number 0301234.
        puffer = QStringLiteral("ATDT030-1234");
        QCOMPARE(SXModemOpenCom(port, 1, puffer), int(PasswortVerlangt));
        QCOMPARE(puffer, QStringLiteral("CONNECT 9600"));
        QCOMPARE(Senden(1, 12).status, int(PasswortVerlangt));   // nothing served before the password
        QCOMPARE(SXModemEnterPassword(QStringLiteral("falsch")), int(PasswortFalsch));
        QCOMPARE(SXModemEnterPassword(QStringLiteral("geheim")), 0);
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        QCOMPARE(SXModemCheckLine(), 0);
        // the line drops: the next command reports the loss, the line check says it is gone
        f.bus().verbindungAbbrechenNach(int(f.bus().anfragen()));
        QCOMPARE(Senden(1, 12).status, int(VerbindungVerloren));
        QCOMPARE(SXModemCheckLine(), int(KeinTraeger));
    }

    void modemFehler_data() {
        QTest::addColumn<QByteArray>("modem");
        QTest::addColumn<QString>("init");
        QTest::addColumn<int>("initErgebnis");
        QTest::addColumn<int>("waehlErgebnis");
        // Rows cover an init string the modem refuses, an init string without AT, a busy line, and
        // a modem with no password, whose dialling returns 0.
        QTest::newRow("init abgelehnt") << QByteArray(R"({"initAblehnen":true})") << "AT&F" << int(ModemInitAbgelehnt) << 0;
        QTest::newRow("kein AT") << QByteArray(R"({})") << "hallo" << int(ModemInitAbgelehnt) << 0;
        QTest::newRow("besetzt") << QByteArray(R"({"besetzt":true})") << "ATZ" << 0 << int(Besetzt);
        QTest::newRow("ohne passwort") << QByteArray(R"({})") << "ATZ" << 0 << 0;
    }
    void modemFehler() {
        QFETCH(QByteArray, modem);
        QFETCH(QString, init);
        QFETCH(int, initErgebnis);
        QFETCH(int, waehlErgebnis);
        SimFixture f;
        // Builds the scenario by splicing the row's modem object into a one-logger bus.
        QCOMPARE(f.oeffnen(R"({"modem":)" + modem + R"(,"logger":[{"id":"01200001","adresse":1}]})"), 0);
        const QString port = QStringLiteral("SIM:") + f.pfad;
        QString puffer = init;
        QCOMPARE(SXModemInitString(port, puffer), initErgebnis);
        puffer = QStringLiteral("ATDT123");
        QCOMPARE(SXModemOpenCom(port, 1, puffer), waehlErgebnis);
    }

    void texte_data() {
        QTest::addColumn<QString>("ist");
        QTest::addColumn<QString>("soll");
        // An offset added to the code selects the language: none is German, 4096 English, 8192
        // Czech and 16384 French. An unknown error yields "Chyba -99" in Czech, and an unknown
        // unit or measurement yields "?".
        QTest::newRow("fehler en") << GetErrorMessageRet(-23 + 4096) << "Module does not answer";
        QTest::newRow("fehler de") << GetErrorMessageRet(-38) << "Nicht verfügbar oder im aktuellen Zustand nicht erlaubt";
        QTest::newRow("fehler fr") << GetErrorMessageRet(-57 + 16384) << "Mot de passe requis";
        QTest::newRow("fehler unbekannt") << GetErrorMessageRet(-99 + 8192) << "Chyba -99";
        QTest::newRow("messwertfehler en") << GetErrorMessageFL(100000003.0 + 4096) << "Sensor break";
        QTest::newRow("messwertfehler de") << GetErrorMessageFL(100000000.0) << "Fühlerfehler";
        QTest::newRow("status bit 15 cs") << GetStatusMessage(15 + 8192) << "Slabá baterie";
        QTest::newRow("einheit cs") << GetUnit(3 + 8192) << "%RV";
        QTest::newRow("einheit unbekannt") << GetUnit(200 + 4096) << "?";
        QTest::newRow("messart fr") << GetMeasurement(1 + 16384) << "Température";
        QTest::newRow("messart unbekannt") << GetMeasurement(250) << "?";
    }
    void texte() {
        QFETCH(QString, ist);
        QFETCH(QString, soll);
        QCOMPARE(ist, soll);
    }
    void typTexte() {
        // The language chosen by an offset stays in force for later calls without one. The result
        // is discarded, because the call is made only to switch to English.
        GetUnit(1 + 4096);   // English from here on
        QCOMPARE(GetType(0x01212345), QStringLiteral("QUADRIS data logger"));
        QCOMPARE(GetType(0x38100001), QStringLiteral("V-Trak interface logger"));
        QCOMPARE(GetType(0x13200001), QStringLiteral("QUADRIS pulse logger"));
        // An identity of no known type gives an empty string.
        QCOMPARE(GetType(0x77700001), QString());
        QVERIFY(GetVersionNumber() >= 536);
    }
};

// Builds main() without a GUI application, so the suite runs without a display.
QTEST_GUILESS_MAIN(TestSentrax)
#include "test_sentrax.moc"
