// When autoread operations are due: daily, weekly and monthly nominal times, months without the
// chosen day, daylight-saving changes, and the stored operations.

#include "autoread/AutoreadOperation.h"
#include "autoread/AutoreadSchedule.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QTemporaryDir>
#include <QTest>

using namespace kv;
using namespace kv::autoread;

namespace {
double t(int j, int mo, int d, int h = 0, int mi = 0, int s = 0) { return SerialAusDatum(j, mo, d, h, mi, s); }
QString text(double serial) { return DatumZeitAusSerial(serial).toString(Qt::ISODate); }
Operation plan(Interval i, int minute, int weekday = 1, int tag = 1) {
    Operation op;
    op.name = QStringLiteral("Cold store");
    op.interval = i;
    op.minuteOfDay = minute;
    op.weekday = weekday;
    op.dayOfMonth = tag;
    op.connection = QStringLiteral("Line");
    op.loggers << LoggerRef{1, 0x01210001, QStringLiteral("A")};
    op.folder = QStringLiteral("/tmp");
    return op;
}
} // namespace

class TestAutoreadPlan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetzeSprachBasis(Englisch); }
    void cleanup() {
        SetzeZeitzonenQuelle({});
        ZeitzoneLesen();
    }

    void naechsterSollzeitpunkt_data() {
        QTest::addColumn<int>("intervall");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("wochentag");
        QTest::addColumn<int>("monatstag");
        QTest::addColumn<double>("nach");
        QTest::addColumn<double>("erwartet");
        const int d = int(Interval::Daily), w = int(Interval::Weekly), m = int(Interval::Monthly);
        QTest::newRow("daily, later today") << d << 150 << 1 << 1 << t(2026, 12, 10, 1, 0) << t(2026, 12, 10, 2, 30);
        QTest::newRow("daily, at the time itself: the next day") << d << 150 << 1 << 1 << t(2026, 12, 10, 2, 30)
                                                                  << t(2026, 12, 11, 2, 30);
        QTest::newRow("daily, across the year") << d << 0 << 1 << 1 << t(2026, 12, 31, 0, 0, 1) << t(2027, 1, 1);
        // 10.12.2026 is a Thursday.
        QTest::newRow("weekly, Monday") << w << 480 << 1 << 1 << t(2026, 12, 10, 12) << t(2026, 12, 14, 8);
        QTest::newRow("weekly, the same weekday later") << w << 1200 << 4 << 1 << t(2026, 12, 10, 12) << t(2026, 12, 10, 20);
        QTest::newRow("weekly, the same weekday passed") << w << 480 << 4 << 1 << t(2026, 12, 10, 12) << t(2026, 12, 17, 8);
        QTest::newRow("monthly, the 15th") << m << 60 << 1 << 15 << t(2026, 12, 10) << t(2026, 12, 15, 1);
        QTest::newRow("monthly, the 31st in a 30-day month: its last day") << m << 60 << 1 << 31 << t(2027, 4, 1)
                                                                           << t(2027, 4, 30, 1);
        QTest::newRow("monthly, the 31st after April: May the 31st") << m << 60 << 1 << 31 << t(2027, 4, 30, 1)
                                                                     << t(2027, 5, 31, 1);
        QTest::newRow("monthly, the 30th in February") << m << 0 << 1 << 30 << t(2028, 2, 1) << t(2028, 2, 29);
        QTest::newRow("monthly, the 31st in February of a common year") << m << 0 << 1 << 31 << t(2027, 1, 31)
                                                                         << t(2027, 2, 28);
    }
    void naechsterSollzeitpunkt() {
        QFETCH(int, intervall);
        QFETCH(int, minute);
        QFETCH(int, wochentag);
        QFETCH(int, monatstag);
        QFETCH(double, nach);
        QFETCH(double, erwartet);
        const Operation op = plan(Interval(intervall), minute, wochentag, monatstag);
        QCOMPARE(text(nextNominal(op, nach)), text(erwartet));
    }

    // Due once the pending nominal time has come; a run catches missed ones up and is not repeated.
    void faelligUndNachgeholt() {
        Operation op = plan(Interval::Daily, 150);
        op.created = t(2026, 12, 1, 12);
        QVERIFY(!isDue(op, t(2026, 12, 2, 2, 29, 59)));
        QVERIFY(isDue(op, t(2026, 12, 2, 2, 30)));
        // Three days missed (the PC was off): one run now stands for the newest of them.
        const double jetzt = t(2026, 12, 5, 9);
        QCOMPARE(text(latestNominalUpTo(op, jetzt)), text(t(2026, 12, 5, 2, 30)));
        op.lastNominal = latestNominalUpTo(op, jetzt);
        QVERIFY(!isDue(op, jetzt));
        QCOMPARE(text(pendingNominal(op)), text(t(2026, 12, 6, 2, 30)));
        op.active = false;
        QVERIFY(!isDue(op, t(2026, 12, 7)));
    }

    // The PC clock in Central Europe: 28.03.2027 02:00 -> 03:00, 31.10.2027 03:00 -> 02:00.
    void sommerzeit() {
        const QTimeZone zone("Europe/Berlin");
        if (!zone.isValid()) QSKIP("the time zone database has no Europe/Berlin");
        SetzeZeitzonenQuelle([zone] { return ZeitzoneAusDatenbank(zone); });
        ZeitzoneLesen();
        Operation op = plan(Interval::Daily, 150);   // 02:30, which 28.03. skips and 31.10. has twice
        op.lastNominal = t(2027, 3, 27, 2, 30);
        // The PC clock jumps from 01:59:59 to 03:00:00: the skipped 02:30 is due at once.
        QVERIFY(!isDue(op, t(2027, 3, 28, 1, 59, 59)));
        QVERIFY(isDue(op, t(2027, 3, 28, 3, 0, 0)));
        // From 00:00 to 04:00 on that night only three hours pass.
        QCOMPARE(qRound(secondsUntil(t(2027, 3, 28, 4), t(2027, 3, 28))), 3 * 3600);
        // Autumn: run at the first 02:30; the second pass of 02:30 does not run it again.
        op.lastNominal = t(2027, 10, 30, 2, 30);
        QVERIFY(isDue(op, t(2027, 10, 31, 2, 30)));
        op.lastNominal = latestNominalUpTo(op, t(2027, 10, 31, 2, 30));
        QVERIFY(!isDue(op, t(2027, 10, 31, 2, 45)));
        QCOMPARE(text(pendingNominal(op)), text(t(2027, 11, 1, 2, 30)));
        QCOMPARE(qRound(secondsUntil(t(2027, 10, 31, 4), t(2027, 10, 31))), 5 * 3600);
    }

    void pruefung_data() {
        QTest::addColumn<QString>("feld");
        QTest::addColumn<int>("text");
        QTest::newRow("fine") << "" << 0;
        QTest::newRow("no name") << "name" << 811;
        QTest::newRow("name of another") << "doppelt" << 811;
        QTest::newRow("no logger") << "logger" << 812;
        QTest::newRow("no connection") << "verbindung" << 812;
        QTest::newRow("no folder") << "ordner" << 813;
        QTest::newRow("single file without path") << "einzeldatei" << 813;
        QTest::newRow("no target at all") << "ziel" << 813;
        QTest::newRow("archive only") << "archiv" << 0;
    }
    void pruefung() {
        QFETCH(QString, feld);
        QFETCH(int, text);
        Operation op = plan(Interval::Daily, 0);
        if (feld == u"name") op.name = QStringLiteral("  ");
        if (feld == u"logger") op.loggers.clear();
        if (feld == u"verbindung") op.connection.clear();
        if (feld == u"ordner") op.folder.clear();
        if (feld == u"einzeldatei") op.singleFile = true;
        if (feld == u"ziel") op.toFiles = false;
        if (feld == u"archiv") {
            op.toFiles = false;
            op.toArchive = true;
        }
        QCOMPARE(checkOperation(op, feld == u"doppelt" ? QStringList{QStringLiteral("cold STORE")} : QStringList{}), text);
    }

    // Stored and read back whole; a run's state is written without touching an edit made meanwhile.
    void speichernUndLesen() {
        QTemporaryDir dir;
        Speicher::SetzeVerzeichnis(dir.path());
        Operation a = plan(Interval::Monthly, 1439, 3, 31);
        a.loggers << LoggerRef{7, 0x01220001, QStringLiteral("Box; left")};
        a.readAll = false;
        a.overlap = Overlap::Week;
        a.singleFile = true;
        a.singleFilePath = QStringLiteral("/data/cold.kv1");
        a.exportCsv = a.toArchive = true;
        a.reportFile = QStringLiteral("/data/report.txt");
        a.newestSaved.insert(0x01210001, t(2026, 12, 10, 11, 59));
        a.created = t(2026, 12, 1);
        Operation b = plan(Interval::Weekly, 60, 7);
        b.name = QStringLiteral("Lab/2");
        b.active = false;
        QVERIFY(saveOperations({a, b, plan(Interval::Daily, 5)}));
        const QList<Operation> drei = loadOperations();
        QVERIFY(saveOperations(drei.mid(0, 2)));   // the third leaves no section behind
        QList<Operation> gelesen = loadOperations();
        QCOMPARE(gelesen.size(), 2);
        // The settings come back as written; the run state is the runs' alone, never written here.
        Operation erwartet = a;
        erwartet.newestSaved.clear();
        erwartet.section = drei[0].section;
        QCOMPARE(gelesen[0], erwartet);
        erwartet = b;
        erwartet.section = drei[1].section;
        QCOMPARE(gelesen[1], erwartet);
        QCOMPARE(findOperation(gelesen, QStringLiteral("lab/2")), 1);

        // A run stores its state while the list holds an older copy; the list then saves an edit
        // (or a Deactivate): the run state stays as the run stored it.
        Operation lauf = gelesen[0];
        lauf.lastNominal = t(2026, 12, 31, 23, 59);
        lauf.newestSaved.insert(0x01220001, t(2026, 12, 31, 23, 58));
        lauf.recordings.insert(0x01220001, RecordingMark{t(2026, 12, 1), 60, {1.5, -2.25, 16355}});
        QVERIFY(saveRunState(lauf));
        gelesen[0].prefix = QStringLiteral("edited meanwhile");
        gelesen[0].active = false;
        QVERIFY(saveOperations(gelesen));
        QList<Operation> danach = loadOperations();
        QCOMPARE(danach[0].prefix, QStringLiteral("edited meanwhile"));
        QVERIFY(!danach[0].active);
        QCOMPARE(danach[0].lastNominal, lauf.lastNominal);
        QCOMPARE(danach[0].newestSaved, lauf.newestSaved);
        QCOMPARE(danach[0].recordings, lauf.recordings);
        // Renamed and moved down the list, an operation keeps its run state; a new one has none.
        danach[0].name = QStringLiteral("Cold renamed");
        QVERIFY(saveOperations({danach[1], danach[0], plan(Interval::Daily, 5)}));
        danach = loadOperations();
        QCOMPARE(danach[1].name, QStringLiteral("Cold renamed"));
        QCOMPARE(danach[1].newestSaved, lauf.newestSaved);
        QCOMPARE(danach[1].recordings, lauf.recordings);
        QVERIFY(danach[2].newestSaved.isEmpty() && danach[2].lastNominal == 0);
        Speicher::SetzeVerzeichnis({});
    }
};

QTEST_GUILESS_MAIN(TestAutoreadPlan)
#include "test_autoread_plan.moc"
