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
    // Runs the CLI with `--lang en` placed before the caller's arguments, so every expected
    // message below can be matched in English. It then returns the exit code, standard output and
    // standard error, the last two decoded as UTF-8.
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
        // DEMO is a built-in bus, so the search needs no scenario file.
        const Lauf l = cli({"bus", "--port", "DEMO", "--converter", "1", "search"});
        QCOMPARE(l.rc, 0);
        // A search line is address, ID and module type separated by tabs, then the quoted label
        // when the module has one; the next check stops before any label.
        QVERIFY(l.aus.contains(QStringLiteral("2\t01210001\tQUADRIS data logger\t\"Supply air\"")));
        QVERIFY(l.aus.contains(QStringLiteral("7\t38100001\tV-Trak interface logger")));
        QVERIFY(l.aus.contains(QStringLiteral("20\t02300001")));
    }

    void kollisionWirdGezeigt() {
        QTemporaryDir d;
        const QString pfad = d.filePath(QStringLiteral("k.json"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Two loggers with different IDs both configured at address 5, which is a collision.
        f.write(R"({"logger":[{"id":"01200001","adresse":5},{"id":"01200011","adresse":5}]})");
        f.close();
        const Lauf l = cli({"bus", "--port", "SIM:" + pfad, "--converter", "1", "search"});
        QCOMPARE(l.rc, 0);
        // With converter 1 the search still exits 0, and the collision message appears exactly
        // twice for this pair.
        QCOMPARE(l.aus.count(QStringLiteral("Two modules share one address")), 2);
        // The same file with converter 4 turns the collision into a failed search: exit 1 and the
        // status -26 on standard error.
        const Lauf g = cli({"bus", "--port", "SIM:" + pfad, "--converter", "4", "search"});
        QCOMPARE(g.rc, 1);
        QVERIFY(g.fehler.contains(QStringLiteral("-26")));
    }

    // The search on buses that once fooled it: ten modules on an SX2000, faults on the presence
    // check, a sleeping SXW2 behind a modem, collisions and unassigned modules.
    void suchSzenarien_data() {
        QTest::addColumn<QByteArray>("szenario");
        QTest::addColumn<QStringList>("args"); // after --port
        QTest::addColumn<int>("rc");
        QTest::addColumn<QStringList>("aus");    // lines expected on standard output
        QTest::addColumn<QString>("fehler");     // text expected on standard error
        // ten loggers at 1 to 10, as an initialisation numbers them
        QByteArray zehn = "{\"logger\":[";
        // IDs end in `a % 10`, so addresses 1 to 9 get 01200001 to 01200009 and address 10 gets
        // 01200000, the ID the row expects on line "10".
        for (int a = 1; a <= 10; ++a)
            zehn += QByteArray(a > 1 ? "," : "") + "{\"id\":\"0120000" + QByteArray::number(a % 10) +
                    "\",\"adresse\":" + QByteArray::number(a) + "}";
        zehn += "]}";
        // Expecting address 10 proves the scan goes on past the single-digit addresses.
        QTest::newRow("SX2000 scan past nine") << zehn << QStringList{"--converter", "0", "search"} << 0
                                               << QStringList{"9\t01200009", "10\t01200000"} << "";
        QTest::newRow("SX2000 collision listed")
            << QByteArray(R"({"logger":[{"id":"01200001","adresse":2},{"id":"01200002","adresse":2}]})")
            << QStringList{"--converter", "0", "search"} << 0 << QStringList{"2\t?\t\t-26"} << "";
        // The injected status on the presence check must end the search with exit 1 and appear on
        // standard error.
        QTest::newRow("fault on the presence check, SX2000")
            << QByteArray(R"({"fehler":{"sx3000Pruefung":-22},"logger":[{"id":"01200001","adresse":1}]})")
            << QStringList{"--converter", "0", "search"} << 1 << QStringList{} << "-22";
        QTest::newRow("fault on the presence check, SX3000")
            << QByteArray(R"({"fehler":{"sx3000Pruefung":-20},"logger":[{"id":"01200001","adresse":1}]})")
            << QStringList{"--converter", "1", "search"} << 1 << QStringList{} << "-20";
        // The scenario's converter differs from the one on the command line, and the search
        // reports the detected SX3000 as an error.
        QTest::newRow("SX3000 found on an SX2000 line")
            << QByteArray(R"({"umsetzer":1,"logger":[{"id":"01200001","adresse":1}]})")
            << QStringList{"--converter", "0", "search"} << 1 << QStringList{} << "SX3000 was detected";
        QTest::newRow("SXW2 behind a modem is woken")
            << QByteArray(R"({"modem":{},"sxw2":{"weckversuche":3},"logger":[{"id":"01200001","adresse":1}]})")
            << QStringList{"--converter", "6", "--phone", "123", "search"} << 0 << QStringList{"1\t01200001"} << "";
        // Over dial-up, unlike the SX2000 case, the colliding pair is listed with both IDs at the
        // shared address.
        QTest::newRow("dial-up collision")
            << QByteArray(R"({"modem":{},"logger":[{"id":"01200001","adresse":1},{"id":"01200002","adresse":1}]})")
            << QStringList{"--converter", "1", "--phone", "123", "search"} << 0
            << QStringList{"1\t01200001", "1\t01200002"} << "";
        // With `--all`, the module at address 0 is listed, and a hint about unassigned addresses
        // follows.
        QTest::newRow("unassigned module")
            << QByteArray(R"({"logger":[{"id":"01200001","adresse":0},{"id":"01200002","adresse":1}]})")
            << QStringList{"--converter", "1", "search", "--all"} << 0
            << QStringList{"0\t01200001", "There are modules connected, whose bus addresses are not yet assigned"} << "";
    }
    void suchSzenarien() {
        QFETCH(QByteArray, szenario);
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QStringList, aus);
        QFETCH(QString, fehler);
        QTemporaryDir d;
        const QString pfad = d.filePath(QStringLiteral("s.json"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(szenario);
        f.close();
        // The scenario reaches the CLI through the `SIM:` port prefix; the row supplies the
        // converter, the command and any further options.
        const Lauf l = cli(QStringList{"bus", "--port", "SIM:" + pfad} + args);
        // Both streams are printed on a mismatch, because the reason may be on either of them.
        QVERIFY2(l.rc == rc, qPrintable(l.aus + l.fehler));
        for (const QString& zeile : aus)
            QVERIFY2(l.aus.contains(zeile), qPrintable(l.aus));
        // An empty expected text skips this check; it does not require standard error to be empty.
        if (!fehler.isEmpty()) QVERIFY2(l.fehler.contains(fehler), qPrintable(l.fehler));
        // Whenever a presence-check fault is reported, it must not also be taken for a detected
        // SX3000.
        if (l.fehler.contains(QStringLiteral("-22")) || l.fehler.contains(QStringLiteral("-20")))
            QVERIFY(!l.fehler.contains(QStringLiteral("SX3000 was detected")));
    }

    void senden_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("enthaelt");
        // `transmit` takes an address and a command code; the number is printed in decimal and in
        // hex.
        QTest::newRow("identitaet") << QStringList{"transmit", "3", "12"} << 0 << "zahl 18939906 (0x1210002)";
        QTest::newRow("bezeichner") << QStringList{"transmit", "3", "1"} << 0 << "text \"Return air\"";
        QTest::newRow("block") << QStringList{"transmit", "2", "224", "--wert", "0", "--zahl", "3"} << 0 << "zahl 3";
        // No module answers at address 40, so the command exits 1 and names the status.
        QTest::newRow("stumm") << QStringList{"transmit", "40", "12"} << 1 << "status -23 (Module does not answer)";
        QTest::newRow("verweigert") << QStringList{"transmit", "2", "226", "--zahl", "60"} << 1 << "status -38";
        // A non-numeric code is a usage error with exit 2; the empty expected text matches any
        // output.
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
        // A port name that cannot be parsed and a device file that does not exist both end the
        // search with exit 1 before anything is sent.
        const Lauf l = cli({"bus", "--port", port, "--converter", "1", "search"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    }
};

QTEST_GUILESS_MAIN(TestCliBus)
#include "test_cli_bus.moc"
