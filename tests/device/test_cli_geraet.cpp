// korvedat-cli status and read: the same device procedures as a window, on the demo bus and on a
// scenario with a simulated clock, whose values the test computes from the generator.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/sentrax/Sentrax.h"
#include "data/DatenDatei.h"
#include "device/Geraet.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;

namespace {
// Outcome of one run of the tool: its exit code and its standard output and standard error, each
// decoded as UTF-8.
struct Lauf {
    int rc = -1;
    QString aus, fehler;
};
// Runs the tool and waits for it to finish. A non-empty locale sets both LC_ALL and LANG on a copy
// of the system environment, so that the tool reads dates in that region's form. An empty locale
// leaves the inherited environment as it is. The tool can take up to 60 s before its output is
// collected.
Lauf cli(const QStringList& args, const QString& locale = {}) {
    QProcess p;
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("LANG"), locale);
        p.setProcessEnvironment(env);
    }
    p.setProgram(QStringLiteral(KORVEDAT_CLI));
    // --lang en comes before the caller's arguments. The texts the tool writes are then the
    // English ones, which initTestCase selects with SetzeSprachBasis, so the LeseText comparisons
    // below match.
    p.setArguments(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
    p.start();
    p.waitForFinished(60000);
    // Both streams are read only after the process has ended, so each holds everything the run
    // wrote.
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Two loggers on a clock standing at 10.12.2026 12:00: a three-channel logger recording 500
// records at address 1, and a logger with three recordings at address 5.
const QByteArray kSzenario = R"({
  "uhr": {"simuliert": true, "start": "2026-12-10T12:00:00"},
  "logger": [
    {"id": "01210001", "adresse": 1, "zyklus": 60, "speicher": 32000, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
     "kanaele": [{"bezeichner": "A", "dp": 1}, {"bezeichner": "B", "dp": 2},
                 {"bezeichner": "C", "dp": 1, "fehlerAlle": 50, "fehlerCode": 4}]},
    {"id": "01220001", "adresse": 5, "mehrfach": true, "speicher": 64000, "zyklus": 120, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 1440, "neuester": -604800},
                        {"zyklus": 600, "datensaetze": 288, "neuester": -259200},
                        {"zyklus": 120, "datensaetze": 720, "neuester": 0, "laufend": true}],
     "kanaele": [{"bezeichner": "Box"}]}
  ]})";
} // namespace

// Drives the tool as a separate process in three ways: on the DEMO port, on a SIM: port that opens
// the scenario file, and on a pseudo-terminal served by sentrax-sim. The scenario file and every
// output file live in dir, which QTemporaryDir removes together with the test object.
class TestCliGeraet : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Path of bus.json, written once in initTestCase. Every SIM: port and every sentrax-sim
    // --scenario refers to this path.
    QString szenario;

    // The values of the file equal the generator's (the same scenario, opened in this process).
    bool gleichGenerator(const LoggerDaten& d, quint32 id, int aufzeichnung, qint64 ersterRecord) {
        // Opens the very scenario the tool used, so the generator produces the same values in this
        // process. A negative result from opening counts as a mismatch.
        if (sentrax::SXOpenCom(QStringLiteral("SIM:") + szenario, 4800, 1) < 0) return false;
        // Looks up the simulated logger by its ID. A null result makes gleich false, so the loop
        // below is skipped.
        sim::Logger* l = sentrax::TestSimulator()->loggerMitId(id);
        bool gleich = l != nullptr;
        // File records are 1-based and map to generator record ersterRecord + i - 1. In "the last
        // hour" ersterRecord is 439, so file record 1 is generator record 439 and record 61 is
        // 499, the newest of the 500.
        for (qint32 i = 1; gleich && i <= d.P_Daten_Datensaetze(); ++i)
            for (int s = 1; s <= d.P_Daten_Serien(); ++s)
                if (d.P_Daten_Y(s, i) != GespeicherterWert(l->erwarteterWert(aufzeichnung, s - 1, ersterRecord + i - 1))) {
                    qWarning() << "record" << i << "series" << s;
                    gleich = false;
                    // break only leaves the series loop. The outer loop stops because its
                    // condition tests gleich.
                    break;
                }
        // Closed on every path that opened, so the next call or the next test can open the port
        // again.
        sentrax::SXCloseCom();
        return gleich;
    }

private slots:
    // Prepares this process the way the tool prepares itself: it registers the simulator, sets
    // English texts and the bus texts, and takes the region and time zone from the environment.
    // DatumZeitText in lesen_data therefore yields the strings the tool prints and accepts. It
    // then writes the scenario file.
    void initTestCase() {
        sentrax::SimulatorRegistrieren();
        SetzeSprachBasis(Englisch);
        BusTexteFuerDatenInstallieren();
        Region() = RegionAusSystem();   // the tool's, under the same environment
        ZeitzoneLesen();
        // The QFile closes when initTestCase returns, so the file is complete before any test
        // starts the tool.
        szenario = dir.filePath(QStringLiteral("bus.json"));
        QFile f(szenario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSzenario);
    }

    // On DEMO with converter 1, address 2 is the three-channel logger, so the identity line joins
    // three IDs. LeseText(671) is the state text for code 1, as zustandsTexte in the device tests
    // shows.
    void statusDemo() {
        const Lauf l = cli({"status", "--port", "DEMO", "--converter", "1", "--address", "2"});
        QCOMPARE(l.rc, 0);
        QVERIFY(l.aus.contains(QStringLiteral("01210001 - 01210002 - 01210003")));
        QVERIFY(l.aus.contains(LeseText(671)));
        QVERIFY(l.aus.contains(QStringLiteral("(Return air):\t")));
        QVERIFY(l.aus.contains(LeseText(903) + QStringLiteral(":\t85%")));
        // The status run asks nothing and reports no error, so standard error stays empty.
        QVERIFY(l.fehler.isEmpty());
    }

    // Address 12 on the demo bus is the Fe 7 logger. The tool answers question 727 from its
    // switches instead of asking, and writes both the question and the answer to standard error.
    void fragenPerSchalter_data() {
        QTest::addColumn<QStringList>("schalter");
        QTest::addColumn<QString>("antwort");
        // Without a switch the answer is no, so the Fe 7 error stays set.
        QTest::newRow("default: leave Fe 7 set") << QStringList{} << "-> no";
        QTest::newRow("--reset-fe7") << QStringList{"--reset-fe7"} << "-> yes";
    }
    void fragenPerSchalter() {
        QFETCH(QStringList, schalter);
        QFETCH(QString, antwort);
        // The switch under test is appended after the fixed arguments. The run must still succeed
        // whichever answer is given.
        const Lauf l = cli(QStringList{"status", "--port", "DEMO", "--converter", "1", "--address", "12"} + schalter);
        QCOMPARE(l.rc, 0);
        QVERIFY(l.fehler.contains(LeseText(727)));
        QVERIFY(l.fehler.contains(antwort));
    }

    // Columns: the selection arguments, the bus address, the expected record count, the 0-based
    // recording index for the generator, the generator record of the first file record, and an
    // optional locale for the tool.
    void lesen_data() {
        QTest::addColumn<QStringList>("auswahl");
        QTest::addColumn<int>("adresse");
        QTest::addColumn<int>("datensaetze");
        QTest::addColumn<int>("aufzeichnung");
        QTest::addColumn<int>("ersterRecord");
        QTest::addColumn<QString>("locale");
        // --all reads every record of the three-channel logger at address 1, starting with
        // generator record 0.
        QTest::newRow("all") << QStringList{"--all"} << 1 << 500 << 0 << 0 << QString();
        // From 11:00 to 12:00 inclusive at a 60 s cycle gives 61 records. The newest record, at
        // 12:00, is index 499, so the first is 499 - 60 = 439. The --from uses the T form and the
        // --to uses a space, and both are accepted.
        QTest::newRow("the last hour") << QStringList{"--from", "2026-12-10T11:00:00", "--to", "2026-12-10 12:00"} << 1 << 61
                                       << 0 << 439 << QString();
        // The date and time exactly as the program shows them, and an open end.
        const double elf = SerialAusDatum(2026, 12, 10, 11, 0, 0), zwoelf = SerialAusDatum(2026, 12, 10, 12, 0, 0);
        // Both times are printed in the region set in initTestCase, which is the form the tool
        // itself shows.
        QTest::newRow("as shown") << QStringList{"--from", DatumZeitText(elf), "--to", DatumZeitText(zwoelf)} << 1 << 61 << 0
                                  << 439 << QString();
        // Without --to the range runs to the newest record, which is again 61 records from 439.
        QTest::newRow("as shown, from only") << QStringList{"--from", DatumZeitText(elf)} << 1 << 61 << 0 << 439 << QString();
        // Under de_DE the tool reads day.month.year. 11:00 to 11:30 at 60 s gives 31 records,
        // starting at record 439 as before.
        QTest::newRow("German regional form") << QStringList{"--from", "10.12.2026 11:00:00", "--to", "10.12.2026 11:30"} << 1
                                              << 31 << 0 << 439 << QStringLiteral("de_DE.UTF-8");
        // The recording began at 03:41: from midnight on to 04:00 are its first 20 records.
        QTest::newRow("a date alone") << QStringList{"--from", DatumText(SerialAusDatum(2026, 12, 10)), "--to", "2026-12-10 04:00"}
                                      << 1 << 20 << 0 << 0 << QString();
        // --recording counts from 1, so 2 selects index 1 of the three recordings at address 5:
        // 288 records.
        QTest::newRow("recording 2 of 3") << QStringList{"--recording", "2"} << 5 << 288 << 1 << 0 << QString();
        // With no selection at address 5 the newest recording, index 2, is read whole: 720
        // records.
        QTest::newRow("the newest recording") << QStringList{} << 5 << 720 << 2 << 0 << QString();
    }
    void lesen() {
        QFETCH(QStringList, auswahl);
        QFETCH(int, adresse);
        QFETCH(int, datensaetze);
        QFETCH(int, aufzeichnung);
        QFETCH(int, ersterRecord);
        QFETCH(QString, locale);
        // Each row writes its own file, named after its data tag, so no row ever finds an existing
        // file (vorhandeneDateiBleibt shows that an existing file is refused).
        const QString ziel = dir.filePath(QStringLiteral("%1.kv1").arg(QTest::currentDataTag()));
        const Lauf l = cli(QStringList{"read", "--port", "SIM:" + szenario, "--converter", "0", "--address",
                                       QString::number(adresse), "--out", ziel} + auswahl, locale);
        // On failure the tool's standard error becomes the failure message.
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        // The tool's first output line begins with the number of records it wrote.
        QVERIFY(l.aus.startsWith(QString::number(datensaetze) + QStringLiteral(" records")));
        LoggerDaten d;
        // DateiLaden reports success as 0. The record count is then taken from the file, not from
        // the tool's output.
        QCOMPARE(DateiLaden(ziel, d), 0);
        QCOMPARE(d.P_Daten_Datensaetze(), datensaetze);
        // Only addresses 1 and 5 occur in the data, so anything other than 1 means the logger at
        // address 5.
        QVERIFY(gleichGenerator(d, adresse == 1 ? 0x01210001 : 0x01220001, aufzeichnung, ersterRecord));
        // The channel designations reach the file: channel index 1 of the address-1 logger is "B"
        // in the scenario.
        if (adresse == 1) QCOMPARE(d.Kanal[1].Bezeichner, QStringLiteral("B"));
    }

    // Exit code 2 marks a rejected call and 1 a failure on the bus. meldung is a piece of text
    // that standard error must contain.
    void falscheAufrufe_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("meldung");
        // No address in the base arguments, so each row chooses its own.
        const QStringList basis{"read", "--port", "SIM:" + szenario, "--converter", "0"};
        // A read without an output file is refused, and the message names the missing option.
        QTest::newRow("no --out") << basis + QStringList{"--address", "1"} << 2 << "--out";
        // An output file without the .kv1 ending is refused, and the message names that ending.
        QTest::newRow("not .kv1") << basis + QStringList{"--address", "1", "--out", "x.csv"} << 2 << ".kv1";
        // Times that are read but lie in the wrong order give text 723.
        QTest::newRow("start after end") << basis + QStringList{"--address", "1", "--out", "x.kv1", "--from", "2026-12-10 12:00",
                                                               "--to", "2026-12-10 11:00"} << 2 << LeseText(723);
        // A word the tool cannot read as a time gives text 715.
        QTest::newRow("unreadable time") << basis + QStringList{"--address", "1", "--out", "x.kv1", "--from", "gestern"} << 2
                                         << LeseText(715);
        // Hour 25 gives text 716, which differs from the text for a wrong date form.
        QTest::newRow("unreadable clock time") << basis + QStringList{"--address", "1", "--out", "x.kv1", "--to", "2026-12-10 25:00"}
                                               << 2 << LeseText(716);
        // A start before 1990 gives text 717.
        QTest::newRow("before 1990") << basis + QStringList{"--address", "1", "--out", "x.kv1", "--from", "1985-01-01"} << 2
                                     << LeseText(717);
        // Address 5 keeps three recordings, so --recording 4 is out of range. The message states
        // that count.
        QTest::newRow("no such recording") << basis + QStringList{"--address", "5", "--out", "x.kv1", "--recording", "4"} << 2
                                           << "keeps 3 recordings";
        // No logger answers at address 9 in the scenario. That is a bus failure, so the exit code
        // is 1, not 2.
        QTest::newRow("no logger there") << basis + QStringList{"--address", "9", "--out", "x.kv1"} << 1 << "could not be read";
        // Address 0 is refused as an argument with exit code 2, even on the demo bus.
        QTest::newRow("bad address") << QStringList{"status", "--port", "DEMO", "--converter", "1", "--address", "0"} << 2
                                     << "--address";
    }
    void falscheAufrufe() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, meldung);
        // File names become paths inside dir. No row then writes into the working directory, and
        // the check below looks in the right place.
        for (QString& a : args)
            if (a.endsWith(u".kv1") || a.endsWith(u".csv")) a = dir.filePath(a);
        const Lauf l = cli(args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
        // No rejected or failed call leaves x.kv1 behind. The x.csv of the "not .kv1" row is not
        // checked.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.kv1"))));
    }

    // Through the operating system's serial stack: sentrax-sim serves the scenario on a pseudo-terminal
    // and keeps its state between two runs of the tool.
    QString simStarten(QProcess& p, const QStringList& fehler) {
        // Starts sentrax-sim on the scenario file, with one --fault option for each entry in
        // fehler.
        QStringList args{QStringLiteral("--scenario"), szenario};
        for (const QString& f : fehler) args << QStringLiteral("--fault") << f;
        p.setProgram(QStringLiteral(SENTRAX_SIM));
        p.setArguments(args);
        p.start();
        // A start that fails, or no output line within 5 s, returns an empty string. The callers'
        // check that the result starts with '/' then fails.
        if (!p.waitForStarted(5000)) return {};
        // The simulator's first output line is the device node to pass as --port. The loop waits
        // until a whole line has arrived.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(5000)) return {};
        // trimmed removes the line break, so the node can be used as an argument directly.
        return QString::fromLocal8Bit(p.readLine()).trimmed();
    }
    // Returns the output line that begins with the label of text number text, followed by ":\t".
    // If there is no such line it returns an empty string, which the tests use as "not shown".
    static QString zeile(const QString& aus, int text) {
        for (const QString& z : aus.split(u'\n'))
            if (z.startsWith(LeseText(text) + QStringLiteral(":\t"))) return z;
        return {};
    }

    // A passing clock error keeps the logger a clock logger: state, first and last stay in its time,
    // and no clock question is asked without a clock read to compare.
    void uhrFehlerUeberPty_data() {
        // fehler is the fault passed to sentrax-sim, and uhrzeile is what the clock line must show
        // after its label.
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QString>("uhrzeile");
        QTest::newRow("clock read fails once") << "reply=1:233:-21" << "Error -21";
        QTest::newRow("collision on the clock") << "reply=1:233:-25" << "Error -25";
    }
    // Runs status twice, each time on a fresh simulator: first without a fault as a reference,
    // then with it. Each simulator is killed after its run, so the second starts from the
    // scenario's original state.
    void uhrFehlerUeberPty() {
        QFETCH(QString, fehler);
        QFETCH(QString, uhrzeile);
        const QStringList args{"status", "--converter", "0", "--address", "1"};
        QProcess ohne;
        QString knoten = simStarten(ohne, {});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        const Lauf bezug = cli(args + QStringList{"--port", knoten});
        ohne.kill();
        ohne.waitForFinished(3000);
        QCOMPARE(bezug.rc, 0);
        QProcess mit;
        knoten = simStarten(mit, {fehler});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        const Lauf l = cli(args + QStringList{"--port", knoten});
        mit.kill();
        mit.waitForFinished(3000);
        QCOMPARE(l.rc, 0);
        // The clock question (text 734) must not appear when the clock read itself failed.
        QVERIFY2(!l.fehler.contains(LeseText(734)), qPrintable(l.fehler));
        // The clock line shows the error reply in place of a time.
        QCOMPARE(zeile(l.aus, 901), LeseText(901) + QStringLiteral(":\t") + uhrzeile);
        // These four lines must be present in the reference run and identical in the faulty run,
        // so the clock error changes nothing else in the output.
        for (int text : {906, 907, 904, 905}) {
            QVERIFY(!zeile(bezug.aus, text).isEmpty());
            QCOMPARE(zeile(l.aus, text), zeile(bezug.aus, text));
        }
    }

    // After one older recording was read, the logger refers to its newest one again: the next run
    // of the tool sees the current recording's count and reads it with --all.
    void neuesteNachAeltererUeberPty() {
        // One simulator serves all three runs, so what the first read leaves in the logger is seen
        // by the status and read that follow.
        QProcess sim;
        const QString knoten = simStarten(sim, {});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        const QStringList basis{"--port", knoten, "--converter", "0", "--address", "5"};
        const QString ziel = dir.filePath(QStringLiteral("pty-alt.kv1"));
        // Reads the older recording at index 1, with its 288 records.
        Lauf l = cli(QStringList{"read"} + basis + QStringList{"--recording", "2", "--out", ziel});
        QCOMPARE(l.rc, 0);
        QVERIFY(l.aus.startsWith(QStringLiteral("288 records")));
        l = cli(QStringList{"status"} + basis);
        QCOMPARE(l.rc, 0);
        // After that read, the status already shows the newest recording's count of 720.
        QVERIFY2(zeile(l.aus, 907).startsWith(LeseText(907) + QStringLiteral(":\t720")), qPrintable(l.aus));
        const QString neu = dir.filePath(QStringLiteral("pty-neu.kv1"));
        // --all now reads the newest recording, not the one read before.
        l = cli(QStringList{"read"} + basis + QStringList{"--all", "--out", neu});
        // The simulator is killed only after the last run.
        sim.kill();
        sim.waitForFinished(3000);
        QCOMPARE(l.rc, 0);
        QVERIFY(l.aus.startsWith(QStringLiteral("720 records")));
    }

    // A line that dies during the readout: the tool says the connection was lost, keeps the records
    // of the blocks before, and fails.
    void leitungWegUeberPty() {
        // A fault injected during the block readout makes the line die partway through.
        QProcess sim;
        const QString knoten = simStarten(sim, {QStringLiteral("reply=1:224:-37:0")});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        const QString ziel = dir.filePath(QStringLiteral("pty-weg.kv1"));
        const Lauf l = cli({"read", "--port", knoten, "--converter", "0", "--address", "1", "--all", "--out", ziel});
        sim.kill();
        sim.waitForFinished(3000);
        // Exit code 1: the readout failed, and text 703 reports the lost connection.
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(LeseText(703)), qPrintable(l.fehler));
        // Text 720 must not follow the loss.
        QVERIFY(!l.fehler.contains(LeseText(720)));
    }

    // The line vanishes (the simulator gone, as if killed) at a chosen step of status or read: the
    // tool says the connection is lost, shows no value it did not read, never an error number, and
    // fails. A readout that got that far says how far; its file, if any, says it is incomplete.
    void leitungVerschwindet_data() {
        // Columns: the command, the address, the sentrax-sim fault, the expected last output line,
        // and the number of records in the file (-1 when no file is written).
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<int>("adresse");
        QTest::addColumn<QString>("fehler");      // the sentrax-sim fault
        QTest::addColumn<QString>("letzteZeile"); // the last line the tool writes
        QTest::addColumn<int>("datensaetze");     // records in the file written, -1: none written
        // weg (text 703) ends the error output of status, and nichts (text 1902) ends that of a
        // read with no records. The third-block row instead expects text 1100 with 80 of 500 as
        // the last standard output line, and 80 records in the file: two blocks of 40 per channel
        // at converter 0.
        const QString weg = LeseText(703), nichts = LeseText(1902);
        // The simulator disappears before the first exchange, so even the first contact sees a
        // lost line, not an unknown device.
        QTest::newRow("status, before the first exchange") << "status" << 1 << "vanish-after=0" << weg << -1;
        QTest::newRow("status, identity: program") << "status" << 1 << "vanish-at=1:254" << weg << -1;
        QTest::newRow("status, identity: channel 3") << "status" << 1 << "vanish-at=3:204" << weg << -1;
        QTest::newRow("status, properties: designation 2") << "status" << 1 << "vanish-at=2:1" << weg << -1;
        QTest::newRow("status, clock") << "status" << 1 << "vanish-at=1:233" << weg << -1;
        QTest::newRow("status, state") << "status" << 1 << "vanish-at=1:229" << weg << -1;
        QTest::newRow("status, battery") << "status" << 1 << "vanish-at=1:203" << weg << -1;
        QTest::newRow("status, live values") << "status" << 1 << "vanish-at=3:0" << weg << -1;
        QTest::newRow("read, identity") << "read" << 1 << "vanish-at=1:208" << nichts << -1;
        QTest::newRow("read, alarm limits") << "read" << 1 << "vanish-at=2:23" << nichts << -1;
        QTest::newRow("read, record count") << "read" << 1 << "vanish-at=1:228:2" << nichts << -1;
        QTest::newRow("read, read offset") << "read" << 1 << "vanish-at=1:230:2" << nichts << -1;
        // The recording directory exists only for the multi-recording logger, so this row uses
        // address 5.
        QTest::newRow("read, recording directory") << "read" << 5 << "vanish-at=5:239" << nichts << -1;
        QTest::newRow("read, first block") << "read" << 1 << "vanish-at=1:224" << nichts << -1;
        QTest::newRow("read, first block, last channel") << "read" << 1 << "vanish-at=3:224" << nichts << -1;
        // Blocks of 40 records: two complete blocks of all three channels before the third fails.
        QTest::newRow("read, third block") << "read" << 1 << "vanish-at=2:224:3" << LeseText(1100).arg(80).arg(500) << 80;
    }
    // Runs status or read while the simulator disappears at the named step, then checks what the
    // tool said and wrote.
    void leitungVerschwindet() {
        QFETCH(QString, befehl);
        QFETCH(int, adresse);
        QFETCH(QString, fehler);
        QFETCH(QString, letzteZeile);
        QFETCH(int, datensaetze);
        QProcess sim;
        const QString knoten = simStarten(sim, {fehler});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        const QString ziel = dir.filePath(QStringLiteral("weg-%1.kv1").arg(QTest::currentDataTag()));
        // Only read gets --all and an output path. status writes to standard output only.
        QStringList args{befehl, "--port", knoten, "--converter", "0", "--address", QString::number(adresse)};
        if (befehl == u"read") args << "--all" << "--out" << ziel;
        const Lauf l = cli(args);
        // The simulator went at the step named, by itself.
        QVERIFY(sim.waitForFinished(5000));
        // Exit code 0 shows that the simulator ended by the fault it was given, not by a crash.
        QCOMPARE(sim.exitCode(), 0);
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(LeseText(703)), qPrintable(l.fehler));
        // No error number, no port error, nothing said after the loss but how far the readout got.
        QVERIFY2(!l.fehler.contains(LeseText(702) + QStringLiteral(" -")), qPrintable(l.fehler));
        QVERIFY2(!l.fehler.contains(QStringLiteral("could not be read")), qPrintable(l.fehler));
        const QString alles = l.aus + l.fehler;
        QVERIFY(!alles.contains(QStringLiteral("interface"), Qt::CaseInsensitive));
        // When no file is written the last line is taken from standard error, otherwise from
        // standard output, where the progress line is.
        const QStringList zeilen = (datensaetze < 0 ? l.fehler : l.aus).trimmed().split(u'\n');
        QVERIFY2(zeilen.last().endsWith(letzteZeile), qPrintable(alles));
        if (datensaetze < 0) {
            // The status output is empty and no file exists, so nothing partial is shown or saved.
            QVERIFY2(l.aus.isEmpty(), qPrintable(l.aus));   // no status made up of what was not read
            QVERIFY(!QFile::exists(ziel));
            // The rows whose fault names 224 vanish during block reading, and for them text 1900
            // must also appear.
            if (fehler.contains(u":224")) QVERIFY2(l.fehler.contains(LeseText(1900)), qPrintable(l.fehler));
            return;
        }
        // Standard error also reports how far the readout got: text 1901 with 80 of 500.
        QVERIFY(l.fehler.contains(LeseText(1901).arg(datensaetze).arg(500)));
        LoggerDaten d;
        QCOMPARE(DateiLaden(ziel, d), 0);
        QCOMPARE(d.P_Daten_Datensaetze(), datensaetze);
        // The file holds the first 80 generator records of recording 0, starting at record 0.
        QVERIFY(gleichGenerator(d, 0x01210001, 0, 0));
        // The file itself says it is not the whole readout, also to info.
        const QString hinweis = LeseText(1903).arg(datensaetze).arg(500);
        // The file's comment begins with the note, filled with the same counts.
        QVERIFY(d.P_DatenKommentar().startsWith(hinweis));
        // info reads the file back and prints its comment after the "comment:" label.
        const Lauf info = cli({"info", ziel});
        QCOMPARE(info.rc, 0);
        QVERIFY2(info.aus.contains(QStringLiteral("comment:     ") + hinweis), qPrintable(info.aus));
    }

    // An existing file at --out is refused with exit code 2, and its contents stay exactly as they
    // were.
    void vorhandeneDateiBleibt() {
        const QString ziel = dir.filePath(QStringLiteral("vorhanden.kv1"));
        QFile f(ziel);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Closed before it is reopened for reading, so the four bytes are on disk when the tool
        // runs.
        f.write("keep");
        f.close();
        const Lauf l = cli({"read", "--port", "SIM:" + szenario, "--converter", "0", "--address", "1", "--out", ziel});
        QCOMPARE(l.rc, 2);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep"));
    }
};

// Builds main with a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCliGeraet)
#include "test_cli_geraet.moc"
