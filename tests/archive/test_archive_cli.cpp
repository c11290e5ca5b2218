// korvedat-cli archive as scripts use it: import, list and export against SQLite and a real
// PostgreSQL server, two importers writing into one archive at the same time, and an importer
// killed halfway.

#include "ArchivFixture.h"
#include "ArchivZeilen.h"

#include "archive/Archive.h"
#include "bus/datentexte/BusGeraeteTexte.h"
#include "data/DatenDatei.h"
#include "data/Export.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"
#include "support/XlsxLesen.h"

#include <QBuffer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QProcess>
#include <QtTest>

using namespace kv;
using namespace kv::archive;
using archivfixture::aufzeichnung;

namespace {
struct Lauf {
    int rc = -1;
    QString aus, fehler;
};
} // namespace

// The counts as an import message shows them (measured values, in the current language).
static QString zaehlerText(qint64 neu, qint64 da, qint64 konflikte) {
    return LeseTextZahl(2004, neu) + QStringLiteral(", ") + LeseTextZahl(2005, da) + QStringLiteral(", ") +
           LeseTextZahl(2006, konflikte);
}

class TestArchiveCli : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::unique_ptr<PgServer> pg;
    QString pgGrund;
    bool pgFehlt = false;
    std::unique_ptr<archivfixture::Archive> sqlite, postgres;
    std::shared_ptr<SkriptMeldungen> meldungen;

    QString pfad(const QString& n) const { return dir.filePath(n); }

    QProcess* starten(const QStringList& args, const QString& zone = QString()) {
        auto* p = new QProcess(this);
        if (!zone.isEmpty()) {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("TZ"), zone);
            p->setProcessEnvironment(env);
        }
        p->start(QStringLiteral(KV_CLI), args);
        return p;
    }
    static Lauf warten(QProcess* p) {
        Lauf l;
        if (!p->waitForFinished(300000)) return l;
        l.rc = p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1;
        l.aus = QString::fromUtf8(p->readAllStandardOutput());
        l.fehler = QString::fromUtf8(p->readAllStandardError());
        p->deleteLater();
        return l;
    }
    Lauf cli(const QStringList& args, const QString& zone = QString()) { return warten(starten(args, zone)); }

    QString neuesArchiv() {
        QFETCH(QString, backend);
        if (backend == u"sqlite") return sqlite->neu();
        return pgFehlt || !postgres ? QString() : postgres->neu();
    }
    void backends() { archivfixture::backendZeilen(); }

    static qint64 anzahl(const QString& url) {
        Archive a;
        QList<LoggerSummary> l;
        if (!a.open(url) || !a.list(l)) return -1;
        qint64 n = 0;
        for (const auto& x : l) n += x.count();
        return n;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", dir.path().toUtf8());
        // No credential store in the test: the children find the password in PGPASSFILE.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        meldungen = SkriptMeldungen::installieren();
        // The tool names units and types from the bus library's tables; the comparison export must too.
        BusTexteFuerDatenInstallieren();
        setPasswordLookup([](const QString&, QString&) { return false; });
        SetzeSprachBasis(Englisch);
        Region() = RegionAusSystem();
        ZeitzoneLesen();
        QCOMPARE(DateiSchreiben(aufzeichnung(3, 0, 1000), pfad("a.kv1"), true), 0);
        QCOMPARE(DateiSchreiben(aufzeichnung(3, 600, 1000), pfad("b.kv1"), true), 0);
        LoggerDaten anders = aufzeichnung(3, 900, 200);
        anders.SetzeY(2, 1, 1234.5); // record 900 differs from a.kv1 and b.kv1
        QCOMPARE(DateiSchreiben(anders, pfad("c.kv1"), true), 0);
        // Big overlapping readouts for the concurrent writers: 3 x 150,000 records each.
        QCOMPARE(DateiSchreiben(aufzeichnung(3, 0, 150000), pfad("gross1.kv1"), true), 0);
        QCOMPARE(DateiSchreiben(aufzeichnung(3, 100000, 150000), pfad("gross2.kv1"), true), 0);
        sqlite = std::make_unique<archivfixture::Archive>(nullptr);
        pg = std::make_unique<PgServer>();
        if (!pg->starten(pgGrund, pgFehlt))
            pg.reset();
        else
            postgres = std::make_unique<archivfixture::Archive>(pg.get());
    }
    void cleanupTestCase() {
        postgres.reset();
        pg.reset();
    }

    void importListExport_data() { backends(); }
    void importListExport() {
        ARCHIV(url);
        Lauf l = cli({"archive", "import", "--db", url, pfad("a.kv1"), pfad("b.kv1"), pfad("c.kv1")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        const QStringList zeilen = l.aus.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(zeilen.size(), 3);
        QVERIFY2(zeilen[0].contains(zaehlerText(3000, 0, 0)), qPrintable(zeilen[0]));
        QVERIFY2(zeilen[1].contains(zaehlerText(1800, 1200, 0)), qPrintable(zeilen[1]));
        QVERIFY2(zeilen[2].contains(zaehlerText(0, 599, 1)), qPrintable(zeilen[2]));

        l = cli({"archive", "list", "--db", url});
        QCOMPARE(l.rc, 0);
        QVERIFY2(l.aus.contains(QStringLiteral("00123456")) && l.aus.contains(QStringLiteral("4800 records")),
                 qPrintable(l.aus));
        QVERIFY(l.aus.contains(QStringLiteral("\"Kühlraum 2\"")));

        // Records 100..1499 in the PC's clock time (the test runs without daylight saving rules of
        // its own: the system's zone converts both ways).
        const LoggerDaten a = aufzeichnung(3, 0, 1600);
        auto uhr = [](double t) {
            return DatumZeitAusSerial(NormalzeitZuOrtszeit(t)).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        };
        l = cli({"archive", "export", "--db", url, "--serial", "00123456", "--from", uhr(a.P_Daten_T(101)), "--to",
                 uhr(a.P_Daten_T(1500)), "--out", pfad("teil.kv1")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        LoggerDaten teil;
        QCOMPARE(DateiLaden(pfad("teil.kv1"), teil), 0);
        QCOMPARE(teil.P_Daten_Datensaetze(), 1400);
        QCOMPARE(SerialSekunden(teil.Kopf().Start), SerialSekunden(a.P_Daten_T(101)));
        for (qint32 i = 1; i <= 1400; ++i)
            for (int s = 1; s <= 3; ++s)
                if (teil.P_Daten_Y(s, i) != a.P_Daten_Y(s, i + 100))
                    QFAIL(qPrintable(QStringLiteral("record %1 series %2").arg(i).arg(s)));
        QCOMPARE(teil.Kanal[1].Bezeichner, QStringLiteral("Kühlraum 2"));

        // The delimited text is what the program's export writes for the same data.
        l = cli({"archive", "export", "--db", url, "--serial", "00123456", "--out", pfad("alles.csv")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        Archive archiv;
        QVERIFY(archiv.open(url));
        LoggerDaten alles;
        QVERIFY(archiv.load(0x00123456, 0, 0, alles));
        QByteArray erwartet;
        QBuffer b(&erwartet);
        b.open(QIODevice::WriteOnly);
        // The archive's export adds the column of UTC times.
        ExportFormat f = ExportFormatAus(ExportEinstellungenLesen());
        f.utcSpalte = true;
        QVERIFY(ExportSchreiben(b, alles, archiveCaption(alles), f));
        QFile csv(pfad("alles.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray geschrieben = csv.readAll();
        // The first line names the program version; the rest must match byte for byte.
        QCOMPARE(geschrieben.mid(geschrieben.indexOf('\n')), erwartet.mid(erwartet.indexOf('\n')));
    }

    // The archive's workbook as an independent reader sees it: every record with its clock time, the
    // UTC time beside it, the values, and error values as empty cells with their text beside. The
    // tool runs in Berlin and the records cross the start of summer time, so the clock jumps an hour
    // where the UTC column does not.
    void exportXlsx_data() {
        QTest::addColumn<QStringList>("art");
        QTest::addColumn<QString>("ziel");
        QTest::newRow("--format and ending") << QStringList{"--format", "xlsx"} << "a.xlsx";
        QTest::newRow("ending alone") << QStringList{} << "b.XLSX";
        QTest::newRow("--format alone") << QStringList{"--format", "XLSX"} << "c-mappe";
    }
    void exportXlsx() {
        QFETCH(QStringList, art);
        QFETCH(QString, ziel);
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("the time zone database (tzdata) has no Europe/Berlin");
        const QString url = sqlite->neu();
        const QString zone = QStringLiteral("Europe/Berlin");
        Lauf l = cli({"archive", "import", "--db", url, pfad("a.kv1")}, zone);
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        ziel = pfad(ziel);
        l = cli(QStringList{"archive", "export", "--db", url, "--serial", "00123456", "--out", ziel} + art, zone);
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QVERIFY2(l.aus.contains(QStringLiteral(" -> ") + ziel), qPrintable(l.aus));

        const QJsonArray mappe = XlsxLesen(ziel);
        QVERIFY2(mappe.size() == 1, "openpyxl (python3-openpyxl) did not read the workbook");
        const QJsonArray zeilen = mappe[0].toObject()[QStringLiteral("rows")].toArray();
        const int titel = XlsxZeileMit(zeilen, LeseText(908));
        QVERIFY(titel > 0);
        const QStringList kopf = XlsxTexte(zeilen[titel].toArray());
        QCOMPARE(kopf.mid(0, 3), (QStringList{LeseText(908), LeseText(909), LeseText(1958)}));
        const int w1 = int(kopf.indexOf(QStringLiteral("Kühlraum 1")));
        QVERIFY(w1 > 2);
        const QList<int> spalte{w1, int(kopf.indexOf(QStringLiteral("Kühlraum 2"))),
                                int(kopf.indexOf(QStringLiteral("Kühlraum 3")))};
        // Channel 1 holds error values: their texts stand in the column beside it.
        QCOMPARE(kopf.value(w1 + 1), LeseText(1960));

        const LoggerDaten a = aufzeichnung(3, 0, 1000);
        QCOMPARE(zeilen.size(), titel + 2 + a.P_Daten_Datensaetze());
        int sprung = 0;
        for (qint32 i = 1; i <= a.P_Daten_Datensaetze(); ++i) {
            const QJsonArray z = zeilen[titel + 1 + i].toArray();
            const QString wo = QStringLiteral("record %1").arg(i);
            QVERIFY2(z[0].toObject()[QStringLiteral("n")].toInt() == i, qPrintable(wo));
            // Logger times are the zone's standard time, an hour ahead of UTC in Berlin.
            QDateTime utc = DatumZeitAusSerial(a.P_Daten_T(i));
            utc.setTimeZone(QTimeZone::utc());
            utc = utc.addSecs(-3600);
            const QString ort = utc.toTimeZone(berlin).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            QCOMPARE(z[1].toObject()[QStringLiteral("d")].toString(), ort);
            QCOMPARE(z[1].toObject()[QStringLiteral("f")].toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
            QCOMPARE(z[2].toObject()[QStringLiteral("d")].toString(), utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
            QCOMPARE(z[2].toObject()[QStringLiteral("f")].toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
            if (utc.toTimeZone(berlin).offsetFromUtc() == 7200) ++sprung;
            for (int s = 1; s <= 3; ++s) {
                const double y = a.P_Daten_Y(s, i);
                const int k = spalte[s - 1];
                if (y > FehlerwertgrenzeExport) {
                    QVERIFY2(z[k].isNull(), qPrintable(wo));
                    QCOMPARE(z[k + 1].toObject()[QStringLiteral("s")].toString(), FehlerwertText(y));
                } else {
                    QCOMPARE(z[k].toObject()[QStringLiteral("n")].toDouble(), y);
                    QCOMPARE(z[k].toObject()[QStringLiteral("f")].toString(), QStringLiteral("0.00"));
                }
            }
        }
        // The records reach into summer time: the clock column had to leave UTC + 1.
        QVERIFY(sprung > 0 && sprung < a.P_Daten_Datensaetze());
    }

    void aufrufFehler_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("rc");
        QTest::addColumn<QString>("meldung");
        // A refused address never repeats its password.
        QTest::newRow("password in url") << QStringList{"archive", "list", "--db", "postgresql://u:geheim@h/db"} << 1
                                         << LeseText(1402).arg("postgresql://u:***@h/db");
        QTest::newRow("password option") << QStringList{"archive", "import", "--db", "postgresql://h/db?password=geheim", "a.kv1"}
                                         << 1 << LeseText(1400).arg("postgresql://h/db?password=***");
        QTest::newRow("bad serial") << QStringList{"archive", "export", "--serial", "xyz", "--out", "a.kv1"} << 2
                                    << "--serial takes";
        QTest::newRow("bad target") << QStringList{"archive", "export", "--serial", "00123456", "--out", "a.txt"} << 2
                                    << "usage:";
        QTest::newRow("format against ending")
            << QStringList{"archive", "export", "--serial", "00123456", "--format", "xlsx", "--out", "a.csv"} << 2
            << "--format xlsx does not match";
        QTest::newRow("unknown format")
            << QStringList{"archive", "export", "--serial", "00123456", "--format", "pdf", "--out", "a.pdf"} << 2
            << "--format takes kv1|csv|xlsx";
        QTest::newRow("bad date") << QStringList{"archive", "export", "--serial", "00123456", "--from", "März",
                                                 "--out", "a.kv1"}
                                  << 2 << "--from 'März':";
        QTest::newRow("no subcommand") << QStringList{"archive"} << 2 << "usage:";
        // Reading creates nothing: the default archive does not exist before the first import.
        QTest::newRow("no archive yet") << QStringList{"archive", "list"} << 1
                                        << LeseText(1872).arg(QDir::toNativeSeparators(dir.filePath("data/KORVEDAT/archive.sqlite")));
        const QString url = sqlite->neu();
        Archive a;
        if (a.open(url)) a.importData(aufzeichnung(1, 0, 10), "x");
        QTest::newRow("unknown logger") << QStringList{"archive", "export", "--db", url, "--serial", "00999999", "--out", "x.kv1"}
                                        << 1 << LeseText(1407).arg("00999999");
    }
    void aufrufFehler() {
        QFETCH(QStringList, args);
        QFETCH(int, rc);
        QFETCH(QString, meldung);
        const Lauf l = cli(args);
        QCOMPARE(l.rc, rc);
        QVERIFY2(l.fehler.contains(meldung), qPrintable(l.fehler));
        QVERIFY(!(l.aus + l.fehler).contains(QStringLiteral("geheim")));
    }

    // A file that is no archive is refused by every command and left as it was; a read-only
    // archive (mode 0444, or on a read-only medium) is listed and exported without a byte of it
    // changing.
    void nurArchiveNurLesend_data() {
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QString>("befehl"); // import, list or export
        QTest::addColumn<int>("rc");
        QTest::newRow("foreign SQLite file, import") << "fremd" << "import" << 1;
        QTest::newRow("foreign SQLite file, export") << "fremd" << "export" << 1;
        QTest::newRow("no SQLite file, import") << "text" << "import" << 1;
        QTest::newRow("read-only file, list") << "0444" << "list" << 0;
        QTest::newRow("read-only file, export") << "0444" << "export" << 0;
        QTest::newRow("read-only medium, list") << "medium" << "list" << 0;
        QTest::newRow("read-only medium, export") << "medium" << "export" << 0;
    }
    void nurArchiveNurLesend() {
        QFETCH(QString, fall);
        QFETCH(QString, befehl);
        QFETCH(int, rc);
        std::unique_ptr<archivfixture::Medium> m;
        QString datei = parseArchiveUrl(sqlite->neu()).path;
        if (fall == u"medium") {
            m = std::make_unique<archivfixture::Medium>();
            if (!m->ok()) QSKIP(qPrintable(m->grund()));
            datei = m->pfad(QStringLiteral("archiv.sqlite"));
        }
        const QString url = QStringLiteral("sqlite:") + datei;
        if (fall == u"fremd") {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fremd");
                db.setDatabaseName(datei);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec("CREATE TABLE messungen (t TEXT, wert REAL)"));
                QVERIFY(QSqlQuery(db).exec("INSERT INTO messungen VALUES ('2024-03-01', 21.5)"));
                db.close();
            }
            QSqlDatabase::removeDatabase("fremd");
        } else if (fall == u"text") {
            QFile f(datei);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("not an archive\n");
        } else {
            QCOMPARE(cli({"archive", "import", "--db", url, pfad("a.kv1")}).rc, 0);
            QVERIFY(QFile::setPermissions(datei, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
            if (m) QVERIFY(m->nurLesen());
        }
        const QString vorher = archivfixture::fingerabdruck(datei);
        QTest::qWait(20);
        QStringList args{"archive", befehl, "--db", url};
        if (befehl == u"import") args << pfad("a.kv1");
        if (befehl == u"export") args << QStringList{"--serial", "00123456", "--out", pfad("nurlesend.kv1")};
        const Lauf l = cli(args);
        QVERIFY2(l.rc == rc, qPrintable(l.fehler));
        QCOMPARE(archivfixture::fingerabdruck(datei), vorher);
        const QString nativ = QDir::toNativeSeparators(datei);
        if (fall == u"fremd") QVERIFY2(l.fehler.contains(LeseText(1870).arg(nativ)), qPrintable(l.fehler));
        if (fall == u"text") QVERIFY2(l.fehler.contains(LeseText(1871).arg(nativ, QString()).left(30)), qPrintable(l.fehler));
        if (befehl == u"list" && rc == 0) QVERIFY2(l.aus.contains(QStringLiteral("3000 records")), qPrintable(l.aus));
        if (befehl == u"export" && rc == 0) {
            LoggerDaten d;
            QCOMPARE(DateiLaden(pfad("nurlesend.kv1"), d), 0);
            QCOMPARE(d.P_Daten_Datensaetze(), 1000);
        }
    }

    // A few records 1 s off the recording grid: the export keeps the minute grid (20,000 rows, not
    // 1.2 million) and says on standard error what it left out.
    void exportAusserhalbDesRasters() {
        const QString url = sqlite->neu();
        {
            Archive a;
            QVERIFY(a.open(url));
            QVERIFY(a.importData(aufzeichnung(2, 0, 20000), "main").ok);
            for (qint32 k : {5000, 12000, 19998}) QVERIFY(a.importData(aufzeichnung(2, k, 1, 0x00123456, 60, 1), "off").ok);
        }
        const Lauf l = cli({"archive", "export", "--db", url, "--serial", "00123456", "--out", pfad("raster.csv")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QVERIFY2(l.fehler.contains(LeseText(1874).arg(6).section(u'%', 0, 0)), qPrintable(l.fehler));
        Archive archiv;
        QVERIFY(archiv.open(url, Archive::Access::Read));
        LoggerDaten alles;
        LoadReport bericht;
        QVERIFY(archiv.load(0x00123456, 0, 0, alles, {}, &bericht));
        QCOMPARE(alles.P_Daten_Datensaetze(), 20000);
        QCOMPARE(bericht.offGrid, 6);
        QByteArray erwartet;
        QBuffer b(&erwartet);
        b.open(QIODevice::WriteOnly);
        // The archive's export: the stored settings with the UTC column beside the clock time.
        ExportFormat format = ExportFormatAus(ExportEinstellungenLesen());
        format.utcSpalte = true;
        QVERIFY(ExportSchreiben(b, alles, archiveCaption(alles), format));
        QFile csv(pfad("raster.csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray geschrieben = csv.readAll();
        QVERIFY2(geschrieben.size() < 4 * 1024 * 1024, qPrintable(QString::number(geschrieben.size())));
        QCOMPARE(geschrieben.mid(geschrieben.indexOf('\n')), erwartet.mid(erwartet.indexOf('\n')));
    }

    // Without --db the configured archive is used, by default a file in the user's data folder.
    void standardArchiv() {
        const Lauf l = cli({"archive", "import", pfad("a.kv1")});
        QVERIFY2(l.rc == 0, qPrintable(l.fehler));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("data/KORVEDAT/archive.sqlite"))));
        QCOMPARE(anzahl(QStringLiteral("sqlite:") + dir.filePath(QStringLiteral("data/KORVEDAT/archive.sqlite"))), 3000);
    }

    // Two importers of overlapping readouts at the same time: every record exactly once.
    void zweiSchreiber_data() { backends(); }
    void zweiSchreiber() {
        ARCHIV(url);
        // Both start on an archive that does not exist yet: creating it must not race either.
        QProcess* p1 = starten({"archive", "import", "--db", url, pfad("gross1.kv1"), pfad("gross2.kv1")});
        QProcess* p2 = starten({"archive", "import", "--db", url, pfad("gross2.kv1"), pfad("gross1.kv1")});
        const Lauf l1 = warten(p1), l2 = warten(p2);
        QVERIFY2(l1.rc == 0, qPrintable(l1.fehler));
        QVERIFY2(l2.rc == 0, qPrintable(l2.fehler));
        QCOMPARE(anzahl(url), qint64(3) * 250000);
        const QStringList r = archivfixture::records(url);
        QCOMPARE(r.size(), 3 * 250000);
        QCOMPARE(QSet<QString>(r.begin(), r.end()).size(), r.size());
        // What one added the other found present; no conflicts.
        qint64 hinzu = 0;
        for (const QString& z : (l1.aus + l2.aus).split(u'\n', Qt::SkipEmptyParts)) {
            QVERIFY2(z.endsWith(QStringLiteral(", 0 conflicts.")), qPrintable(z));
            const int k = z.lastIndexOf(QStringLiteral(": "));
            hinzu += z.mid(k + 2).section(u' ', 0, 0).toLongLong();
        }
        QCOMPARE(hinzu, qint64(3) * 250000);
    }

    // An importer killed in the middle leaves the archive as it was before.
    void abgebrochenerProzess_data() { backends(); }
    void abgebrochenerProzess() {
        ARCHIV(url);
        QCOMPARE(cli({"archive", "import", "--db", url, pfad("a.kv1")}).rc, 0);
        const QStringList vorher = archivfixture::records(url);
        QProcess* p = starten({"archive", "import", "--db", url, pfad("gross1.kv1")});
        QVERIFY(p->waitForStarted());
        // Give it time to open the archive and write part of the records, then kill it.
        QTest::qWait(700);
        p->kill();
        p->waitForFinished();
        delete p;
        const QStringList nachher = archivfixture::records(url);
        // All or nothing: a finished import holds all 450,000 records.
        if (nachher.size() != 3 * 150000) QCOMPARE(nachher, vorher);
        QVERIFY(anzahl(url) == 3000 || anzahl(url) == 3 * 150000);
    }
};

QTEST_GUILESS_MAIN(TestArchiveCli)
#include "test_archive_cli.moc"
