// Typed times at the clock changes in every path that takes one outside the dialogs' own tests: the
// entry check the read and start dialogs share, and --from/--to of korvedat-cli's commands; and the
// tool's JSON output, whose times carry their UTC offset. Runs in Berlin's zone (TZ), the child too.

#include "DatenFixture.h"

#include "bus/datentexte/BusGeraeteTexte.h"
#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "support/CliLauf.h"
#include "support/Skript.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class TestZeitEingabe : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Scripted message boxes, installed once for the whole test class.
    std::shared_ptr<SkriptMeldungen> meldungen;
    QString pfad(const QString& n) const { return dir.filePath(n); }
    // Runs the command-line tool at KV_CLI as a child process; the test reads rc, aus (output) and
    // fehler (error text) from the returned Lauf.
    Lauf cli(const QStringList& args) { return ProgrammLaufen(QStringLiteral(KV_CLI), args); }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // TZ is set before any zone is read and is inherited by every child started later; every
        // expected offset depends on Berlin's changes, so the test is skipped without the zone
        // data.
        qputenv("TZ", "Europe/Berlin");
        if (QTimeZone::systemTimeZone().id() != "Europe/Berlin") QSKIP("time zone data not installed");
        // Config and HOME point into the temporary directory, so the tool's settings and autoread
        // list start empty there.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        kv::BusTexteFuerDatenInstallieren();
        meldungen = SkriptMeldungen::installieren();
        SetzeSprachBasis(Englisch);
        Region() = RegionAusSystem();
        // Read after TZ is set, so the program's own zone is Berlin too.
        ZeitzoneLesen();
        // Berlin's autumn night 2026 at a 30-minute cycle: 50 records from the clock's midnight.
        LoggerDaten d = fixture::beispiel(1, 50);
        DatenKopf k = d.Kopf();
        k.Zyklus = 1800;
        // The start 23:00 counts at +01:00, i.e. 22:00Z, which is the clock's midnight at +02:00:
        // record i lies at 22:00Z + (i−1)·30 min.
        k.Start = SerialAusDatum(2026, 10, 24, 23, 0);
        d.FILE_SetDaten(k);
        // Record 6 (00:30Z) is the first 02:30 and record 8 (01:30Z) the second, so 99.5 and -9.5
        // show which pass a range hit.
        for (qint32 i = 1; i <= 50; ++i) d.SetzeY(1, i, i == 6 ? 99.5 : i == 8 ? -9.5 : 1.0);
        QCOMPARE(DateiSpeichern(d, pfad(QStringLiteral("herbst.kv1")), true), 0);
    }

    // A time the clock skipped is refused with the reason, whichever path it was typed in; the
    // repeated hour and an offset are taken.
    void eingabeWege_data() {
        QTest::addColumn<QString>("weg");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<bool>("abgelehnt");
        const QStringList wege{QStringLiteral("read and start dialogs"), QStringLiteral("stats --from"),
                               QStringLiteral("stats --to"), QStringLiteral("read --from"), QStringLiteral("read --to"),
                               QStringLiteral("archive export --from"), QStringLiteral("archive export --to")};
        for (const QString& w : wege) {
            // 02:30 on the spring night falls in the hour the clock skips.
            QTest::newRow(qPrintable(w + QStringLiteral(": spring gap"))) << w << QStringLiteral("2026-03-29 02:30") << true;
            QTest::newRow(qPrintable(w + QStringLiteral(": spring gap, regional form")))
                << w << QStringLiteral("29.03.2026 02:59:59") << true;
            // The offset fixes a moment, even though that clock time never appears.
            QTest::newRow(qPrintable(w + QStringLiteral(": gap with an offset names a moment")))
                << w << QStringLiteral("2026-03-29T02:30:00+01:00") << false;
            // 02:30 on the autumn night exists twice, and is still taken.
            QTest::newRow(qPrintable(w + QStringLiteral(": repeated hour"))) << w << QStringLiteral("2026-10-25 02:30") << false;
        }
    }
    void eingabeWege() {
        QFETCH(QString, weg);
        QFETCH(QString, zeit);
        QFETCH(bool, abgelehnt);
        // The dialog check gets the text after the first blank as its first argument and the text
        // before it as the second; with no blank, the whole text goes second and the first stays
        // empty.
        if (weg.startsWith(QStringLiteral("read and"))) {
            const int blank = int(zeit.indexOf(u' '));
            const DatumZeitPruefung p = blank > 0 ? PruefeDatumZeitTexte(zeit.mid(blank + 1), zeit.left(blank))
                                                  : PruefeDatumZeitTexte(QString(), zeit);
            // Both comparisons hold only if the code is exactly 1950 when refused and exactly 0
            // when taken.
            QCOMPARE(p.code == 1950, abgelehnt);
            QCOMPARE(p.code == 0, !abgelehnt);
            return;
        }
        // The option is the last word of the path name, "--from" or "--to".
        const QString option = weg.section(u' ', -1);
        QStringList args;
        if (weg.startsWith(QStringLiteral("stats")))
            args << QStringLiteral("stats") << pfad(QStringLiteral("herbst.kv1"));
        else if (weg.startsWith(QStringLiteral("read")))
            // A scenario that does not exist: a time taken goes on to a connection that fails at once.
            args << QStringLiteral("read") << QStringLiteral("--port") << QStringLiteral("SIM:") + pfad(QStringLiteral("fehlt.json"))
                 << QStringLiteral("--converter")
                 << QStringLiteral("1") << QStringLiteral("--address") << QStringLiteral("2") << QStringLiteral("--out")
                 << pfad(QStringLiteral("nie.kv1"));
        else
            args << QStringLiteral("archive") << QStringLiteral("export") << QStringLiteral("--db")
                 << QStringLiteral("sqlite:") + pfad(QStringLiteral("leer.sqlite")) << QStringLiteral("--serial")
                 << QStringLiteral("00012345") << QStringLiteral("--out") << pfad(QStringLiteral("nie.csv"));
        args << option << zeit;
        const Lauf l = cli(args);
        if (abgelehnt) {
            // A refused time ends the run with exit code 2 and error text 1950; the read path must
            // not have written its output.
            QCOMPARE(l.rc, 2);
            QVERIFY2(l.fehler.contains(LeseText(1950)), qPrintable(l.fehler));
            QVERIFY(!QFile::exists(pfad(QStringLiteral("nie.kv1"))));
        } else {
            // Taken: whatever happens next, the time was no fault.
            QVERIFY2(!l.fehler.contains(option + QStringLiteral(" '")), qPrintable(l.fehler));
        }
    }

    // Stats over the repeated hour: a range given by offsets picks exactly the second pass.
    void statsMitVersatz() {
        // The range 02:00+01:00 to 02:30+01:00 is 01:00Z to 01:30Z, covering records 7 and 8,
        // hence 2 records.
        const Lauf l = cli({QStringLiteral("stats"), pfad(QStringLiteral("herbst.kv1")), QStringLiteral("--from"),
                            QStringLiteral("2026-10-25T02:00:00+01:00"), QStringLiteral("--to"),
                            QStringLiteral("2026-10-25T02:30:00+01:00"), QStringLiteral("--json")});
        QCOMPARE(l.rc, 0);
        const QJsonObject o = QJsonDocument::fromJson(l.aus.toUtf8()).object();
        QCOMPARE(o[QStringLiteral("records")].toInt(), 2);
        // The range is given back with the offset that was typed.
        QCOMPARE(o[QStringLiteral("from")].toString(), QStringLiteral("2026-10-25T02:00:00+01:00"));
        QCOMPARE(o[QStringLiteral("to")].toString(), QStringLiteral("2026-10-25T02:30:00+01:00"));
        QCOMPARE(o[QStringLiteral("time_zone")].toString(), QStringLiteral("Europe/Berlin"));
        const QJsonObject s = o[QStringLiteral("series")].toArray()[0].toObject();
        // Record 8 (-9.5) is the second 02:30; record 6 (99.5), the first 02:30, lies outside.
        QCOMPARE(s[QStringLiteral("minimum")].toObject()[QStringLiteral("time")].toString(),
                 QStringLiteral("2026-10-25T02:30:00+01:00"));
        QCOMPARE(s[QStringLiteral("minimum")].toObject()[QStringLiteral("value")].toDouble(), -9.5);
        // Without an offset the same clock times mean the first pass.
        const Lauf erste = cli({QStringLiteral("stats"), pfad(QStringLiteral("herbst.kv1")), QStringLiteral("--from"),
                                QStringLiteral("2026-10-25 02:30"), QStringLiteral("--to"), QStringLiteral("2026-10-25 02:30"),
                                QStringLiteral("--json")});
        // Without an offset 02:30 resolves to +02:00, i.e. 00:30Z, which is record 6, so its
        // maximum is 99.5.
        const QJsonObject e = QJsonDocument::fromJson(erste.aus.toUtf8()).object();
        QCOMPARE(e[QStringLiteral("from")].toString(), QStringLiteral("2026-10-25T02:30:00+02:00"));
        QCOMPARE(e[QStringLiteral("series")].toArray()[0].toObject()[QStringLiteral("maximum")].toObject()[QStringLiteral("value")].toDouble(),
                 99.5);
    }

    // archive list --json and autoread list --json give their times with offsets.
    void listenAlsJson() {
        const QString db = QStringLiteral("sqlite:") + pfad(QStringLiteral("archiv.sqlite"));
        // The saved file is imported into a new SQLite archive in the temporary directory.
        QCOMPARE(cli({QStringLiteral("archive"), QStringLiteral("import"), QStringLiteral("--db"), db,
                      pfad(QStringLiteral("herbst.kv1"))})
                     .rc,
                 0);
        const Lauf l = cli({QStringLiteral("archive"), QStringLiteral("list"), QStringLiteral("--db"), db, QStringLiteral("--json")});
        QCOMPARE(l.rc, 0);
        const QJsonObject o = QJsonDocument::fromJson(l.aus.toUtf8()).object();
        const QJsonObject logger = o[QStringLiteral("loggers")].toArray()[0].toObject();
        QCOMPARE(logger[QStringLiteral("records")].toInt(), 50);
        // First record 22:00Z is 00:00+02:00; the last is 49 half-hours later, 22:30Z the next
        // day, shown as 23:30+01:00 after the change.
        QCOMPARE(logger[QStringLiteral("first")].toString(), QStringLiteral("2026-10-25T00:00:00+02:00"));
        QCOMPARE(logger[QStringLiteral("last")].toString(), QStringLiteral("2026-10-25T23:30:00+01:00"));
        QCOMPARE(logger[QStringLiteral("channels")].toArray()[0].toObject()[QStringLiteral("last")].toString(),
                 QStringLiteral("2026-10-25T23:30:00+01:00"));

        // The autoread list checks only the zone and that the operations field is an array, which
        // may be empty.
        const Lauf a = cli({QStringLiteral("autoread"), QStringLiteral("list"), QStringLiteral("--json")});
        QCOMPARE(a.rc, 0);
        const QJsonObject ao = QJsonDocument::fromJson(a.aus.toUtf8()).object();
        QCOMPARE(ao[QStringLiteral("time_zone")].toString(), QStringLiteral("Europe/Berlin"));
        QVERIFY(ao[QStringLiteral("operations")].isArray());

        // The archive's delimited text has the UTC column; its workbook reads the same.
        const QString csv = pfad(QStringLiteral("archiv.csv"));
        // The export selects the logger by the ID of the fixture that herbst.kv1 was built from.
        QCOMPARE(cli({QStringLiteral("archive"), QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--serial"),
                      IDText(fixture::beispiel(1, 1).ID), QStringLiteral("--out"), csv})
                     .rc,
                 0);
        const QByteArray text = fixture::leseDatei(csv);
        // The two 02:30 records appear as distinct UTC times, 00:30Z and 01:30Z.
        QVERIFY(text.contains("2026-10-25T00:30:00Z"));
        QVERIFY(text.contains("2026-10-25T01:30:00Z"));
        QVERIFY(text.contains("Europe/Berlin"));
        // Only the output file's suffix differs from the CSV run; the workbook is checked only for
        // being non-empty.
        QCOMPARE(cli({QStringLiteral("archive"), QStringLiteral("export"), QStringLiteral("--db"), db, QStringLiteral("--serial"),
                      IDText(fixture::beispiel(1, 1).ID), QStringLiteral("--out"), pfad(QStringLiteral("archiv.xlsx"))})
                     .rc,
                 0);
        QVERIFY(QFileInfo(pfad(QStringLiteral("archiv.xlsx"))).size() > 0);
    }
};

QTEST_GUILESS_MAIN(TestZeitEingabe)
#include "test_zeiteingabe.moc"
