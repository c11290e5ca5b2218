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
#include <QProcess>
#include <QSqlError>
#include <QUrl>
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
    // The TLS server and its certificates: made by the first TLS row.
    std::unique_ptr<PgServer> tlsServer;
    QTemporaryDir tlsDir;

    // A test CA, a second CA that signed nothing of the server's, and the server's certificate
    // for "localhost" and 127.0.0.2 (not 127.0.0.1: the host name mismatch).
    bool zertifikate() {
        QDir().mkpath(tlsDir.filePath("home"));
        auto openssl = [&](const QStringList& args) {
            QProcess p;
            p.setWorkingDirectory(tlsDir.path());
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(QStringLiteral("openssl"), args);
            const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
            if (!ok) qWarning("openssl %s: %s", qPrintable(args.join(u' ')), p.readAll().constData());
            return ok;
        };
        const QStringList ec{"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
        QFile ext(tlsDir.filePath("ext.cnf"));
        if (!ext.open(QIODevice::WriteOnly)) return false;
        ext.write("subjectAltName=DNS:localhost,IP:127.0.0.2\n");
        ext.close();
        return openssl(QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "ca.key", "-out", "ca.crt", "-subj", "/CN=KV test CA", "-days", "2"}) &&
               openssl(QStringList{"req", "-x509"} + ec + QStringList{"-keyout", "wrong-ca.key", "-out", "wrong-ca.crt", "-subj", "/CN=KV other CA", "-days", "2"}) &&
               openssl(QStringList{"req"} + ec + QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=localhost"}) &&
               openssl({"x509", "-req", "-in", "server.csr", "-CA", "ca.crt", "-CAkey", "ca.key", "-CAcreateserial",
                        "-out", "server.crt", "-days", "2", "-extfile", "ext.cnf"});
    }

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
        tlsServer.reset();
        pg.reset();
    }

    void adressen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("ergebnis"); // text() of the parsed address, or the error number
        QTest::addColumn<QString>("tls");      // the TLS mode the connection demands
        QTest::newRow("sqlite") << "sqlite:/data/a.sqlite" << 1 << "sqlite:/data/a.sqlite" << QString();
        QTest::newRow("sqlite three slashes") << "sqlite:///data/a.sqlite" << 1 << "sqlite:/data/a.sqlite" << QString();
        QTest::newRow("sqlite empty") << "sqlite:" << 0 << "1401" << QString();
        QTest::newRow("pg full") << "postgresql://anna@db.site:5433/archive" << 2 << "postgresql://anna@db.site:5433/archive"
                                 << "verify-full";
        QTest::newRow("pg short scheme") << "postgres://db/archive" << 2 << "postgresql://db/archive" << "verify-full";
        QTest::newRow("pg socket folder") << "postgresql://%2Fvar%2Frun%2Fpostgresql/a" << 2
                                          << "postgresql://%2Fvar%2Frun%2Fpostgresql/a" << QString();
        QTest::newRow("pg password") << "postgresql://anna:geheim@db/archive" << 0 << "1402" << QString();
        QTest::newRow("pg no database") << "postgresql://db/" << 0 << "1401" << QString();
        QTest::newRow("pg bad port") << "postgresql://db:99999/a" << 0 << "1400" << QString();
        QTest::newRow("pg tls mode") << "postgresql://db/a?sslmode=disable" << 2 << "postgresql://db/a?sslmode=disable"
                                     << "disable";
        QTest::newRow("pg tls root") << "postgresql://anna@db/a?sslmode=verify-ca&sslrootcert=%2Fetc%2Fkv%20ca.crt" << 2
                                     << "postgresql://anna@db/a?sslmode=verify-ca&sslrootcert=%2Fetc%2Fkv%20ca.crt"
                                     << "verify-ca";
        QTest::newRow("pg bad tls mode") << "postgresql://db/a?sslmode=verify" << 0 << "1875" << QString();
        QTest::newRow("pg other option") << "postgresql://db/a?connect_timeout=1" << 0 << "1400" << QString();
        QTest::newRow("pg password option") << "postgresql://db/a?password=geheim" << 0 << "1400" << QString();
        QTest::newRow("pg password with slash") << "postgresql://anna:ge/he?im@db/a" << 0 << "1400" << QString();
        QTest::newRow("other scheme with password") << "mysql://anna:geheim@db/a" << 0 << "1400" << QString();
        // Without a word from the user a server on another PC has to prove who it is.
        QTest::newRow("pg remote default") << "postgresql://db.site/a" << 2 << "postgresql://db.site/a" << "verify-full";
        QTest::newRow("pg localhost") << "postgresql://LocalHost/a" << 2 << "postgresql://LocalHost/a" << QString();
        QTest::newRow("pg loopback") << "postgresql://127.0.0.1:5433/a" << 2 << "postgresql://127.0.0.1:5433/a" << QString();
        QTest::newRow("pg loopback v6") << "postgresql://[::1]/a" << 2 << "postgresql://%3A%3A1/a" << QString();
        QTest::newRow("other scheme") << "mysql://db/a" << 0 << "1400" << QString();
    }
    void adressen() {
        QFETCH(QString, text);
        QFETCH(int, art);
        QFETCH(QString, ergebnis);
        QFETCH(QString, tls);
        qunsetenv("PGSSLMODE");
        QString fehler;
        const ArchiveUrl u = parseArchiveUrl(text, &fehler);
        QCOMPARE(int(u.kind), art);
        if (art) {
            QCOMPARE(u.text(), ergebnis);
            QVERIFY(fehler.isEmpty());
            QCOMPARE(parseArchiveUrl(u.text()).text(), ergebnis);
            if (u.kind == ArchiveUrl::Kind::Postgres) QCOMPARE(u.tlsMode(), tls);
            // The password stays filed under the address when the TLS mode changes.
            QVERIFY(!passwordKey(u).contains(u'?'));
        } else {
            const int nummer = ergebnis.toInt();
            QCOMPARE(fehler, nummer == 1875 ? LeseText(1875).arg(text, QStringLiteral("verify"), tlsModes().join(QStringLiteral(", ")))
                                            : LeseText(nummer).arg(maskedAddress(text)));
            // A password typed into the address is never repeated.
            QVERIFY2(!fehler.contains(QStringLiteral("geheim")) && !fehler.contains(QStringLiteral("he?im")), qPrintable(fehler));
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
            QCOMPARE(schritte, QList<int>({1, 2, 3}));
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

    // Only archives are opened. A file of another program, or one that is no database at all, is
    // refused with a message and stays byte for byte as it was (nothing created, no journal mode
    // switched); reading never creates an archive, writing makes an empty file one.
    void nurArchive_data() {
        QTest::addColumn<QString>("inhalt"); // what the file holds
        QTest::addColumn<bool>("lesen");     // opened for reading (list, export) or writing (import)
        QTest::addColumn<int>("text");       // the message (0: it opens)
        QTest::newRow("foreign tables, import") << "fremd" << false << 1870;
        QTest::newRow("foreign tables, list") << "fremd" << true << 1870;
        QTest::newRow("foreign WAL file, import") << "fremd-wal" << false << 1870;
        QTest::newRow("foreign tables of the archive's names") << "namen" << false << 1870;
        QTest::newRow("another program's mark") << "kennung" << false << 1870;
        QTest::newRow("text file, import") << "text" << false << 1871;
        QTest::newRow("random bytes, list") << "zufall" << true << 1871;
        QTest::newRow("empty file, list") << "leer" << true << 1872;
        QTest::newRow("no file, list") << "keine" << true << 1872;
        QTest::newRow("empty file, import") << "leer" << false << 0;
    }
    void nurArchive() {
        QFETCH(QString, inhalt);
        QFETCH(bool, lesen);
        QFETCH(int, text);
        const QString pfad = QDir(sqlite->ordner()).filePath(QStringLiteral("neu/%1-%2.sqlite").arg(inhalt).arg(lesen));
        QVERIFY(QDir().mkpath(QFileInfo(pfad).absolutePath()) || inhalt == u"keine");
        if (inhalt == u"keine") QDir(QFileInfo(pfad).absolutePath()).removeRecursively();
        auto sql = [&](const QStringList& anweisungen) {
            {
                QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fremd");
                db.setDatabaseName(pfad);
                QVERIFY(db.open());
                for (const QString& a : anweisungen) QVERIFY2(QSqlQuery(db).exec(a), qPrintable(a));
                db.close();
            }
            QSqlDatabase::removeDatabase("fremd");
        };
        auto schreiben = [&](const QByteArray& b) {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(b);
        };
        if (inhalt == u"fremd")
            sql({"CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT)", "INSERT INTO kunden (name) VALUES ('Nord')"});
        else if (inhalt == u"fremd-wal")
            sql({"PRAGMA journal_mode=WAL", "CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT)",
                 "INSERT INTO kunden (name) VALUES ('Nord')"});
        else if (inhalt == u"namen")
            sql({"CREATE TABLE records (what TEXT)", "CREATE TABLE loggers (who TEXT)", "INSERT INTO records VALUES ('x')"});
        else if (inhalt == u"kennung")
            sql({"PRAGMA application_id=1234567"}); // no table at all: the mark alone says it
        else if (inhalt == u"text")
            schreiben("serial;value\n00123456;21.5\n");
        else if (inhalt == u"zufall") {
            QByteArray b(8192, 0);
            for (int i = 0; i < b.size(); ++i) b[i] = char((i * 7919 + 13) & 0xff);
            schreiben(b);
        } else if (inhalt == u"leer")
            schreiben({});
        if (inhalt == u"kennung") QVERIFY(QFileInfo(pfad).size() > 0);
        const QString vorher = archivfixture::fingerabdruck(pfad);
        QTest::qWait(20); // a write would show in the modification time

        Archive a;
        const bool ok = a.open(QStringLiteral("sqlite:") + pfad, lesen ? Archive::Access::Read : Archive::Access::ReadWrite);
        if (text == 0) {
            QVERIFY2(ok, qPrintable(a.error()));
            QVERIFY(a.importData(aufzeichnung(2, 0, 10), "x").ok);
            a.close();
            QVERIFY2(a.open(QStringLiteral("sqlite:") + pfad, Archive::Access::Read), qPrintable(a.error()));
            QCOMPARE(a.schemaVersion(), kSchemaVersion);
            return;
        }
        QVERIFY(!ok);
        QVERIFY(!a.isOpen());
        const QString datei = QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath());
        if (text == 1870) QCOMPARE(a.error(), LeseText(1405).arg(LeseText(1870).arg(datei)));
        if (text == 1872) QCOMPARE(a.error(), LeseText(1872).arg(datei));
        if (text == 1871) {
            const QStringList teile = LeseText(1405).arg(LeseText(1871).arg(datei, QStringLiteral("\x01"))).split(u'\x01');
            QVERIFY2(a.error().startsWith(teile[0]) && a.error().endsWith(teile[1]) &&
                         a.error().size() > teile[0].size() + teile[1].size(),
                     qPrintable(a.error()));
        }
        QCOMPARE(a.missing(), text == 1872);
        QCOMPARE(archivfixture::fingerabdruck(pfad), vorher);
        if (inhalt == u"keine") QVERIFY(!QFileInfo::exists(QFileInfo(pfad).absolutePath()));
    }

    // A read-only archive is listed and loaded: the reading connection is read-only (it refuses an
    // import itself) and writes nothing, so bytes and time of the file stay. Root writes a file of
    // mode 0444 all the same, so the read-only medium (a tmpfs mounted read-only) is the real
    // case. An older schema is upgraded where the file can be written and named plainly where not.
    void nurLesend_data() {
        QTest::addColumn<bool>("medium"); // on a read-only medium (else a file of mode 0444)
        QTest::addColumn<bool>("alt");    // schema version 1
        QTest::addColumn<bool>("oeffnet");
        QTest::newRow("current, mode 0444") << false << false << true;
        QTest::newRow("current, read-only medium") << true << false << true;
        QTest::newRow("older, writable file") << false << true << true;
        QTest::newRow("older, read-only medium") << true << true << false;
    }
    void nurLesend() {
        QFETCH(bool, medium);
        QFETCH(bool, alt);
        QFETCH(bool, oeffnet);
        std::unique_ptr<archivfixture::Medium> m;
        QString pfad = parseArchiveUrl(sqlite->neu()).path;
        if (medium) {
            m = std::make_unique<archivfixture::Medium>();
            if (!m->ok()) QSKIP(qPrintable(m->grund()));
            pfad = m->pfad(QStringLiteral("archiv.sqlite"));
        }
        const QString url = QStringLiteral("sqlite:") + pfad;
        const LoggerDaten daten = aufzeichnung(2, 0, 500);
        {
            Archive a;
            QVERIFY2(a.open(url), qPrintable(a.error()));
            QVERIFY(a.importData(daten, "x").ok);
        }
        if (alt) {
            {
                QSqlDatabase db = direkt(url, "alt");
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec("DELETE FROM archive_version WHERE version > 1"));
                db.close();
            }
            QSqlDatabase::removeDatabase("alt");
        }
        if (!alt || medium) QVERIFY(QFile::setPermissions(pfad, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
        if (medium) QVERIFY(m->nurLesen());
        const QString vorher = archivfixture::fingerabdruck(pfad);
        QTest::qWait(20);

        Archive a;
        const bool ok = a.open(url, Archive::Access::Read);
        if (!oeffnet) {
            QVERIFY(!ok);
            const QStringList teile = LeseText(1873).arg(QDir::toNativeSeparators(pfad)).arg(1).arg(kSchemaVersion)
                                          .arg(QStringLiteral("\x01")).split(u'\x01');
            QVERIFY2(a.error().startsWith(teile[0]) && a.error().endsWith(teile[1]), qPrintable(a.error()));
            QCOMPARE(archivfixture::fingerabdruck(pfad), vorher);
            return;
        }
        QVERIFY2(ok, qPrintable(a.error()));
        QList<LoggerSummary> liste;
        QVERIFY2(a.list(liste), qPrintable(a.error()));
        QCOMPARE(liste.size(), 1);
        QCOMPARE(liste[0].count(), 1000);
        LoggerDaten zurueck;
        QVERIFY2(a.load(daten.ID, 0, 0, zurueck), qPrintable(a.error()));
        vergleichen(daten, zurueck);
        if (alt) {
            QCOMPARE(a.schemaVersion(), kSchemaVersion); // brought up to date
            return;
        }
        QCOMPARE(a.schemaVersion(), kSchemaVersion);
        // The connection itself is read-only: the database refuses to write, whoever runs it.
        const ImportResult e = a.importData(aufzeichnung(2, 500, 10), "y");
        QVERIFY(!e.ok);
        QVERIFY2(e.error.contains(QStringLiteral("readonly")), qPrintable(e.error));
        a.close();
        QCOMPARE(archivfixture::fingerabdruck(pfad), vorher);
    }

    // Records off the grid of the others: a few shifted by a second are left out and counted
    // instead of laying the whole range on a one-second grid; a recording started at another
    // second (a real share of the records) still gets the finer grid that holds both. The bound
    // counts slots times channels.
    void ausserhalbDesRasters_data() {
        QTest::addColumn<QString>("backend");
        QTest::addColumn<int>("fall");
        QTest::newRow("sqlite: three records 1 s off") << QStringLiteral("sqlite") << 0;
        QTest::newRow("postgresql: three records 1 s off") << QStringLiteral("postgresql") << 0;
        QTest::newRow("sqlite: a recording 30 s off") << QStringLiteral("sqlite") << 1;
        QTest::newRow("sqlite: 2 channels x 30 M slots") << QStringLiteral("sqlite") << 2;
    }
    void ausserhalbDesRasters() {
        QFETCH(int, fall);
        ARCHIV(url);
        Archive a;
        QVERIFY2(a.open(url), qPrintable(a.error()));
        const LoggerDaten haupt = aufzeichnung(2, 0, 20000);
        LoggerDaten zurueck;
        LoadReport bericht;
        if (fall == 0) {
            QVERIFY(a.importData(haupt, "main").ok);
            for (qint32 k : {5000, 12000, 19998})
                QVERIFY(a.importData(aufzeichnung(2, k, 1, haupt.ID, 60, 1), "off").ok);
            QVERIFY2(a.load(haupt.ID, 0, 0, zurueck, {}, &bericht), qPrintable(a.error()));
            QCOMPARE(zurueck.P_Daten_Datensaetze(), 20000);
            QCOMPARE(zurueck.Kopf().Zyklus, 60);
            vergleichen(haupt, zurueck);
            QCOMPARE(bericht.offGrid, 6);
            QCOMPARE(SerialSekunden(bericht.firstOffGrid), SerialSekunden(haupt.P_Daten_T(5001)) + 1);
            QVERIFY(loadReportMessage(bericht).startsWith(LeseText(1874).arg(6).left(12)));
        } else if (fall == 1) {
            // Records 0..999, then a recording from record 1500 on, 30 s later in the minute.
            QVERIFY(a.importData(aufzeichnung(2, 0, 1000), "a").ok);
            const LoggerDaten b = aufzeichnung(2, 1500, 1000, haupt.ID, 60, 30);
            QVERIFY(a.importData(b, "b").ok);
            QVERIFY2(a.load(haupt.ID, 0, 0, zurueck, {}, &bericht), qPrintable(a.error()));
            QCOMPARE(zurueck.Kopf().Zyklus, 30);
            QCOMPARE(zurueck.P_Daten_Datensaetze(), 2 * 2500 - 1 + 1);
            QCOMPARE(bericht.offGrid, 0);
            QCOMPARE(zurueck.P_Daten_Y(2, 2 * 1500 + 2), b.P_Daten_Y(2, 1));
            QCOMPARE(loadReportMessage(bericht), QString());
        } else {
            // Two readouts at a 1 s cycle, 30 million seconds apart: 30 M slots of 2 channels.
            QVERIFY(a.importData(aufzeichnung(2, 0, 100, haupt.ID, 1), "early").ok);
            QVERIFY(a.importData(aufzeichnung(2, 30'000'000, 100, haupt.ID, 1), "late").ok);
            QVERIFY(!a.load(haupt.ID, 0, 0, zurueck, {}, &bericht));
            QCOMPARE(a.error(), LeseTextZahl(2009, 30'000'100));
            QCOMPARE(zurueck.P_Daten_Datensaetze(), 0);
        }
    }

    // PostgreSQL over the network with TLS: the user's demand (the address's sslmode, by default
    // verify-full for a server on another PC; the root certificate from the address or libpq's
    // places) is met or the connection fails with libpq's or the server's words, and no message
    // carries the password. The server speaks TLS only, so a working import (COPY on the same
    // connection) went encrypted.
    void tls_data() {
        QTest::addColumn<QString>("adresse"); // {PORT}, {PLAINPORT}, {CA} and {WRONGCA} are filled in
        QTest::addColumn<QString>("wurzelUmgebung"); // PGSSLROOTCERT: "", CA or WRONGCA
        QTest::addColumn<QString>("worte");   // empty: connects; else words of the failure
        QTest::newRow("verify-full, right root") << "postgresql://kvtest@localhost:{PORT}/kvtls?sslmode=verify-full&sslrootcert={CA}"
                                                 << "" << "";
        QTest::newRow("other PC by default, root from PGSSLROOTCERT") << "postgresql://kvtest@127.0.0.2:{PORT}/kvtls" << "CA" << "";
        QTest::newRow("other PC by default, no root") << "postgresql://kvtest@127.0.0.2:{PORT}/kvtls" << ""
                                                      << "root certificate file";
        QTest::newRow("other PC by default, wrong root") << "postgresql://kvtest@127.0.0.2:{PORT}/kvtls" << "WRONGCA"
                                                         << "certificate verify failed";
        QTest::newRow("verify-full, wrong root") << "postgresql://kvtest@localhost:{PORT}/kvtls?sslmode=verify-full&sslrootcert={WRONGCA}"
                                                 << "" << "certificate verify failed";
        QTest::newRow("verify-full, host name mismatch") << "postgresql://kvtest@127.0.0.1:{PORT}/kvtls?sslmode=verify-full&sslrootcert={CA}"
                                                         << "" << "does not match host name";
        QTest::newRow("disable against a TLS-only server") << "postgresql://kvtest@127.0.0.1:{PORT}/kvtls?sslmode=disable"
                                                           << "" << "no encryption";
        QTest::newRow("require against a server without TLS") << "postgresql://kvtest@127.0.0.1:{PLAINPORT}/kv_plain?sslmode=require"
                                                              << "" << "server does not support SSL";
    }
    void tls() {
        QFETCH(QString, adresse);
        QFETCH(QString, wurzelUmgebung);
        QFETCH(QString, worte);
        if (pgFehlt) QSKIP(qPrintable(pgGrund));
        QVERIFY2(pg, qPrintable(QStringLiteral("PostgreSQL test server did not start: ") + pgGrund));
        if (!tlsServer) {
            QVERIFY2(zertifikate(), "openssl could not make the test certificates");
            tlsServer = std::make_unique<PgServer>();
            tlsServer->tls(tlsDir.filePath("server.crt"), tlsDir.filePath("server.key"));
            QString grund;
            bool fehlt = false;
            QVERIFY2(tlsServer->starten(grund, fehlt), qPrintable(grund));
            for (auto [server, name] : {std::pair{tlsServer.get(), "kvtls"}, std::pair{pg.get(), "kv_plain"}}) {
                {
                    QSqlDatabase db = QSqlDatabase::addDatabase("QPSQL", "tlsadmin");
                    db.setHostName("127.0.0.1");
                    db.setPort(server->port());
                    db.setUserName(PgServer::user());
                    db.setDatabaseName("postgres");
                    QVERIFY2(db.open(), qPrintable(db.lastError().text()));
                    QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE ") + name);
                    db.close();
                }
                QSqlDatabase::removeDatabase("tlsadmin");
            }
        }
        adresse.replace("{PLAINPORT}", QString::number(pg->port()))
            .replace("{PORT}", QString::number(tlsServer->port()))
            .replace("{WRONGCA}", QString::fromUtf8(QUrl::toPercentEncoding(tlsDir.filePath("wrong-ca.crt"))))
            .replace("{CA}", QString::fromUtf8(QUrl::toPercentEncoding(tlsDir.filePath("ca.crt"))));
        // libpq's usual places: PGSSLROOTCERT, else ~/.postgresql/root.crt of an empty home here.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", tlsDir.filePath("home").toUtf8());
        if (wurzelUmgebung.isEmpty())
            qunsetenv("PGSSLROOTCERT");
        else
            qputenv("PGSSLROOTCERT", tlsDir.filePath(wurzelUmgebung == u"CA" ? "ca.crt" : "wrong-ca.crt").toUtf8());
        qunsetenv("PGSSLMODE");
        // The password is in play: it comes from the credential store.
        setPasswordLookup([](const QString&, QString& p) { p = PgServer::password(); return true; });
        Archive a;
        const bool ok = a.open(adresse);
        ImportResult e;
        QList<LoggerSummary> liste;
        if (ok) e = a.importData(aufzeichnung(2, 0, 3000), "tls");
        const bool gelistet = ok && a.list(liste);
        setPasswordLookup([](const QString&, QString&) { return false; });
        qunsetenv("PGSSLROOTCERT");
        qputenv("HOME", home);
        if (worte.isEmpty()) {
            QVERIFY2(ok, qPrintable(a.error()));
            QVERIFY2(e.ok, qPrintable(e.error));
            QVERIFY(gelistet);
            QCOMPARE(liste[0].count(), qint64(2) * 3000);
            return;
        }
        QVERIFY(!ok);
        QVERIFY2(a.error().startsWith(LeseText(1405).arg(QString())), qPrintable(a.error()));
        QVERIFY2(a.error().contains(worte), qPrintable(a.error()));
        QVERIFY2(!a.error().contains(PgServer::password()), qPrintable(a.error()));
    }
};

QTEST_GUILESS_MAIN(TestArchive)
#include "test_archive.moc"
