// korvedat-cli autoread on a pseudo-terminal served by sentrax-sim: the stored operations run
// without a display, and the exit status says whether every logger was read and saved.

#include "autoread/AutoreadOperation.h"
#include "autoread/AutoreadRun.h"
#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "data/DatenDatei.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::autoread;

namespace {
const QByteArray kSzenario = R"({
  "uhr": {"simuliert": true, "start": "2026-12-10T12:00:00"},
  "logger": [
    {"id": "01210001", "adresse": 1, "zyklus": 60, "speicher": 32000, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
     "kanaele": [{"bezeichner": "A", "dp": 1}]},
    {"id": "01230001", "adresse": 2, "zyklus": 60, "speicher": 32000, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
     "kanaele": [{"bezeichner": "B", "dp": 1}]}
  ]})";
// A logger that keeps several recordings.
const QByteArray kMehrfach = R"({
  "uhr": {"simuliert": true, "start": "2026-12-10T12:00:00"},
  "logger": [
    {"id": "01220001", "adresse": 1, "zyklus": 60, "speicher": 32000, "mehrfach": true, "zustand": 1,
     "aufzeichnungen": [{"zyklus": 60, "datensaetze": 500, "neuester": 0, "laufend": true}],
     "kanaele": [{"bezeichner": "A", "dp": 1}, {"bezeichner": "B", "dp": 2}]}
  ]})";

// A data file's records: time in whole seconds and the values.
using Datensaetze = QList<QPair<qint64, QList<double>>>;
Datensaetze datensaetze(const QString& pfad) {
    LoggerDaten d;
    if (DateiLaden(pfad, d) != 0) return {{-1, {}}};
    Datensaetze r;
    for (qint32 i = 1; i <= d.P_Daten_Datensaetze(); ++i) {
        QList<double> w;
        for (int s = 1; s <= d.P_Daten_Serien(); ++s) w << d.P_Daten_Y(s, i);
        r << qMakePair(SerialSekunden(d.P_Daten_T(i)), w);
    }
    return r;
}

struct Lauf {
    int rc = -1;
    QString aus, fehler;
};
} // namespace

class TestAutoreadCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString szenario, mehrfach, ordner;
    QProcess sim;
    QString knoten;

    void cliVorbereiten(QProcess& p, const QStringList& args, const QMap<QString, QString>& zusatz = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        for (auto it = zusatz.cbegin(); it != zusatz.cend(); ++it) env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral(KORVEDAT_CLI));
        p.setArguments(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
    }
    Lauf cli(const QStringList& args, const QMap<QString, QString>& zusatz = {}) {
        QProcess p;
        cliVorbereiten(p, args, zusatz);
        p.start();
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    // A control line to the running simulator (docs/scenarios.md), answered "ok".
    bool steuern(const QString& zeile) {
        sim.write((zeile + u'\n').toUtf8());
        while (!sim.canReadLine())
            if (!sim.waitForReadyRead(5000)) return false;
        const QString antwort = QString::fromUtf8(sim.readLine()).trimmed();
        if (antwort != u"ok") qWarning() << zeile << antwort;
        return antwort == u"ok";
    }
    bool steuern(const QStringList& zeilen) {
        for (const QString& z : zeilen)
            if (!steuern(z)) return false;
        return true;
    }
    // The logger's memory as korvedat-cli read gives it (recording n of one that keeps several).
    Datensaetze referenz(int aufzeichnung = 0) {
        const QString pfad = dir.filePath(QStringLiteral("reference.kv1"));
        QStringList args{"read", "--port", knoten, "--converter", "0", "--address", "1", "--all", "--out", pfad, "--force"};
        if (aufzeichnung > 0) args << QStringLiteral("--recording") << QString::number(aufzeichnung);
        const Lauf l = cli(args);
        if (l.rc != 0) qWarning() << l.fehler;
        return datensaetze(pfad);
    }
    // A new operation on the line, reading logger 1 since the last autoread into its own folder.
    Operation neueOperation(const QString& name, const QString& ordnerName) {
        Operation op;
        op.name = name;
        op.connection = QStringLiteral("Line");
        op.loggers << LoggerRef{1, 0, QString()};
        op.folder = dir.filePath(ordnerName);
        op.reportFile = dir.filePath(ordnerName + QStringLiteral(".txt"));
        op.created = Jetzt() - 3;
        QList<Operation> ops = loadOperations();
        ops << op;
        return saveOperations(ops) ? op : Operation{};
    }
    QStringList kv1(const QString& ordner) {
        QStringList l;
        for (const QFileInfo& f : QDir(ordner).entryInfoList({QStringLiteral("*.kv1")}, QDir::Files, QDir::Name)) l << f.filePath();
        return l;
    }
    bool simStarten(const QStringList& fehler, const QString& datei = {}) {
        simStoppen();
        QStringList args{QStringLiteral("--scenario"), datei.isEmpty() ? szenario : datei};
        for (const QString& f : fehler) {
            if (f.startsWith(QStringLiteral("--"))) args << f;   // an option of the tool itself
            else args << QStringLiteral("--fault") << f;
        }
        sim.setProgram(QStringLiteral(SENTRAX_SIM));
        sim.setArguments(args);
        sim.start();
        if (!sim.waitForStarted(5000)) return false;
        while (!sim.canReadLine())
            if (!sim.waitForReadyRead(5000)) return false;
        knoten = QString::fromLocal8Bit(sim.readLine()).trimmed();
        Verbindung v;
        v.Name = QStringLiteral("Line");
        v.Port = knoten;
        v.Umsetzer = 0;
        return knoten.startsWith(u'/') && VerbindungenSchreiben({v});
    }
    void simStoppen() {
        if (sim.state() == QProcess::NotRunning) return;
        sim.kill();
        sim.waitForFinished(3000);
    }
    int dateien() { return QDir(ordner).entryList({QStringLiteral("*.kv1")}, QDir::Files).size(); }

private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        BusTexteFuerDatenInstallieren();
        Region() = RegionAusSystem();
        // The tool's own settings store, as it finds it: this process writes it the same way.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        // The line lock of the tool's runs, where this process looks for it too.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("run"))));
        qputenv("XDG_RUNTIME_DIR", dir.filePath(QStringLiteral("run")).toLocal8Bit());
        QVERIFY(Speicher::Dateipfad(kApp).startsWith(dir.path()));
        szenario = dir.filePath(QStringLiteral("bus.json"));
        QFile f(szenario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSzenario);
        f.close();
        mehrfach = dir.filePath(QStringLiteral("several.json"));
        QFile m(mehrfach);
        QVERIFY(m.open(QIODevice::WriteOnly));
        m.write(kMehrfach);
        m.close();
        ordner = dir.filePath(QStringLiteral("data"));
        Operation op;
        op.name = QStringLiteral("Night");
        op.connection = QStringLiteral("Line");
        op.loggers << LoggerRef{1, 0x01210001, QStringLiteral("Cold store")};
        op.folder = ordner;
        op.prefix = QStringLiteral("night");
        op.created = Jetzt() - 3;   // three days ago: due now
        QVERIFY(saveOperations({op}));
        QVERIFY(simStarten({}));
    }
    void cleanupTestCase() {
        simStoppen();
    }

    void aufrufe_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("nothing chosen") << QStringList{"autoread", "run"} << 2 << "--operation NAME";
        QTest::newRow("no such operation") << QStringList{"autoread", "run", "--operation", "Day"} << 2 << "Day";
        QTest::newRow("both") << QStringList{"autoread", "run", "--operation", "Night", "--all"} << 2 << "exclude";
        QTest::newRow("unknown sub-command") << QStringList{"autoread", "start"} << 2 << "start";
        QTest::newRow("bad wait") << QStringList{"autoread", "run", "--all", "--lock-wait", "x"} << 2 << "--lock-wait";
        QTest::newRow("no settings folder") << QStringList{"autoread", "list", "--settings-dir", "/nonexistent/kv"} << 2
                                            << "--settings-dir";
    }
    void aufrufe() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, meldung);
        const Lauf l = cli(args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
        QCOMPARE(dateien(), 0);
    }

    void hilfe() {
        const Lauf a = cli({"help", "autoread"}), b = cli({"autoread", "--help"});
        QCOMPARE(a.rc, 0);
        QCOMPARE(a.aus, b.aus);
        QVERIFY(a.aus.contains(QStringLiteral("--due")) && a.aus.contains(QStringLiteral("Exit status")));
    }

    // The due run reads and saves; it is then done, and a run by hand finds nothing new.
    void faelligUndErneut() {
        Lauf l = cli({"autoread", "list"});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("Night\tyes\tLine\t1\t") + LeseText(993)), qPrintable(l.aus));
        QVERIFY(l.aus.contains(QStringLiteral(" *")));
        l = cli({"autoread", "run", "--due"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus + l.fehler));
        QVERIFY(l.aus.contains(LeseText(884)));
        QCOMPARE(dateien(), 1);
        LoggerDaten d;
        QCOMPARE(DateiLaden(QDir(ordner).entryInfoList({QStringLiteral("*.kv1")}).value(0).filePath(), d), 0);
        QCOMPARE(d.P_Daten_Datensaetze(), 500);
        l = cli({"autoread", "run", "--due"});
        QCOMPARE(l.rc, 0);
        QVERIFY(l.fehler.contains(QStringLiteral("no autoread operation is due")));
        l = cli({"autoread", "run", "--operation", "night"});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(LeseText(1707)), qPrintable(l.aus));
        QCOMPARE(dateien(), 1);
    }

    // A program started with --settings-dir keeps its operations there; the tool reads that folder.
    void eigenerEinstellungsOrdner() {
        const QString eigen = dir.filePath(QStringLiteral("eigen"));
        QVERIFY(QDir().mkpath(eigen));
        Speicher::SetzeVerzeichnis(eigen);
        Operation op;
        op.name = QStringLiteral("Lab");
        op.connection = QStringLiteral("Line");
        op.loggers << LoggerRef{1, 0x01210001, QString()};
        op.folder = ordner;
        const bool gespeichert = saveOperations({op});
        Speicher::SetzeVerzeichnis(QString());
        QVERIFY(gespeichert);
        const Lauf l = cli({"autoread", "list", "--settings-dir", eigen});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("Lab\t")) && !l.aus.contains(QStringLiteral("Night")), qPrintable(l.aus));
        QVERIFY(cli({"autoread", "list"}).aus.contains(QStringLiteral("Night\t")));
    }

    // Another run holds the line: this one does not talk on it and fails.
    void leitungBelegt() {
        QLockFile sperre(lineLockPath(knoten));
        QVERIFY(sperre.lock());
        const Lauf l = cli({"autoread", "run", "--all", "--lock-wait", "0"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.aus.contains(LeseText(1712)), qPrintable(l.aus));
    }

    // The line dies at the block read: the run says the data could not be read and fails.
    void leitungWeg() {
        QVERIFY(simStarten({QStringLiteral("reply=1:224:-37:0")}));
        const Lauf l = cli({"autoread", "run", "--operation", "Night"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.aus.contains(LeseText(885)), qPrintable(l.aus));
        QCOMPARE(dateien(), 1);
    }

    // Through the pseudo-terminal: the logger holds a new recording; the run reads it whole, says
    // so, and its file holds exactly what a full readout of the logger gives.
    void neueAufzeichnung_data() {
        QTest::addColumn<QStringList>("steuerung");
        QTest::newRow("restarted") << QStringList{"advance 600", "restart 1", "advance 1800"};
        QTest::newRow("memory cleared") << QStringList{"clear 1", "advance 1800"};
        QTest::newRow("clock set back, restarted") << QStringList{"clock 1 -3600", "restart 1", "advance 5400"};
    }
    void neueAufzeichnung() {
        QFETCH(QStringList, steuerung);
        QVERIFY(simStarten({}));
        const QString name = QStringLiteral("New %1").arg(QTest::currentDataTag());
        const Operation op = neueOperation(name, QStringLiteral("new-%1").arg(QTest::currentDataTag()).replace(u' ', u'-').remove(u','));
        Lauf l = cli({"autoread", "run", "--operation", name});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        QCOMPARE(kv1(op.folder).size(), 1);
        QVERIFY(steuern(steuerung));
        l = cli({"autoread", "run", "--operation", name});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        QVERIFY2(l.aus.contains(LeseText(1830).section(u'%', 0, 0)), qPrintable(l.aus));
        QVERIFY(!l.aus.contains(LeseText(803)));
        const QStringList dateien = kv1(op.folder);
        QCOMPARE(dateien.size(), 2);
        const Datensaetze ref = referenz();
        QVERIFY(ref.size() > 1);
        QCOMPARE(datensaetze(dateien[1]), ref);
    }

    // A logger that keeps several recordings, two started after the last run: the rest of the
    // recording that holds the mark, then both newer ones whole; nothing is reported missing.
    void mehrereAufzeichnungen() {
        QVERIFY(simStarten({}, mehrfach));
        const Operation op = neueOperation(QStringLiteral("Several"), QStringLiteral("several"));
        Lauf l = cli({"autoread", "run", "--operation", "Several"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        const Datensaetze erster = datensaetze(kv1(op.folder).value(0));
        QCOMPARE(erster.size(), 500);
        QVERIFY(steuern(QStringList{"advance 600", "restart 1", "advance 1200", "restart 1", "advance 300"}));
        l = cli({"autoread", "run", "--operation", "Several"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        QVERIFY(!l.aus.contains(LeseText(803)));
        const QStringList dateien = kv1(op.folder);
        QCOMPARE(dateien.size(), 4);
        // Recording 1 from the record after the first run's newest, recordings 2 and 3 whole.
        Datensaetze rest = referenz(1);
        QCOMPARE(rest.mid(0, 500), erster);
        QCOMPARE(datensaetze(dateien[1]), rest.mid(500));
        QCOMPARE(datensaetze(dateien[2]), referenz(2));
        QCOMPARE(datensaetze(dateien[3]), referenz(3));
        QCOMPARE(rest.size() - 500 + referenz(2).size() + referenz(3).size(), 10 + 21 + 6);
    }

    // One target file, since the last autoread: it grows by each run's new records.
    void einzelDatei() {
        QVERIFY(simStarten({}));
        Operation op = neueOperation(QStringLiteral("Single"), QStringLiteral("single"));
        QList<Operation> ops = loadOperations();
        const int i = findOperation(ops, op.name);
        ops[i].singleFile = true;
        ops[i].singleFilePath = op.folder + QStringLiteral("/logger.kv1");
        ops[i].overlap = Overlap::Hour;
        QVERIFY(saveOperations(ops));
        for (const QString& vor : {QString(), QStringLiteral("advance 9000"), QStringLiteral("advance 600")}) {
            if (!vor.isEmpty()) QVERIFY(steuern(vor));
            const Lauf l = cli({"autoread", "run", "--operation", "Single"});
            QVERIFY2(l.rc == 0, qPrintable(l.aus));
        }
        QCOMPARE(kv1(op.folder), QStringList{op.folder + QStringLiteral("/logger.kv1")});
        const Datensaetze ref = referenz();
        QCOMPARE(ref.size(), 660);
        QCOMPARE(datensaetze(op.folder + QStringLiteral("/logger.kv1")), ref);
    }

    // A logger that holds no records is no failure: the run ends with exit status 0, its report
    // says why there is no file.
    void leererLogger() {
        const QString leer = dir.filePath(QStringLiteral("empty.json"));
        QFile f(leer);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"uhr": {"simuliert": true, "start": "2026-12-10T12:00:00"},
                    "logger": [{"id": "01210001", "adresse": 1, "zyklus": 60, "zustand": 0, "aufzeichnungen": [],
                                "kanaele": [{"bezeichner": "A", "dp": 1}]}]})");
        f.close();
        QVERIFY(simStarten({}, leer));
        const Operation op = neueOperation(QStringLiteral("Empty"), QStringLiteral("empty"));
        const Lauf l = cli({"autoread", "run", "--operation", "Empty"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus + l.fehler));
        QVERIFY2(l.aus.contains(LeseText(2070)), qPrintable(l.aus));
        QVERIFY2(l.aus.contains(LeseTextZahl(2015, 1).arg(1)), qPrintable(l.aus));
        QVERIFY(kv1(op.folder).isEmpty());
    }

    // The export beside each data file as an Excel workbook: the choice is kept with the operation,
    // the tool's run writes the workbook (no CSV), and an independent reader finds in it every
    // record of the data file, with its time as a real date and its value as a number.
    void exportAlsXlsx() {
        QVERIFY(simStarten({}));
        const Operation neu = neueOperation(QStringLiteral("Workbook"), QStringLiteral("workbook"));
        QList<Operation> ops = loadOperations();
        ops[findOperation(ops, neu.name)].exportCsv = true;
        ops[findOperation(ops, neu.name)].exportXlsx = true;
        QVERIFY(saveOperations(ops));
        const Lauf l = cli({"autoread", "run", "--operation", "Workbook"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus + l.fehler));
        const QStringList dateien = kv1(neu.folder);
        QCOMPARE(dateien.size(), 1);
        const QString mappe = dateien[0].chopped(4) + QStringLiteral(".xlsx");
        QVERIFY2(l.aus.contains(QFileInfo(mappe).fileName()), qPrintable(l.aus));
        QVERIFY(QDir(neu.folder).entryList({QStringLiteral("*.csv")}).isEmpty());
        const Datensaetze erwartet = datensaetze(dateien[0]);
        QCOMPARE(erwartet.size(), 500);

        const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
        QVERIFY2(!python.isEmpty(), "python3 is missing (scripts/deps.sh installs it)");
        // The records below the title row "No" and its unit row: number, date, value.
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QStringLiteral(
            "import json, sys, datetime, openpyxl\n"
            "ws = openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
            "rows = [[c.value for c in r] for r in ws.iter_rows()]\n"
            "t = [i for i, r in enumerate(rows) if r and r[0] == 'No'][0]\n"
            "out = []\n"
            "for r in rows[t + 2:]:\n"
            "    out.append([r[0], r[1].isoformat() if isinstance(r[1], datetime.datetime) else str(r[1]), r[2]])\n"
            "print(json.dumps(out))\n"), mappe});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        const QJsonArray zeilen = QJsonDocument::fromJson(p.readAllStandardOutput()).array();
        QCOMPARE(zeilen.size(), erwartet.size());
        for (int i = 0; i < zeilen.size(); ++i) {
            const QJsonArray z = zeilen[i].toArray();
            QCOMPARE(z[0].toInt(), i + 1);
            // The tool runs in UTC: clock time is logger time.
            QCOMPARE(z[1].toString(), DatumZeitAusSerial(double(erwartet[i].first) / SekundenProTag).toString(Qt::ISODate).left(19));
            QCOMPARE(z[2].toDouble(), erwartet[i].second.value(0));
        }
    }

    // A run killed once the first logger's data file is in place (its export and its mark may be
    // missing), on a line that still carries its lock: the next run takes the lock of the dead
    // process over, saves no record twice and writes any missing export.
    void getoetetDannWeiter() {
        QVERIFY(simStarten({QStringLiteral("--baud-timing")}));
        const Operation op = neueOperation(QStringLiteral("Killed"), QStringLiteral("killed"));
        QList<Operation> ops = loadOperations();
        ops[findOperation(ops, op.name)].exportCsv = true;
        // A second logger keeps the run busy on the line once the first one's file is in place.
        ops[findOperation(ops, op.name)].loggers << LoggerRef{2, 0, QString()};
        QVERIFY(saveOperations(ops));
        QProcess p;
        cliVorbereiten(p, {"autoread", "run", "--operation", "Killed"});
        p.start();
        QVERIFY(p.waitForStarted(5000));
        QElapsedTimer t;
        t.start();
        while (kv1(op.folder).isEmpty() && p.state() == QProcess::Running && t.elapsed() < 60000) QThread::usleep(200);
        QVERIFY2(p.state() == QProcess::Running, "the run ended before it could be killed");
        ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(5000);
        QVERIFY(QFileInfo::exists(lineLockPath(knoten)));   // left behind by the dead run
        QVERIFY(steuern(QStringLiteral("advance 600")));
        const Lauf l = cli({"autoread", "run", "--operation", "Killed", "--lock-wait", "0"});
        QVERIFY2(l.rc == 0, qPrintable(l.aus));
        Datensaetze alle;
        for (const QString& f : kv1(op.folder))
            if (QFileInfo(f).fileName().startsWith(QStringLiteral("01210001_"))) alle += datensaetze(f);
        QCOMPARE(alle, referenz());
        QCOMPARE(QDir(op.folder).entryList({QStringLiteral("*.csv")}).size(), kv1(op.folder).size());
    }

    // The report file: its folder is made when missing; one that cannot be written fails the run.
    void berichtDatei_data() {
        QTest::addColumn<QString>("bericht");
        QTest::addColumn<int>("rc");
        QTest::newRow("folder missing") << "missing/folder/report.txt" << 0;
        QTest::newRow("full device") << "/dev/full" << 1;
    }
    void berichtDatei() {
        QFETCH(QString, bericht);
        QFETCH(int, rc);
        QVERIFY(simStarten({}));
        const QString name = QStringLiteral("Report %1").arg(QTest::currentDataTag());
        const Operation op = neueOperation(name, QStringLiteral("report-%1").arg(rc));
        QList<Operation> ops = loadOperations();
        const QString pfad = bericht.startsWith(u'/') ? bericht : dir.filePath(bericht);
        ops[findOperation(ops, name)].reportFile = pfad;
        QVERIFY(saveOperations(ops));
        const Lauf l = cli({"autoread", "run", "--operation", name});
        QCOMPARE(l.rc, rc);
        QCOMPARE(kv1(op.folder).size(), 1);
        if (rc == 0) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(QString::fromUtf8(f.readAll()).contains(LeseText(884)));
        } else {
            QVERIFY2(l.aus.contains(LeseText(1834).arg(pfad, QString()).section(u':', 0, 0)), qPrintable(l.aus));
        }
    }

    // A server without a desktop session has no credential store: the service manager hands the
    // dial-up password over as a file only the user can read ($CREDENTIALS_DIRECTORY).
    void einwahlMitZugangsdatei_data() {
        QTest::addColumn<bool>("ordner");      // CREDENTIALS_DIRECTORY set
        QTest::addColumn<QByteArray>("inhalt");   // the connection's file; empty: none
        QTest::addColumn<bool>("nurEigentuemer");
        QTest::addColumn<int>("rc");
        QTest::addColumn<int>("meldung");      // text key expected on stdout (report) or stderr
        QTest::newRow("password file of the user alone") << true << QByteArray("secret\n") << true << 0 << 884;
        QTest::newRow("readable by others: refused") << true << QByteArray("secret\n") << false << 1 << 1930;
        QTest::newRow("no file for this connection") << true << QByteArray() << true << 1 << 1713;
        QTest::newRow("no credentials at all") << false << QByteArray() << true << 1 << 1713;
    }
    void einwahlMitZugangsdatei() {
        QFETCH(bool, ordner);
        QFETCH(QByteArray, inhalt);
        QFETCH(bool, nurEigentuemer);
        QFETCH(int, rc);
        QFETCH(int, meldung);

        QJsonObject sz = QJsonDocument::fromJson(kSzenario).object();
        sz[QStringLiteral("modem")] = QJsonObject{{QStringLiteral("rufnummer"), QStringLiteral("0301234")},
                                                 {QStringLiteral("passwort"), QStringLiteral("secret")}};
        const QString modemSzenario = dir.filePath(QStringLiteral("modem.json"));
        QFile f(modemSzenario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(sz).toJson());
        f.close();
        Verbindung v;
        v.Name = QStringLiteral("Remote site");
        v.Port = QStringLiteral("SIM:") + modemSzenario;
        v.IstModem = true;
        v.Rufnummer = QStringLiteral("0301234");
        QVERIFY(VerbindungenSchreiben({v}));
        Operation op;
        op.name = QStringLiteral("Dial");
        op.connection = v.Name;
        op.loggers << LoggerRef{1, 0x01210001, QString()};
        op.folder = dir.filePath(QStringLiteral("dial-") + QTest::currentDataTag());
        QVERIFY(saveOperations({op}));

        QTemporaryDir zugang;
        QVERIFY(zugang.isValid());
        if (!inhalt.isEmpty()) {
            QFile pw(zugang.filePath(QStringLiteral("korvedat.dialup.remote site")));
            QVERIFY(pw.open(QIODevice::WriteOnly));
            pw.write(inhalt);
            pw.close();
            QVERIFY(pw.setPermissions(nurEigentuemer ? QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                     : QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                           QFileDevice::ReadGroup | QFileDevice::ReadOther));
        }
        // No session bus: the credential store behind the folder has nothing to offer, quickly.
        QMap<QString, QString> env{{QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/kv-bus")},
                                   {QStringLiteral("DISPLAY"), QString()}};
        if (ordner) env.insert(QStringLiteral("CREDENTIALS_DIRECTORY"), zugang.path());
        const Lauf l = cli({"autoread", "run", "--operation", "Dial"}, env);
        QVERIFY2(l.rc == rc, qPrintable(l.aus + l.fehler));
        const QString erwartet = LeseText(meldung).section(QStringLiteral("%1"), 0, 0);
        QVERIFY2((l.aus + l.fehler).contains(erwartet), qPrintable(erwartet + " not in\n" + l.aus + l.fehler));
        QCOMPARE(QDir(op.folder).entryList({QStringLiteral("*.kv1")}).size(), rc == 0 ? 1 : 0);
        QVERIFY(!(l.aus + l.fehler).contains(QStringLiteral("secret")));
    }
};

QTEST_GUILESS_MAIN(TestAutoreadCli)
#include "test_autoread_cli.moc"
