// Notification targets without a network: what a target wants, the check of what a user sets up,
// the settings round trip, and the JSON a webhook or command receives.

#include "alarms/notify/Notify.h"

#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace kv;
using namespace kv::alarms;

Q_DECLARE_METATYPE(kv::alarms::Target)
Q_DECLARE_METATYPE(kv::alarms::Event)

namespace {

Event ereignis(Kind k, const QString& logger = QStringLiteral("01210001")) {
    Event e;
    e.id = 7;
    e.logger = logger;
    e.channel = 1;
    e.kind = k;
    e.start = SerialAusDatum(2026, 1, 15, 12, 0, 0);
    return e;
}

Target ziel(Target::Type typ) {
    Target t;
    t.name = QStringLiteral("night-shift");
    t.type = typ;
    switch (typ) {
    case Target::Type::Email:
        t.address = QStringLiteral("ops@example.org");
        t.smtpUrl = QStringLiteral("smtp://mail.example.org:587");
        break;
    case Target::Type::Webhook: t.address = QStringLiteral("https://hooks.example.org/alarm"); break;
    case Target::Type::Command: t.address = QStringLiteral("/usr/local/bin/page"); break;
    }
    return t;
}

} // namespace

class TestNotify : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        Speicher::SetzeVerzeichnis(dir.path());
        SetzeSprachBasis(Englisch);
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("the time zone database is not installed (tzdata)");
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
    }
    void cleanupTestCase() {
        SetzeZeitzonenQuelle({});
        Speicher::SetzeVerzeichnis(QString());
    }

    void wants_data() {
        QTest::addColumn<QList<int>>("kinds");     // empty: every kind
        QTest::addColumn<QStringList>("loggers");
        QTest::addColumn<bool>("startAndEnd");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("logger");
        QTest::addColumn<bool>("end");
        QTest::addColumn<bool>("wanted");
        const int above = int(Kind::Above), battery = int(Kind::LowBattery);
        const QStringList keiner;
        QTest::newRow("no filter, start") << QList<int>{} << keiner << false << above << "01210001" << false << true;
        QTest::newRow("start only: end not wanted") << QList<int>{} << keiner << false << above << "01210001" << true << false;
        QTest::newRow("start and end: end wanted") << QList<int>{} << keiner << true << above << "01210001" << true << true;
        QTest::newRow("a moment has no end") << QList<int>{} << keiner << true << battery << "01210001" << true << false;
        QTest::newRow("kind not chosen") << QList<int>{int(Kind::Below)} << keiner << true << above << "01210001" << false << false;
        QTest::newRow("kind chosen") << QList<int>{int(Kind::Below), above} << keiner << false << above << "01210001" << false << true;
        QTest::newRow("other logger") << QList<int>{} << QStringList{"01210002"} << false << above << "01210001" << false << false;
        QTest::newRow("logger, any case") << QList<int>{} << QStringList{"0121000a"} << false << above << "0121000A" << false << true;
    }
    void wants() {
        QFETCH(QList<int>, kinds);
        QFETCH(QStringList, loggers);
        QFETCH(bool, startAndEnd);
        QFETCH(int, kind);
        QFETCH(QString, logger);
        QFETCH(bool, end);
        QFETCH(bool, wanted);
        Target t = ziel(Target::Type::Webhook);
        for (int k : kinds) t.kinds.insert(Kind(k));
        t.loggers = loggers;
        t.startAndEnd = startAndEnd;
        QCOMPARE(alarms::wants(t, ereignis(Kind(kind), logger), end ? Phase::End : Phase::Start), wanted);
    }

    void checkTarget_data() {
        QTest::addColumn<Target>("target");
        QTest::addColumn<int>("key");       // the message's text key; 0: accepted
        QTest::addColumn<QString>("secret"); // must not appear in the message

        QTest::newRow("e-mail") << ziel(Target::Type::Email) << 0 << QString();
        QTest::newRow("webhook") << ziel(Target::Type::Webhook) << 0 << QString();
        QTest::newRow("command") << ziel(Target::Type::Command) << 0 << QString();
        Target t = ziel(Target::Type::Email);
        t.address = QStringLiteral("ops@example.org, boss@example.org");
        t.sender = QStringLiteral("logger@example.org");
        QTest::newRow("two recipients and a sender") << t << 0 << QString();

        t = ziel(Target::Type::Webhook);
        t.name = QStringLiteral("  ");
        QTest::newRow("no name") << t << 2134 << QString();
        t = ziel(Target::Type::Email);
        t.address = QStringLiteral("ops.example.org");
        QTest::newRow("recipient without @") << t << 2136 << QString();
        t.address = QStringLiteral("ops@example.org\r\nBcc: all@example.org");
        QTest::newRow("header injection in the recipient") << t << 2136 << QString();
        t = ziel(Target::Type::Email);
        t.sender = QStringLiteral("me@x.org\nSubject: spoof");
        QTest::newRow("header injection in the sender") << t << 2136 << QString();
        t = ziel(Target::Type::Email);
        t.smtpUrl = QStringLiteral("http://mail.example.org");
        QTest::newRow("SMTP address of another scheme") << t << 2137 << QString();
        t.smtpUrl = QStringLiteral("smtps://alarm:Hunter2Secret@mail.example.org");
        QTest::newRow("password in the SMTP address") << t << 2138 << QStringLiteral("Hunter2Secret");
        t = ziel(Target::Type::Webhook);
        t.address = QStringLiteral("https://bot:Hunter2Secret@hooks.example.org/x");
        QTest::newRow("password in the webhook address") << t << 2138 << QStringLiteral("Hunter2Secret");
        t.address = QStringLiteral("file:///etc/passwd");
        QTest::newRow("webhook of another scheme") << t << 2137 << QString();
        t = ziel(Target::Type::Command);
        t.address.clear();
        QTest::newRow("command without a program") << t << 2137 << QString();
        t = ziel(Target::Type::Webhook);
        t.loggers = QStringList{QStringLiteral("01210001"), QStringLiteral("12345")};
        QTest::newRow("logger ID too short") << t << 2116 << QString();
    }
    void checkTarget() {
        QFETCH(Target, target);
        QFETCH(int, key);
        QFETCH(QString, secret);
        QString fehler;
        QCOMPARE(alarms::checkTarget(target, &fehler), key == 0);
        if (key == 0) return;
        const QString anfang = LeseText(key).section(QStringLiteral("%1"), 0, 0);
        QVERIFY2(fehler.startsWith(anfang), qPrintable(fehler));
        if (!secret.isEmpty()) QVERIFY2(!fehler.contains(secret), qPrintable(fehler));
    }

    // Every field comes back; names are unique without regard to case, and a refused list leaves
    // the stored one as it was.
    void settingsRoundTrip() {
        Target a = ziel(Target::Type::Email);
        a.address = QStringLiteral("ops@example.org,boss@example.org");
        a.user = QStringLiteral("alarm");
        a.sender = QStringLiteral("logger@example.org");
        a.caFile = QStringLiteral("/etc/site-ca.pem");
        a.kinds = {Kind::Above, Kind::SensorError};
        a.loggers = {QStringLiteral("01210001"), QStringLiteral("0123000A")};
        a.startAndEnd = true;
        Target b = ziel(Target::Type::Command);
        b.name = QStringLiteral("pager");
        b.arguments = {QStringLiteral("--to"), QStringLiteral("a, b; \"c\""), QString()};
        Target c = ziel(Target::Type::Webhook);
        c.name = QStringLiteral("hook");
        QString fehler;
        QVERIFY2(saveTargets({a, b, c}, &fehler), qPrintable(fehler));

        const QList<Target> l = loadTargets();
        QCOMPARE(l.size(), 3);
        QCOMPARE(l[0].name, a.name);
        QCOMPARE(l[0].type, Target::Type::Email);
        QCOMPARE(l[0].address, a.address);
        QCOMPARE(l[0].smtpUrl, a.smtpUrl);
        QCOMPARE(l[0].user, a.user);
        QCOMPARE(l[0].sender, a.sender);
        QCOMPARE(l[0].caFile, a.caFile);
        QCOMPARE(l[0].kinds, a.kinds);
        QCOMPARE(l[0].loggers, (QStringList{"01210001", "0123000A"}));
        QVERIFY(l[0].startAndEnd);
        QCOMPARE(l[1].type, Target::Type::Command);
        QCOMPARE(l[1].address, b.address);
        QCOMPARE(l[1].arguments, b.arguments);
        QVERIFY(l[1].kinds.isEmpty());
        QVERIFY(!l[1].startAndEnd);
        QCOMPARE(l[2].type, Target::Type::Webhook);
        QCOMPARE(l[2].address, c.address);

        Target doppelt = c;
        doppelt.name = QStringLiteral("HOOK");
        QVERIFY(!saveTargets({a, c, doppelt}, &fehler));
        QCOMPARE(fehler, LeseText(2135).arg(QStringLiteral("HOOK")));
        QCOMPARE(loadTargets().size(), 3);
        QCOMPARE(findTarget(loadTargets(), QStringLiteral("Pager")), 1);

        // Fewer targets leave nothing of the removed ones behind.
        QVERIFY(saveTargets({c}, &fehler));
        QCOMPARE(loadTargets().size(), 1);
        QCOMPARE(loadTargets()[0].name, QStringLiteral("hook"));
        QVERIFY(!Speicher::Vorhanden(QStringLiteral("KORVEDAT"), QStringLiteral("AlarmTargets"), QStringLiteral("Name2")));
        QVERIFY(Speicher::Lesen(QStringLiteral("KORVEDAT"), QStringLiteral("AlarmTargets"), QStringLiteral("User1")).isEmpty());
    }

    void eventJson_data() {
        QTest::addColumn<Event>("event");
        QTest::addColumn<bool>("end");
        QTest::addColumn<QString>("expected"); // the fields that differ between rows, as JSON

        Event e = ereignis(Kind::Above);
        e.end = SerialAusDatum(2026, 1, 15, 12, 20, 0);
        e.extreme = 14.5;
        e.extremeTime = SerialAusDatum(2026, 1, 15, 12, 5, 0);
        e.limit = 10;
        QTest::newRow("above, ended, winter") << e << true << QStringLiteral(R"({
            "kind": "above", "kindText": "Above the upper limit", "phase": "end",
            "start": "2026-01-15T12:00:00+01:00", "startUtc": "2026-01-15T11:00:00Z",
            "end": "2026-01-15T12:20:00+01:00", "endUtc": "2026-01-15T11:20:00Z", "durationSeconds": 1200,
            "value": 14.5, "limit": 10, "extreme": 14.5,
            "extremeTime": "2026-01-15T12:05:00+01:00", "extremeTimeUtc": "2026-01-15T11:05:00Z", "code": null})");
        // Logger time is standard time: in summer the clock (and the offset) is an hour on.
        e = ereignis(Kind::Below);
        e.start = SerialAusDatum(2026, 7, 15, 12, 0, 0);
        e.extreme = -3;
        e.extremeTime = e.start;
        e.limit = -2;
        QTest::newRow("below, open, summer") << e << false << QStringLiteral(R"({
            "kind": "below", "kindText": "Below the lower limit", "phase": "start",
            "start": "2026-07-15T13:00:00+02:00", "startUtc": "2026-07-15T11:00:00Z",
            "end": null, "endUtc": null, "durationSeconds": null,
            "value": -3, "limit": -2, "extreme": -3,
            "extremeTime": "2026-07-15T13:00:00+02:00", "extremeTimeUtc": "2026-07-15T11:00:00Z", "code": null})");
        e = ereignis(Kind::SensorError);
        e.code = 16400;
        e.end = SerialAusDatum(2026, 1, 15, 13, 0, 0);
        QTest::newRow("sensor error") << e << false << QStringLiteral(R"({
            "kind": "sensor-error", "phase": "start", "end": "2026-01-15T13:00:00+01:00", "durationSeconds": 3600,
            "value": 16400, "code": 16400, "limit": null, "extreme": null, "extremeTime": null})");
        e = ereignis(Kind::LowBattery);
        e.channel = 0;
        e.end = SerialAusDatum(2026, 1, 15, 13, 0, 0); // a moment's end means nothing
        e.detail = QStringLiteral("12 %");
        QTest::newRow("a moment") << e << false << QStringLiteral(R"({
            "kind": "low-battery", "channel": 0, "end": null, "durationSeconds": null,
            "value": null, "limit": null, "code": null, "detail": "12 %"})");
    }
    void eventJson() {
        QFETCH(Event, event);
        QFETCH(bool, end);
        QFETCH(QString, expected);
        const QJsonObject o = alarms::eventJson(event, end ? Phase::End : Phase::Start);
        QJsonParseError pe;
        const QJsonObject erwartet = QJsonDocument::fromJson(expected.toUtf8(), &pe).object();
        QVERIFY2(pe.error == QJsonParseError::NoError, qPrintable(pe.errorString()));
        for (auto it = erwartet.begin(); it != erwartet.end(); ++it)
            QVERIFY2(o.value(it.key()) == it.value(),
                     qPrintable(it.key() + QStringLiteral(": ") + QString::fromUtf8(QJsonDocument(o).toJson())));
        // The fields every body carries.
        QCOMPARE(o.value("type").toString(), QStringLiteral("alarm"));
        QCOMPARE(o.value("program").toString(), QStringLiteral("KORVEDAT"));
        QVERIFY(!o.value("version").toString().isEmpty());
        QCOMPARE(o.value("id").toInteger(), qint64(7));
        QCOMPARE(o.value("logger").toString(), QStringLiteral("01210001"));
        QCOMPARE(o.value("timeZone").toString(), QStringLiteral("Europe/Berlin"));
    }
};

QTEST_GUILESS_MAIN(TestNotify)
#include "test_notify.moc"
