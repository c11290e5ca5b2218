#pragma once
// Data sets and fresh archives for the archive tests: SQLite files in a temporary folder or new
// databases on the test's own PostgreSQL server.

#include "PgServer.h"

#include "archive/Archive.h"
#include "data/LoggerDaten.h"
#include "shell/core/Zeit.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cmath>

namespace archivfixture {

// S channels of a logger, records first..first+n-1 of one recording: the value of record k is a
// function of k alone, so overlapping readouts of the same recording agree. Every 97th record of
// channel 1 is a device error. versatz shifts the times by whole seconds (a clock set off).
inline kv::LoggerDaten aufzeichnung(int S, qint32 first, qint32 n, qint32 id = 0x00123456, qint32 zyklus = 60,
                                    int versatz = 0) {
    kv::LoggerDaten d;
    d.ID = id;
    d.ProgKennung = 41;
    d.ProgVersion = 53;
    d.LoggerBezeichner = true;
    kv::DatenKopf k;
    k.Serien = S;
    k.Datensaetze = n;
    k.Zyklus = zyklus;
    k.Start = kv::SerialAusDatum(2024, 3, 30, 22, 0, 0) + (double(first) * zyklus + versatz) / 86400.0;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int s = 1; s <= S; ++s) {
        kv::KanalDaten kd;
        kd.Adresse = qint16(s);
        kd.EinheitCode = 1;
        kd.MessartCode = 5;
        kd.DP = 2;
        kd.AnzeigeMin = -40;
        kd.AnzeigeMax = 85;
        kd.Bezeichner = QStringLiteral("Kühlraum %1").arg(s);
        kd.KanalID = kv::KanalIDText(id, s);
        kv::KanalAlarm a;
        a.MinVorhanden = true;
        a.MinGrenze = -18.5;
        a.MaxGrenze = 4.25;
        d.FILE_SetKanal(s, kd, kv::ErweitertAusKanal(kd));
        d.FILE_SetAlarm(s, a);
    }
    for (qint32 i = 1; i <= n; ++i) {
        const qint64 rec = first + i - 1;
        for (int s = 1; s <= S; ++s)
            d.SetzeY(s, i, std::round((std::sin(rec * 0.01 + s) * 20 + s) * 1e8) / 1e8);
        if (rec % 97 == 0) d.SetzeY(1, i, kv::Fehlerwertgrenze + 3);
    }
    d.SetzeMyName(QStringLiteral("Kühlhaus Nord"));
    return d;
}

// A file's bytes and modification time: what "left as it was" means.
inline QString fingerabdruck(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    const QByteArray h = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
    return QString::fromLatin1(h) + u' ' +
           QString::number(QFileInfo(pfad).fileTime(QFileDevice::FileModificationTime).toMSecsSinceEpoch());
}

// A tmpfs of its own, to be switched read-only: a read-only medium. Mounting needs root (or
// CAP_SYS_ADMIN); without it ok() is false and grund() says why.
class Medium {
public:
    Medium() {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=32m"), QStringLiteral("kvtest"), dir_.path()});
        ok_ = p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!ok_) grund_ = QStringLiteral("cannot mount a tmpfs (needs root or CAP_SYS_ADMIN): ") +
                           QString::fromLocal8Bit(p.readAll()).trimmed();
    }
    ~Medium() {
        if (ok_) QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dir_.path()});
    }
    bool ok() const { return ok_; }
    QString grund() const { return grund_; }
    QString pfad(const QString& n) const { return dir_.filePath(n); }
    bool nurLesen() {
        return QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"),
                                                            dir_.path()}) == 0;
    }

private:
    QTemporaryDir dir_;
    bool ok_ = false;
    QString grund_;
};

// Every record of an archive as text lines, in key order: what "the same archive" means.
inline QStringList records(const QString& url) {
    kv::archive::Archive a;
    if (!a.open(url)) return {QStringLiteral("open failed: ") + a.error()};
    a.close();
    const kv::archive::ArchiveUrl u = kv::archive::parseArchiveUrl(url);
    QStringList zeilen;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            u.kind == kv::archive::ArchiveUrl::Kind::Postgres ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE"),
            QStringLiteral("fixture-dump"));
        if (u.kind == kv::archive::ArchiveUrl::Kind::Postgres) {
            db.setHostName(u.host);
            db.setPort(u.port);
            db.setUserName(u.user);
            db.setDatabaseName(u.database);
        } else {
            db.setDatabaseName(u.path);
        }
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral(
                "SELECT l.serial, c.channel_index, c.designation, r.t_utc, r.t_std, r.value, r.error_code "
                "FROM records r JOIN channels c ON c.id = r.channel_id JOIN loggers l ON l.id = c.logger_id "
                "ORDER BY l.serial, c.channel_index, r.t_utc"));
            while (q.next())
                zeilen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString(),
                                   q.value(5).isNull() ? QStringLiteral("-") : QString::number(q.value(5).toDouble(), 'g', 17),
                                   q.value(6).isNull() ? QStringLiteral("-") : q.value(6).toString());
        } else {
            zeilen << QStringLiteral("dump failed");
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fixture-dump"));
    return zeilen;
}

// Fresh archives of one kind.
class Archive {
public:
    explicit Archive(PgServer* pg) : pg_(pg) {}
    QString neu() {
        ++n_;
        if (!pg_) return QStringLiteral("sqlite:") + dir_.filePath(QStringLiteral("a%1.sqlite").arg(n_));
        const QString name = QStringLiteral("kv%1").arg(n_);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("fixture-admin"));
            db.setHostName(QStringLiteral("127.0.0.1"));
            db.setPort(pg_->port());
            db.setUserName(PgServer::user());
            db.setDatabaseName(QStringLiteral("postgres"));
            if (db.open()) QSqlQuery(db).exec(QStringLiteral("CREATE DATABASE ") + name);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fixture-admin"));
        return pg_->url(name);
    }
    QString ordner() const { return dir_.path(); }

private:
    PgServer* pg_;
    QTemporaryDir dir_;
    int n_ = 0;
};

} // namespace archivfixture
