// End to end through a real serial device node: sentrax-sim serves a scenario on a pseudo-terminal,
// the library opens the node with QSerialPort and talks to it: search, commands, text, block
// reads, a dial-up with password, and a line that drops.

#include "SimFixture.h"

#include "protocol/Status.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <array>

using namespace sentrax;

class TestPty : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // Starts the tool on the scenario and returns the device node it prints first.
    QString starten(QProcess& p, const QByteArray& json, const QStringList& extra = {}) {
        // The QProcess object's address makes the file name unique, so simulators started from
        // different QProcess objects never share a scenario file.
        const QString pfad = dir_.filePath(QStringLiteral("s%1.json").arg(quintptr(&p)));
        QFile f(pfad);
        if (!f.open(QIODevice::WriteOnly)) return {};
        f.write(json);
        f.close();
        p.setProgram(QStringLiteral(SENTRAX_SIM));
        p.setArguments(QStringList{QStringLiteral("--scenario"), pfad} + extra);
        p.start();
        if (!p.waitForStarted(5000)) return {};
        // The device node is the simulator's first output line. Waiting for a whole line avoids
        // reading a partial path. A timeout returns an empty string, which fails the callers'
        // `startsWith('/')` check.
        while (!p.canReadLine())
            if (!p.waitForReadyRead(5000)) return {};
        return QString::fromLocal8Bit(p.readLine()).trimmed();
    }

    static void beenden(QProcess& p) {
        // The simulator serves until it is stopped, so it is killed and then waited for before the
        // next test starts.
        p.kill();
        p.waitForFinished(3000);
    }

private slots:
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void direkteVerbindung() {
        QProcess p;
        const QByteArray szenario = R"({"uhr":{"simuliert":true,"start":"2026-12-01T08:00:00"},"logger":[
            {"id":"01200001","adresse":1,"zustand":1,"start":-30000,"zyklus":60,"kanaele":[{"bezeichner":"Cold store","dp":1}]},
            {"id":"01200011","adresse":4,"kanaele":[{},{}]}]})";
        const QString knoten = starten(p, szenario);
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        // The pseudo-terminal node is opened like any serial device, at 4800 baud with converter
        // 1.
        QCOMPARE(SXOpenCom(knoten, 4800, 1), 0);
        QCOMPARE(Senden(4092, 14, 0, -1).status, 0);
        QCOMPARE(SXSearchAddresses(1), 3);
        QCOMPARE(quint32(SXReadID(1)), 0x01200011u);
        QCOMPARE(SXReadAddress(2), 5);
        qint16 k = 0, z = 0;
        QString t;
        QCOMPARE(SXTransmitString(1, 1, k, t, z), 0);
        QCOMPARE(t, QStringLiteral("Cold store"));
        QCOMPARE(Senden(1, 228).zahl, 501);
        QCOMPARE(Senden(1, 230, 0, 500).zahl, 500);
        // every value of the recording in blocks of 255, checked against a second path: the same
        // scenario opened in-process
        QList<double> ueberPty;
        // With 501 values the loop runs for s = 0 and s = 255 only. The first block returns 255
        // values, the second 246.
        for (int s = 0; s < 501; s += 255) {
            std::array<double, 255> puffer{};
            // `puffer[0]` carries the start index in. `n` goes in as the block size and comes back
            // as the number of values delivered.
            puffer[0] = s;
            qint32 n = 255;
            qint16 kennung = 0;
            QCOMPARE(SXTransmit(1, 224, kennung, std::span<double>(puffer), n), 0);
            // Only the first `n` entries are valid results, so only those are appended.
            ueberPty += QList<double>(puffer.begin(), puffer.begin() + n);
        }
        QCOMPARE(ueberPty.size(), 501);
        // No logger is configured at address 9, so the command ends with `KeineAntwort`.
        QCOMPARE(Senden(9, 12).status, int(KeineAntwort));
        // The pseudo-terminal link is closed and the simulator killed before the same scenario is
        // opened again in process. That second path supplies the reference values.
        SXCloseCom();
        beenden(p);
        SimFixture f;
        QCOMPARE(f.oeffnen(szenario), 0);
        const sim::Logger& l = *f.bus().loggerMitId(0x01200001);
        // Each value read through the pseudo-terminal must equal the simulated logger's expected
        // value at the same index, so no block lost or altered a value.
        for (int i = 0; i < 501; ++i) QCOMPARE(ueberPty[i], l.erwarteterWert(0, 0, i));
    }

    // Scripted status replies on the pseudo-terminal: the next COUNT commands get the status alone,
    // then the logger answers again; 0 keeps the status for good.
    void skriptierteAntwort_data() {
        QTest::addColumn<QString>("fehler");
        QTest::addColumn<QList<int>>("status");   // of four clock reads in a row
        // The fault is `reply=ADDRESS:COMMAND:STATUS` with an optional count. Without the count,
        // only the next command gets the status.
        QTest::newRow("once by default") << "reply=1:233:-21" << QList<int>{-21, 0, 0, 0};
        QTest::newRow("twice") << "reply=1:233:-25:2" << QList<int>{-25, -25, 0, 0};
        QTest::newRow("for good") << "reply=1:233:-38:0" << QList<int>{-38, -38, -38, -38};
        // A fault scripted for address 2 leaves every reply from address 1 untouched.
        QTest::newRow("another address") << "reply=2:233:-38:0" << QList<int>{0, 0, 0, 0};
    }
    void skriptierteAntwort() {
        QFETCH(QString, fehler);
        QFETCH(QList<int>, status);
        QProcess p;
        const QString knoten = starten(p, R"({"logger":[{"id":"01200001","adresse":1}]})", {QStringLiteral("--fault"), fehler});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        QCOMPARE(SXOpenCom(knoten, 4800, 1), 0);
        QList<int> gesehen;
        // The four statuses are collected first and then compared as one list, so a failure shows
        // the whole sequence.
        for (int i = 0; i < 4; ++i) gesehen << Senden(1, 233).status;
        QCOMPARE(gesehen, status);
        SXCloseCom();
        beenden(p);
    }

    void skriptierteAntwortFalsch_data() {
        QTest::addColumn<QString>("fehler");
        QTest::newRow("missing status") << "reply=1:233";
        // The command field must be a number; a name is refused.
        QTest::newRow("not a number") << "reply=1:clock:-21";
        QTest::newRow("negative count") << "reply=1:233:-21:-1";
        QTest::newRow("status too large") << "reply=1:233:40000";
    }
    void skriptierteAntwortFalsch() {
        QFETCH(QString, fehler);
        QProcess p;
        p.setProgram(QStringLiteral(SENTRAX_SIM));
        // `--demo` spares a scenario file, so only the bad fault string can make the tool exit.
        p.setArguments({QStringLiteral("--demo"), QStringLiteral("--fault"), fehler});
        p.start();
        // The tool must exit on its own, with status 2, instead of serving a device node.
        QVERIFY(p.waitForFinished(5000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(p.readAllStandardError().contains("invalid fault"));
    }

    void waehlverbindungUndAbbruch() {
        QProcess p;
        const QString knoten = starten(p, R"({"modem":{"rufnummer":"555","passwort":"abc"},
            "logger":[{"id":"01200001","adresse":1}]})", {QStringLiteral("--fault"), QStringLiteral("lose-line-after=4")});
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        QString puffer = QStringLiteral("ATZ");
        // The modem is initialised on the node before dialling; `puffer` carries the command in
        // and the modem's reply out.
        QCOMPARE(SXModemInitString(knoten, puffer), 0);
        puffer = QStringLiteral("ATDT555");
        // Because the scenario's modem has a password, the dial returns `PasswortVerlangt` instead
        // of 0.
        QCOMPARE(SXModemOpenCom(knoten, 1, puffer), int(PasswortVerlangt));   // request 1: hello
        QCOMPARE(puffer, QStringLiteral("CONNECT 9600"));
        QCOMPARE(SXModemEnterPassword(QStringLiteral("abc")), 0);             // 2
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);                             // 3
        QCOMPARE(SXModemCheckLine(), 0);                                       // 4
        // The fifth request finds the line gone, and the next line check then reports no carrier.
        QCOMPARE(Senden(1, 12).status, int(VerbindungVerloren));              // the line drops
        QCOMPARE(SXModemCheckLine(), int(KeinTraeger));
        SXCloseCom();
        beenden(p);
    }
};

QTEST_GUILESS_MAIN(TestPty)
#include "test_pty.moc"
