// The device procedures against the simulator: connecting every kind of logger, the state texts,
// the clock question, the poll rhythm and the memory readout with its block counts and values.

#include "GeraetFixture.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "sim/Bus.h"

#include <QtTest>

using namespace kv;

namespace {
// Joins the bus addresses of all channels in order. For the three-channel demo logger at address 2
// this gives "2,3,4".
QString adressen(const LoggerDaten& d) {
    QStringList l;
    for (const KanalDaten& k : d.Kanal) l << QString::number(k.Adresse);
    return l.join(u',');
}
// Counts the shown messages whose text starts with text number text. A prefix match also counts
// texts that have the logger's name appended.
int gezeigt(const SkriptMeldungen& m, int text) {
    int n = 0;
    for (const auto& x : m.gezeigt) n += x.text.startsWith(LeseText(text)) ? 1 : 0;
    return n;
}
// Counts the commands that go through the transaction layer, by code.
struct Zaehler {
    // Number of calls per command code b.
    QMap<int, int> befehle;
    QList<qint32> offsets;   // Zahl of every command 230
    // Wraps the current SXTransmit and forwards every call unchanged, so counting does not alter
    // the bus. The wrapper captures this, so the counter must live for as long as calls can reach
    // it.
    void installieren() {
        auto vorher = Bibliothek().SXTransmit;
        Bibliothek().SXTransmit = [this, vorher](int a, int b, qint16& k, double& w, qint32& z) {
            befehle[b]++;
            // Only the offset command's Zahl is recorded, before forwarding, as the value sent.
            if (b == befehl::Leseoffset) offsets << z;
            return vorher(a, b, k, w, z);
        };
    }
};
} // namespace

// Device procedures on an in-process simulator, each test building its own GeraetUmgebung, with
// some data-driven tests.
class TestDevice : public QObject {
    Q_OBJECT
private slots:
    // Registers the simulator once, before any test opens a port.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void verbinden_data();
    void verbinden();
    void kanalzahlSonderfaelle_data();
    void kanalzahlSonderfaelle();
    void fe7_data();
    void fe7();
    void version704();
    void zustandsTexte_data();
    void zustandsTexte();
    void sommerzeit_data();
    void sommerzeit();
    void uhrAbweichung_data();
    void uhrAbweichung();
    void pollRhythmus();
    void verbindungVerloren();
    void messwerteUndStatus();
    void aufzeichnungsverzeichnis();

    void blockgroessen_data();
    void blockgroessen();
    void blockzahlen_data();
    void blockzahlen();
    void lesefensterVerschieben();
    void startAmRaster_data();
    void startAmRaster();
    void fehlerwerte();
    void abbrechenNachDreiBloecken();
    void blockFehler_data();
    void blockFehler();
    void schreibenderLogger_data();
    void schreibenderLogger();
    void eineAufzeichnung();
    void loggerOhneUhr();
    void blockLesenVersuche();
};

// ---- connecting ----

void TestDevice::verbinden_data() {
    // Columns: the address to connect, the expected channel addresses and IDs, and the
    // multi-recording, clock, state text, name and ring-memory properties expected after
    // connecting.
    QTest::addColumn<int>("adresse");
    QTest::addColumn<QString>("kanalAdressen");
    QTest::addColumn<QString>("ids");
    QTest::addColumn<bool>("mehrfach");
    QTest::addColumn<bool>("uhr");
    QTest::addColumn<int>("zustandText");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ring");
    // Text 670 is the state text of a stopped logger (code 0) and 671 that of a running one (code
    // 1). Every row except "several recordings" uses ring memory.
    QTest::newRow("single channel, stopped") << 1 << "1" << "01200001" << false << true << 670 << "Cold store" << true;
    QTest::newRow("three designated channels") << 2 << "2,3,4" << "01210001 - 01210002 - 01210003" << false << true
                                               << 671 << "Supply air ... Outside" << true;
    // Several recordings halt when the memory is full: no ring.
    QTest::newRow("several recordings") << 5 << "5" << "01220001" << true << true << 671 << "Transport box" << false;
    // An empty name means the logger has no designation, which the check on LoggerBezeichner below
    // relies on.
    QTest::newRow("no clock, no designation") << 6 << "6" << "01230001" << false << false << 671 << "" << true;
    QTest::newRow("interface logger 381") << 7 << "7" << "38100001" << false << true << 670 << "Boiler flow" << true;
    QTest::newRow("pulse channel") << 8 << "8" << "13200001" << false << true << 670 << "Gas meter" << true;
    QTest::newRow("type byte 0x23") << 9 << "9" << "12300001" << false << true << 670 << "Fast sensor" << true;
    QTest::newRow("standard signal") << 11 << "11" << "01240001" << false << true << 670 << "Tank level" << true;
    QTest::newRow("three channels with errors") << 13 << "13,14,15" << "01260001 - 01260002 - 01260003" << false << true
                                                << 671 << "Lab temp ... Air pressure" << true;
    QTest::newRow("interface logger 981, low battery") << 16 << "16" << "98100001" << false << true << 670
                                                       << "Radio probe" << true;
}

// Connects one demo logger and compares everything the procedure read with the simulated logger it
// came from.
void TestDevice::verbinden() {
    QFETCH(int, adresse);
    QFETCH(QString, kanalAdressen);
    QFETCH(QString, ids);
    QFETCH(bool, mehrfach);
    QFETCH(bool, uhr);
    QFETCH(int, zustandText);
    QFETCH(QString, name);
    QFETCH(bool, ring);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::demo()));
    QVERIFY(u.verbinden(adresse));
    const LoggerDaten& d = u.daten;
    // The simulated logger is found by the ID the connection read, not by the address.
    sim::Logger& l = u.logger(quint32(d.ID));
    QCOMPARE(adressen(d), kanalAdressen);
    QCOMPARE(d.IDListe(), ids);
    QCOMPARE(d.P_Serien, l.kanaele.size());
    QCOMPARE(d.Info_LoggerMehrfach, mehrfach);
    QCOMPARE(d.P_IsEchtzeitLogger, uhr);
    QCOMPARE(u.anzeige.uhrKnopf, uhr);
    QCOMPARE(d.LoggerRingMemory, ring);
    QCOMPARE(d.P_Zykluszeit, l.zyklus);
    QCOMPARE(qint64(d.LoggerMaxDatensaetze), l.speicher);
    QCOMPARE(d.ProgKennung, l.progKennung);
    QCOMPARE(d.ProgVersion, double(l.progVersion));
    QCOMPARE(u.anzeige.zustand, LeseText(zustandText));
    QCOMPARE(u.anzeige.name, name);
    QCOMPARE(d.LoggerBezeichner, !name.isEmpty());
    // Active means any state other than the stopped one (text 670).
    QCOMPARE(d.LoggerAktiv, zustandText != 670);
    // The standard signal display is on only for program ID 75, which is the "standard signal"
    // row.
    QCOMPARE(u.anzeige.normsignal, l.progKennung == 75);
    QCOMPARE(u.anzeige.batterie, l.batterie);
    for (int i = 0; i < d.P_Serien; ++i) {
        QCOMPARE(d.Kanal[i].DP, l.kanaele[i].dp);
        QCOMPARE(d.Kanal[i].EinheitCode, l.kanaele[i].einheit);
        QCOMPARE(d.Kanal[i].MessartCode, l.kanaele[i].messart);
        QCOMPARE(d.Kanal[i].AnzeigeMin, l.kanaele[i].anzeigeMin);
        QCOMPARE(d.Kanal[i].AnzeigeMax, l.kanaele[i].anzeigeMax);
        // Live values are keyed by 1-based channel number.
        QCOMPARE(u.anzeige.werte.contains(i + 1), true);
    }
    // The count and times are compared only for active single-recording loggers, against the last
    // recording.
    if (d.LoggerAktiv && !mehrfach) {
        const int letzte = int(l.aufzeichnungen.size()) - 1;
        QCOMPARE(qint64(d.P_Datensaetze), l.gespeichert(letzte));
        if (uhr) {
            // Logger time of the newest record, and the first one a whole number of cycles before.
            QCOMPARE(SerialSekunden(d.P_LoggerStopp()), qint64(std::llround(l.neuesterZeitpunkt(letzte))));
            // For example, 500 records at a 60 s cycle start 499 × 60 = 29940 s before the newest
            // record.
            QCOMPARE(SerialSekunden(d.P_LoggerStart()),
                     qint64(std::llround(l.neuesterZeitpunkt(letzte) - double(d.P_Datensaetze - 1) * d.P_Zykluszeit)));
        }
    }
    if (mehrfach) {
        QCOMPARE(d.Info_LMA_Anzahl, int(l.aufzeichnungen.size()));
        QCOMPARE(u.anzeige.infoZeilen, 7);
        QCOMPARE(u.anzeige.info.value(6), QStringLiteral("%1 (%2 %3)").arg(l.aufzeichnungen.size())
                                              .arg(l.speicher - l.belegt()).arg(LeseText(869)));
    }
    // Only the Fe 7 logger asks anything at connection; the demo clocks run right.
    QCOMPARE(u.meldungen->gezeigt.size(), 0);
}

// kanalzahlAntwort is what the logger answers to the channel count query. 0 and -38 are taken as
// one channel, while -1 makes the procedure find the count through the identity, here 2.
void TestDevice::kanalzahlSonderfaelle_data() {
    QTest::addColumn<int>("antwort");
    QTest::addColumn<int>("kanaele");
    QTest::newRow("0 is one channel") << 0 << 1;
    QTest::newRow("-38 is one channel") << -38 << 1;
    QTest::newRow("-1: found again through the identity") << -1 << 2;
}

void TestDevice::kanalzahlSonderfaelle() {
    QFETCH(int, antwort);
    QFETCH(int, kanaele);
    GeraetUmgebung u;
    QJsonArray k;
    for (int i = 0; i < kanaele; ++i) k.append(QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("K%1").arg(i + 1)}});
    // The logger sits at address 4 with ID 12345679, so a second channel is expected at the next
    // address with the next ID.
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({{QStringLiteral("id"), QStringLiteral("12345679")},
                                                 {QStringLiteral("adresse"), 4},
                                                 {QStringLiteral("kanalzahlAntwort"), antwort},
                                                 {QStringLiteral("kanaele"), k}})));
    QVERIFY(u.verbinden(4));
    QCOMPARE(u.daten.P_Serien, kanaele);
    QCOMPARE(u.daten.Kanal[0].Adresse, qint16(4));
    if (kanaele == 2) {
        // The second channel has ID 12345680 and address 5: one more than the first in both.
        QCOMPARE(u.daten.IDListe(), QStringLiteral("12345679 - 12345680"));
        QCOMPARE(u.daten.Kanal[1].Adresse, qint16(5));
    }
}

// Yes makes the logger clear the channel status to 0, and No leaves it at 4096.
void TestDevice::fe7_data() {
    QTest::addColumn<int>("antwort");
    QTest::addColumn<int>("statusDanach");
    QTest::newRow("yes resets") << int(ID_YES) << 0;
    QTest::newRow("no keeps the error") << int(ID_NO) << 4096;
}

void TestDevice::fe7() {
    QFETCH(int, antwort);
    QFETCH(int, statusDanach);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::demo()));
    // The answer is queued before connecting, because the question is asked during verbinden.
    u.meldungen->antwortQueue.enqueue(antwort);
    QVERIFY(u.verbinden(12));   // connected either way
    // The question is asked exactly once, and the connection succeeds whatever the answer.
    QCOMPARE(gezeigt(*u.meldungen, 727), 1);
    // The question names the logger in its text, as the title does.
    for (const auto& m : u.meldungen->gezeigt)
        if (m.text.startsWith(LeseText(727))) {
            // The title must not be empty, and the text ends with text 902, ": " and that same
            // title.
            QVERIFY2(!m.titel.isEmpty() && m.text.endsWith(LeseText(902) + QStringLiteral(": ") + m.titel), qPrintable(m.text));
        }
    // 0x01250001 is the logger at address 12, so its first channel shows what the answer did.
    QCOMPARE(u.logger(0x01250001).kanaele[0].status, statusDanach);
}

// Program 32 with version 53 triggers message 704 once, and the version is shown as 5.3.
void TestDevice::version704() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({{QStringLiteral("programm"), 32}, {QStringLiteral("version"), 53}})));
    QVERIFY(u.verbinden(1));
    QCOMPARE(gezeigt(*u.meldungen, 704), 1);
    QCOMPARE(u.daten.VersionText(), QStringLiteral("5.3"));
}

// ---- state texts ----

void TestDevice::zustandsTexte_data() {
    // Columns: the state code, the state time as a serial date (0.0 means none), the expected
    // text, and whether the code marks the logger halted.
    QTest::addColumn<int>("code");
    QTest::addColumn<double>("zeit");
    QTest::addColumn<QString>("erwartet");
    QTest::addColumn<bool>("angehalten");
    // In the time part, text 964 stands between the date and the clock time.
    const QString um = QStringLiteral("11.12.2026 ") + LeseText(964) + QStringLiteral(" 08:00:00");
    const double t = SerialAusDatum(2026, 12, 11, 8, 0, 0);
    QTest::newRow("0") << 0 << 0.0 << LeseText(670) << false;
    QTest::newRow("1") << 1 << t << LeseText(671) << false;
    // Codes 2 and 4 join two texts with ", \r". With a time the first is 675 followed by the time,
    // without a time it is 672.
    QTest::newRow("2 with time") << 2 << t << LeseText(675) + um + QStringLiteral(", \r") + LeseText(676) << false;
    QTest::newRow("2 without time") << 2 << 0.0 << LeseText(672) + QStringLiteral(", \r") + LeseText(673) << false;
    QTest::newRow("4 with time") << 4 << t << LeseText(675) + um + QStringLiteral(", \r") + LeseText(677) << false;
    QTest::newRow("4 without time") << 4 << 0.0 << LeseText(672) + QStringLiteral(", \r") + LeseText(674) << false;
    // Code 6 puts the time after text 678, separated by a space.
    QTest::newRow("6") << 6 << t << LeseText(678) + u' ' + um << false;
    // Only code 7 marks the logger halted.
    QTest::newRow("7") << 7 << t << LeseText(679) << true;
    // Codes 3 and 5 produce an empty text.
    QTest::newRow("3 has no text") << 3 << 0.0 << QString() << false;
    QTest::newRow("5 has no text") << 5 << 0.0 << QString() << false;
}

void TestDevice::zustandsTexte() {
    QFETCH(int, code);
    QFETCH(double, zeit);
    QFETCH(QString, erwartet);
    QFETCH(bool, angehalten);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({})));
    QVERIFY(u.verbinden(1));
    // The flag is preset to the opposite of the expected value, so the comparison proves that
    // ZustandsText sets it in both directions.
    u.daten.P_LoggerHalted = !angehalten;
    QCOMPARE(u.geraet->ZustandsText(code, zeit), erwartet);
    QCOMPARE(u.daten.P_LoggerHalted, angehalten);
}

void TestDevice::sommerzeit_data() {
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("text");
    // A state time is a logger time: shown with the daylight saving of its own date.
    QTest::newRow("winter date") << SerialAusDatum(2026, 12, 11, 8, 0, 0) << " 11.12.2026 %1 08:00:00";
    // 08:00 logger time on a July date is shown as 09:00 because that date lies in daylight saving
    // time. The December date stays at 08:00.
    QTest::newRow("summer date") << SerialAusDatum(2027, 7, 11, 8, 0, 0) << " 11.07.2027 %1 09:00:00";
}

void TestDevice::sommerzeit() {
    QFETCH(double, start);
    QFETCH(QString, text);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({})));
    QVERIFY(u.verbinden(1));
    // Without the tz database the zone is invalid and the test is skipped rather than failing.
    const QTimeZone berlin("Europe/Berlin");
    if (!berlin.isValid()) QSKIP("time zone data not installed");
    // Replaces the time zone source with Europe/Berlin. ZeitzoneLesen then reads the zone from it
    // before the text is built.
    SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
    ZeitzoneLesen();
    // A logger with clock waiting for its start at 08:00 logger time.
    const QString t = u.geraet->ZustandsText(6, start);
    QCOMPARE(t, LeseText(678) + text.arg(LeseText(964)));
}

// ---- clock ----

void TestDevice::uhrAbweichung_data() {
    // The logger clock is offset by sekunden. fragen is how often question 734 must appear: the
    // limit lies between 540 and 660 s, in either direction.
    QTest::addColumn<int>("sekunden");
    QTest::addColumn<int>("fragen");
    QTest::newRow("11 minutes behind") << -660 << 1;
    QTest::newRow("9 minutes behind") << -540 << 0;
    QTest::newRow("11 minutes ahead") << 660 << 1;
}

void TestDevice::uhrAbweichung() {
    QFETCH(int, sekunden);
    QFETCH(int, fragen);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({{QStringLiteral("uhrAbweichung"), sekunden}})));
    // Yes is queued before connecting, because the question comes during verbinden.
    u.meldungen->antwortQueue.enqueue(ID_YES);
    QVERIFY(u.verbinden(1));
    QCOMPARE(gezeigt(*u.meldungen, 734), fragen);
    if (fragen) {
        // The question's title is the logger ID, a space and the logger type.
        QCOMPARE(u.meldungen->gezeigt[0].titel, QStringLiteral("01200001 ") + u.daten.P_LoggerTyp());
        // Yes set the logger clock to the PC's time.
        QVERIFY(std::abs(u.logger(0x01200001).uhrVersatz) < 1.0);
    }
}

// Counts the commands of a series of polls on a stopped logger, then after the clock moves and
// after the count changes.
void TestDevice::pollRhythmus() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({})));   // stopped
    QVERIFY(u.verbinden(1));
    // Starts the poll counter at 0, so the counts below refer to a known first poll.
    u.geraet->PollZaehler = 0;
    Zaehler z;
    z.installieren();
    // Eleven polls give three count reads and one state read. The clock is not read because the
    // simulated time has not moved.
    for (int i = 0; i < 11; ++i) QVERIFY(u.geraet->LeseEchtzeit());
    // The clock is read once and carried on; the count every fourth poll; the state after ten
    // (which asks a stopped logger once what its memory still keeps).
    QCOMPARE(z.befehle.value(befehl::UhrLesen), 0);
    QCOMPARE(z.befehle.value(befehl::Datensaetze), 3);
    QCOMPARE(z.befehle.value(befehl::Zustand), 1);
    // After eleven polls the counter is back at 0.
    QCOMPARE(u.geraet->PollZaehler, 0);
    u.sim.bus().uhr.vorstellen(31);
    QVERIFY(u.geraet->LeseEchtzeit());
    QCOMPARE(z.befehle.value(befehl::UhrLesen), 1);
    QCOMPARE(u.anzeige.info.value(0), QStringLiteral("10.12.2026, 12:00:31"));

    // A changed count reads the state at once; the periodic read still follows after ten polls.
    u.logger(0x01200001).zustand = 1;
    u.logger(0x01200001).aufzeichnungen = {sim::Aufzeichnung{}};
    u.logger(0x01200001).aufzeichnungen[0].erster = u.sim.bus().uhr.sekunden() - 600;
    u.logger(0x01200001).aufzeichnungen[0].laufend = true;
    // From here only the commands of the following polls are counted.
    z.befehle.clear();
    for (int i = 0; i < 3; ++i) QVERIFY(u.geraet->LeseEchtzeit());
    QCOMPARE(z.befehle.value(befehl::Zustand), 1);   // poll 4: count changed
    QVERIFY(u.daten.LoggerAktiv);
    for (int i = 0; i < 7; ++i) QVERIFY(u.geraet->LeseEchtzeit());
    QCOMPARE(z.befehle.value(befehl::Zustand), 2);   // poll 11
}

void TestDevice::verbindungVerloren() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger({})));
    QVERIFY(u.verbinden(1));
    // Address 1 stops answering. The poll after a 60 s advance fails and shows text 703 exactly
    // once.
    u.sim.bus().stummeAdresse(1);
    u.sim.bus().uhr.vorstellen(60);
    QVERIFY(!u.geraet->LeseEchtzeit());
    QCOMPARE(gezeigt(*u.meldungen, 703), 1);
    // After the loss the live values cannot be shown either.
    QVERIFY(!u.geraet->ZeigeMesswerte());
}

void TestDevice::messwerteUndStatus() {
    GeraetUmgebung u;
    // Channel A carries measurement error 2, and channel B carries status 0x8004 with a valid
    // reading.
    QJsonObject l{{QStringLiteral("kanaele"),
                   QJsonArray{QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("A")}, {QStringLiteral("dp"), 2},
                                          {QStringLiteral("messwertFehler"), 2}},
                              QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("B")}, {QStringLiteral("dp"), 2},
                                          {QStringLiteral("status"), 0x8004}}}}};
    l[QStringLiteral("batterie")] = 100;
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger(l)));
    QVERIFY(u.verbinden(1));
    // Channel 1's measurement error appears as the error text for 16354, not as a number.
    QCOMPARE(u.anzeige.werte.value(1), MesswertFehlertext(16354));
    // Channel 2 shows text 702 in place of a value.
    QCOMPARE(u.anzeige.werte.value(2), LeseText(702));
    bool w = false, f = false;
    // Its status text comes from BusStatusText, and the channel is marked red.
    QCOMPARE(u.anzeige.status.value(2), BusStatusText(0x8004, w, f));
    QVERIFY(u.anzeige.statusRot.value(2));
    QVERIFY(u.anzeige.batterieRot);
    QCOMPARE(u.geraet->BatterieAnfrage, 10);   // the full bar is read again at the next state read
    QCOMPARE(u.anzeige.status.value(1), QStringLiteral("ok"));
}

// Reads the recording directory of the three-recording logger at address 5 and checks when it is
// read again.
void TestDevice::aufzeichnungsverzeichnis() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::demo()));
    QVERIFY(u.verbinden(5));
    sim::Logger& l = u.logger(0x01220001);
    u.geraet->AufzeichnungenDarstellen();
    QVERIFY(u.daten.Info_LMA_InfosGeladen);
    // All three recordings are listed, and index 2, the newest, is selected.
    QCOMPARE(u.anzeige.aufzeichnungen, (QList<int>{0, 1, 2}));
    QCOMPARE(u.daten.Info_LMA_AufzeichnungsIndex, qint16(2));
    for (int k = 0; k < 3; ++k) {
        QCOMPARE(qint64(u.daten.LMA_Datensaetze[k]), l.gespeichert(k));
        QCOMPARE(u.daten.LMA_Zyklus[k], l.aufzeichnungen[k].zyklus);
        // Each recording's stop time matches the simulated time of its newest record to the
        // second.
        QCOMPARE(SerialSekunden(u.daten.LMA_Stopp[k]), qint64(std::llround(l.neuesterZeitpunkt(k))));
    }
    QCOMPARE(u.daten.LMA_Datensaetze[1], 288);
    // Already current: nothing is read again; once cleared, only the newest one is.
    u.geraet->AufzeichnungenDarstellen();
    QCOMPARE(u.anzeige.aufzeichnungen.size(), 3);
    // After time moves on and the loaded flag is cleared, only the newest recording is read again.
    // It is appended, giving {0, 1, 2, 2}, and its count is updated.
    u.sim.bus().uhr.vorstellen(240);
    u.daten.Info_LMA_InfosGeladen = false;
    u.geraet->AufzeichnungenDarstellen();
    QCOMPARE(u.anzeige.aufzeichnungen, (QList<int>{0, 1, 2, 2}));
    QCOMPARE(qint64(u.daten.LMA_Datensaetze[2]), l.gespeichert(2));
}

// ---- readout ----

namespace {
// A logger with clock recording one channel (cycle 60 s) whose memory holds n records.
QJsonObject schreiber(qint64 n, int kanaele = 1) {
    // Channels K1, K2, … each with dp 1. The single recording runs, its newest record is now, and
    // the memory of 200000 leaves room for any n used here.
    QJsonArray k;
    for (int i = 0; i < kanaele; ++i)
        k.append(QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("K%1").arg(i + 1)}, {QStringLiteral("dp"), 1}});
    return GeraetUmgebung::einLogger(
        {{QStringLiteral("zyklus"), 60}, {QStringLiteral("speicher"), 200000}, {QStringLiteral("zustand"), 1},
         {QStringLiteral("kanaele"), k},
         {QStringLiteral("aufzeichnungen"),
          QJsonArray{QJsonObject{{QStringLiteral("zyklus"), 60}, {QStringLiteral("datensaetze"), n},
                                 {QStringLiteral("neuester"), 0}, {QStringLiteral("laufend"), true}}}}});
}

// Reads everything the logger holds; returns the number of records the window got.
qint32 allesLesen(GeraetUmgebung& u) {
    // LeseStart and LeseStopp span the whole memory. The wanted count is computed before the read,
    // which uses the same range.
    double start = u.geraet->LeseStart(), stop = u.geraet->LeseStopp();
    u.geraet->LLS_CalcNrOfValuesWanted(start, stop);
    u.geraet->LLS_LeseLoggerspeicher(start, stop);
    return u.daten.P_Daten_Datensaetze();
}

// Every held value equals the generator's, record i of the window being record erster + i - 1.
bool gleichGenerator(GeraetUmgebung& u, int aufzeichnung, qint64 erster) {
    // The simulated logger is found by the ID the connection read.
    sim::Logger& l = u.logger(quint32(u.daten.ID));
    for (qint32 i = 1; i <= u.daten.P_Daten_Datensaetze(); ++i)
        for (int s = 1; s <= u.daten.P_Daten_Serien(); ++s) {
            // Record i of the window is generator record erster + i - 1. In startAmRaster's 620 s
            // row, erster is 10, so window record 1 is record 10.
            const double e = GespeicherterWert(l.erwarteterWert(aufzeichnung, s - 1, erster + i - 1));
            if (u.daten.P_Daten_Y(s, i) != e) {
                qWarning() << "record" << i << "series" << s << u.daten.P_Daten_Y(s, i) << "expected" << e;
                return false;
            }
        }
    return true;
}
} // namespace

// Columns: the converter code, the dial-up flag, the expected block size, and the read window.
void TestDevice::blockgroessen_data() {
    QTest::addColumn<int>("umsetzer");
    QTest::addColumn<bool>("fern");
    QTest::addColumn<int>("block");
    QTest::addColumn<int>("fenster");
    // Each window is the largest multiple of the block size not above 65535: 1638 × 40 = 65520,
    // 468 × 140 = 65520, 257 × 255 = 65535 and 262 × 250 = 65500.
    QTest::newRow("SX2000") << 0 << false << 40 << 65520;
    QTest::newRow("SX3000") << 1 << false << 140 << 65520;
    QTest::newRow("other, direct") << 9 << false << 255 << 65535;
    QTest::newRow("other, dial-up") << 6 << true << 250 << 65500;
}

void TestDevice::blockgroessen() {
    QFETCH(int, umsetzer);
    QFETCH(bool, fern);
    QFETCH(int, block);
    QFETCH(int, fenster);
    QCOMPARE(BlockgroesseFuer(umsetzer, fern), block);
    QCOMPARE(Lesefenster(block), fenster);
}

// Columns: the converter code, the number of records, the number of channels, and the expected
// blocks per channel.
void TestDevice::blockzahlen_data() {
    QTest::addColumn<int>("umsetzer");
    QTest::addColumn<int>("datensaetze");
    QTest::addColumn<int>("kanaele");
    QTest::addColumn<int>("bloecke");
    // 1000 / 40 = 25 blocks exactly, while 1001 needs a 26th block holding one record.
    QTest::newRow("SX2000, 1000 records: 25 blocks of 40") << 0 << 1000 << 1 << 25;
    QTest::newRow("SX2000, 1001 records: a 26th block of one") << 0 << 1001 << 1 << 26;
    // 1000 / 140 leaves a remainder, so 8 blocks per channel; 1000 / 255 likewise gives 4.
    QTest::newRow("SX3000, two channels: 140 per block") << 1 << 1000 << 2 << 8;
    QTest::newRow("cable: 255 per block") << 9 << 1000 << 1 << 4;
}

void TestDevice::blockzahlen() {
    QFETCH(int, umsetzer);
    QFETCH(int, datensaetze);
    QFETCH(int, kanaele);
    QFETCH(int, bloecke);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(datensaetze, kanaele), umsetzer));
    QVERIFY(u.verbinden(1));
    QCOMPARE(u.daten.P_Datensaetze, datensaetze);
    QCOMPARE(allesLesen(u), datensaetze);
    // There is one progress report per block and channel, for example 8 × 2 = 16 at SX3000.
    QCOMPARE(u.anzeige.fortschritt.size(), bloecke * kanaele);
    QCOMPARE(u.anzeige.fortschritt.last(), 100);
    QVERIFY(u.anzeige.gelesen);
    QCOMPARE(u.daten.P_Daten_Serien(), kanaele);
    QCOMPARE(u.daten.Kopf().Zyklus, 60);
    QCOMPARE(SerialSekunden(u.daten.Kopf().Stopp), SerialSekunden(u.daten.LoggerStopp));
    // The window starts at the oldest record the memory still holds.
    QVERIFY(gleichGenerator(u, 0, u.logger(0x01200001).aeltester(0)));
    QVERIFY(u.meldungen->gezeigt.isEmpty());
    // The alarm limits that colour the table came with the readout.
    QCOMPARE(u.daten.Alarm[0].MinGrenze, u.logger(0x01200001).kanaele[0].alarmMin);
    QCOMPARE(u.daten.Alarm[kanaele - 1].MaxGrenze, u.logger(0x01200001).kanaele[kanaele - 1].alarmMax);
    QVERIFY(!u.logger(0x01200001).lesebasis.has_value());   // the read offset is reset at the end
}

void TestDevice::lesefensterVerschieben() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(100000), 9));
    QVERIFY(u.verbinden(1));
    Zaehler z;
    z.installieren();
    QCOMPARE(allesLesen(u), 100000);
    // 393 blocks of 255; block 258 would start at 65535, so the window moves on by 65535 first.
    QCOMPARE(u.anzeige.fortschritt.size(), 393);
    // Three offset commands in this order: 99999 (100000 − 1) at the start, −65535 when the window
    // moves on, and −1 at the end.
    QCOMPARE(z.offsets, (QList<qint32>{99999, -65535, -1}));
    QVERIFY(gleichGenerator(u, 0, u.logger(0x01200001).aeltester(0)));
}

// Records lie on a 60 s grid from the first one.
void TestDevice::startAmRaster_data() {
    QTest::addColumn<int>("versatzSekunden");   // wanted start after the first record
    QTest::addColumn<int>("ersterGelesen");     // 0-based record of the first value read
    QTest::newRow("before the first record") << -3600 << 0;
    // 620 s is 10 cycles plus 20 s and starts at record 10. 640 s lies closer to the next record
    // and starts at 11.
    QTest::newRow("20 s after a record") << 620 << 10;
    QTest::newRow("40 s after a record") << 640 << 11;
    // 6000 s is exactly 100 cycles, so record 100 is the first one read.
    QTest::newRow("on a record") << 6000 << 100;
}

void TestDevice::startAmRaster() {
    QFETCH(int, versatzSekunden);
    QFETCH(int, ersterGelesen);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(200)));
    QVERIFY(u.verbinden(1));
    // LeseStart is the time of the first record, and the stop is set at record 150.
    const double erster = u.geraet->LeseStart();
    double start = erster + versatzSekunden / SekundenProTag;
    double stop = erster + 150 * 60 / SekundenProTag;
    u.geraet->LLS_LeseLoggerspeicher(start, stop);
    QCOMPARE(SerialSekunden(u.daten.Kopf().Start), SerialSekunden(erster + ersterGelesen * 60 / SekundenProTag));
    // Records from the first one read up to 150 inclusive: the 620 s row gives 151 − 10 = 141.
    QCOMPARE(u.daten.P_Daten_Datensaetze(), 151 - ersterGelesen);
    // The read leaves the caller's stop time unchanged.
    QCOMPARE(SerialSekunden(stop), SerialSekunden(erster + 150 * 60 / SekundenProTag));
    QVERIFY(gleichGenerator(u, 0, ersterGelesen));
}

void TestDevice::fehlerwerte() {
    // GespeicherterWert maps the generator's error value 100000003.0 to the stored 16355. Ordinary
    // values, including 16351.9 and negative ones, stay unchanged.
    QCOMPARE(GespeicherterWert(100000003.0), 16355.0);
    QCOMPARE(GespeicherterWert(16351.9), 16351.9);
    QCOMPARE(GespeicherterWert(-12.5), -12.5);
    GeraetUmgebung u;
    // A halted logger (state 7) whose only recording ended 60 s ago holds three explicit values:
    // 1.5, an error 3 and 16351.9.
    QJsonObject l{{QStringLiteral("zustand"), 7},
                  {QStringLiteral("aufzeichnungen"),
                   QJsonArray{QJsonObject{{QStringLiteral("zyklus"), 60}, {QStringLiteral("neuester"), -60},
                                          {QStringLiteral("werte"),
                                           QJsonArray{QJsonArray{1.5, QJsonObject{{QStringLiteral("fehler"), 3}}, 16351.9}}}}}}};
    QVERIFY(u.oeffnen(GeraetUmgebung::einLogger(l)));
    QVERIFY(u.verbinden(1));
    QVERIFY(u.daten.P_LoggerHalted);
    QCOMPARE(allesLesen(u), 3);
    QCOMPARE(u.daten.P_Daten_Y(1, 1), 1.5);
    // The error record is stored as 16355, and FehlerwertText renders it as the text for 16355.
    QCOMPARE(u.daten.P_Daten_Y(1, 2), 16355.0);
    QCOMPARE(u.daten.P_Daten_Y(1, 3), 16351.9);
    QCOMPARE(FehlerwertText(u.daten.P_Daten_Y(1, 2)), MesswertFehlertext(16355));
}

void TestDevice::abbrechenNachDreiBloecken() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(1000, 2), 0));
    QVERIFY(u.verbinden(1));
    // The display cancels after its third progress report.
    u.anzeige.abbrechenNach = 3;
    // 120 records are three blocks of 40, and six reports are those three blocks for each of the
    // two channels. The cancelled readout still counts as read.
    QCOMPARE(allesLesen(u), 120);
    QCOMPARE(u.anzeige.fortschritt.size(), 6);
    QVERIFY(u.anzeige.gelesen);
    QVERIFY(gleichGenerator(u, 0, u.logger(0x01200001).aeltester(0)));
}

void TestDevice::blockFehler_data() {
    QTest::addColumn<int>("stummNach");   // progress reports before the logger falls silent
    QTest::addColumn<int>("behalten");
    // The earlier complete data are replaced only when the user agrees (Yes below); nothing read
    // replaces nothing.
    QTest::newRow("the first block fails: the earlier data stay") << 0 << 1000;
    // With silence after the third progress report, three blocks of 40, that is 120 records, are
    // kept.
    QTest::newRow("the fourth block fails: three blocks stay") << 3 << 120;
}

void TestDevice::blockFehler() {
    QFETCH(int, stummNach);
    QFETCH(int, behalten);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(1000), 0));
    QVERIFY(u.verbinden(1));
    // Data of an earlier readout, which a failing new readout replaces.
    QCOMPARE(allesLesen(u), 1000);
    // Clears the display record, so only the second readout's reports and flags are checked.
    u.anzeige = Anzeige{};
    u.meldungen->antwortQueue.enqueue(ID_OK);    // the failure
    u.meldungen->antwortQueue.enqueue(ID_YES);   // replace the complete data with fewer records
    // The logger falls silent either as the readout begins or right after the chosen progress
    // report.
    auto verstummen = [&u] { u.sim.bus().stummeAdresse(1); };
    if (stummNach > 0) {
        u.anzeige.nachFortschritt = [&](int n) {
            if (n == stummNach) verstummen();
        };
    } else {
        u.anzeige.beimBeginn = verstummen;
    }
    allesLesen(u);
    // With nothing read the earlier 1000 records stay. With 120 read, and Yes given, they replace
    // the earlier data.
    QCOMPARE(u.daten.P_Daten_Datensaetze(), behalten);
    QVERIFY(!u.anzeige.verworfen);
    // The readout counts as read only when partial data replaced the earlier ones.
    QCOMPARE(u.anzeige.gelesen, behalten < 1000);
    bool gemeldet = false;
    // Either way the failure is reported with text 781.
    for (const auto& m : u.meldungen->gezeigt) gemeldet = gemeldet || m.text.contains(LeseText(781));
    QVERIFY(gemeldet);
    if (behalten) QVERIFY(gleichGenerator(u, 0, u.logger(0x01200001).aeltester(0)));
}

void TestDevice::schreibenderLogger_data() {
    QTest::addColumn<int>("aenderungen");
    QTest::addColumn<bool>("gelesen");
    // Up to 30 records written during the readout are tolerated. At 31 the readout stops with a
    // synchronisation error (text 444) and keeps no data.
    QTest::newRow("one new record: counted again") << 1 << true;
    QTest::newRow("30 new records: still read") << 30 << true;
    QTest::newRow("31 new records: synchronisation error") << 31 << false;
}

void TestDevice::schreibenderLogger() {
    QFETCH(int, aenderungen);
    QFETCH(bool, gelesen);
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(500)));
    QVERIFY(u.verbinden(1));
    // The logger writes a record right after each offset command.
    u.sim.bus().datensatzNach(1, befehl::Leseoffset, aenderungen);
    allesLesen(u);
    QCOMPARE(u.anzeige.gelesen, gelesen);
    bool synchronisation = false;
    for (const auto& m : u.meldungen->gezeigt) synchronisation = synchronisation || m.text.startsWith(LeseText(444));
    QCOMPARE(synchronisation, !gelesen);
    if (gelesen) {
        // The range asked for stays the 500 records; the logger's count is the new one.
        QCOMPARE(u.daten.P_Datensaetze, 500 + aenderungen);
        QCOMPARE(u.daten.P_Daten_Datensaetze(), 500);
        QVERIFY(gleichGenerator(u, 0, u.logger(0x01200001).aeltester(0)));
    } else {
        // After the synchronisation error the window holds no record at all.
        QCOMPARE(u.daten.P_Daten_Datensaetze(), 0);
    }
}

void TestDevice::eineAufzeichnung() {
    GeraetUmgebung u;
    // Converter 0 gives blocks of 40.
    QVERIFY(u.oeffnen(GeraetUmgebung::demo(), 0));
    QVERIFY(u.verbinden(5));
    u.geraet->AufzeichnungenDarstellen();
    // Selects index 1, the finished 288-record recording with a 600 s cycle. Setting the file
    // pointer returns 0, and the selection then counts as a finished recording.
    u.daten.Info_LMA_AufzeichnungsIndex = 1;
    QCOMPARE(u.geraet->LLS_SetzeFileZeiger(), 0);
    QVERIFY(u.geraet->FertigeAufzeichnungGewaehlt());
    QCOMPARE(allesLesen(u), 288);
    QCOMPARE(u.daten.Kopf().Zyklus, 600);
    QCOMPARE(u.daten.P_Zykluszeit, 120);   // the logger's own cycle is not the recording's
    // The data are marked as coming from recording 1, and their stop time is that recording's.
    QVERIFY(u.daten.DatenAusAufzeichnung);
    QCOMPARE(u.daten.DatenAufzeichnungsIndex, qint16(1));
    QCOMPARE(SerialSekunden(u.daten.Kopf().Stopp), SerialSekunden(u.daten.LMA_Stopp[1]));
    QVERIFY(gleichGenerator(u, 1, 0));
    QCOMPARE(u.anzeige.fortschritt.size(), 8);   // 288 = 7 x 40 + 8
}

void TestDevice::loggerOhneUhr() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(GeraetUmgebung::demo()));
    // Address 6 is the demo logger without a clock.
    QVERIFY(u.verbinden(6));
    QVERIFY(!u.daten.P_IsEchtzeitLogger);
    sim::Logger& l = u.logger(0x01230001);
    // Even without a clock, the count and stop time match the simulator.
    QCOMPARE(qint64(u.daten.P_Datensaetze), l.gespeichert(0));
    QCOMPARE(SerialSekunden(u.daten.LoggerStopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
    QCOMPARE(allesLesen(u), u.daten.P_Datensaetze);
    QVERIFY(gleichGenerator(u, 0, l.aeltester(0)));
    QCOMPARE(SerialSekunden(u.daten.Kopf().Stopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
}

// Calls BlockLesen directly, without connecting, to count the waits between its attempts.
void TestDevice::blockLesenVersuche() {
    GeraetUmgebung u;
    QVERIFY(u.oeffnen(schreiber(100)));
    int wartet = 0;
    // The bus clock's wait hook only counts calls, so no real time passes.
    SetzeBusUhr({{}, [&wartet](double) { ++wartet; }});
    std::vector<double> w;
    // A block that answers at once needs no wait.
    QCOMPARE(BlockLesen(1, 0, 40, w), 0);
    QCOMPARE(wartet, 0);
    u.sim.bus().stummeAdresse(1);
    // With address 1 silent, every attempt fails and the call returns -23.
    QCOMPARE(BlockLesen(1, 0, 40, w), -23);
    QCOMPARE(wartet, 3);   // before the third and fourth attempt, and after the last
}

// Builds main with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestDevice)
#include "test_device.moc"
