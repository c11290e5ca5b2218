// Delivery of notifications to real receivers on the loopback: an SMTP server (plain, and STARTTLS
// with a login against a certificate made here), an HTTP receiver for webhooks, and local commands.
// What fails is reported for every notification, with a clear reason and without the password.

#include "NotifyReceiver.h"

#include "alarms/notify/Notify.h"
#include "verbindungen/FakePasswortSpeicher.h"

#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QJsonArray>
#include <QTcpServer>
#include <QTimeZone>
#include <QtTest>

using namespace kv;
using namespace kv::alarms;

Q_DECLARE_METATYPE(kv::alarms::Notification)

namespace {

const QString kPasswort = QStringLiteral("Gh7#Secret-äß");

Notification meldung(qint64 id, Kind k = Kind::Above, Phase p = Phase::Start) {
    Notification n;
    n.id = 100 + id;
    n.event.id = id;
    n.event.logger = QStringLiteral("01210001");
    n.event.channel = 2;
    n.event.kind = k;
    n.event.start = SerialAusDatum(2026, 1, 15, 12, 0, 0) + id / 1440.0;
    n.event.limit = 10;
    n.event.extreme = 14.5;
    n.event.extremeTime = n.event.start;
    if (p == Phase::End) n.event.end = n.event.start + 20 / 1440.0;
    n.phase = p;
    return n;
}

// A port on the loopback where nothing listens.
int freierPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}


} // namespace

class TestNotifyDelivery : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString cert, key;
    std::shared_ptr<FakePasswortSpeicher> passwoerter;

    Target mailZiel(int port) {
        Target t;
        t.name = QStringLiteral("night-shift");
        t.type = Target::Type::Email;
        t.address = QStringLiteral("ops@example.org, boss@example.org");
        t.sender = QStringLiteral("logger@example.org");
        t.smtpUrl = QStringLiteral("smtp://127.0.0.1:%1").arg(port);
        return t;
    }
    Target hookZiel(int port) {
        Target t;
        t.name = QStringLiteral("hook");
        t.type = Target::Type::Webhook;
        t.address = QStringLiteral("http://127.0.0.1:%1/alarm?site=lab").arg(port);
        return t;
    }
    Target befehl(const QString& skript, const QStringList& weitere = {}) {
        Target t;
        t.name = QStringLiteral("pager");
        t.type = Target::Type::Command;
        t.address = QStringLiteral("/bin/sh");
        t.arguments = QStringList{QStringLiteral("-c"), skript} + weitere;
        return t;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        Speicher::SetzeVerzeichnis(dir.filePath(QStringLiteral("settings")));
        passwoerter = FakePasswortSpeicher::installieren();
        const QTimeZone berlin("Europe/Berlin");
        if (berlin.isValid()) {
            SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
            ZeitzoneLesen();
        }
        const QString grund = NotifyReceiver::missing();
        if (!grund.isEmpty()) QSKIP(qPrintable(grund));
        cert = dir.filePath(QStringLiteral("cert.pem"));
        key = dir.filePath(QStringLiteral("key.pem"));
        const QString ohne = NotifyReceiver::makeCertificate(cert, key);
        if (ohne.startsWith(QStringLiteral("openssl is not"))) QSKIP(qPrintable(ohne));
        QVERIFY2(ohne.isEmpty(), qPrintable(ohne));
    }
    void init() {
        SetzeSprachBasis(Englisch);
        passwoerter->eintraege.clear();
        Speicher::SchluesselLoeschen(QStringLiteral("KORVEDAT"), QStringLiteral("AlarmNotification"), QStringLiteral("Timeout"));
    }
    void cleanupTestCase() {
        SetzePasswortSpeicher(nullptr);
        SetzeZeitzonenQuelle({});
        Speicher::SetzeVerzeichnis(QString());
    }

    void email_data() {
        QTest::addColumn<bool>("tls");          // the server offers STARTTLS and wants a login
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("stored");    // the password in the credential store; empty: none
        QTest::addColumn<bool>("trusted");      // the target names the server's certificate
        QTest::addColumn<int>("errorKey");      // 0: delivered; else a text key the error begins with
        QTest::addColumn<QString>("errorPart"); // and what it says further (libcurl's words)
        QTest::addColumn<int>("reasonKey");     // or the text key of the reason

        QTest::newRow("plain relay, no login") << false << QString() << QString() << false << 0 << QString() << 0;
        QTest::newRow("STARTTLS and login") << true << "alarm" << kPasswort << true << 0 << QString() << 0;
        QTest::newRow("wrong password") << true << "alarm" << QStringLiteral("not-") + kPasswort << true << 2127
                                        << QStringLiteral("Login denied") << 0;
        QTest::newRow("no password kept") << true << "alarm" << QString() << true << 2127 << QString() << 2128;
        QTest::newRow("login never in the clear") << false << "alarm" << kPasswort << true << 2127 << QStringLiteral("STARTTLS") << 0;
        QTest::newRow("untrusted certificate") << true << "alarm" << kPasswort << false << 2127 << QStringLiteral("certificate") << 0;
    }
    void email() {
        QFETCH(bool, tls);
        QFETCH(QString, user);
        QFETCH(QString, stored);
        QFETCH(bool, trusted);
        QFETCH(int, errorKey);
        QFETCH(QString, errorPart);
        QFETCH(int, reasonKey);
        NotifyReceiver smtp;
        QStringList optionen;
        if (tls) optionen = {"--cert", cert, "--key", key, "--user", "alarm", "--password", kPasswort};
        QVERIFY2(smtp.start(QStringLiteral("smtp"), optionen), qPrintable(smtp.error));
        // German texts: the subject's umlaut goes through the header encoding.
        SetzeSprachBasis(Deutsch);
        Target t = mailZiel(smtp.port);
        t.user = user;
        if (trusted) t.caFile = cert;
        if (!stored.isEmpty()) QCOMPARE(passwoerter->speichern(passwordKey(t.name), stored), PasswortSpeicher::Status::Ok);

        const QList<DeliveryResult> r = deliver(t, {meldung(1, Kind::Above, Phase::End)});
        QCOMPARE(r.size(), 1);
        const QList<QJsonObject> m = smtp.messages();
        if (errorKey == 0) {
            QVERIFY2(r[0].ok, qPrintable(r[0].error));
            QCOMPARE(m.size(), 1);
            QCOMPARE(m[0].value("subject").toString(),
                     LeseText(2101).arg(LeseText(2105), QStringLiteral("01210001")));
            QCOMPARE(m[0].value("to").toArray(), (QJsonArray{"ops@example.org", "boss@example.org"}));
            QCOMPARE(m[0].value("from").toString(), QStringLiteral("logger@example.org"));
            const QString text = m[0].value("body").toString();
            QVERIFY2(text.contains(LeseText(2123) + QStringLiteral(": 14.5")), qPrintable(text));
            QVERIFY2(text.contains(LeseText(2119) + QStringLiteral(": 2026-01-15 12:21:00")), qPrintable(text));
            QCOMPARE(m[0].value("tls").toBool(), tls);
            QCOMPARE(m[0].value("authenticated").toBool(), !user.isEmpty());
        } else {
            QVERIFY(!r[0].ok);
            qInfo().noquote() << r[0].error;
            QVERIFY2(r[0].error.startsWith(LeseText(errorKey).arg(t.name, QString())), qPrintable(r[0].error));
            if (reasonKey) errorPart = LeseText(reasonKey).arg(t.name);
            QVERIFY2(r[0].error.contains(errorPart, Qt::CaseInsensitive), qPrintable(r[0].error));
            QVERIFY2(!r[0].error.contains(QStringLiteral("Secret")), qPrintable(r[0].error));
            QCOMPARE(m.size(), 0);
        }
    }

    // Nothing listens: every notification comes back failed with the reason, and the same ones go
    // through once the receiver is there (the caller keeps them until then).
    void receiverDownThenUp_data() {
        QTest::addColumn<bool>("webhook");
        QTest::newRow("e-mail") << false;
        QTest::newRow("webhook") << true;
    }
    void receiverDownThenUp() {
        QFETCH(bool, webhook);
        const int port = freierPort();
        Target t = webhook ? hookZiel(port) : mailZiel(port);
        const QList<Notification> n{meldung(1), meldung(2, Kind::Below)};
        QList<DeliveryResult> r = deliver(t, n);
        QCOMPARE(r.size(), 2);
        for (const DeliveryResult& d : r) {
            QVERIFY(!d.ok);
            QVERIFY2(d.error.startsWith(LeseText(2127).arg(t.name, QString())), qPrintable(d.error));
            QVERIFY2(d.error.contains(QStringLiteral("connect"), Qt::CaseInsensitive), qPrintable(d.error));
        }
        NotifyReceiver empfaenger;
        QVERIFY2(empfaenger.start(webhook ? QStringLiteral("http") : QStringLiteral("smtp")), qPrintable(empfaenger.error));
        t = webhook ? hookZiel(empfaenger.port) : mailZiel(empfaenger.port);
        r = deliver(t, n);
        QVERIFY2(r[0].ok && r[1].ok, qPrintable(r[0].error + r[1].error));
        QCOMPARE(empfaenger.messages().size(), 2);
    }

    void webhook_data() {
        QTest::addColumn<int>("status");
        QTest::newRow("204 No Content") << 204;
        QTest::newRow("200 OK") << 200;
        QTest::newRow("500: failed") << 500;
        QTest::newRow("302: not followed, failed") << 302;
    }
    void webhook() {
        QFETCH(int, status);
        NotifyReceiver http;
        QVERIFY2(http.start(QStringLiteral("http"), {"--status", QString::number(status)}), qPrintable(http.error));
        const Target t = hookZiel(http.port);
        const Notification n = meldung(3, Kind::Above, Phase::End);
        const QList<DeliveryResult> r = deliver(t, {n});
        const QList<QJsonObject> m = http.messages();
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].value("path").toString(), QStringLiteral("/alarm?site=lab"));
        QVERIFY(m[0].value("headers").toObject().value("Content-Type").toString().startsWith(QStringLiteral("application/json")));
        QCOMPARE(QJsonDocument::fromJson(m[0].value("body").toString().toUtf8()).object(), eventJson(n.event, n.phase));
        if (status < 300) {
            QVERIFY2(r[0].ok, qPrintable(r[0].error));
        } else {
            QVERIFY(!r[0].ok);
            QVERIFY2(r[0].error.endsWith(LeseText(2130).arg(status) + QStringLiteral(" (http://127.0.0.1:%1)").arg(http.port)),
                     qPrintable(r[0].error));
        }
    }

    // At most one message per event and target; above the threshold one digest for all.
    void digest_data() {
        QTest::addColumn<QList<Notification>>("notifications");
        QTest::addColumn<int>("above");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("messages"); // "alarm ID PHASE" or "digest COUNT"
        QList<Notification> fuenf, sechs, paare;
        for (int i = 1; i <= 5; ++i) fuenf << meldung(i);
        sechs = fuenf;
        sechs << meldung(6, Kind::SensorError);
        for (int i = 1; i <= 6; ++i) paare << meldung(i) << meldung(i, Kind::Above, Phase::End);
        QTest::newRow("five at the threshold: one each")
            << fuenf << 5 << 204 << QStringList{"alarm 1 start", "alarm 2 start", "alarm 3 start", "alarm 4 start", "alarm 5 start"};
        QTest::newRow("six above it: one digest") << sechs << 5 << 204 << QStringList{"digest 6"};
        QTest::newRow("start and end of one event: one message")
            << QList<Notification>{meldung(4), meldung(4, Kind::Above, Phase::End)} << 5 << 204 << QStringList{"alarm 4 end"};
        QTest::newRow("twelve of six events: one digest of six") << paare << 5 << 204 << QStringList{"digest 6"};
        QTest::newRow("a failed digest fails all") << sechs << 5 << 500 << QStringList{"digest 6"};
    }
    void digest() {
        QFETCH(QList<Notification>, notifications);
        QFETCH(int, above);
        QFETCH(int, status);
        QFETCH(QStringList, messages);
        NotifyReceiver http;
        QVERIFY2(http.start(QStringLiteral("http"), {"--status", QString::number(status)}), qPrintable(http.error));
        const QList<DeliveryResult> r = deliver(hookZiel(http.port), notifications, above);
        QCOMPARE(r.size(), notifications.size());
        for (const DeliveryResult& d : r) QCOMPARE(d.ok, status < 300);
        QStringList gesehen;
        for (const QJsonObject& m : http.messages()) {
            const QJsonObject o = QJsonDocument::fromJson(m.value("body").toString().toUtf8()).object();
            if (o.value("type").toString() == u"digest") {
                gesehen << QStringLiteral("digest %1").arg(o.value("count").toInt());
                QCOMPARE(o.value("events").toArray().size(), o.value("count").toInt());
                QCOMPARE(o.value("events").toArray().first().toObject().value("type").toString(), QStringLiteral("alarm"));
            } else {
                gesehen << QStringLiteral("alarm %1 %2").arg(o.value("id").toInteger()).arg(o.value("phase").toString());
            }
        }
        QCOMPARE(gesehen, messages);
    }

    void emailDigestAndTest() {
        NotifyReceiver smtp;
        QVERIFY2(smtp.start(QStringLiteral("smtp")), qPrintable(smtp.error));
        const Target t = mailZiel(smtp.port);
        QList<Notification> n;
        for (int i = 1; i <= 3; ++i) n << meldung(i);
        for (const DeliveryResult& d : deliver(t, n, 2)) QVERIFY2(d.ok, qPrintable(d.error));
        const DeliveryResult test = sendTest(t);
        QVERIFY2(test.ok, qPrintable(test.error));
        const QList<QJsonObject> m = smtp.messages();
        QCOMPARE(m.size(), 2);
        QCOMPARE(m[0].value("subject").toString(), LeseTextZahl(2102, 3));
        QCOMPARE(m[0].value("body").toString().count(LeseText(2105)), 3);
        QCOMPARE(m[1].value("subject").toString(), LeseText(2103));
        QVERIFY(m[1].value("body").toString().contains(LeseText(2104).arg(t.name)));
    }

    void command_data() {
        QTest::addColumn<QString>("script");   // run by /bin/sh -c with $0 = a file in the test's folder
        QTest::addColumn<int>("timeout");      // the timeout setting; 0: default
        QTest::addColumn<int>("errorKey");     // 0: delivered
        QTest::addColumn<QString>("errorArg"); // the text's second value
        QTest::addColumn<QString>("says");     // what the error passes on from the command
        QTest::newRow("the JSON on stdin") << QStringLiteral("cat > \"$0\"") << 0 << 0 << QString() << QString();
        QTest::newRow("non-zero exit") << QStringLiteral("cat > \"$0\"; echo modem busy >&2; exit 3") << 0 << 2131
                                       << QStringLiteral("3") << QStringLiteral("modem busy");
        QTest::newRow("does not end") << QStringLiteral("cat > \"$0\"; exec sleep 60") << 1 << 2132 << QStringLiteral("1")
                                      << QString();
    }
    void command() {
        QFETCH(QString, script);
        QFETCH(int, timeout);
        QFETCH(int, errorKey);
        QFETCH(QString, errorArg);
        QFETCH(QString, says);
        if (timeout > 0)
            QVERIFY(Speicher::Schreiben(QStringLiteral("KORVEDAT"), QStringLiteral("AlarmNotification"), QStringLiteral("Timeout"),
                                        QString::number(timeout)));
        // A file name a shell would split into two commands: given as one argument, it stays one.
        QTemporaryDir aus;
        const QString datei = aus.filePath(QStringLiteral("in; touch gotcha"));
        const Target t = befehl(script, {datei});
        const Notification n = meldung(5, Kind::Below, Phase::Start);
        const QList<DeliveryResult> r = deliver(t, {n});
        QCOMPARE(r.size(), 1);
        QFile f(datei);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(f.readAll()).object(), eventJson(n.event, n.phase));
        QVERIFY(!QFile::exists(QStringLiteral("gotcha")) && !QFile::exists(aus.filePath(QStringLiteral("gotcha"))));
        if (errorKey == 0) {
            QVERIFY2(r[0].ok, qPrintable(r[0].error));
        } else {
            QVERIFY(!r[0].ok);
            QVERIFY2(r[0].error.startsWith(LeseText(2127).arg(t.name, LeseText(errorKey).arg(t.address, errorArg))),
                     qPrintable(r[0].error));
            QVERIFY2(r[0].error.contains(says), qPrintable(r[0].error));
        }
    }

    void commandMissing() {
        Target t = befehl(QString());
        t.address = dir.filePath(QStringLiteral("no-such-program"));
        t.arguments.clear();
        const QList<DeliveryResult> r = deliver(t, {meldung(1)});
        QVERIFY(!r[0].ok);
        QVERIFY2(r[0].error.contains(LeseText(2133).arg(t.address, QString())), qPrintable(r[0].error));
    }
};

QTEST_GUILESS_MAIN(TestNotifyDelivery)
#include "test_notify_delivery.moc"
