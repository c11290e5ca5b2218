// An autoread run on the in-process simulator with its clock: since-last readouts with overlap
// join without gap or duplicate, a ring memory that overwrote records is reported, and a line lost
// midway saves what was read whole and the next run goes on from there.

#include "device/GeraetFixture.h"

#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "autoread/AutoreadRun.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/DatenDatei.h"
#include "simtransport/SimulatorPorts.h"
#include "verbindungen/FakePasswortSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QDir>
#include <QLockFile>
#include <QSet>

using namespace kv;
using namespace kv::autoread;

namespace {

constexpr quint32 kId = 0x01210001;
constexpr int kZyklus = 60;

QJsonObject szenario(int speicher) {
    return QJsonDocument::fromJson(QStringLiteral(R"({"logger": [
        {"id": "01210001", "adresse": 1, "zyklus": 60, "speicher": %1, "ring": true, "zustand": 1,
         "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
         "kanaele": [{"bezeichner": "A", "dp": 1}, {"bezeichner": "B", "dp": 2}]}]})")
                                       .arg(speicher)
                                       .toUtf8())
        .object();
}

} // namespace

class TestAutoreadLauf : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<GeraetUmgebung> u;
    Operation op;
    int dateiNummer = 0;

    void aufbauen(int speicher = 32000) {
        u = std::make_unique<GeraetUmgebung>();
        QVERIFY(u->oeffnen(szenario(speicher), 0));
        Verbindung v;
        v.Name = QStringLiteral("Line");
        v.Port = QStringLiteral("SIM:") + u->sim.pfad;
        QVERIFY(VerbindungenSchreiben({v}));
        op = Operation{};
        op.name = QStringLiteral("Cold store");
        op.connection = v.Name;
        op.loggers << LoggerRef{1, qint32(kId), QStringLiteral("A")};
        op.folder = dir.filePath(QStringLiteral("files%1").arg(++dateiNummer));
        op.prefix = QStringLiteral("cold");
        op.reportFile = dir.filePath(QStringLiteral("report%1.txt").arg(dateiNummer));
        QVERIFY(saveOperations({op}));
    }
    RunResult laufen(std::function<void(int, const QString&)> fortschritt = {}) {
        RunOptions o;
        o.progress = fortschritt;
        o.openConnection = QStringLiteral("Line");
        o.lockWaitSeconds = 0;
        return runOperation(op, Jetzt(), o);
    }
    sim::Logger& logger() { return u->logger(kId); }
    // Absolute record index of a record time (seconds), from the generator's newest record.
    qint64 index(double serial) {
        const double neuester = logger().neuesterZeitpunkt(0);
        return logger().geschrieben(0) - 1 - qRound64((neuester - std::round(serial * SekundenProTag)) / kZyklus);
    }
    // Every file of the folder, each checked against the generator; the absolute record indices.
    QList<qint64> indizes(const QString& ordner) {
        QList<qint64> alle;
        const QFileInfoList dateien = QDir(ordner).entryInfoList({QStringLiteral("*.kv1")}, QDir::Files, QDir::Name);
        for (const QFileInfo& f : dateien) {
            LoggerDaten d;
            if (DateiLaden(f.filePath(), d) != 0) return {-1};
            for (qint32 i = 1; i <= d.P_Daten_Datensaetze(); ++i) {
                const qint64 r = index(d.P_Daten_T(i));
                for (int s = 1; s <= 2; ++s)
                    if (d.P_Daten_Y(s, i) != GespeicherterWert(logger().erwarteterWert(0, s - 1, r))) return {-2};
                alle << r;
            }
        }
        return alle;
    }
    static QList<qint64> folge(qint64 von, qint64 bis) {
        QList<qint64> l;
        for (qint64 i = von; i <= bis; ++i) l << i;
        return l;
    }
    QString bericht() {
        QFile f(op.reportFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        sentrax::SimulatorRegistrieren();
        QVERIFY(dir.isValid());
        Speicher::SetzeVerzeichnis(dir.path());
    }
    void cleanupTestCase() { Speicher::SetzeVerzeichnis({}); }
    void cleanup() {
        u.reset();
        G = GlobalerZustand{};
    }

    // Since the last autoread with each overlap: the files of successive runs together hold every
    // record of the logger exactly once, and a run with nothing new writes no file.
    void seitLetztemMitUeberlappung_data() {
        QTest::addColumn<int>("ueberlappung");
        QTest::newRow("none") << int(Overlap::None);
        QTest::newRow("one hour") << int(Overlap::Hour);
        QTest::newRow("one day (more than the logger holds)") << int(Overlap::Day);
        QTest::newRow("one month") << int(Overlap::Month);
    }
    void seitLetztemMitUeberlappung() {
        QFETCH(int, ueberlappung);
        aufbauen();
        op.overlap = Overlap(ueberlappung);
        RunResult r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QCOMPARE(r.loggers.value(0).records, 500);
        QCOMPARE(op.newestSaved.value(qint32(kId)) * SekundenProTag, logger().neuesterZeitpunkt(0));
        // Two hours and a half later, and once more ten minutes after that.
        for (int sekunden : {9000, 600}) {
            u->sim.bus().uhr.vorstellen(sekunden);
            r = laufen();
            QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
            QCOMPARE(r.loggers.value(0).records, sekunden / kZyklus);
        }
        r = laufen();
        QVERIFY(r.ok);
        QCOMPARE(r.loggers.value(0).records, 0);
        QVERIFY(r.loggers.value(0).files.isEmpty());
        QCOMPARE(indizes(op.folder), folge(0, logger().geschrieben(0) - 1));
        QCOMPARE(QDir(op.folder).entryList({QStringLiteral("*.kv1")}).size(), 3);
        QVERIFY(bericht().contains(LeseText(1707)));
        // What the runs remember is in the settings store: a fresh process goes on from there.
        QCOMPARE(loadOperations().value(0).newestSaved, op.newestSaved);
    }

    // The ring overwrote records not yet read: the report says so, the logger is read completely.
    void ringUeberschrieben() {
        aufbauen(600);
        QVERIFY(laufen().ok);
        u->sim.bus().uhr.vorstellen(700.0 * kZyklus);
        const RunResult r = laufen();
        QVERIFY(r.ok);
        QVERIFY(r.loggers.value(0).memoryShort);
        QCOMPARE(r.loggers.value(0).records, 600);
        QVERIFY(bericht().contains(LeseText(803)));
        const QList<qint64> gelesen = indizes(op.folder);
        QCOMPARE(gelesen, folge(0, 499) + folge(600, 1199));
    }

    // The line is lost midway: the blocks read before are saved whole, the run fails, and the next
    // run reads from the newest record saved.
    void leitungWegMitten() {
        aufbauen();
        QVERIFY(laufen().ok);
        u->sim.bus().uhr.vorstellen(3000.0 * kZyklus);   // 3000 new records: several block reads
        // After some blocks every attempt at the next one finds the line dead.
        int meldungen = 0;
        RunResult r = laufen([&](int, const QString&) {
            if (++meldungen == 10) u->sim.bus().statusAntwort(1, 224, -37, 4);
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.loggers.value(0).read);
        QVERIFY(r.loggers.value(0).saved);
        const qint32 teil = r.loggers.value(0).records;
        QVERIFY2(teil > 0 && teil < 3000, qPrintable(QString::number(teil)));
        QVERIFY(bericht().contains(LeseText(885) + u' ' + LeseText(703)));
        QCOMPARE(indizes(op.folder), folge(0, 499 + teil));   // the blocks read, whole, without a hole
        // The next run reads from the newest record saved.
        r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QCOMPARE(r.loggers.value(0).records, 3000 - teil);
        QCOMPARE(indizes(op.folder), folge(0, 3499));
    }

    // Cancelled midway (or the program closes): the blocks read are saved, with their export, the
    // rest of the operation is left, and the report says why.
    void abgebrochen_data() {
        QTest::addColumn<int>("grund");
        QTest::newRow("cancelled") << 886;
        QTest::newRow("program closed") << 845;
    }
    void abgebrochen() {
        QFETCH(int, grund);
        aufbauen();
        op.exportCsv = true;
        op.loggers << LoggerRef{1, qint32(kId), QStringLiteral("again")};   // never reached
        u->sim.bus().uhr.vorstellen(3000.0 * kZyklus);
        int meldungen = 0;
        RunOptions o;
        o.openConnection = QStringLiteral("Line");
        o.progress = [&](int, const QString&) { ++meldungen; };
        o.stop = [&] { return meldungen >= 10 ? grund : 0; };
        const RunResult r = runOperation(op, Jetzt(), o);
        QVERIFY(!r.ok);
        QCOMPARE(r.stopped, grund);
        QCOMPARE(r.loggers.size(), 1);
        const qint32 teil = r.loggers[0].records;
        QVERIFY2(teil > 0 && teil < 3500, qPrintable(QString::number(teil)));
        QCOMPARE(indizes(op.folder), folge(0, teil - 1));
        QCOMPARE(r.loggers[0].files.size(), 2);
        QVERIFY(r.loggers[0].files[1].endsWith(QStringLiteral(".csv")) && QFile::exists(r.loggers[0].files[1]));
        QVERIFY(bericht().contains(LeseText(grund)));
        QVERIFY(bericht().contains(LeseText(882)));
    }

    // A dial-up operation dials, logs in with the stored password, reads, and hangs up again.
    void waehlverbindung_data() {
        QTest::addColumn<QString>("passwort");   // stored for the connection; "-": none stored
        QTest::addColumn<bool>("ok");
        QTest::newRow("stored password") << "secret" << true;
        QTest::newRow("no password stored") << "-" << false;
    }
    void waehlverbindung() {
        QFETCH(QString, passwort);
        QFETCH(bool, ok);
        u = std::make_unique<GeraetUmgebung>();
        QJsonObject sz = szenario(32000);
        sz[QStringLiteral("modem")] = QJsonObject{{QStringLiteral("rufnummer"), QStringLiteral("0301234")},
                                                 {QStringLiteral("passwort"), QStringLiteral("secret")}};
        QVERIFY(u->oeffnen(sz, 0));
        const double jetzt = Jetzt();   // the simulator goes with the line: the program clock stays
        SetzeJetztFunktion([jetzt] { return jetzt; });
        sentrax::SXCloseCom();   // the run dials itself
        G.SchnittstelleBelegt = false;
        auto passwoerter = FakePasswortSpeicher::installieren();
        Verbindung v;
        v.Name = QStringLiteral("Remote");
        v.Port = QStringLiteral("SIM:") + u->sim.pfad;
        v.IstModem = true;
        v.Rufnummer = QStringLiteral("0301234");
        QVERIFY(VerbindungenSchreiben({v}));
        if (passwort != u"-") passwoerter->speichern(v.Name, passwort);
        op = Operation{};
        op.name = QStringLiteral("Remote store");
        op.connection = v.Name;
        op.loggers << LoggerRef{1, qint32(kId), {}};
        op.folder = dir.filePath(QStringLiteral("remote-%1").arg(QTest::currentDataTag()));
        op.reportFile = dir.filePath(QStringLiteral("remote-%1.txt").arg(QTest::currentDataTag()));
        const RunResult r = runOperation(op, jetzt);
        SetzePasswortSpeicher({});
        QCOMPARE(r.ok, ok);
        QCOMPARE(r.connected, ok);
        QVERIFY(!G.SchnittstelleBelegt && !G.FernverbindungOffen);
        QCOMPARE(QDir(op.folder).entryList({QStringLiteral("*.kv1")}).size(), ok ? 1 : 0);
        if (!ok) {
            QVERIFY(bericht().contains(LeseText(881) + QStringLiteral(" 1: ") + LeseText(1713)));
            QVERIFY(!bericht().contains(LeseText(881) + QStringLiteral(" 2")));   // no point in trying again
        }
        QVERIFY(!bericht().contains(QStringLiteral("secret")));
    }

    // Two programs found the same nominal time due: the one that got the line second does not
    // read again, and a run by hand goes on from what the other one saved.
    void andererProgrammLauf() {
        aufbauen();
        Operation hier = op;   // as this program read it before waiting for the line
        const double nominal = Jetzt();
        QVERIFY(laufen().ok);   // the other program's run
        RunOptions o;
        o.openConnection = QStringLiteral("Line");
        o.skipIfDone = true;
        RunResult r = runOperation(hier, nominal, o);
        QVERIFY(r.ok && r.skipped);
        QVERIFY(r.lines.isEmpty());
        QCOMPARE(QDir(op.folder).entryList({QStringLiteral("*.kv1")}).size(), 1);
        u->sim.bus().uhr.vorstellen(10.0 * kZyklus);
        hier = loadOperations().value(0);
        hier.newestSaved.clear();   // what this program knew before: nothing
        o.skipIfDone = false;
        r = runOperation(hier, Jetzt(), o);
        QVERIFY(r.ok);
        QCOMPARE(r.loggers.value(0).records, 10);
    }

    // Into the archive instead of files: every record once, also the overlap read again.
    void insArchiv() {
        aufbauen();
        const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("archive.sqlite"));
        QVERIFY(archive::saveArchiveUrl(url));
        op.toFiles = false;
        op.toArchive = true;
        op.overlap = Overlap::Hour;
        QVERIFY(laufen().ok);
        u->sim.bus().uhr.vorstellen(100.0 * kZyklus);
        const RunResult r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QVERIFY2(r.lines.last().contains(LeseText(1714).arg(200).arg(0).arg(0)), qPrintable(r.lines.join(u'\n')));
        archive::Archive a;
        QVERIFY(a.open(url));
        QList<archive::LoggerSummary> liste;
        QVERIFY(a.list(liste));
        QCOMPARE(liste.size(), 1);
        // The archive counts values: 100 new records of two channels; the overlap was not added again.
        QCOMPARE(liste[0].channels.value(0).count, qint64(600));
        QCOMPARE(liste[0].channels.value(1).count, qint64(600));
        QVERIFY(!QDir(op.folder).exists());
    }

    // A connection that does not open: each attempt is reported, the run fails, nothing is saved.
    void verbindungScheitert() {
        aufbauen();
        G.SchnittstelleBelegt = false;   // the bus is not held: the run opens the connection itself
        const double jetzt = Jetzt();       // the simulator goes when the run opens another port
        SetzeJetztFunktion([jetzt] { return jetzt; });
        Verbindung v;
        v.Name = QStringLiteral("Broken");
        v.Port = dir.filePath(QStringLiteral("no-such-device"));
        QVERIFY(VerbindungenSchreiben({v}));
        op.connection = v.Name;
        RunOptions o;
        o.attemptPauseSeconds = 30;
        const RunResult r = runOperation(op, Jetzt(), o);
        QVERIFY(!r.ok);
        QVERIFY(!r.connected);
        for (int versuch = 1; versuch <= 3; ++versuch)
            QVERIFY(bericht().contains(LeseText(881) + u' ' + QString::number(versuch)));
        QVERIFY(bericht().contains(LeseText(882)));
        QVERIFY(!QDir(op.folder).exists());
        QVERIFY(op.newestSaved.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAutoreadLauf)
#include "test_autoread_lauf.moc"
