// Times and device behaviour a user can trust: passing clock errors, readouts that reach the newest
// record, the newest recording selected again after an older one, lost lines said as such, and
// readouts that end early, all against the simulator with scripted status replies.

#include "GeraetFixture.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "device/StartStopp.h"
#include "sim/Bus.h"

#include <QtTest>

using namespace kv;

namespace {
int gezeigt(const SkriptMeldungen& m, int text) {
    int n = 0;
    for (const auto& x : m.gezeigt) n += x.text.startsWith(LeseText(text)) ? 1 : 0;
    return n;
}
bool enthalten(const SkriptMeldungen& m, int text) {
    for (const auto& x : m.gezeigt)
        if (x.text.contains(LeseText(text))) return true;
    return false;
}

// A logger with clock recording one channel at a 60 s cycle, n records held, the newest now.
QJsonObject schreiber(qint64 n, int uhrAbweichung = 0) {
    return GeraetUmgebung::einLogger(
        {{QStringLiteral("zyklus"), 60}, {QStringLiteral("speicher"), 200000}, {QStringLiteral("zustand"), 1},
         {QStringLiteral("uhrAbweichung"), uhrAbweichung},
         {QStringLiteral("aufzeichnungen"),
          QJsonArray{QJsonObject{{QStringLiteral("zyklus"), 60}, {QStringLiteral("datensaetze"), n},
                                 {QStringLiteral("neuester"), 0}, {QStringLiteral("laufend"), true}}}}});
}

qint32 allesLesen(GeraetUmgebung& u, bool bisNeuester = true) {
    double start = u.geraet->LeseStart(), stop = u.geraet->LeseStopp();
    u.geraet->LLS_CalcNrOfValuesWanted(start, stop);
    u.geraet->LLS_LeseLoggerspeicher(start, stop, bisNeuester);
    return u.daten.P_Daten_Datensaetze();
}
} // namespace

class TestGeraetVertrauen : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // Only a refusal of the clock command makes a logger clockless; every other failure passes,
    // and the next poll reads the clock again. State and times stay in the logger's time base.
    void uhrFehler_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("uhr");
        QTest::addColumn<QString>("zeile0");
        QTest::newRow("-21 damaged answer") << -21 << true << "Error -21";
        QTest::newRow("-25 collision") << -25 << true << "Error -25";
        QTest::newRow("-36 out of range") << -36 << true << "Error -36";
        QTest::newRow("-38 no clock") << -38 << false << "10.12.2026, 12:00:31";
    }
    void uhrFehler() {
        QFETCH(int, status);
        QFETCH(bool, uhr);
        QFETCH(QString, zeile0);
        GeraetUmgebung u;
        // The logger's clock runs 20 minutes behind the PC's, so a PC time in its place shows.
        QVERIFY(u.oeffnen(schreiber(500, -1200)));
        u.meldungen->antwortQueue.enqueue(ID_NO);   // leave the clock as it is
        QVERIFY(u.verbinden(1));
        sim::Logger& l = u.logger(0x01200001);
        QVERIFY(u.daten.P_IsEchtzeitLogger);
        u.sim.bus().statusAntwort(1, befehl::UhrLesen, qint16(status), 1);
        u.sim.bus().uhr.vorstellen(31);
        QVERIFY(u.geraet->LeseEchtzeit());
        QCOMPARE(u.daten.P_IsEchtzeitLogger, uhr);
        QCOMPARE(u.anzeige.info.value(0), zeile0);
        QCOMPARE(u.anzeige.uhrKnopf, uhr);
        if (!uhr) return;
        // The state read the error triggered dates the newest record in logger time.
        QCOMPARE(SerialSekunden(u.daten.LoggerStopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
        // The very next poll asks the clock again and shows it.
        QVERIFY(u.geraet->LeseEchtzeit());
        QVERIFY(u.daten.P_IsEchtzeitLogger);
        QCOMPARE(u.anzeige.info.value(0), QStringLiteral("10.12.2026, 11:40:31"));
        QCOMPARE(SerialSekunden(u.daten.P_Loggertime), SerialSekunden(SerialAusDatum(2026, 12, 10, 11, 40, 31)));
        // A readout afterwards stamps the records with the logger's own times.
        QCOMPARE(allesLesen(u), 500);
        QCOMPARE(SerialSekunden(u.daten.Kopf().Stopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
    }

    // "All data" ends at the newest record the logger holds when the readout begins, also when
    // records were written after the range was taken; an entered range keeps its end.
    void allesBisZumNeuesten_data() {
        QTest::addColumn<bool>("bisNeuester");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<int>("erwartet");
        QTest::newRow("all data, nothing new") << true << 0 << 500;
        QTest::newRow("all data, 7 new records") << true << 7 << 507;
        QTest::newRow("range, 7 new records") << false << 7 << 500;
    }
    void allesBisZumNeuesten() {
        QFETCH(bool, bisNeuester);
        QFETCH(int, minuten);
        QFETCH(int, erwartet);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(schreiber(500)));
        QVERIFY(u.verbinden(1));
        sim::Logger& l = u.logger(0x01200001);
        double start = u.geraet->LeseStart(), stop = u.geraet->LeseStopp();
        u.sim.bus().uhr.vorstellen(minuten * 60);   // the read dialog stays open meanwhile
        u.geraet->LLS_LeseLoggerspeicher(start, stop, bisNeuester);
        QCOMPARE(u.daten.P_Daten_Datensaetze(), erwartet);
        QCOMPARE(u.daten.DatenErwartet, 0);
        const qint64 erster = l.aeltester(0);
        for (qint32 i = 1; i <= erwartet; i += 50)
            QCOMPARE(u.daten.P_Daten_Y(1, i), GespeicherterWert(l.erwarteterWert(0, 0, erster + i - 1)));
        QCOMPARE(u.daten.P_Daten_Y(1, erwartet), GespeicherterWert(l.erwarteterWert(0, 0, erster + erwartet - 1)));
        if (bisNeuester) QCOMPARE(SerialSekunden(u.daten.Kopf().Stopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
    }

    // After an older recording was read, the logger refers to its newest recording again: the state
    // read counts it, and the next readout reads it. The simulator keeps a selection until told.
    void neuesteWiederGewaehlt_data() {
        QTest::addColumn<int>("aufzeichnung");
        QTest::newRow("oldest") << 0;
        QTest::newRow("middle") << 1;
        QTest::newRow("newest") << 2;
    }
    void neuesteWiederGewaehlt() {
        QFETCH(int, aufzeichnung);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(GeraetUmgebung::demo(), 0));
        QVERIFY(u.verbinden(5));
        sim::Logger& l = u.logger(0x01220001);
        u.geraet->AufzeichnungenDarstellen();
        u.daten.Info_LMA_AufzeichnungsIndex = qint16(aufzeichnung);
        QCOMPARE(u.geraet->LLS_SetzeFileZeiger(), 0);
        // What the selection means on the logger: later commands refer to the chosen recording.
        qint16 k = 0;
        double w = 0;
        qint32 z = 0;
        QCOMPARE(BusBefehl(5, befehl::Datensaetze, k, w, z), 0);
        QCOMPARE(qint64(z), l.gespeichert(aufzeichnung));
        QCOMPARE(allesLesen(u), qint32(l.gespeichert(aufzeichnung)));
        QCOMPARE(u.daten.DatenAufzeichnungsIndex, qint16(aufzeichnung));
        // Afterwards the newest one is selected, in the window and on the logger.
        QCOMPARE(u.daten.Info_LMA_AufzeichnungsIndex, qint16(2));
        QCOMPARE(l.aktuelle(), 2);
        z = 0;
        QCOMPARE(BusBefehl(5, befehl::Datensaetze, k, w, z), 0);
        QCOMPARE(qint64(z), l.gespeichert(2));
        u.geraet->LeseLoggerZustand();
        QCOMPARE(qint64(u.daten.P_Datensaetze), l.gespeichert(2));
        QCOMPARE(SerialSekunden(u.daten.LoggerStopp), qint64(std::llround(l.neuesterZeitpunkt(2))));
        u.anzeige.gelesen = false;
        QCOMPARE(allesLesen(u), qint32(l.gespeichert(2)));
        QCOMPARE(u.daten.Kopf().Zyklus, l.aufzeichnungen[2].zyklus);
    }

    // A logger that keeps several recordings halts when its memory is full: it reports no ring,
    // takes no ring, and the program shows it as stop-when-full.
    void mehrfachOhneRing() {
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(GeraetUmgebung::demo()));
        QVERIFY(u.verbinden(5));
        QVERIFY(u.daten.Info_LoggerMehrfach);
        QVERIFY(!u.daten.LoggerRingMemory);
        qint16 k = 0;
        double w = 49;
        qint32 z = -1;
        QCOMPARE(BusBefehl(5, befehl::Flag, k, w, z), 0);
        QCOMPARE(z, 0);
        QCOMPARE(BusBefehl(5, befehl::Steuerung, 0, 0), 0);   // stopped: settings may change
        QCOMPARE(BusBefehl(5, befehl::FlagSetzen, 1, 49), int(kNichtAngeboten));
        QCOMPARE(BusBefehl(5, befehl::FlagSetzen, 0, 49), 0);
    }

    // A line that dies during a readout is said to be lost, not an interface error; the records of
    // the blocks before stay, and the window says they are incomplete.
    void leitungWeg_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("silent line -23") << -23;
        QTest::newRow("line dropped -37") << -37;
        QTest::newRow("port gone -5") << -5;
    }
    void leitungWeg() {
        QFETCH(int, status);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(schreiber(1000), 0));
        QVERIFY(u.verbinden(1));
        u.anzeige.nachFortschritt = [&](int n) {
            if (n == 3) u.sim.bus().statusAntwort(1, befehl::Blocklesen, qint16(status), 0);
        };
        QCOMPARE(allesLesen(u), 120);
        QVERIFY(enthalten(*u.meldungen, 703));
        QVERIFY(enthalten(*u.meldungen, 781));
        QVERIFY(!enthalten(*u.meldungen, 720));
        for (const auto& m : u.meldungen->gezeigt) QVERIFY2(!m.text.contains(BusFehlertext(status)), qPrintable(m.text));
        QCOMPARE(u.daten.DatenErwartet, 1000);
    }

    // A vanished port ends the poll like a lost connection: the window is told to go.
    void portVerschwunden_data() {
        QTest::addColumn<int>("befehl");
        QTest::newRow("clock read") << int(befehl::UhrLesen);
        QTest::newRow("record count") << int(befehl::Datensaetze);
    }
    void portVerschwunden() {
        QFETCH(int, befehl);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(schreiber(10)));
        QVERIFY(u.verbinden(1));
        u.sim.bus().statusAntwort(1, befehl, -5, 0);
        u.sim.bus().uhr.vorstellen(31);
        bool weiter = true;
        for (int i = 0; i < 4 && weiter; ++i) weiter = u.geraet->LeseEchtzeit();
        QVERIFY(!weiter);
        QCOMPARE(gezeigt(*u.meldungen, 703), 1);
    }

    // Step tags follow the caption after ", ".
    void schrittImTitel() {
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(schreiber(10)));
        u.sim.bus().statusAntwort(1, 254, -21, 0);   // the program identification
        QVERIFY(!u.verbinden(1));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, BusFehlertext(-21));
        QCOMPARE(u.meldungen->gezeigt[0].titel, QStringLiteral("Logger, Programmkennung lesen"));
    }

    // A readout that ends early says so and marks the data incomplete; one that would replace a
    // complete table with fewer records asks first, and No keeps the table.
    void vorzeitigesEnde_data() {
        QTest::addColumn<bool>("vorherVollstaendig");
        QTest::addColumn<int>("wie");        // 0 Cancel after 3 blocks, 1 line lost after 3, 2 lost at once
        QTest::addColumn<int>("antwort");    // to the replace question
        QTest::addColumn<int>("datensaetze");
        QTest::addColumn<int>("erwartet");   // DatenErwartet afterwards
        QTest::addColumn<bool>("gefragt");
        QTest::newRow("cancel, nothing held") << false << 0 << 0 << 120 << 1000 << false;
        QTest::newRow("lost, nothing held") << false << 1 << 0 << 120 << 1000 << false;
        QTest::newRow("cancel over complete, No") << true << 0 << int(ID_NO) << 1000 << 0 << true;
        QTest::newRow("cancel over complete, Yes") << true << 0 << int(ID_YES) << 120 << 1000 << true;
        QTest::newRow("lost over complete, No") << true << 1 << int(ID_NO) << 1000 << 0 << true;
        QTest::newRow("lost at once over complete") << true << 2 << 0 << 1000 << 0 << false;
    }
    void vorzeitigesEnde() {
        QFETCH(bool, vorherVollstaendig);
        QFETCH(int, wie);
        QFETCH(int, antwort);
        QFETCH(int, datensaetze);
        QFETCH(int, erwartet);
        QFETCH(bool, gefragt);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(schreiber(1000), 0));
        QVERIFY(u.verbinden(1));
        if (vorherVollstaendig) {
            QCOMPARE(allesLesen(u), 1000);
            u.anzeige = Anzeige{};
            u.meldungen->gezeigt.clear();
        }
        const Werteblock vorher = u.daten.Werte();
        if (wie == 0) u.anzeige.abbrechenNach = 3;
        if (wie == 1)
            u.anzeige.nachFortschritt = [&](int n) {
                if (n == 3) u.sim.bus().stummeAdresse(1);
            };
        if (wie == 2) u.anzeige.beimBeginn = [&] { u.sim.bus().stummeAdresse(1); };
        // The end is said first (Cancel or the failure), then the question, if any, is answered.
        if (antwort) {
            u.meldungen->antwortQueue.enqueue(ID_OK);
            u.meldungen->antwortQueue.enqueue(antwort);
        }
        allesLesen(u);
        QCOMPARE(u.daten.P_Daten_Datensaetze(), datensaetze);
        QCOMPARE(u.daten.DatenErwartet, erwartet);
        QCOMPARE(gezeigt(*u.meldungen, 886), wie == 0 ? 1 : 0);
        const QString frage = LeseTextZahl(2003, 1000).arg(120);
        int fragen = 0;
        for (const auto& m : u.meldungen->gezeigt) fragen += m.text == frage ? 1 : 0;
        QCOMPARE(fragen, gefragt ? 1 : 0);
        if (datensaetze == 1000 && vorherVollstaendig) QVERIFY(u.daten.Werte() == vorher);
        // A complete readout clears the mark again.
        if (erwartet) {
            u.sim.bus().stummeAdresse(1, false);
            u.anzeige = Anzeige{};
            u.meldungen->antwortQueue.clear();
            QCOMPARE(allesLesen(u), 1000);
            QCOMPARE(u.daten.DatenErwartet, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TestGeraetVertrauen)
#include "test_geraet_vertrauen.moc"
