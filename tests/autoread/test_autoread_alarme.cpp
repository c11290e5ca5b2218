// Autoread judges what it reads for alarms: an excursion longer than the channel's delay is one
// event however often its records are read, a shorter one none; a logger that does not answer
// several runs in a row is one silent-logger event, and a failed run is an event of its own.

#include "device/GeraetFixture.h"

#include "alarms/AlarmStore.h"
#include "archive/ArchiveSettings.h"
#include "autoread/AutoreadRun.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "simtransport/SimulatorPorts.h"

#include <QDir>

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

} // namespace

class TestAutoreadAlarme : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<GeraetUmgebung> u;
    Operation op;
    QString archiv;
    int lauf = 0;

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
    }

    void stummerLogger() {
        u->sim.bus().stummeAdresse(1);
        for (int i = 0; i < 3; ++i) QVERIFY(!laufen().ok);
        const QList<Event> stumm = ereignisse(Kind::SilentLogger);
        QCOMPARE(stumm.size(), 1);   // after the second run, not again after the third
        QCOMPARE(stumm[0].logger, QStringLiteral("01210001"));
        QCOMPARE(stumm[0].detail, op.name);
        QCOMPARE(ereignisse(Kind::RunFailed).size(), 3);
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
