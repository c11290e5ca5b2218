// korvedat-cli alarms target|test as a user runs it: targets are added, listed, tested and
// removed; an e-mail login's password comes from standard input, goes to the credential store (a
// real one: run by mit_schluesselbund.sh) and never into the settings or any output.

#include "NotifyReceiver.h"

#include "shell/core/Texte.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QtTest>

using namespace kv;

namespace {
struct Lauf {
    int rc = -1;
    QString aus, fehler;
};
} // namespace

class TestNotifyCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cert, key;

    Lauf cli(const QStringList& args, const QByteArray& eingabe = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(KORVEDAT_CLI), QStringList{QStringLiteral("--lang"), QStringLiteral("en")} + args);
        p.write(eingabe);
        p.closeWriteChannel();
        Lauf l;
        if (!p.waitForFinished(120000)) return l;
        l.rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        l.aus = QString::fromUtf8(p.readAllStandardOutput());
        l.fehler = QString::fromUtf8(p.readAllStandardError());
        return l;
    }
    QJsonArray ziele() {
        const Lauf l = cli({"alarms", "target", "list", "--json"});
        return QJsonDocument::fromJson(l.aus.toUtf8()).object().value("targets").toArray();
    }
    // Every file of the settings folder, whole.
    QByteArray einstellungen() {
        QByteArray r;
        QDirIterator it(dir.filePath(QStringLiteral("config")), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.open(QIODevice::ReadOnly)) r += f.readAll();
        }
        return r;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        SetzeSprachBasis(Englisch);
        const QString grund = NotifyReceiver::missing();
        if (!grund.isEmpty()) QSKIP(qPrintable(grund));
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        const QString ohne = NotifyReceiver::makeCertificate(cert, key);
        if (ohne.startsWith(QStringLiteral("openssl is not"))) QSKIP(qPrintable(ohne));
        QVERIFY2(ohne.isEmpty(), qPrintable(ohne));
    }

    void webhookAndCommand() {
        NotifyReceiver http;
        QVERIFY2(http.start(QStringLiteral("http")), qPrintable(http.error));
        const QString url = QStringLiteral("http://127.0.0.1:%1/k").arg(http.port);
        Lauf l = cli({"alarms", "target", "add", "--name", "hook", "--kinds", "above,below", "--loggers", "0121000a", "--end",
                      "webhook", url});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        // Everything after the program is its arguments, options included.
        const QString datei = dir.filePath(QStringLiteral("stdin.json"));
        l = cli({"alarms", "target", "add", "command", "/bin/sh", "-c", "cat > \"$0\"", datei, "--end"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));

        l = cli({"alarms", "target", "list"});
        QCOMPARE(l.rc, 0);
        QCOMPARE(l.aus.split(u'\n', Qt::SkipEmptyParts),
                 (QStringList{QStringLiteral("hook\twebhook\t%1\tkinds=above,below\tloggers=0121000A\tphases=start,end").arg(url),
                              QStringLiteral("/bin/sh\tcommand\t/bin/sh -c cat > \"$0\" %1 --end\tkinds=*\tloggers=*\tphases=start")
                                  .arg(datei)}));

        l = cli({"alarms", "target", "add", "--name", "HOOK", "webhook", url});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(LeseText(2135).arg(QStringLiteral("HOOK"))), qPrintable(l.fehler));

        l = cli({"alarms", "test", "hook"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QCOMPARE(http.messages().size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(http.messages()[0].value("body").toString().toUtf8()).object();
        QCOMPARE(body.value("type").toString(), QStringLiteral("test"));
        QCOMPARE(body.value("target").toString(), QStringLiteral("hook"));
        l = cli({"alarms", "test", "/bin/sh"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object().value("type").toString(), QStringLiteral("test"));

        // A receiver that is gone: the test says so and fails.
        http.stop();
        l = cli({"alarms", "test", "hook"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(LeseText(2127).arg(QStringLiteral("hook"), QString())), qPrintable(l.fehler));

        QCOMPARE(cli({"alarms", "target", "remove", "Hook"}).rc, 0);
        QCOMPARE(cli({"alarms", "target", "remove", "/bin/sh"}).rc, 0);
        QCOMPARE(ziele().size(), 0);
        l = cli({"alarms", "target", "remove", "hook"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(LeseText(2139).arg(QStringLiteral("hook"))), qPrintable(l.fehler));
    }

    void refused_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("says");
        QTest::newRow("password in the SMTP address")
            << QStringList{"email", "ops@example.org", "--smtp", "smtps://alarm:Hunter2Secret@127.0.0.1:1"} << 1
            << LeseText(2138).section(QStringLiteral("%1"), 1);
        QTest::newRow("e-mail without a server") << QStringList{"email", "ops@example.org"} << 2 << "--smtp";
        QTest::newRow("unknown kind") << QStringList{"--kinds", "hot", "webhook", "http://127.0.0.1/"} << 2 << "hot";
        QTest::newRow("login on a webhook") << QStringList{"webhook", "http://127.0.0.1/", "--user", "x"} << 2 << "--user";
        QTest::newRow("bad logger ID") << QStringList{"--loggers", "12G", "webhook", "http://127.0.0.1/"} << 1
                                       << LeseText(2116).arg(QStringLiteral("12G"));
        QTest::newRow("no type") << QStringList{"--end"} << 2 << "email";
    }
    void refused() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, says);
        const Lauf l = cli(QStringList{"alarms", "target", "add"} + args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.fehler.contains(says), qPrintable(l.fehler));
        QVERIFY(!(l.aus + l.fehler).contains(QStringLiteral("Hunter2Secret")));
        QCOMPARE(ziele().size(), 0);
        QVERIFY(!einstellungen().contains("Hunter2Secret"));
    }

    // The password from stdin reaches the credential store and the server, nothing else.
    void emailWithLogin() {
        const QByteArray geheim = "Kx7-Unverkennbar-im-Schluesselbund";
        NotifyReceiver smtp;
        QVERIFY2(smtp.start(QStringLiteral("smtp"), {"--cert", cert, "--key", key, "--user", "alarm", "--password",
                                                     QString::fromUtf8(geheim)}),
                 qPrintable(smtp.error));
        Lauf l = cli({"alarms", "target", "add", "--name", "night", "--ca-file", cert, "email", "ops@example.org", "--smtp",
                      QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port), "--user", "alarm"},
                     geheim + "\n");
        if (l.rc == 1 && l.fehler.contains(LeseText(1302))) QSKIP("no credential store in this session (run by mit_schluesselbund.sh)");
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        l = cli({"alarms", "test", "night"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        const QList<QJsonObject> m = smtp.messages();
        QCOMPARE(m.size(), 1);
        QVERIFY(m[0].value("authenticated").toBool());
        QVERIFY(m[0].value("tls").toBool());
        QCOMPARE(m[0].value("subject").toString(), LeseText(2103));
        QVERIFY(!einstellungen().contains(geheim));

        // A wrong password: the test fails and says why, without the password.
        QCOMPARE(cli({"alarms", "target", "remove", "night"}).rc, 0);
        l = cli({"alarms", "target", "add", "--name", "night", "--ca-file", cert, "email", "ops@example.org", "--smtp",
                 QStringLiteral("smtp://127.0.0.1:%1").arg(smtp.port), "--user", "alarm"},
                "Wr0ng-Pa55\n");
        QCOMPARE(l.rc, 0);
        l = cli({"alarms", "test", "night"});
        QCOMPARE(l.rc, 1);
        QVERIFY2(l.fehler.contains(QStringLiteral("Login denied")), qPrintable(l.fehler));
        QVERIFY(!(l.aus + l.fehler).contains(QStringLiteral("Wr0ng-Pa55")));
        QCOMPARE(smtp.messages().size(), 1);
        QCOMPARE(cli({"alarms", "target", "remove", "night"}).rc, 0);
    }
};

QTEST_GUILESS_MAIN(TestNotifyCli)
#include "test_notify_cli.moc"
