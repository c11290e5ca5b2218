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
#include <QJsonDocument>
#include <QJsonObject>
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
     "kanaele": [{"bezeichner": "A", "dp": 1}]}
  ]})";

struct Lauf {
    int rc = -1;
    QString aus, fehler;
};
} // namespace

class TestAutoreadCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString szenario, ordner;
    QProcess sim;
    QString knoten;

    Lauf cli(const QStringList& args, const QMap<QString, QString>& zusatz = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        for (auto it = zusatz.cbegin(); it != zusatz.cend(); ++it) env.insert(it.key(), it.value());
        p.setProcessEnvironment(env);
        p.setProgram(QStringLiteral(KORVEDAT_CLI));
        p.setArguments(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
        p.start();
        p.waitForFinished(120000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    bool simStarten(const QStringList& fehler) {
        simStoppen();
        QStringList args{QStringLiteral("--scenario"), szenario};
        for (const QString& f : fehler) args << QStringLiteral("--fault") << f;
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
        QVERIFY(Speicher::Dateipfad(kApp).startsWith(dir.path()));
        szenario = dir.filePath(QStringLiteral("bus.json"));
        QFile f(szenario);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(kSzenario);
        f.close();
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
