// korvedat-cli bus: the search lists what is on the bus, transmit prints one command's result, and
// bad ports or arguments give a clear message and a non-zero exit status.

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestCliBus : public QObject {
    Q_OBJECT

    struct Lauf {
        int rc = -1;
        QString aus, fehler;
    };
    static Lauf cli(const QStringList& args) {
        QProcess p;
        p.setProgram(QStringLiteral(KORVEDAT_CLI));
        p.setArguments(QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
        p.start();
        p.waitForFinished(30000);
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void sucheAufDemoBus() {
        const Lauf l = cli({"bus", "--port", "DEMO", "--converter", "1", "search"});
        QCOMPARE(l.rc, 0);
        QVERIFY(l.aus.contains(QStringLiteral("2\t01210001\tQUADRIS data logger\t\"Supply air\"")));
        QVERIFY(l.aus.contains(QStringLiteral("7\t38100001\tV-Trak interface logger")));
        QVERIFY(l.aus.contains(QStringLiteral("20\t02300001")));
    }

    void kollisionWirdGezeigt() {
        QTemporaryDir d;
        const QString pfad = d.filePath(QStringLiteral("k.json"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(R"({"logger":[{"id":"01200001","adresse":5},{"id":"01200011","adresse":5}]})");
        f.close();
        const Lauf l = cli({"bus", "--port", "SIM:" + pfad, "--converter", "1", "search"});
        QCOMPARE(l.rc, 0);
        QCOMPARE(l.aus.count(QStringLiteral("Two modules share one address")), 2);
        const Lauf g = cli({"bus", "--port", "SIM:" + pfad, "--converter", "4", "search"});
        QCOMPARE(g.rc, 1);
        QVERIFY(g.fehler.contains(QStringLiteral("-26")));
    }

    void senden_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("enthaelt");
        QTest::newRow("identitaet") << QStringList{"transmit", "3", "12"} << 0 << "zahl 18939906 (0x1210002)";
        QTest::newRow("bezeichner") << QStringList{"transmit", "3", "1"} << 0 << "text \"Return air\"";
        QTest::newRow("block") << QStringList{"transmit", "2", "224", "--wert", "0", "--zahl", "3"} << 0 << "zahl 3";
        QTest::newRow("stumm") << QStringList{"transmit", "40", "12"} << 1 << "status -23 (Module does not answer)";
        QTest::newRow("verweigert") << QStringList{"transmit", "2", "226", "--zahl", "60"} << 1 << "status -38";
        QTest::newRow("falsche zahl") << QStringList{"transmit", "2", "abc"} << 2 << "";
    }
    void senden() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, enthaelt);
        const Lauf l = cli(QStringList{"bus", "--port", "DEMO", "--converter", "1"} + args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.aus.contains(enthaelt), qPrintable(l.aus));
    }

    void schlechtePorts_data() {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("ungueltig") << "kein-port" << "Invalid interface";
        QTest::newRow("fehlt") << "/dev/gibt-es-nicht-7" << "Interface does not exist";
    }
    void schlechtePorts() {
        QFETCH(QString, port);
        QFETCH(QString, meldung);
        const Lauf l = cli({"bus", "--port", port, "--converter", "1", "search"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    }
};

QTEST_GUILESS_MAIN(TestCliBus)
#include "test_cli_bus.moc"
