// bench_archive [records] [folder] [sqlite|postgresql]
// A logger of 13 channels x records (default 1,000,000) is written as a data file, then timed:
//   file load      - the program's reader on that file (the reference),
//   import         - the whole data set into a new archive (one transaction),
//   re-import      - the same data again (every record found present),
//   export 1 ch    - one channel's records of a one-channel logger loaded back as a data set,
//   export 13 ch   - the 13-channel logger loaded back.
// for SQLite and, when the PostgreSQL binaries are installed, a private PostgreSQL server (the third
// argument picks one of the two).
// Each figure is one run (an import changes the archive); rates are records per second of wall
// time, with the CPU time of this process beside it and, for PostgreSQL, that of the server
// process serving the archive's connection (read from /proc where there is one).

#include "archive/ArchivFixture.h"

#include "archive/Archive.h"
#include "data/DatenDatei.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QFile>
#include <ctime>
#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

using namespace kv;
using namespace kv::archive;

namespace {
QTextStream aus(stdout);

// Wall time and this process's CPU time: on a busy machine the second tells what the work costs.
struct Zeit {
    qint64 ns = 0;
    double cpu = 0;
    double server = -1; // CPU seconds of the database server's process; -1: not known
};

// User and system time of a process in seconds, or -1.
double prozessCpu(qint64 pid) {
#ifndef Q_OS_LINUX
    Q_UNUSED(pid);
    return -1;
#else
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> felder = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (felder.size() < 13) return -1;
    return double(felder[11].toLongLong() + felder[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
#endif
}

// The server process of the archive's own connection (PostgreSQL), or 0.
qint64 serverPid() {
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (!name.startsWith(u"kv-archive-")) continue;
        QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.driverName() != u"QPSQL") continue;
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT pg_backend_pid()")) && q.next()) return q.value(0).toLongLong();
    }
    return 0;
}
qint64 gemessenerServer = 0;

void zeile(const QString& was, qint64 records, Zeit z) {
    const double s = z.ns / 1e9;
    aus << QStringLiteral("  %1 %2 s wall %3 s cpu  %4 records/s wall")
               .arg(was, -26)
               .arg(s, 7, 'f', 3)
               .arg(z.cpu, 7, 'f', 3)
               .arg(QLocale::c().toString(qint64(records / s)), 11);
    if (z.server >= 0) aus << QStringLiteral("  %1 s server cpu").arg(z.server, 7, 'f', 3);
    aus << "\n";
    aus.flush();
}

template <class F> Zeit zeit(F f) {
    QElapsedTimer t;
    const std::clock_t c0 = std::clock();
    const double s0 = prozessCpu(gemessenerServer);
    t.start();
    f();
    const qint64 ns = t.nsecsElapsed();
    const double s1 = prozessCpu(gemessenerServer);
    return {ns, double(std::clock() - c0) / CLOCKS_PER_SEC, s0 >= 0 && s1 >= 0 ? s1 - s0 : -1};
}

void messen(const QString& name, const QString& url, const LoggerDaten& gross, const LoggerDaten& einKanal) {
    aus << name << " (" << url << ")\n";
    Archive a;
    if (!a.open(url)) {
        aus << "  cannot open: " << a.error() << "\n";
        return;
    }
    gemessenerServer = serverPid();
    const qint64 n = qint64(gross.P_Daten_Serien()) * gross.P_Daten_Datensaetze();
    ImportResult r;
    zeile(QStringLiteral("import 13 ch"), n, zeit([&] { r = a.importData(gross, QStringLiteral("bench")); }));
    if (!r.ok) aus << "  import failed: " << r.error << "\n";
    zeile(QStringLiteral("re-import (all present)"), n, zeit([&] { r = a.importData(gross, QStringLiteral("again")); }));
    if (!r.ok || r.present != n) aus << "  re-import: " << importMessage(r, "again") << "\n";
    zeile(QStringLiteral("import 1 ch"), einKanal.P_Daten_Datensaetze(),
          zeit([&] { r = a.importData(einKanal, QStringLiteral("bench 1")); }));
    LoggerDaten d;
    bool ok = false;
    zeile(QStringLiteral("export 1 ch"), einKanal.P_Daten_Datensaetze(), zeit([&] { ok = a.load(einKanal.ID, 0, 0, d); }));
    if (!ok || d.P_Daten_Datensaetze() != einKanal.P_Daten_Datensaetze()) aus << "  export failed: " << a.error() << "\n";
    LoggerDaten alle;
    zeile(QStringLiteral("export 13 ch"), n, zeit([&] { ok = a.load(gross.ID, 0, 0, alle); }));
    if (!ok) aus << "  export failed: " << a.error() << "\n";
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SetzeSprachBasis(Englisch);
    setPasswordLookup([](const QString&, QString&) { return false; });
    const qint32 n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const QString ordner = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QByteArray nur = argc > 3 ? QByteArray(argv[3]) : QByteArray();
    QTemporaryDir tmp(!ordner.isEmpty() ? ordner + QStringLiteral("/bench-archive-XXXXXX") : QString());
    const LoggerDaten gross = archivfixture::aufzeichnung(13, 0, n, 0x00123456, 10);
    const LoggerDaten einKanal = archivfixture::aufzeichnung(1, 0, n, 0x00654321, 10);
    const QString datei = tmp.filePath(QStringLiteral("gross.kv1"));
    DateiSchreiben(gross, datei, false);
    aus << "13 channels x " << n << " records\n";
    LoggerDaten geladen;
    zeile(QStringLiteral("file load (.kv1)"), qint64(13) * n, zeit([&] { DateiLaden(datei, geladen); }));

    if (nur.isEmpty() || nur == "sqlite")
        messen(QStringLiteral("SQLite"), QStringLiteral("sqlite:") + tmp.filePath(QStringLiteral("a.sqlite")), gross, einKanal);
    if (!nur.isEmpty() && nur != "postgresql") return 0;

    PgServer pg;
    QString grund;
    bool fehlt = false;
    if (!pg.starten(grund, fehlt)) {
        aus << "PostgreSQL: " << grund << "\n";
        return 0;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(pg.port());
        db.setUserName(PgServer::user());
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE bench"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
    messen(QStringLiteral("PostgreSQL"), pg.url(QStringLiteral("bench")), gross, einKanal);
    return 0;
}
