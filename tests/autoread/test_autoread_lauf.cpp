// An autoread run on the in-process simulator with its clock: since-last readouts with overlap
// join without gap or duplicate, a ring memory that overwrote records is reported, and a line lost
// midway saves what was read whole and the next run goes on from there.

#include "device/GeraetFixture.h"

#include "archive/Archive.h"
#include "archive/ArchiveSettings.h"
#include "autoread/AutoreadRun.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "sim/Steuerung.h"
#include "simtransport/SimulatorPorts.h"
#include "verbindungen/FakePasswortSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Plattform.h"

#include <QDir>
#include <QProcess>
#include <QLockFile>
#include <QSet>

using namespace kv;
using namespace kv::autoread;

namespace {

constexpr quint32 kId = 0x01210001;
constexpr int kZyklus = 60;

QJsonObject szenario(int speicher, bool mehrfach = false) {
    return QJsonDocument::fromJson(QStringLiteral(R"({"logger": [
        {"id": "01210001", "adresse": 1, "zyklus": 60, "speicher": %1, "ring": %2, "mehrfach": %3, "zustand": 1,
         "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
         "kanaele": [{"bezeichner": "A", "dp": 1}, {"bezeichner": "B", "dp": 2}]}]})")
                                       .arg(speicher)
                                       .arg(mehrfach ? "false" : "true", mehrfach ? "true" : "false")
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

    void aufbauen(int speicher = 32000, bool mehrfach = false) {
        u = std::make_unique<GeraetUmgebung>();
        QVERIFY(u->oeffnen(szenario(speicher, mehrfach), 0));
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
    // What happens to a logger in the field between two runs, through the simulator's controls.
    bool steuern(const QStringList& zeilen) {
        for (const QString& z : zeilen) {
            const QString warum = sim::Steuern(u->sim.bus(), z);
            if (!warum.isEmpty()) {
                qWarning() << z << warum;
                return false;
            }
        }
        return true;
    }
    QStringList kv1(const QString& ordner) {
        QStringList l;
        for (const QFileInfo& f : QDir(ordner).entryInfoList({QStringLiteral("*.kv1")}, QDir::Files, QDir::Name)) l << f.filePath();
        return l;
    }
    // The records of the files, each checked against recording a of the generator: its indices.
    QList<qint64> indizesIn(const QStringList& dateien, int a) {
        QList<qint64> alle;
        const sim::Aufzeichnung& rec = logger().aufzeichnungen.at(a);
        for (const QString& pfad : dateien) {
            LoggerDaten d;
            if (DateiLaden(pfad, d) != 0) return {-1};
            for (qint32 i = 1; i <= d.P_Daten_Datensaetze(); ++i) {
                const qint64 ab = std::llround(d.P_Daten_T(i) * SekundenProTag) - std::llround(rec.erster);
                if (ab < 0 || ab % rec.zyklus != 0) return {-3};
                const qint64 r = ab / rec.zyklus;
                for (int s = 1; s <= 2; ++s)
                    if (d.P_Daten_Y(s, i) != GespeicherterWert(logger().erwarteterWert(a, s - 1, r))) return {-2};
                alle << r;
            }
        }
        return alle;
    }
    static QString ohneTeile(int text) { return LeseText(text).section(u'%', 0, 0); }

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

    // A logger that holds no records is no failure: the report says so, no file is written, nothing
    // is remembered for it, and the run (and the command line's exit status) is fine.
    void leererLogger_data() {
        QTest::addColumn<QString>("logger");
        QTest::newRow("stopped, memory cleared") << QStringLiteral(R"("zustand": 0, "aufzeichnungen": [])");
        QTest::newRow("waiting for its start") << QStringLiteral(R"("zustand": 2, "start": 3600, "aufzeichnungen": [])");
        QTest::newRow("several recordings, none kept") << QStringLiteral(R"("zustand": 0, "mehrfach": true, "aufzeichnungen": [])");
    }
    void leererLogger() {
        QFETCH(QString, logger);
        aufbauen();
        u = std::make_unique<GeraetUmgebung>();
        QVERIFY(u->oeffnen(QJsonDocument::fromJson(QStringLiteral(R"({"logger": [{"id": "01210001", "adresse": 1, "zyklus": 60, %1,
                                                   "kanaele": [{"bezeichner": "A"}]}]})")
                                                       .arg(logger)
                                                       .toUtf8())
                               .object(),
                           0));
        Verbindung v;
        v.Name = QStringLiteral("Line");
        v.Port = QStringLiteral("SIM:") + u->sim.pfad;
        QVERIFY(VerbindungenSchreiben({v}));
        const RunResult r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        const LoggerOutcome e = r.loggers.value(0);
        QVERIFY(e.empty && e.read && e.saved);
        QCOMPARE(e.records, 0);
        QVERIFY(e.files.isEmpty());
        QVERIFY(!QDir(op.folder).exists());
        QVERIFY(!op.newestSaved.contains(qint32(kId)));
        QVERIFY2(bericht().contains(LeseText(2070)), qPrintable(bericht()));
        QVERIFY(!bericht().contains(LeseText(885)));
        QVERIFY2(loggerSummary(e).endsWith(QStringLiteral(": ") + LeseText(2070)), qPrintable(loggerSummary(e)));
        // The run's last report line says what it came to.
        QCOMPARE(r.lines.last().section(u'\t', 1), LeseTextZahl(2015, 1).arg(1));
    }

    // Where a count meets a noun the report uses the form that fits the number in each language.
    void zaehlTexte_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<int>("neu");
        QTest::addColumn<QString>("gesagt");
        QTest::addColumn<QString>("zusammen");
        QTest::newRow("en 1") << int(Englisch) << 1 << QStringLiteral("(1 data set -> ") << QStringLiteral("1 of 2 loggers read and saved");
        QTest::newRow("en 3") << int(Englisch) << 3 << QStringLiteral("(3 data sets -> ") << QStringLiteral("1 of 2 loggers read and saved");
        QTest::newRow("de 1") << int(Deutsch) << 1 << QStringLiteral("(1 Datensatz -> ") << QStringLiteral("1 von 2 Loggern gelesen und gespeichert");
        QTest::newRow("cs 1") << int(Tschechisch) << 1 << QStringLiteral("(1 datová sada -> ") << QStringLiteral("1 z 2 záznamníků načteno a uloženo");
        QTest::newRow("cs 3") << int(Tschechisch) << 3 << QStringLiteral("(3 datové sady -> ") << QStringLiteral("1 z 2 záznamníků načteno a uloženo");
        QTest::newRow("cs 5") << int(Tschechisch) << 5 << QStringLiteral("(5 datových sad -> ") << QStringLiteral("1 z 2 záznamníků načteno a uloženo");
        QTest::newRow("fr 1") << int(Franzoesisch) << 1 << QStringLiteral("(1 jeu de données -> ") << QStringLiteral("1 sur 2 enregistreurs lus et enregistrés");
    }
    void zaehlTexte() {
        QFETCH(int, sprache);
        QFETCH(int, neu);
        QFETCH(QString, gesagt);
        QFETCH(QString, zusammen);
        aufbauen();
        QVERIFY(laufen().ok);
        u->sim.bus().uhr.vorstellen(double(neu) * kZyklus);
        op.loggers << LoggerRef{7, 0, QString()};   // nobody answers there
        const int vorher = SprachBasis();
        SetzeSprachBasis(sprache);
        const RunResult r = laufen();
        SetzeSprachBasis(vorher);
        QCOMPARE(r.loggers.value(0).records, neu);
        QVERIFY2(r.loggers.value(0).notes.join(u'\n').contains(gesagt), qPrintable(r.lines.join(u'\n')));
        QCOMPARE(r.lines.last().section(u'\t', 1), zusammen);
    }

    // The line is lost midway: the blocks read before are saved whole, the run fails, and the next
    // run reads from the newest record saved.
    void leitungWegMitten() {
        aufbauen();
        QVERIFY(laufen().ok);
        u->sim.bus().uhr.vorstellen(3000.0 * kZyklus);   // 3000 new records: several block reads
        // After some blocks the line is found dead (no answer); the run gives up on it at once.
        int meldungen = 0;
        RunResult r = laufen([&](int, const QString&) {
            if (++meldungen == 10) u->sim.bus().statusAntwort(1, 224, -37, 1);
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
        const QString zaehler = LeseTextZahl(2004, 200) + QStringLiteral(", ") + LeseTextZahl(2005, 0) + QStringLiteral(", ") +
                                LeseTextZahl(2006, 0);
        QVERIFY2(r.loggers.value(0).notes.join(u'\n').contains(LeseText(2008).arg(zaehler)), qPrintable(r.lines.join(u'\n')));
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

    // The logger holds another recording than the newest record saved belongs to: it is read
    // whole, also the records that lie before the old mark in time, and the report says so.
    void neueAufzeichnung_data() {
        QTest::addColumn<int>("speicher");
        QTest::addColumn<QStringList>("steuerung");   // between the first and the second run
        QTest::newRow("restarted later") << 32000 << QStringList{"advance 600", "restart 1", "advance 1800"};
        QTest::newRow("memory cleared at once") << 32000 << QStringList{"clear 1", "advance 1800"};
        QTest::newRow("clock set back") << 32000 << QStringList{"clock 1 -3600"};
        QTest::newRow("clock set back, restarted") << 32000 << QStringList{"clock 1 -3600", "restart 1", "advance 5400"};
        // The new recording fills the ring exactly: its oldest record lies before the old mark, on
        // the same grid of times; only the values at the mark tell it apart.
        QTest::newRow("clock set back, restarted, memory full") << 600 << QStringList{"clock 1 -3600", "restart 1", "advance 35940"};
    }
    void neueAufzeichnung() {
        QFETCH(int, speicher);
        QFETCH(QStringList, steuerung);
        aufbauen(speicher);
        RunResult r = laufen();
        QVERIFY(r.ok);
        QCOMPARE(indizesIn(kv1(op.folder), 0), folge(0, 499));
        const QStringList vorher = kv1(op.folder);
        QVERIFY(steuern(steuerung));
        r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QVERIFY(r.loggers.value(0).newRecording);
        QVERIFY2(bericht().contains(ohneTeile(1830)), qPrintable(bericht()));
        QVERIFY(!bericht().contains(LeseText(803)));
        // The new recording whole, in a file of its own; the earlier file is left as it was.
        QStringList neu = kv1(op.folder);
        for (const QString& f : vorher) QVERIFY(neu.removeOne(f));
        QCOMPARE(neu.size(), 1);
        QCOMPARE(r.loggers.value(0).records, qint32(logger().gespeichert(0)));
        QCOMPARE(indizesIn(neu, 0), folge(logger().aeltester(0), logger().geschrieben(0) - 1));
        // The mark now belongs to the new recording: the next run goes on from it.
        u->sim.bus().uhr.vorstellen(10.0 * kZyklus);
        r = laufen();
        QVERIFY(r.ok);
        QVERIFY(!r.loggers.value(0).newRecording);
        QCOMPARE(r.loggers.value(0).records, 10);
    }

    // A logger that keeps several recordings: the rest of the recording that holds the mark, then
    // every newer one whole, each in its own file; the memory is short only when it was cleared.
    void mehrereAufzeichnungen_data() {
        QTest::addColumn<QStringList>("steuerung");
        QTest::addColumn<QList<int>>("aufzeichnungen");   // recording of each new file, in order
        QTest::addColumn<QList<qint64>>("von");           // its first record
        QTest::addColumn<bool>("geloescht");
        QTest::newRow("rest, then one newer") << QStringList{"advance 6000", "restart 1", "advance 3000"} << QList<int>{0, 1}
                                               << QList<qint64>{500, 0} << false;
        QTest::newRow("rest, then two newer") << QStringList{"advance 600", "restart 1", "advance 1200", "restart 1", "advance 300"}
                                               << QList<int>{0, 1, 2} << QList<qint64>{500, 0, 0} << false;
        QTest::newRow("nothing left of it, one newer") << QStringList{"restart 1", "advance 600"} << QList<int>{1}
                                                        << QList<qint64>{0} << false;
        QTest::newRow("memory cleared") << QStringList{"advance 600", "clear 1", "advance 600"} << QList<int>{0}
                                        << QList<qint64>{0} << true;
    }
    void mehrereAufzeichnungen() {
        QFETCH(QStringList, steuerung);
        QFETCH(QList<int>, aufzeichnungen);
        QFETCH(QList<qint64>, von);
        QFETCH(bool, geloescht);
        aufbauen(32000, true);
        QVERIFY(laufen().ok);
        const QStringList vorher = kv1(op.folder);
        QCOMPARE(vorher.size(), 1);
        QVERIFY(steuern(steuerung));
        RunResult r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QVERIFY(!bericht().contains(LeseText(803)));
        QCOMPARE(bericht().contains(ohneTeile(1831)), geloescht);
        QCOMPARE(r.loggers.value(0).newRecording, geloescht);
        QStringList neu = kv1(op.folder);
        QVERIFY(neu.removeOne(vorher[0]));
        QCOMPARE(neu.size(), aufzeichnungen.size());
        for (int k = 0; k < neu.size(); ++k)
            QCOMPARE(indizesIn({neu[k]}, aufzeichnungen[k]), folge(von[k], logger().geschrieben(aufzeichnungen[k]) - 1));
        // Then on from the newest one.
        u->sim.bus().uhr.vorstellen(10.0 * kZyklus);
        r = laufen();
        QVERIFY(r.ok);
        QCOMPARE(r.loggers.value(0).records, 10);
        QCOMPARE(kv1(op.folder).size(), neu.size() + 2);
    }

    // One target file with "since the last autoread": every run adds its new records, so the file
    // holds every record read, in order, once; its export shows the same.
    void einzelDatei_data() {
        QTest::addColumn<int>("ueberlappung");
        QTest::addColumn<bool>("mitExport");
        QTest::newRow("no overlap") << int(Overlap::None) << false;
        QTest::newRow("one hour overlap, with export") << int(Overlap::Hour) << true;
        QTest::newRow("one day overlap") << int(Overlap::Day) << false;
    }
    void einzelDatei() {
        QFETCH(int, ueberlappung);
        QFETCH(bool, mitExport);
        aufbauen();
        op.singleFile = true;
        op.singleFilePath = op.folder + QStringLiteral("/cold.kv1");
        op.overlap = Overlap(ueberlappung);
        op.exportCsv = mitExport;
        for (int zyklen : {0, 150, 10, 0}) {
            u->sim.bus().uhr.vorstellen(double(zyklen) * kZyklus);
            const RunResult r = laufen();
            QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        }
        QCOMPARE(kv1(op.folder), QStringList{op.singleFilePath});
        QCOMPARE(indizesIn({op.singleFilePath}, 0), folge(0, 659));
        const QString csv = op.folder + QStringLiteral("/cold.csv");
        QCOMPARE(QFileInfo::exists(csv), mitExport);
        if (mitExport) {
            // The records exactly as an export of the whole file gives them (the heading shows
            // what the data set knows of its channels, which a file keeps otherwise than a readout).
            LoggerDaten d;
            QCOMPARE(DateiLaden(op.singleFilePath, d), 0);
            const QString vergleich = dir.filePath(QStringLiteral("vergleich.csv"));
            QVERIFY(DateiExport(d, IDText(d.ID), vergleich, ExportFormatAus(ExportEinstellungenLesen())));
            QFile a(csv), b(vergleich);
            QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            const QByteArray ab = a.readAll(), bb = b.readAll();
            QVERIFY(ab.contains("\"Data Sets\";660"));
            const QList<QByteArray> az = ab.trimmed().split('\n'), bz = bb.trimmed().split('\n');
            QVERIFY(az.size() > 660);
            QCOMPARE(az.mid(az.size() - 660), bz.mid(bz.size() - 660));
        }
    }

    // The logger starts a new recording: the single file so far is kept beside it, and the single
    // file holds the new recording; nothing of either is lost or doubled.
    void einzelDateiNeueAufzeichnung() {
        aufbauen();
        op.singleFile = true;
        op.singleFilePath = op.folder + QStringLiteral("/cold.kv1");
        QVERIFY(laufen().ok);
        const double erster = logger().aufzeichnungen[0].erster / SekundenProTag;
        QVERIFY(steuern({"advance 600", "restart 1", "advance 1800"}));
        const RunResult r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        const QString beiseite = op.folder + QStringLiteral("/cold_") +
                                 DatumZeitAusSerial(erster).toString(QStringLiteral("yyyyMMdd-HHmmss")) + QStringLiteral(".kv1");
        QCOMPARE(kv1(op.folder), (QStringList{op.singleFilePath, beiseite}));
        QVERIFY(bericht().contains(LeseText(1836).arg(QFileInfo(beiseite).fileName())));
        LoggerDaten alt;
        QCOMPARE(DateiLaden(beiseite, alt), 0);
        QCOMPARE(alt.P_Daten_Datensaetze(), 500);
        QCOMPARE(indizesIn({op.singleFilePath}, 0), folge(0, 30));
    }

    // A target refused after the data file was written, or the run ended between the file and the
    // mark: the next run reads from the old mark but saves nothing twice, and the archive (or the
    // export) catches up.
    void zielVerweigert_data() {
        QTest::addColumn<QString>("fall");
        QTest::newRow("archive refuses") << "archive";
        QTest::newRow("run ended before the mark was stored") << "mark";
        QTest::newRow("export cannot be written") << "export";
        QTest::newRow("data file cannot be written") << "file";
    }
    void zielVerweigert() {
        QFETCH(QString, fall);
        aufbauen();
        const QString url = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("refused-%1.sqlite").arg(dateiNummer));
        QDir().mkpath(op.folder);
        const QString csvWeg = targetFile(op, IDText(qint32(kId)), Jetzt(), 1).chopped(4) + QStringLiteral(".csv");
        const QString ordner = op.folder;
        if (fall == u"archive") {
            op.toArchive = true;
            // Its folder is a plain file: the archive cannot be opened.
            QFile sperre(dir.filePath(QStringLiteral("no-folder")));
            QVERIFY(sperre.open(QIODevice::WriteOnly));
            QVERIFY(archive::saveArchiveUrl(QStringLiteral("sqlite:") + sperre.fileName() + QStringLiteral("/a.sqlite")));
        } else if (fall == u"export") {
            op.exportCsv = true;
            QVERIFY(QDir().mkpath(csvWeg));   // a folder where the export goes
        } else if (fall == u"file") {
            op.folder = dir.filePath(QStringLiteral("a-file-%1").arg(dateiNummer));
            QFile f(op.folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        RunResult r = laufen();
        if (fall == u"mark") {
            QVERIFY(r.ok);
            // As a run killed between writing the file and storing its mark leaves it.
            const int abschnitt = loadOperations().value(0).section;
            const QString a = QStringLiteral("AutoreadOperation%1").arg(abschnitt);
            QVERIFY(Speicher::SchluesselLoeschen(kApp, a, QStringLiteral("Saved1210001")));
            QVERIFY(Speicher::SchluesselLoeschen(kApp, a, QStringLiteral("Recording1210001")));
            op.newestSaved.clear();
        } else {
            QVERIFY(!r.ok);
            QVERIFY(!r.loggers.value(0).saved);
            QVERIFY2(bericht().contains(LeseText(883)), qPrintable(bericht()));
        }
        // The mark stayed where it was (here: none).
        QVERIFY(loadOperations().value(0).newestSaved.isEmpty());
        QCOMPARE(kv1(ordner).size(), fall == u"archive" || fall == u"mark" ? 1 : 0);
        QVERIFY(!QFileInfo::exists(csvWeg) || QFileInfo(csvWeg).isDir());

        // Put right; ten more records, and the next run.
        if (fall == u"archive") QVERIFY(archive::saveArchiveUrl(url));
        if (fall == u"export") QVERIFY(QDir(csvWeg).removeRecursively());
        op.folder = ordner;
        u->sim.bus().uhr.vorstellen(10.0 * kZyklus);
        r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QCOMPARE(indizes(ordner), folge(0, 509));
        if (fall == u"archive" || fall == u"mark")
            QVERIFY(bericht().contains(LeseTextZahl(2075, 500).arg(QFileInfo(kv1(ordner).value(0)).fileName())));
        if (fall == u"export")
            QCOMPARE(QDir(ordner).entryList({QStringLiteral("*.csv")}, QDir::Files).size(), 1);
        if (fall == u"archive") {
            archive::Archive a;
            QVERIFY(a.open(url));
            QList<archive::LoggerSummary> liste;
            QVERIFY(a.list(liste));
            QCOMPARE(liste.value(0).channels.value(0).count, qint64(510));
        }
        QCOMPARE(loadOperations().value(0).newestSaved.value(qint32(kId)) * SekundenProTag, logger().neuesterZeitpunkt(0));
    }

    // The report file: a missing folder is made; one that cannot be written fails the run, as does
    // run state the settings store cannot take.
    void berichtUndEinstellungen_data() {
        QTest::addColumn<QString>("fall");
        QTest::newRow("report folder missing") << "folder";
        QTest::newRow("report on a full device") << "full";
        QTest::newRow("report path is a folder") << "dir";
        QTest::newRow("settings on a read-only file system") << "settings";
    }
    void berichtUndEinstellungen() {
        QFETCH(QString, fall);
        aufbauen();
        QString mount;
        // Whatever the checks say, the settings come back and the tmpfs goes.
        struct Aushaengen {
            QString& m;
            QString zurueck;
            ~Aushaengen() { los(); }
            void los() {
                if (m.isEmpty()) return;
                Speicher::SetzeVerzeichnis(zurueck);
                QProcess::execute(QStringLiteral("umount"), {m});
                m.clear();
            }
        } aushaengen{mount, dir.path()};
        if (fall == u"folder") {
            op.reportFile = dir.filePath(QStringLiteral("new/folder/report.txt"));
        } else if (fall == u"full") {
            op.reportFile = QStringLiteral("/dev/full");
        } else if (fall == u"dir") {
            op.reportFile = dir.filePath(QStringLiteral("report-dir"));
            QVERIFY(QDir().mkpath(op.reportFile));
        } else {
            // The settings on a small tmpfs, read-only once the operation is stored.
            mount = dir.filePath(QStringLiteral("tmpfs"));
            QVERIFY(QDir().mkpath(mount));
            if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", mount}) != 0)
                QSKIP("no tmpfs can be mounted here (needs root or CAP_SYS_ADMIN)");
            Speicher::SetzeVerzeichnis(mount);
            Verbindung v;
            v.Name = QStringLiteral("Line");
            v.Port = QStringLiteral("SIM:") + u->sim.pfad;
            QVERIFY(VerbindungenSchreiben({v}));
            QVERIFY(saveOperations({op}));
            QVERIFY(QProcess::execute(QStringLiteral("mount"), {"-o", "remount,ro", mount}) == 0);
        }
        const RunResult r = laufen();
        aushaengen.los();
        QCOMPARE(kv1(op.folder).size(), 1);
        if (fall == u"folder") {
            QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
            QVERIFY(bericht().contains(LeseText(884)));
            return;
        }
        QVERIFY(!r.ok);
        if (fall == u"settings") {
            QVERIFY(r.stateFailed);
            QVERIFY2(r.lines.join(u'\n').contains(ohneTeile(1833)), qPrintable(r.lines.join(u'\n')));
        } else {
            QVERIFY(r.reportFailed);
            QVERIFY2(r.lines.join(u'\n').contains(LeseText(1834).section(u'%', 0, 0)), qPrintable(r.lines.join(u'\n')));
        }
    }

    // The line lock lies in a folder of the user's own, never in the shared temporary folder.
    void leitungssperre_data() {
        QTest::addColumn<bool>("laufzeitOrdner");
        QTest::newRow("XDG_RUNTIME_DIR") << true;
        QTest::newRow("cache folder") << false;
    }
    void leitungssperre() {
        QFETCH(bool, laufzeitOrdner);
        const QByteArray vorher = qgetenv("XDG_RUNTIME_DIR"), cacheVorher = qgetenv("XDG_CACHE_HOME");
        const QString lauf = dir.filePath(QStringLiteral("run")), cache = dir.filePath(QStringLiteral("cache"));
        QDir().mkpath(lauf);
        if (laufzeitOrdner) qputenv("XDG_RUNTIME_DIR", lauf.toLocal8Bit());
        else qunsetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_CACHE_HOME", cache.toLocal8Bit());
        const QString pfad = lineLockPath(QStringLiteral("/dev/ttyUSB0"));
        const QString ordner = lineLockFolder();
        // Without the variable, the user's runtime folder where the system keeps one, else the cache.
        const QString benutzerLauf = QStringLiteral("/run/user/") + BenutzerKennung().section(u':', 1);
        const QString erwartet = laufzeitOrdner ? lauf : QFileInfo(benutzerLauf).isDir() ? benutzerLauf : cache;
        QVERIFY2(pfad.startsWith(erwartet + QStringLiteral("/korvedat/")), qPrintable(pfad));
        QVERIFY(!pfad.startsWith(QDir::tempPath() + QStringLiteral("/korvedat-")));
        // rwx for the owner, nothing for group and others.
        QCOMPARE(int(QFileInfo(ordner).permissions() & 0x7077), 0x7000);
        QCOMPARE(lineLockPath(QStringLiteral("/dev/ttyUSB0")), pfad);
        QVERIFY(lineLockPath(QStringLiteral("/dev/ttyUSB1")) != pfad);
        // A folder another user holds is refused, and a run says why instead of using it.
        const bool root = QFileInfo(ordner).ownerId() == 0;
        if (root && QProcess::execute(QStringLiteral("chown"), {"nobody", ordner}) == 0) {
            QCOMPARE(lineLockPath(QStringLiteral("/dev/ttyUSB0")), QString());
            aufbauen();
            const RunResult r = laufen();
            QVERIFY(!r.ok);
            QVERIFY(bericht().contains(LeseText(1835).arg(QDir::toNativeSeparators(ordner))));
            QVERIFY(kv1(op.folder).isEmpty());
            QProcess::execute(QStringLiteral("chown"), {"root", ordner});
        }
        if (vorher.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
        else qputenv("XDG_RUNTIME_DIR", vorher);
        if (cacheVorher.isEmpty()) qunsetenv("XDG_CACHE_HOME");
        else qputenv("XDG_CACHE_HOME", cacheVorher);
    }

    // The data folder on a full file system: the data file cannot be written whole, so the run
    // fails and the mark stays; once there is room, the next run saves every record once.
    void vollesDateisystem() {
        aufbauen();
        QVERIFY(QDir().mkpath(op.folder));
        if (QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", op.folder}) != 0)
            QSKIP("no tmpfs can be mounted here (needs root or CAP_SYS_ADMIN)");
        struct Aushaengen {
            QString m;
            ~Aushaengen() { QProcess::execute(QStringLiteral("umount"), {m}); }
        } aushaengen{op.folder};
        const QString fuell = op.folder + QStringLiteral("/fill");
        {
            QFile f(fuell);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const QByteArray block(4096, 'x');
            while (f.write(block) == block.size() && f.flush()) {}
        }
        u->sim.bus().uhr.vorstellen(3000.0 * kZyklus);   // 3500 records, 60 KB
        RunResult r = laufen();
        QVERIFY(!r.ok);
        QVERIFY(!r.loggers.value(0).saved);
        QVERIFY2(bericht().contains(LeseText(883)), qPrintable(bericht()));
        QVERIFY(kv1(op.folder).isEmpty());
        QVERIFY(loadOperations().value(0).newestSaved.isEmpty());
        QVERIFY(QFile::remove(fuell));
        r = laufen();
        QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        QCOMPARE(indizes(op.folder), folge(0, 3499));
    }
};

QTEST_GUILESS_MAIN(TestAutoreadLauf)
#include "test_autoread_lauf.moc"
