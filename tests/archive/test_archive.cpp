// The record archive on SQLite and on a real PostgreSQL server: the schema and its version, imports
// that never duplicate and never overwrite, loading ranges back, cancelling, and the UTC key.

#include "ArchivFixture.h"
#include "ArchivZeilen.h"

#include "archive/Archive.h"
#include "archive/ArchiveRecords.h"
#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QMutex>
#include <QThread>
#include <QtTest>
#include <memory>

using namespace kv;
using namespace kv::archive;
using archivfixture::aufzeichnung;

class TestArchive : public QObject {
    Q_OBJECT
    std::unique_ptr<PgServer> pg;
    QString pgGrund;
    bool pgFehlt = false;
    std::unique_ptr<archivfixture::Archive> sqlite, postgres;

    // A fresh archive of the row's kind; skips only when the PostgreSQL binaries are absent.
    QString neuesArchiv() {
        QFETCH(QString, backend);
        if (backend == u"sqlite") return sqlite->neu();
        if (pgFehlt) return {};
        return postgres->neu();
    }
    void backends() { archivfixture::backendZeilen(); }

    // A connection of our own past the archive's code, to look at or age its tables.
    static QSqlDatabase direkt(const QString& url, const char* name) {
        const ArchiveUrl u = parseArchiveUrl(url);
        const bool pg = u.kind == ArchiveUrl::Kind::Postgres;
        QSqlDatabase db = QSqlDatabase::addDatabase(pg ? "QPSQL" : "QSQLITE", name);
        db.setDatabaseName(pg ? u.database : u.path);
        db.setHostName(u.host);
        db.setPort(u.port);
        db.setUserName(u.user);
        return db;
    }

    static void vergleichen(const LoggerDaten& a, const LoggerDaten& b, qint32 abVon = 1) {
        // b holds records abVon.. of a
        QCOMPARE(b.P_Daten_Serien(), a.P_Daten_Serien());
        QCOMPARE(b.Kopf().Zyklus, a.Kopf().Zyklus);
        QCOMPARE(SerialSekunden(b.Kopf().Start), SerialSekunden(a.P_Daten_T(abVon)));
        for (qint32 i = 1; i <= b.P_Daten_Datensaetze(); ++i)
            for (int s = 1; s <= a.P_Daten_Serien(); ++s)
                if (b.P_Daten_Y(s, i) != a.P_Daten_Y(s, abVon + i - 1))
                    QFAIL(qPrintable(QStringLiteral("record %1 series %2: %3 instead of %4")
                                         .arg(i).arg(s).arg(b.P_Daten_Y(s, i), 0, 'g', 17)
                                         .arg(a.P_Daten_Y(s, abVon + i - 1), 0, 'g', 17)));
    }

private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        setPasswordLookup([](const QString&, QString&) { return false; });
        // A zone without daylight saving at UTC+1: logger time 12:00 is 11:00 UTC.
        setStandardOffsetSource([](qint64) { return 3600; });
        sqlite = std::make_unique<archivfixture::Archive>(nullptr);
        pg = std::make_unique<PgServer>();
        if (!pg->starten(pgGrund, pgFehlt)) {
            if (!pgFehlt) qWarning("%s", qPrintable(pgGrund));
            pg.reset();
        } else {
            postgres = std::make_unique<archivfixture::Archive>(pg.get());
        }
    }
    void cleanupTestCase() {
        postgres.reset();
        pg.reset();
    }

    void adressen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("ergebnis"); // text() of the parsed address, or the error number
        QTest::newRow("sqlite") << "sqlite:/data/a.sqlite" << 1 << "sqlite:/data/a.sqlite";
        QTest::newRow("sqlite three slashes") << "sqlite:///data/a.sqlite" << 1 << "sqlite:/data/a.sqlite";
        QTest::newRow("sqlite empty") << "sqlite:" << 0 << "1401";
        QTest::newRow("pg full") << "postgresql://anna@db.site:5433/archive" << 2 << "postgresql://anna@db.site:5433/archive";
        QTest::newRow("pg short scheme") << "postgres://db/archive" << 2 << "postgresql://db/archive";
        QTest::newRow("pg socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/a" << 2
                                          << "postgresql://%2Fvar%2Frun%2Fpostgresql/a";
        QTest::newRow("pg password") << "postgresql://anna:geheim@db/archive" << 0 << "1402";
        QTest::newRow("pg no database") << "postgresql://db/" << 0 << "1401";
        QTest::newRow("pg bad port") << "postgresql://db:99999/a" << 0 << "1400";
        QTest::newRow("pg options") << "postgresql://db/a?sslmode=disable" << 0 << "1400";
        QTest::newRow("other scheme") << "mysql://db/a" << 0 << "1400";
    }
    void adressen() {
        QFETCH(QString, text);
        QFETCH(int, art);
        QFETCH(QString, ergebnis);
        QString fehler;
        const ArchiveUrl u = parseArchiveUrl(text, &fehler);
        QCOMPARE(int(u.kind), art);
        if (art) {
            QCOMPARE(u.text(), ergebnis);
            QVERIFY(fehler.isEmpty());
        } else {
            QCOMPARE(fehler, LeseText(ergebnis.toInt()).arg(text));
            // The password itself is never repeated in anything but the user's own input.
        }
        if (text.contains(u"socket")) QCOMPARE(u.host, QStringLiteral("/var/run/postgresql"));
    }

    void schemaUndVersion_data() { backends(); }
    void schemaUndVersion() {
        ARCHIV(url);
        {
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            QCOMPARE(a.schemaVersion(), kSchemaVersion);
        }
        {
            // Opening again changes nothing; a version from the future is refused, not damaged.
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            QCOMPARE(a.schemaVersion(), kSchemaVersion);
            QVERIFY(a.importData(aufzeichnung(1, 0, 10), QStringLiteral("x")).ok);
        }
        {
            QSqlDatabase db = direkt(url, "v");
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec("INSERT INTO archive_version (version, upgraded_utc) VALUES (99, 'later')"));
            db.close();
        }
        QSqlDatabase::removeDatabase("v");
        Archive a;
        QVERIFY(!a.open(url));
        QCOMPARE(a.error(), LeseText(1403).arg(99).arg(kSchemaVersion));
        QCOMPARE(archivfixture::records(url).size(), 1); // "open failed" line: nothing was read or changed
    }

    // An archive of version 1 is brought up to date when opened: on PostgreSQL its records lose the
    // declared reference to their channel; what they hold stays.
    void upgradeVonVersion1_data() { backends(); }
    void upgradeVonVersion1() {
        QFETCH(QString, backend);
        ARCHIV(url);
        {
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            QVERIFY(a.importData(aufzeichnung(2, 0, 10), QStringLiteral("x")).ok);
        }
        const QStringList vorher = archivfixture::records(url);
        const bool pg = backend == u"postgresql";
        auto fremdschluessel = [&](QSqlDatabase& db) {
            QSqlQuery q(db);
            if (!pg) return -1;
            if (!q.exec("SELECT COUNT(*) FROM pg_constraint WHERE conrelid = 'records'::regclass AND contype = 'f'") || !q.next())
                return -2;
            return q.value(0).toInt();
        };
        {
            QSqlDatabase db = direkt(url, "v1");
            QVERIFY(db.open());
            // Back to what version 1 left behind.
            QVERIFY(QSqlQuery(db).exec("DELETE FROM archive_version WHERE version > 1"));
            if (pg) QVERIFY(QSqlQuery(db).exec("ALTER TABLE records ADD FOREIGN KEY (channel_id) REFERENCES channels(id)"));
            if (pg) QCOMPARE(fremdschluessel(db), 1);
            db.close();
        }
        QSqlDatabase::removeDatabase("v1");
        {
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            QCOMPARE(a.schemaVersion(), kSchemaVersion);
            QVERIFY(a.importData(aufzeichnung(2, 5, 10), QStringLiteral("y")).ok);
        }
        {
            QSqlDatabase db = direkt(url, "v2");
            QVERIFY(db.open());
            if (pg) QCOMPARE(fremdschluessel(db), 0);
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT version FROM archive_version ORDER BY version"));
            QList<int> schritte;
            while (q.next()) schritte << q.value(0).toInt();
            QCOMPARE(schritte, QList<int>({1, 2}));
            q.finish();
            db.close();
        }
        QSqlDatabase::removeDatabase("v2");
        const QStringList nachher = archivfixture::records(url);
        QCOMPARE(nachher.size(), 2 * 15);
        for (const QString& z : vorher) QVERIFY(nachher.contains(z));
    }

    // Several programs opening one archive that does not exist yet: each of them gets it open, and
    // what they then import lands once. A new SQLite file switches to its write-ahead log on first
    // open, which is where openers used to meet a locked file instead of waiting.
    void gleichzeitigOeffnen_data() { backends(); }
    void gleichzeitigOeffnen() {
        QFETCH(QString, backend);
        const int runden = backend == u"sqlite" ? 12 : 3;
        for (int r = 0; r < runden; ++r) {
            ARCHIV(url);
            constexpr int kOeffner = 6;
            QStringList fehler;
            QMutex m;
            QList<QThread*> faeden;
            for (int k = 0; k < kOeffner; ++k)
                faeden << QThread::create([&, k] {
                    Archive a;
                    QString f;
                    if (!a.open(url)) f = a.error();
                    else if (!a.importData(aufzeichnung(2, k * 5, 10), QStringLiteral("t%1").arg(k)).ok) f = a.error();
                    if (!f.isEmpty()) {
                        QMutexLocker l(&m);
                        fehler << f;
                    }
                });
            for (QThread* t : faeden) t->start();
            for (QThread* t : faeden) {
                t->wait();
                delete t;
            }
            QVERIFY2(fehler.isEmpty(), qPrintable(fehler.join(u'\n')));
            // Readouts 0..9, 5..14, … 25..34 of one recording: 35 records of its channels, once each.
            const QStringList rec = archivfixture::records(url);
            QCOMPARE(QSet<QString>(rec.begin(), rec.end()).size(), rec.size());
            QCOMPARE(rec.size(), 2 * 35);
        }
    }

    // Three overlapping readouts of one recording, imported in every order, give the same archive;
    // the counts of each import add up.
    void ueberlappendInJederReihenfolge_data() { backends(); }
    void ueberlappendInJederReihenfolge() {
        const QList<LoggerDaten> teile{aufzeichnung(3, 0, 1000), aufzeichnung(3, 500, 1000),
                                       aufzeichnung(3, 1200, 800)};
        const QList<QList<int>> reihenfolgen{{0, 1, 2}, {2, 1, 0}, {1, 2, 0}, {2, 0, 1}};
        QStringList erstes;
        for (const QList<int>& r : reihenfolgen) {
            ARCHIV(url);
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            qint64 hinzu = 0, da = 0;
            for (int k : r) {
                const ImportResult e = a.importData(teile[k], QStringLiteral("teil %1").arg(k));
                QVERIFY2(e.ok, qPrintable(e.error));
                QCOMPARE(e.conflicts, 0);
                QCOMPARE(e.added + e.present, qint64(3) * teile[k].P_Daten_Datensaetze());
                hinzu += e.added;
                da += e.present;
            }
            QCOMPARE(hinzu, qint64(3) * 2000);
            QCOMPARE(da, qint64(3) * (1000 + 1000 + 800 - 2000));
            // The same file again adds nothing.
            const ImportResult nochmal = a.importData(teile[r[0]], QStringLiteral("again"));
            QCOMPARE(nochmal.added, 0);
            QCOMPARE(nochmal.present, qint64(3) * teile[r[0]].P_Daten_Datensaetze());
            QList<LoggerSummary> liste;
            QVERIFY(a.list(liste));
            QCOMPARE(liste.size(), 1);
            QCOMPARE(liste[0].serial, QStringLiteral("00123456"));
            QCOMPARE(liste[0].channels.size(), 3);
            QCOMPARE(liste[0].count(), qint64(3) * 2000);
            QCOMPARE(SerialSekunden(liste[0].first()), SerialSekunden(teile[0].P_Daten_T(1)));
            QCOMPARE(SerialSekunden(liste[0].last()), SerialSekunden(teile[2].P_Daten_T(800)));
            a.close();
            const QStringList alles = archivfixture::records(url);
            QCOMPARE(alles.size(), 3 * 2000);
            if (erstes.isEmpty())
                erstes = alles;
            else
                QCOMPARE(alles, erstes);
        }
    }

    // A record stored with another value stays as it was and is counted as a conflict.
    void konfliktBehaeltGespeichertes_data() { backends(); }
    void konfliktBehaeltGespeichertes() {
        ARCHIV(url);
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        const LoggerDaten alt = aufzeichnung(2, 0, 100);
        QVERIFY(a.importData(alt, QStringLiteral("alt")).ok);
        LoggerDaten neu = aufzeichnung(2, 50, 100);
        neu.SetzeY(2, 1, 999.5);                 // record 50
        neu.SetzeY(1, 11, Fehlerwertgrenze + 1); // record 60: error where a value is stored
        const ImportResult e = a.importData(neu, QStringLiteral("neu"));
        QVERIFY2(e.ok, qPrintable(e.error));
        QCOMPARE(e.added, 2 * 50);
        QCOMPARE(e.conflicts, 2);
        QCOMPARE(e.present, 2 * 50 - 2);
        QCOMPARE(SerialSekunden(e.firstConflict), SerialSekunden(neu.P_Daten_T(1)));
        const QString meldung = importMessage(e, QStringLiteral("neu"));
        QVERIFY2(meldung.contains(QStringLiteral("2 conflicts")), qPrintable(meldung));
        QVERIFY(meldung.contains(LeseText(1413).left(20)));
        LoggerDaten zurueck;
        QVERIFY2(a.load(alt.ID, 0, 0, zurueck), qPrintable(a.error()));
        QCOMPARE(zurueck.P_Daten_Datensaetze(), 150);
        QCOMPARE(zurueck.P_Daten_Y(2, 51), alt.P_Daten_Y(2, 51));
        QCOMPARE(zurueck.P_Daten_Y(1, 61), alt.P_Daten_Y(1, 61));
        // The import's own row keeps its counts.
        a.close();
        const ArchiveUrl u = parseArchiveUrl(url);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(u.kind == ArchiveUrl::Kind::Postgres ? "QPSQL" : "QSQLITE", "i");
            db.setDatabaseName(u.kind == ArchiveUrl::Kind::Postgres ? u.database : u.path);
            db.setHostName(u.host);
            db.setPort(u.port);
            db.setUserName(u.user);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT source, records_added, records_present, conflicts, computer FROM imports ORDER BY id"));
            QVERIFY(q.next());
            QCOMPARE(q.value(1).toLongLong(), 200);
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), QStringLiteral("neu"));
            QCOMPARE(q.value(1).toLongLong(), 100);
            QCOMPARE(q.value(2).toLongLong(), 98);
            QCOMPARE(q.value(3).toLongLong(), 2);
            QVERIFY(!q.value(4).toString().isEmpty());
            db.close();
        }
        QSqlDatabase::removeDatabase("i");
    }

    // Stored records scattered through the imported range (every third one, two of them with other
    // values): the import writes the gaps around them across its statement blocks and counts the
    // rest right, on the bulk paths and on the plain Qt SQL ones.
    void verstreutGespeichert_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<bool>("direkt");
        QTest::newRow("sqlite") << QStringLiteral("sqlite") << true;
        QTest::newRow("postgresql") << QStringLiteral("postgresql") << true;
        QTest::newRow("sqlite qt sql") << QStringLiteral("sqlite") << false;
        QTest::newRow("postgresql qt sql") << QStringLiteral("postgresql") << false;
    }
    void verstreutGespeichert() {
        QFETCH(bool, direkt);
        ARCHIV(url);
        const LoggerDaten voll = aufzeichnung(2, 0, 1000);
        LoggerDaten drittel = aufzeichnung(2, 0, 334, voll.ID, 180);
        for (qint32 j = 1; j <= 334; ++j)
            for (int s = 1; s <= 2; ++s) drittel.SetzeY(s, j, voll.P_Daten_Y(s, 3 * j - 2));
        drittel.SetzeY(2, 101, 777.25);                   // record 301
        drittel.SetzeY(1, 334, Fehlerwertgrenze + 2);     // record 1000, last of the import
        QCOMPARE(SerialSekunden(drittel.P_Daten_T(334)), SerialSekunden(voll.P_Daten_T(1000)));

        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        setDirectPathsAllowed(direkt);
        const ImportResult erst = a.importData(drittel, QStringLiteral("third"));
        const ImportResult dann = a.importData(voll, QStringLiteral("full"));
        const ImportResult nochmal = a.importData(voll, QStringLiteral("again"));
        setDirectPathsAllowed(true);
        QVERIFY2(erst.ok, qPrintable(erst.error));
        QCOMPARE(erst.added, 2 * 334);
        QVERIFY2(dann.ok, qPrintable(dann.error));
        QCOMPARE(dann.added, 2 * (1000 - 334));
        QCOMPARE(dann.present, 2 * 334 - 2);
        QCOMPARE(dann.conflicts, 2);
        QCOMPARE(SerialSekunden(dann.firstConflict), SerialSekunden(voll.P_Daten_T(301)));
        QVERIFY2(nochmal.ok, qPrintable(nochmal.error));
        QCOMPARE(nochmal.added, 0);
        QCOMPARE(nochmal.present, 2 * 1000 - 2);
        QCOMPARE(nochmal.conflicts, 2);

        LoggerDaten zurueck;
        QVERIFY2(a.load(voll.ID, 0, 0, zurueck), qPrintable(a.error()));
        QCOMPARE(zurueck.P_Daten_Datensaetze(), 1000);
        QCOMPARE(zurueck.Kopf().Zyklus, 60);
        LoggerDaten erwartet = voll;
        erwartet.SetzeY(2, 301, 777.25);
        erwartet.SetzeY(1, 1000, Fehlerwertgrenze + 2);
        vergleichen(erwartet, zurueck);
        QList<LoggerSummary> liste;
        QVERIFY(a.list(liste));
        QCOMPARE(liste[0].count(), qint64(2000));
    }

    // Loading a range gives back the records as imported, channel descriptions included, and a data
    // file written from it reads back the same.
    void bereichZurueck_data() { backends(); }
    void bereichZurueck() {
        ARCHIV(url);
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        const LoggerDaten d = aufzeichnung(4, 0, 3000);
        QVERIFY(a.importData(d, QStringLiteral("d")).ok);
        QVERIFY(a.importData(aufzeichnung(1, 0, 10, 0x00777777), QStringLiteral("other logger")).ok);

        LoggerDaten ganz;
        QVERIFY2(a.load(d.ID, 0, 0, ganz), qPrintable(a.error()));
        QCOMPARE(ganz.P_Daten_Datensaetze(), 3000);
        vergleichen(d, ganz);
        QCOMPARE(ganz.ID, d.ID);
        QCOMPARE(ganz.MyName(), d.MyName());
        QCOMPARE(ganz.Kanal[3].Bezeichner, d.Kanal[3].Bezeichner);
        QCOMPARE(ganz.Kanal[3].DP, 2);
        QCOMPARE(ganz.Alarm[0].MaxGrenze, 4.25);
        QVERIFY(ganz.Alarm[0].MinVorhanden);

        // Records 1000..1999 (times inclusive).
        LoggerDaten teil;
        QVERIFY(a.load(d.ID, d.P_Daten_T(1001), d.P_Daten_T(2000), teil));
        QCOMPARE(teil.P_Daten_Datensaetze(), 1000);
        vergleichen(d, teil, 1001);

        const QString datei = QDir::temp().filePath(QStringLiteral("kv-archive-%1.kv1").arg(QCoreApplication::applicationPid()));
        QCOMPARE(DateiSchreiben(teil, datei, false), 0);
        LoggerDaten gelesen;
        QCOMPARE(DateiLaden(datei, gelesen), 0);
        QFile::remove(datei);
        vergleichen(d, gelesen, 1001);

        LoggerDaten nichts;
        QVERIFY(!a.load(d.ID, d.P_Daten_T(3000) + 1, d.P_Daten_T(3000) + 2, nichts));
        QCOMPARE(a.error(), LeseText(1407).arg(QStringLiteral("00123456")));
        QVERIFY(!a.load(0x00999999, 0, 0, nichts));
    }

    // Two readouts with a gap between them come back on one grid; the gap holds "no value".
    void luecke() {
        const QString url = sqlite->neu();
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        QVERIFY(a.importData(aufzeichnung(2, 0, 10), "a").ok);
        QVERIFY(a.importData(aufzeichnung(2, 20, 10), "b").ok);
        LoggerDaten d;
        QVERIFY(a.load(0x00123456, 0, 0, d));
        QCOMPARE(d.P_Daten_Datensaetze(), 30);
        QCOMPARE(d.Kopf().Zyklus, 60);
        QCOMPARE(d.P_Daten_Y(2, 15), Fehlerwertgrenze + kKeinWertCode);
        QCOMPARE(d.P_Daten_Y(2, 21), aufzeichnung(2, 20, 1).P_Daten_Y(2, 1));
    }

    // A cancelled import leaves the archive exactly as it was.
    void abbruchNimmtZurueck_data() { backends(); }
    void abbruchNimmtZurueck() {
        ARCHIV(url);
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        QVERIFY(a.importData(aufzeichnung(2, 0, 100), "first").ok);
        a.close();
        const QStringList vorher = archivfixture::records(url);
        QVERIFY(a.open(url));
        int aufrufe = 0;
        const ImportResult e = a.importData(aufzeichnung(2, 50, 200000), "cancelled",
                                            [&](qint64 done, qint64 total) {
                                                ++aufrufe;
                                                return done < total / 2;
                                            });
        QVERIFY(!e.ok);
        QVERIFY(e.cancelled);
        QCOMPARE(e.error, LeseText(1409));
        QVERIFY(aufrufe > 1);
        QList<LoggerSummary> liste;
        QVERIFY(a.list(liste));
        QCOMPARE(liste[0].count(), 200); // counters untouched too
        a.close();
        QCOMPARE(archivfixture::records(url), vorher);
    }

    // A program that writes records of the logger past its lock while an import copies them in: the
    // import meets the stored key, is undone as a whole and says why.
    void fremderSchreiber() {
        if (pgFehlt) QSKIP(qPrintable(pgGrund));
        QVERIFY2(postgres, qPrintable(QStringLiteral("PostgreSQL test server did not start: ") + pgGrund));
        const QString url = postgres->neu();
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        QVERIFY(a.importData(aufzeichnung(2, 0, 100), "first").ok);
        QSqlDatabase fremd = direkt(url, "fremd");
        QVERIFY(fremd.open());
        QSqlQuery q(fremd);
        QVERIFY(q.exec("SELECT c.id, MAX(r.t_utc) FROM channels c JOIN records r ON r.channel_id = c.id "
                       "WHERE c.channel_index = 1 GROUP BY c.id") && q.next());
        const qint64 kanal = q.value(0).toLongLong();
        // The import below ends at record 200,049; record 99 is the last one stored.
        const qint64 letzte = q.value(1).toLongLong() + qint64(200049 - 99) * 60;
        q.finish();
        const QStringList vorher = archivfixture::records(url);
        bool geschrieben = false;
        const ImportResult e = a.importData(aufzeichnung(2, 50, 200000), "second", [&](qint64, qint64) {
            if (!geschrieben) {
                QSqlQuery w(fremd);
                geschrieben = w.exec(QStringLiteral("INSERT INTO records (channel_id, t_utc, t_std, value) "
                                                    "VALUES (%1, %2, %3, 1.5)").arg(kanal).arg(letzte).arg(letzte + 3600));
            }
            return true;
        });
        QVERIFY(geschrieben);
        QVERIFY(!e.ok);
        QVERIFY(!e.cancelled);
        QCOMPARE(e.error, LeseText(1750));
        QList<LoggerSummary> liste;
        QVERIFY(a.list(liste));
        QCOMPARE(liste[0].count(), 200); // counters untouched
        a.close();
        fremd.close();
        fremd = QSqlDatabase();
        QSqlDatabase::removeDatabase("fremd");
        // Nothing of the import stayed; the other program's record did.
        const QStringList nachher = archivfixture::records(url);
        QCOMPARE(nachher.size(), vorher.size() + 1);
        for (const QString& z : vorher) QVERIFY(nachher.contains(z));
    }

    // Records are keyed by UTC with the standard offset of their own date. Where the zone moved its
    // base offset forward the recording keeps one offset, so no two records meet on one key.
    void utcMitRegelnDesDatums_data() {
        QTest::addColumn<int>("vorher");
        QTest::addColumn<int>("nachher");
        QTest::addColumn<bool>("jeDatum");
        QTest::newRow("constant") << 3600 << 3600 << true;
        QTest::newRow("offset falls") << 7200 << 3600 << true;
        QTest::newRow("offset rises") << 3600 << 7200 << false;
    }
    void utcMitRegelnDesDatums() {
        QFETCH(int, vorher);
        QFETCH(int, nachher);
        QFETCH(bool, jeDatum);
        const QString url = sqlite->neu();
        // The change happens at logger time 01:00 (old offset), records run 22:00 .. 04:30 every 10 min.
        const qint64 wechsel = stdSeconds(SerialAusDatum(2024, 3, 31, 1, 0, 0)) - vorher;
        setStandardOffsetSource([=](qint64 utc) { return utc < wechsel ? vorher : nachher; });
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        const ImportResult e = a.importData(aufzeichnung(1, 0, 40, 0x00123456, 600), "zone");
        setStandardOffsetSource([](qint64) { return 3600; });
        QVERIFY2(e.ok, qPrintable(e.error));
        QCOMPARE(e.added, 40);
        a.close();
        const QStringList r = archivfixture::records(url);
        QCOMPARE(r.size(), 40);
        for (int i = 0; i < 40; ++i) {
            const QStringList f = r[i].split(u'|');
            const qint64 utc = f[3].toLongLong(), st = f[4].toLongLong();
            QCOMPARE(st, stdSeconds(SerialAusDatum(2024, 3, 30, 22, 0, 0)) + 600 * i);
            // Two hours around the change fit either offset; the records outside show the rule.
            if (i <= 11) QCOMPARE(st - utc, qint64(vorher));
            if (i >= 24) QCOMPARE(st - utc, qint64(jeDatum ? nachher : vorher));
        }
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
