// Alarm events kept in the archive, on SQLite and on a real PostgreSQL server: records read twice
// with an overlap raise each event once, an excursion across two readouts is one event that is
// extended, a logger that cannot be read N runs in a row raises one silent-logger event, and the
// queue keeps what a target has not had delivered.

#include "../archive/ArchivFixture.h"

#include "alarms/AlarmStore.h"
#include "shell/core/Zeit.h"

#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::alarms;

namespace {

constexpr qint32 kId = 0x01230001;

// One channel at a 5-minute cycle, upper limit 10, lower 2, alarm delay 15 minutes: records
// [from, from + n) of a recording whose values are `werte`.
LoggerDaten readout(const QList<double>& werte, int from, int n) {
    LoggerDaten d;
    d.ID = kId;
    DatenKopf k;
    k.Serien = 1;
    k.Datensaetze = n;
    k.Zyklus = 300;
    k.Start = SerialAusDatum(2026, 7, 1, 2, 0, 0) + from * 300.0 / 86400.0;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    KanalDaten kd;
    kd.Adresse = 1;
    kd.EinheitCode = 1;
    kd.DP = 1;
    d.FILE_SetKanal(1, kd, ErweitertAusKanal(kd));
    KanalAlarm a;
    a.MinVorhanden = true;
    a.MinGrenze = 2;
    a.MaxGrenze = 10;
    a.VerzoegerungVorhanden = true;
    a.Verzoegerung = 15;
    d.FILE_SetAlarm(1, a);
    for (int i = 0; i < n; ++i) d.SetzeY(1, i + 1, werte[from + i]);
    return d;
}

// Rows of a table, counted through a connection of its own.
int zeilen(const QString& url, const QString& tabelle) {
    const archive::ArchiveUrl u = archive::parseArchiveUrl(url);
    const bool pg = u.kind == archive::ArchiveUrl::Kind::Postgres;
    int n = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(pg ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
                                                    QStringLiteral("zaehlen"));
        if (pg) {
            db.setHostName(u.host);
            db.setPort(u.port);
            db.setUserName(u.user);
            db.setDatabaseName(u.database);
        } else {
            db.setDatabaseName(u.path);
        }
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM ") + tabelle) && q.next()) n = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("zaehlen"));
    return n;
}

} // namespace

class TestAlarmStore : public QObject {
    Q_OBJECT
    std::unique_ptr<PgServer> pg;
    QString pgGrund;
    std::unique_ptr<archivfixture::Archive> sqlite, postgres;

    QString neuesArchiv() {
        QFETCH_GLOBAL(bool, aufPostgres);
        return aufPostgres ? postgres->neu() : sqlite->neu();
    }

private slots:
    void initTestCase() {
        // The archive keeps standard time; a fixed zone keeps the expected times simple.
        archive::setStandardOffsetSource([](qint64) { return 3600; });
        sqlite = std::make_unique<archivfixture::Archive>(nullptr);
        auto server = std::make_unique<PgServer>();
        bool fehlt = false;
        if (server->starten(pgGrund, fehlt)) {
            pg = std::move(server);
            postgres = std::make_unique<archivfixture::Archive>(pg.get());
        } else if (!fehlt) {
            QFAIL(qPrintable(pgGrund));
        }
    }

    void init() {
        QFETCH_GLOBAL(bool, aufPostgres);
        if (aufPostgres && !pg) QSKIP(qPrintable(pgGrund));
    }

    void initTestCase_data() {
        QTest::addColumn<bool>("aufPostgres");
        QTest::newRow("sqlite") << false;
        QTest::newRow("postgres") << true;
    }

    // Two excursions, the first shorter than the delay; read twice with an overlap, then whole
    // again: one event, queued once to begin and once to end.
    void zweimalGelesenEinEreignis() {
        const QString url = neuesArchiv();
        const QList<double> werte{5, 12, 12, 5, 13, 14, 12, 12, 5, 5, 5, 5};
        AlarmStore st;
        QVERIFY2(st.open(url), qPrintable(st.error()));
        JudgeResult r = st.judge(readout(werte, 0, 7));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.raised, 1);   // from 02:20; 02:05-02:10 stood for 10 minutes only
        QCOMPARE(r.ended, 0);
        r = st.judge(readout(werte, 4, 8));   // starts at 02:20 again
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.raised, 0);
        QCOMPARE(r.ended, 1);
        r = st.judge(readout(werte, 0, 12));
        QVERIFY(r.ok);
        QCOMPARE(r.raised + r.ended, 0);
        QVERIFY(r.events.isEmpty());

        QList<Event> alle;
        QVERIFY(st.list({}, alle));
        QCOMPARE(alle.size(), 1);
        const Event& e = alle[0];
        QCOMPARE(e.kind, Kind::Above);
        QCOMPARE(e.logger, QStringLiteral("01230001"));
        QCOMPARE(e.channel, 1);
        QCOMPARE(ZeitText(e.start), QStringLiteral("02:20:00"));
        QCOMPARE(ZeitText(e.end), QStringLiteral("02:40:00"));
        QCOMPARE(e.extreme, 14.0);
        QCOMPARE(ZeitText(e.extremeTime), QStringLiteral("02:25:00"));
        QCOMPARE(e.limit, 10.0);

        QList<Queued> q;
        QVERIFY(st.pending(QStringLiteral("mail"), {}, q));
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0].phase, Phase::Start);
        QCOMPARE(q[1].phase, Phase::End);
        QCOMPARE(q[0].event.id, e.id);
        QCOMPARE(zeilen(url, QStringLiteral("alarm_events")), 1);
        QCOMPARE(zeilen(url, QStringLiteral("alarm_outbox")), 2);
    }

    // A second program (or the tool) judging the same records afterwards raises nothing, and an
    // acknowledgement keeps its first author.
    void zweiProgrammeUndQuittung() {
        const QString url = neuesArchiv();
        const QList<double> werte{5, 1, 1, 1, 1, 5, 5};
        {
            AlarmStore a;
            QVERIFY(a.open(url));
            QCOMPARE(a.judge(readout(werte, 0, 7)).raised, 1);
        }
        AlarmStore b;
        QVERIFY(b.open(url));
        const JudgeResult r = b.judge(readout(werte, 0, 7));
        QVERIFY(r.ok);
        QCOMPARE(r.raised, 0);
        QCOMPARE(b.unacknowledged(), 1);
        QList<Event> l;
        QVERIFY(b.list({}, l));
        QCOMPARE(l.value(0).kind, Kind::Below);
        int n = 0;
        QVERIFY(b.acknowledge({l[0].id}, QStringLiteral("anna"), QStringLiteral("door closed"), &n));
        QCOMPARE(n, 1);
        QVERIFY(b.acknowledge({l[0].id}, QStringLiteral("ben"), QStringLiteral("again"), &n));
        QCOMPARE(n, 0);
        Event e;
        QVERIFY(b.event(l[0].id, e));
        QCOMPARE(e.ackUser, QStringLiteral("anna"));
        QCOMPARE(e.ackComment, QStringLiteral("door closed"));
        QVERIFY(e.acknowledged());
        QCOMPARE(b.unacknowledged(), 0);
        EventFilter offen;
        offen.openOnly = true;
        QVERIFY(b.list(offen, l));
        QVERIFY(l.isEmpty());
    }

    // N failed runs in a row raise one silent-logger event; a read resets the count.
    void stummerLogger() {
        const QString url = neuesArchiv();
        AlarmStore st;
        QVERIFY(st.open(url));
        const QString logger = QStringLiteral("01230001");
        QCOMPARE(st.runOutcome(logger, false, 2, QStringLiteral("night")).raised, 0);
        JudgeResult r = st.runOutcome(logger, false, 2, QStringLiteral("night"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.raised, 1);
        QCOMPARE(r.events.value(0).kind, Kind::SilentLogger);
        QCOMPARE(st.runOutcome(logger, false, 2, QStringLiteral("night")).raised, 0);
        QVERIFY(st.runOutcome(logger, true, 2, {}).ok);
        QCOMPARE(st.runOutcome(logger, false, 2, QStringLiteral("night")).raised, 0);
        EventFilter f;
        f.kinds = {Kind::SilentLogger};
        QList<Event> l;
        QVERIFY(st.list(f, l));
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].code, 2);   // failed runs in a row when it was raised
    }

    // The queue as each target sees it: delivered entries go, failed ones stay and are listed.
    void warteschlange() {
        const QString url = neuesArchiv();
        AlarmStore st;
        QVERIFY(st.open(url));
        QVERIFY(st.judge(readout({5, 12, 12, 12, 12, 5}, 0, 6)).ok);
        QList<Queued> q;
        QVERIFY(st.pending(QStringLiteral("mail"), {}, q));
        QCOMPARE(q.size(), 2);
        QVERIFY(st.delivered(q[0].id, QStringLiteral("mail")));
        QVERIFY(st.failed(q[1].id, QStringLiteral("mail"), QStringLiteral("connection refused")));
        QVERIFY(st.pending(QStringLiteral("mail"), {}, q));
        QCOMPARE(q.size(), 1);
        QCOMPARE(q[0].phase, Phase::End);
        QVERIFY(st.pending(QStringLiteral("hook"), {}, q));
        QCOMPARE(q.size(), 2);   // another target has had nothing yet
        QVERIFY(st.pending(QStringLiteral("hook"), QDateTime::currentDateTimeUtc().addSecs(60), q));
        QVERIFY(q.isEmpty());    // a target set up later is not told what came before it
        QList<AlarmStore::Undelivered> u;
        QVERIFY(st.undelivered(u));
        QCOMPARE(u.size(), 1);
        QCOMPARE(u[0].target, QStringLiteral("mail"));
        QCOMPARE(u[0].error, QStringLiteral("connection refused"));
        QCOMPARE(u[0].entry.event.kind, Kind::Above);
        QVERIFY(st.failed(u[0].entry.id, QStringLiteral("mail"), QStringLiteral("timeout")));
        QVERIFY(st.undelivered(u));
        QCOMPARE(u.value(0).attempts, 2);
        QVERIFY(st.delivered(u[0].entry.id, QStringLiteral("mail")));
        QVERIFY(st.undelivered(u));
        QVERIFY(u.isEmpty());
        QVERIFY(st.pending(QStringLiteral("mail"), {}, q));
        QVERIFY(q.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAlarmStore)
#include "test_alarm_store.moc"
