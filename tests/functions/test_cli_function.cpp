// korvedat-cli function, run as a separate process: the dew point of two data files' series lands
// in the CSV with the export's format options, and wrong calls fail as a script expects.

#include "FunktionsDaten.h"

#include "data/DatenDatei.h"
#include "functions/Humidity.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Texte.h"
#include "support/CliLauf.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

// Runs the command-line program as its own process and checks its exit code, error text and CSV
// output; initTestCase has to run first, because the other tests read the data files it writes
// into the temporary directory.
class TestCliFunction : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString pfad(const QString& n) const { return dir.filePath(n); }

    Lauf cli(const QStringList& args) {
        return ProgrammLaufen(QStringLiteral(KV_CLI), args);
    }

    // The data lines of a CSV written with --divider semicolon --decimal point --date iso: the
    // lines that start with a record number.
    static QList<QStringList> datenZeilen(const QString& datei) {
        QFile f(datei);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QList<QStringList> z;
        // Lines split on '\n' alone, so a CRLF file would keep '\r' in its last cell; cells are
        // trimmed before being read as numbers.
        for (const QByteArray& zeile : f.readAll().split('\n')) {
            const QStringList zellen = QString::fromUtf8(zeile).split(u';');
            bool zahl = false;
            zellen.first().toInt(&zahl);
            // Headings fail the integer test on their first cell, and an empty line gives one
            // empty cell that fails too; at least three cells are needed because cell 2 holds the
            // value.
            if (zahl && zellen.size() >= 3) z << zellen;
        }
        return z;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // Configuration and home point into the temporary directory, so a child started with this
        // environment finds no settings from outside the test.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        SetzeSprachBasis(Englisch);
        // One file with humidity and temperature every 60 s, one with a temperature every 300 s
        // starting two minutes later.
        QCOMPARE(DateiSpeichern(funktionsdaten::klima(100, 60), pfad(QStringLiteral("klima.kv1")), true), 0);
        // 10 records every 300 s from 120 s span 08:02 to 08:47 (120 + 9 x 300 = 2820 s); the next
        // file starts a day later and shares no instant with klima.kv1, which the "nothing in
        // common" row needs.
        QCOMPARE(DateiSpeichern(funktionsdaten::klima(10, 300, 120), pfad(QStringLiteral("grob.kv1")), true), 0);
        QCOMPARE(DateiSpeichern(funktionsdaten::klima(10, 60, 86400), pfad(QStringLiteral("spaeter.kv1")), true), 0);
    }

    void taupunktAusZweiDateien() {
        const QString aus = pfad(QStringLiteral("td.csv"));
        const Lauf l = cli({QStringLiteral("function"), QStringLiteral("--kind"), QStringLiteral("dewpoint"),
                            QStringLiteral("--source"), pfad(QStringLiteral("klima.kv1")) + QStringLiteral(":1"),
                            QStringLiteral("--source"), pfad(QStringLiteral("grob.kv1")) + QStringLiteral(":2"),
                            QStringLiteral("--out"), aus, QStringLiteral("--divider"), QStringLiteral("semicolon"),
                            QStringLiteral("--decimal"), QStringLiteral("point"), QStringLiteral("--date"),
                            QStringLiteral("iso"), QStringLiteral("--no-bom"), QStringLiteral("--eol"), QStringLiteral("lf")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        const QList<QStringList> z = datenZeilen(aus);
        // The temperature file covers 08:02 to 08:47: minutes 2..47 of the humidity file.
        QCOMPARE(z.size(), 46);
        QCOMPARE(z.first()[1], QStringLiteral("\"2025-01-10 08:02:00\""));
        for (int r = 0; r < z.size(); ++r) {
            const int i = r + 2;                 // humidity record (minutes from 08:00)
            // Example: humidity minute 9 (08:09) takes temperature record (9 - 2) / 5 = 1 (08:07),
            // since record 2 only comes at 08:12.
            const int k = (i - 2) / 5;           // latest temperature record not after it
            // The coarse file's series 2 uses the same temperatur formula, so record k of it
            // equals temperatur(k).
            const double td = *functions::dewPoint(funktionsdaten::feuchte(i), funktionsdaten::temperatur(k));
            QVERIFY2(std::abs(z[r][2].trimmed().toDouble() - td) < 1e-6, qPrintable(z[r].join(u';')));
        }
        QFile f(aus);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray inhalt = f.readAll();
        // These are the UTF-8 byte order mark bytes that --no-bom leaves out; the next check holds
        // --eol lf.
        QVERIFY(!inhalt.startsWith("\xEF\xBB\xBF"));
        QVERIFY(!inhalt.contains('\r'));
        // No logger details for a calculated series.
        QVERIFY(!inhalt.contains(LeseText(919).toUtf8()));
    }

    void fehlaufrufe_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("meldung");
        const QString k = pfad(QStringLiteral("klima.kv1"));
        const QString out = pfad(QStringLiteral("x.csv"));
        // Usage errors end with code 2 and failures while running with code 1; meldung only has to
        // occur somewhere in the error text.
        QTest::newRow("one source for dew point") << QStringList{"function", "--kind", "dewpoint", "--source", k, "--out", out} << 2 << "takes 2";
        QTest::newRow("unknown kind") << QStringList{"function", "--kind", "median", "--source", k, "--out", out} << 2 << "--kind takes";
        // klima.kv1 has two series, so series 7 does not exist.
        QTest::newRow("no such series") << QStringList{"function", "--kind", "scale", "--source", k + ":7", "--out", out} << 2 << "no series";
        QTest::newRow("bad scale") << QStringList{"function", "--kind", "scale", "--source", k, "--scale", "x", "--out", out} << 2 << "--scale takes";
        QTest::newRow("nothing in common") << QStringList{"function", "--kind", "sum", "--source", k, "--source", pfad(QStringLiteral("spaeter.kv1")), "--out", out} << 1 << LeseText(732);
        QTest::newRow("missing file") << QStringList{"function", "--kind", "mean", "--source", pfad(QStringLiteral("fehlt.kv1")), "--out", out} << 1 << "fehlt.kv1";
    }
    void fehlaufrufe() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, meldung);
        const Lauf l = cli(args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
    }

    void mittelwertUndSkalierung() {
        const QString aus = pfad(QStringLiteral("m.csv"));
        // No --date here: datenZeilen only needs the record number in the first cell, whatever the
        // date format.
        Lauf l = cli({"function", "--kind", "mean", "--count", "4", "--source", pfad(QStringLiteral("klima.kv1")) + ":2", "--out", aus,
                      "--divider", "semicolon", "--decimal", "point"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QList<QStringList> z = datenZeilen(aus);
        // A mean over 4 records from 100 gives 100 - 4 + 1 = 97 results, the first over records 0
        // to 3.
        QCOMPARE(z.size(), 97);
        using funktionsdaten::temperatur;
        QCOMPARE(z[0][2].trimmed().toDouble(), (temperatur(0) + temperatur(1) + temperatur(2) + temperatur(3)) / 4);

        l = cli({"function", "--kind", "scale", "--scale", "1.8", "--offset", "32", "--unit", "°F", "--source",
                 pfad(QStringLiteral("klima.kv1")) + ":2", "--out", aus, "--divider", "semicolon", "--decimal", "point"});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        z = datenZeilen(aus);
        // Scaling keeps every record; record 7 is -5 + 0.25 x 7 = -3.25 °C, so 1.8 x -3.25 + 32 =
        // 26.15.
        QCOMPARE(z.size(), 100);
        QCOMPARE(z[7][2].trimmed().toDouble(), 1.8 * temperatur(7) + 32);
    }

    void hilfeGleich() {
        // Both ways of asking for help must print the same text.
        const Lauf a = cli({"help", "function"}), b = cli({"function", "--help"});
        QCOMPARE(a.rc, 0);
        QCOMPARE(a.aus, b.aus);
        QVERIFY(a.aus.contains("--kind"));
    }
};

QTEST_GUILESS_MAIN(TestCliFunction)
#include "test_cli_function.moc"
