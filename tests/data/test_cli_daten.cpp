// korvedat-cli info / export / convert, run as a separate process: the export writes the same
// bytes as the program's export, several files and broken files behave as a script expects.

#include "DatenFixture.h"

#include "bus/datentexte/BusGeraeteTexte.h"
#include "data/Export.h"
#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"
#include "support/CliLauf.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

// Runs the built command-line tool as a child process and checks its exit status, standard output
// and error text against files made in one temporary folder shared by all its tests.
class TestCliDaten : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The message recorder installed once for the whole run.
    std::shared_ptr<SkriptMeldungen> meldungen;

    QString pfad(const QString& n) const { return dir.filePath(n); }

    // Starts the tool at the path KV_CLI with args and returns its exit code together with its
    // output and error text.
    Lauf cli(const QStringList& args) {
        return ProgrammLaufen(QStringLiteral(KV_CLI), args);
    }

    // What the program's export writes for this file and format.
    QByteArray programmExport(const QString& datei, const ExportFormat& f) {
        LoggerDaten d;
        // An empty result on a load failure makes the callers' size or byte comparison fail.
        if (DateiLaden(datei, d) != 0) return {};
        QByteArray b;
        QBuffer puffer(&b);
        puffer.open(QIODevice::WriteOnly);
        // The file is named by its absolute path in native separators, the form handed to
        // ExportSchreiben for the comparison.
        ExportSchreiben(puffer, d, QDir::toNativeSeparators(QFileInfo(datei).absoluteFilePath()), f);
        return b;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        // The tool names units and types from the bus library's tables; the comparison export must too.
        kv::BusTexteFuerDatenInstallieren();
        // Child and test share one settings store in the temporary folder.
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        meldungen = SkriptMeldungen::installieren();
        SetzeSprachBasis(Englisch); // the tool's language when none is stored
        Region() = RegionAusSystem();
        ZeitzoneLesen();
        // Missing parts of KV_VERSION count as 0, e.g. "5.3" gives 5, 3, 0.
        const QStringList v = QStringLiteral(KV_VERSION).split(u'.');
        G.ProgrammVersion = ProgrammVersionText(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
        // a.kv1 holds 3 series of 500 records, b.kv1 one series of 20 records without
        // designations.
        QCOMPARE(DateiSpeichern(fixture::beispiel(3, 500), pfad(QStringLiteral("a.kv1")), true), 0);
        QCOMPARE(DateiSpeichern(fixture::beispiel(1, 20, false), pfad(QStringLiteral("b.kv1")), true), 0);
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("alt.kvf")), fixture::AltDatei().abbild()));
        // For 2 series of 5 records the values run from 4007 to 4087, so 4050 bytes end inside
        // them.
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("kaputt.kv1")),
                                       DateiAbbild(fixture::beispiel(2, 5)).left(4050))); // cut in the values
        // A file that is not a data file at all.
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("fremd.txt")), QByteArray("hello")));
    }

    void exportGleicheBytes_data() {
        QTest::addColumn<QStringList>("optionen");
        // -1 in a date field marks the form not chosen; a missing sixth entry reads as -1, which
        // means a byte-order mark is written.
        QTest::addColumn<QList<int>>("einstellung"); // divider, decimal, line end, date, date unix[, mark]
        // As the rows pair them: divider comma 0, tab 1, semicolon 2, space 3; decimal comma 1,
        // point 2; line end none 0, lf 2, crlf 3.
        QTest::newRow("tab point lf iso")
            << QStringList{"--divider", "tab", "--decimal", "point", "--eol", "lf", "--date", "iso"}
            << QList<int>{1, 2, 2, 0, -1};
        QTest::newRow("comma comma crlf text")
            << QStringList{"--divider", "comma", "--decimal", "comma", "--eol", "crlf", "--date", "text"}
            << QList<int>{0, 1, 3, -1, 0};
        QTest::newRow("space none number")
            << QStringList{"--divider", "space", "--eol", "none", "--date", "number"}
            << QList<int>{3, 2, 0, 0, 0};
        QTest::newRow("no byte-order mark")
            << QStringList{"--divider", "semicolon", "--no-bom"} << QList<int>{2, 2, 3, 0, 0, 0};
    }
    void exportGleicheBytes() {
        QFETCH(QStringList, optionen);
        QFETCH(QList<int>, einstellung);
        // Stored settings supply what the options leave open (here: the decimal of the last row).
        QVERIFY(ExportEinstellungenSpeichern(ExportEinstellungen{2, 2, 3, 0, 0}));
        const QString csv = pfad(QStringLiteral("out.csv"));
        // --out names the target file directly.
        const Lauf l = cli(QStringList{"export", pfad(QStringLiteral("a.kv1")), "--out", csv} + optionen);
        QCOMPARE(l.rc, 0);
        const ExportFormat f = ExportFormatAus(ExportEinstellungen{
            einstellung[0], einstellung[1], einstellung[2], einstellung[3], einstellung[4], einstellung.value(5, -1)});
        const QByteArray soll = programmExport(pfad(QStringLiteral("a.kv1")), f);
        // More than 10000 bytes shows that a real export of 1500 values was made.
        QVERIFY(soll.size() > 10000);
        QCOMPARE(fixture::leseDatei(csv), soll);
        // Only a sixth entry of 0 expects no leading UTF-8 mark.
        QCOMPARE(soll.startsWith("\xEF\xBB\xBF"), einstellung.value(5, -1) != 0);
    }

    void exportMitGespeichertenEinstellungen() {
        QVERIFY(ExportEinstellungenSpeichern(ExportEinstellungen{1, 1, 1, -1, 0}));
        // Without --out the CSV goes next to the input with the extension changed, b.kv1 to b.csv.
        const Lauf l = cli({"export", pfad(QStringLiteral("b.kv1"))});
        QCOMPARE(l.rc, 0);
        // The expected bytes use what the store holds after the tool ran.
        QCOMPARE(fixture::leseDatei(pfad(QStringLiteral("b.csv"))),
                 programmExport(pfad(QStringLiteral("b.kv1")), ExportFormatAus(ExportEinstellungenLesen())));
    }

    // A broken file among good ones: its message, exit status 1, the others still exported.
    void exportMehrereDateien() {
        // The trailing slash makes --out a folder; the test never creates it, so the tool does.
        const QString ordner = pfad(QStringLiteral("csv/"));
        const Lauf l =
            cli({"export", pfad(QStringLiteral("a.kv1")), pfad(QStringLiteral("kaputt.kv1")),
                 pfad(QStringLiteral("alt.kvf")), pfad(QStringLiteral("fehlt.kv1")), "--out", ordner});
        // Status 1 reports file errors: the cut kaputt.kv1 and the missing fehlt.kv1 bring texts
        // 791 and 719, while the readable files are still written.
        QCOMPARE(l.rc, 1);
        QVERIFY(QFile::exists(pfad(QStringLiteral("csv/a.csv"))));
        QVERIFY(QFile::exists(pfad(QStringLiteral("csv/alt.csv"))));
        QVERIFY(!QFile::exists(pfad(QStringLiteral("csv/kaputt.csv"))));
        QVERIFY(l.fehler.contains(LeseText(791)));
        QVERIFY(l.fehler.contains(LeseText(719)));
    }

    void aufrufFehler_data() {
        QTest::addColumn<QStringList>("args");
        // Each row is a usage error; the relative names need not exist, since status 2 is expected
        // all the same.
        QTest::newRow("bad divider") << QStringList{"export", "x.kv1", "--divider", "pipe"};
        QTest::newRow("no file") << QStringList{"export"};
        // One --out file cannot take two exports.
        QTest::newRow("one out file for two inputs")
            << QStringList{"export", "a.kv1", "b.kv1", "--out", "x.csv"};
        QTest::newRow("unknown option") << QStringList{"info", "--fast", "a.kv1"};
        QTest::newRow("convert without target") << QStringList{"convert", "a.kv1"};
    }
    void aufrufFehler() {
        QFETCH(QStringList, args);
        const Lauf l = cli(args);
        QCOMPARE(l.rc, 2);
        QVERIFY(!l.fehler.isEmpty());
    }

    void info() {
        const Lauf l = cli({"info", pfad(QStringLiteral("a.kv1")), pfad(QStringLiteral("fremd.txt"))});
        // Status 1 comes from fremd.txt alone; a.kv1's facts are still printed.
        QCOMPARE(l.rc, 1);
        // The identity line lists one value per series, starting at the data's ID.
        QVERIFY(l.aus.contains(QStringLiteral("identity:    32012345 - 32012346 - 32012347")));
        QVERIFY(l.aus.contains(QStringLiteral("format:      kv1 version 4")));
        QVERIFY(l.aus.contains(QStringLiteral("records:     500")));
        QVERIFY(l.aus.contains(QStringLiteral("version:     5.3 (program 41)")));
        QVERIFY(l.aus.contains(QStringLiteral("window name: Fenster-Name")));
        // A second comment line is indented to the value column, 13 characters in.
        QVERIFY(l.aus.contains(QStringLiteral("comment:     Kühlraum\n             zweite Zeile")));
        const LoggerDaten d = fixture::beispiel(3, 500);
        // The expected last time is recomputed from the same fixture and converted to local time.
        QVERIFY(l.aus.contains(QStringLiteral("last:        ") +
                               DatumZeitText(NormalzeitZuOrtszeit(d.Kopf().Stopp))));
        QVERIFY(l.fehler.contains(LeseText(724)));
    }

    // --codepage says in which code page the file's texts are read (and written).
    void codepageAufDerBefehlszeile() {
        LoggerDaten d = fixture::beispiel(1, 3);
        QVERIFY(d.SetzeMyName(QStringLiteral("Příliš žluťoučký kůň")));
        // The name is written under the central European code page, and the default is reset to 0
        // before the tool reads the file.
        SetzeCodepageVorgabe(kCodepageMitteleuropa);
        const QString datei = pfad(QStringLiteral("cz.kv1"));
        QCOMPARE(DateiSchreiben(d, datei, true), 0);
        SetzeCodepageVorgabe(0);
        Lauf l = cli({"--codepage", "1250", "info", datei});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("window name: Příliš žluťoučký kůň")), qPrintable(l.aus));
        l = cli({"--codepage", "1252", "info", datei});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("window name: Pøíliš žlu")), qPrintable(l.aus)); // the same bytes in 1252
        // A code page the tool does not take is a usage error.
        QCOMPARE(cli({"--codepage", "437", "info", datei}).rc, 2);
    }

    // Both ways of asking print the same complete text: every option of the synopsis is explained.
    void hilfe_data() {
        QTest::addColumn<QString>("befehl");
        QTest::addColumn<QStringList>("alsOption");
        // Every command is asked both as "help <command>" and "<command> --help".
        for (const char* b : {"info", "export", "convert", "read", "status"})
            QTest::newRow(b) << QString::fromLatin1(b) << QStringList{QString::fromLatin1(b), "--help"};
        QTest::newRow("bus search") << "bus" << QStringList{"bus", "search", "--help"};
        // Bus subcommands, asked with --help or -h, print the one bus help text.
        QTest::newRow("bus transmit, -h") << "bus" << QStringList{"bus", "--port", "DEMO", "transmit", "-h"};
    }
    void hilfe() {
        QFETCH(QString, befehl);
        QFETCH(QStringList, alsOption);
        const Lauf h = cli({"help", befehl});
        const Lauf o = cli(alsOption);
        QCOMPARE(h.rc, 0);
        QCOMPARE(o.rc, 0);
        QCOMPARE(o.aus, h.aus);
        QVERIFY(h.fehler.isEmpty() && o.fehler.isEmpty());
        QVERIFY(h.aus.startsWith(QStringLiteral("Usage: korvedat-cli ") + befehl + u' '));
        // The synopsis is the text up to the first blank line; the rest must explain each option
        // named in it.
        const qsizetype leer = h.aus.indexOf(QStringLiteral("\n\n"));
        QVERIFY(leer > 0);
        const QString aufruf = h.aus.left(leer), rest = h.aus.mid(leer);
        static const QRegularExpression option(QStringLiteral("--[a-z0-9-]+"));
        for (auto it = option.globalMatch(aufruf); it.hasNext();) {
            const QString o = it.next().captured();
            // The lookahead stops a longer option from counting as the explanation of a shorter
            // one, e.g. "--output" for "--out".
            const QRegularExpression erklaert(QRegularExpression::escape(o) + QStringLiteral("(?![a-z0-9-])"));
            QVERIFY2(rest.contains(erklaert), qPrintable(o + QStringLiteral(" is not explained")));
        }
        QVERIFY(rest.contains(QStringLiteral("Exit status")));
        QVERIFY(rest.contains(QStringLiteral("--lang")));
        // "help bus search" prints the same text as "help bus".
        if (befehl == u"bus") QCOMPARE(cli({"help", "bus", "search"}).aus, h.aus);
        static const QRegularExpression endblank(QStringLiteral("[ \t]\n"));
        QVERIFY(!h.aus.contains(endblank));
    }

    void hilfeUnbekannt() {
        const Lauf l = cli({"help", "gibtsnicht"});
        QCOMPARE(l.rc, 2);
        // The unknown name is echoed in the error text.
        QVERIFY(l.fehler.contains(QStringLiteral("gibtsnicht")));
    }

    // Values that are empty or padded (no comment, a designation with blanks, no measuring type)
    // leave no blanks at the ends of the lines.
    void keineEndblanks() {
        LoggerDaten d = fixture::beispiel(2, 3);
        d.Kommentar.clear();
        // Three trailing blanks on a designation, the empty comment and series 2's missing
        // measuring type are the padded cases.
        d.Kanal[0].Bezeichner = QStringLiteral("Raum 1   ");
        const QString datei = pfad(QStringLiteral("blanks.kv1"));
        QCOMPARE(DateiSpeichern(d, datei, true), 0);
        // a.kv1 is listed too, so the check also covers every line of a fully filled file.
        const Lauf l = cli({"info", datei, pfad(QStringLiteral("a.kv1"))});
        QCOMPARE(l.rc, 0);
        static const QRegularExpression endblank(QStringLiteral("[ \t]\n"));
        QVERIFY2(!l.aus.contains(endblank), qPrintable(l.aus));
        // An empty comment prints its label with nothing after it.
        QVERIFY(l.aus.contains(QStringLiteral("comment:\n")));
        QVERIFY(l.aus.contains(QStringLiteral("Raum 1  [")));
    }

    void convert() {
        const QString ziel = pfad(QStringLiteral("neu.kv1"));
        // Converts the legacy file to the current format.
        Lauf l = cli({"convert", pfad(QStringLiteral("alt.kvf")), ziel});
        QCOMPARE(l.rc, 0);
        LoggerDaten alt, neu;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("alt.kvf")), alt), 0);
        QCOMPARE(DateiLaden(ziel, neu), 0);
        QCOMPARE(neu.DateiFormatVersion, kAktuelleVersion);
        QVERIFY(neu.Werte() == alt.Werte());
        QCOMPARE(neu.MyName(), alt.MyName());
        // The written bytes equal what DateiAbbild makes of the data read back.
        QCOMPARE(DateiAbbild(neu), fixture::leseDatei(ziel));

        // A file that cannot be read leaves the target as it was.
        const QByteArray vorher = fixture::leseDatei(ziel);
        l = cli({"convert", pfad(QStringLiteral("kaputt.kv1")), ziel});
        // Status 1 and the unchanged bytes of neu.kv1 show that a failed read writes nothing.
        QCOMPARE(l.rc, 1);
        QCOMPARE(fixture::leseDatei(ziel), vorher);
    }
};

QTEST_GUILESS_MAIN(TestCliDaten)
#include "test_cli_daten.moc"
