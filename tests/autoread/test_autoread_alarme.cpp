// Autoread judges what it reads for alarms: an excursion longer than the channel's delay is one
// event however often its records are read, a shorter one none; a logger that does not answer
// several runs in a row is one silent-logger event, and a failed run is an event of its own. Each
// reaches the targets that want it once, by e-mail (a real SMTP server) and webhook (a real HTTP
// server); what could not be delivered is delivered the next time.

#include "device/GeraetFixture.h"

#include "alarms/AlarmStore.h"
#include "alarms/notify/Notify.h"
#include "alarms/notify/Pending.h"
#include "alarms/NotifyReceiver.h"
#include "archive/ArchiveSettings.h"
#include "autoread/AutoreadRun.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "simtransport/SimulatorPorts.h"

#include <QDir>
#include <QTcpServer>

using namespace kv;
using namespace kv::autoread;
using namespace kv::alarms;

namespace {

constexpr quint32 kId = 0x01210001;

// One recording logger, 5-minute cycle, limits 2 and 10 with a 15-minute delay. Its twelve records
// leave the limit twice: for 10 minutes (shorter than the delay) and for 20 minutes.
QJsonObject szenario() {
    return QJsonDocument::fromJson(R"({"logger": [
        {"id": "01210001", "adresse": 1, "zyklus": 300, "speicher": 32000, "zustand": 1,
         "aufzeichnungen": [{"zyklus": 300, "laufend": true, "werte": [[5, 12, 12, 5, 13, 14, 12, 12, 5, 5, 5, 5]]}],
         "kanaele": [{"bezeichner": "Cold", "dp": 1, "alarm": [2, 10], "verzoegerung": 15}]}]})")
        .object();
}

int freierPort() {
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return s.serverPort();
}

} // namespace

class TestAutoreadAlarme : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<GeraetUmgebung> u;
    Operation op;
    QString archiv;
    int lauf = 0;
    std::unique_ptr<NotifyReceiver> smtp, http;
    QList<Target> ziele;

    PendingOutcome zustellen() {
        AlarmStore st;
        if (!st.open(archiv)) return {false, 0, 0, {st.error()}};
        return deliverPending(st);
    }

    RunResult laufen() {
        RunOptions o;
        o.openConnection = QStringLiteral("Line");
        o.lockWaitSeconds = 0;
        o.connectAttempts = 1;
        // Each run its own nominal minute, as the schedule gives them.
        return runOperation(op, Jetzt() + (++lauf) / 1440.0, o);
    }
    QList<Event> ereignisse(Kind k) {
        AlarmStore st;
        if (!st.open(archiv)) return {};
        EventFilter f;
        f.kinds = {k};
        QList<Event> l;
        st.list(f, l);
        return l;
    }

private slots:
    void initTestCase() {
        sentrax::SimulatorRegistrieren();
        QVERIFY(dir.isValid());
        Speicher::SetzeVerzeichnis(dir.path());
        archiv = QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("archive.sqlite"));
        QVERIFY(archive::saveArchiveUrl(archiv));
        u = std::make_unique<GeraetUmgebung>();
        QVERIFY(u->oeffnen(szenario(), 0));
        Verbindung v;
        v.Name = QStringLiteral("Line");
        v.Port = QStringLiteral("SIM:") + u->sim.pfad;
        QVERIFY(VerbindungenSchreiben({v}));
        op.name = QStringLiteral("Cold store");
        op.connection = v.Name;
        op.loggers << LoggerRef{1, qint32(kId), QStringLiteral("A")};
        op.folder = dir.filePath(QStringLiteral("files"));
        op.prefix = QStringLiteral("cold");
        op.reportFile = dir.filePath(QStringLiteral("report.txt"));
        op.readAll = true;   // every run reads every record again: the whole recording overlaps
        QVERIFY(saveOperations({op}));

        // The targets are set up before anything happens: an e-mail for excursions and silent
        // loggers, and a webhook for excursions whose receiver is not there yet.
        const QString fehlt = NotifyReceiver::missing();
        if (!fehlt.isEmpty()) QFAIL(qPrintable(fehlt));
        smtp = std::make_unique<NotifyReceiver>();
        http = std::make_unique<NotifyReceiver>();
        QVERIFY2(smtp->start(QStringLiteral("smtp")), qPrintable(smtp->error));
        QVERIFY2(http->start(QStringLiteral("http")), qPrintable(http->error));
        Target mail;
        mail.name = QStringLiteral("night-shift");
        mail.address = QStringLiteral("ops@example.org");
        mail.sender = QStringLiteral("logger@example.org");
        mail.smtpUrl = QStringLiteral("smtp://127.0.0.1:%1").arg(smtp->port);
        mail.kinds = {Kind::Above, Kind::SilentLogger};
        Target hook;
        hook.name = QStringLiteral("hook");
        hook.type = Target::Type::Webhook;
        hook.address = QStringLiteral("http://127.0.0.1:%1/alarm").arg(freierPort());
        hook.kinds = {Kind::Above};
        ziele = {mail, hook};
        QString warum;
        QVERIFY2(saveTargets(ziele, &warum), qPrintable(warum));
        ziele = loadTargets();
    }
    void cleanupTestCase() {
        u.reset();
        Speicher::SetzeVerzeichnis({});
    }

    void einmalJeUeberschreitung() {
        for (int i = 0; i < 2; ++i) {
            const RunResult r = laufen();
            QVERIFY2(r.ok, qPrintable(r.lines.join(u'\n')));
        }
        const QList<Event> oben = ereignisse(Kind::Above);
        QCOMPARE(oben.size(), 1);
        QCOMPARE(oben[0].logger, QStringLiteral("01210001"));
        QCOMPARE(oben[0].extreme, 14.0);
        QVERIFY(oben[0].end > oben[0].start);
        QCOMPARE(qRound((oben[0].end - oben[0].start) * 1440.0), 20);
        QVERIFY(ereignisse(Kind::RunFailed).isEmpty());
        QVERIFY(ereignisse(Kind::SilentLogger).isEmpty());

        // One e-mail; the webhook's receiver is away: undelivered, kept, and delivered next time.
        PendingOutcome z = zustellen();
        QVERIFY(!z.ok);
        QCOMPARE(z.delivered, 1);
        QCOMPARE(z.failed, 1);
        QCOMPARE(smtp->messages().size(), 1);
        QVERIFY(smtp->messages()[0].value(QStringLiteral("subject")).toString().contains(kindText(Kind::Above)));
        ziele[1].address = QStringLiteral("http://127.0.0.1:%1/alarm").arg(http->port);
        QString warum;
        QVERIFY2(saveTargets(ziele, &warum), qPrintable(warum));
        z = zustellen();
        QVERIFY2(z.ok, qPrintable(z.errors.join(u'\n')));
        QCOMPARE(z.delivered, 1);
        QCOMPARE(http->messages().size(), 1);
        const QJsonObject json = QJsonDocument::fromJson(http->messages()[0].value(QStringLiteral("body")).toString().toUtf8()).object();
        QCOMPARE(json.value(QStringLiteral("kind")).toString(), QStringLiteral("above"));
        QCOMPARE(json.value(QStringLiteral("logger")).toString(), QStringLiteral("01210001"));
        // Nothing is told twice.
        z = zustellen();
        QVERIFY(z.ok);
        QCOMPARE(z.delivered, 0);
        QCOMPARE(smtp->messages().size(), 1);
        QCOMPARE(http->messages().size(), 1);
    }

    void stummerLogger() {
        u->sim.bus().stummeAdresse(1);
        for (int i = 0; i < 3; ++i) QVERIFY(!laufen().ok);
        const QList<Event> stumm = ereignisse(Kind::SilentLogger);
        QCOMPARE(stumm.size(), 1);   // after the second run, not again after the third
        QCOMPARE(stumm[0].logger, QStringLiteral("01210001"));
        QCOMPARE(stumm[0].detail, op.name);
        QCOMPARE(ereignisse(Kind::RunFailed).size(), 3);
        const PendingOutcome z = zustellen();
        QVERIFY2(z.ok, qPrintable(z.errors.join(u'\n')));
        QCOMPARE(smtp->messages().size(), 2);   // the excursion's, and one for the silent logger
        QVERIFY(smtp->messages()[1].value(QStringLiteral("subject")).toString().contains(kindText(Kind::SilentLogger)));
        QCOMPARE(http->messages().size(), 1);
        // Answering again ends the count: two more silent runs make one new event.
        u->sim.bus().stummeAdresse(1, false);
        QVERIFY(laufen().ok);
        u->sim.bus().stummeAdresse(1);
        QVERIFY(!laufen().ok);
        QCOMPARE(ereignisse(Kind::SilentLogger).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAutoreadAlarme)
#include "test_autoread_alarme.moc"
