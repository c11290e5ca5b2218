#include "archive/ArchiveIntern.h"

#include "bus/verbindungen/PasswortSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QAtomicInt>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlRecord>
#include <QThread>
#include <QUrl>

namespace kv::archive {

namespace {
PasswordLookup& passwortQuelle() {
    static PasswordLookup f;
    return f;
}
QAtomicInt naechsteVerbindung;

// How long an opener waits for another program's import: at most one import, not forever.
constexpr int kSqliteWarteMs = 120000;

// SQLite answers "busy" at once, without waiting out its busy timeout, where waiting could deadlock:
// switching a brand-new file to its write-ahead log while another program does the same is one such
// place. Those steps are simply tried again until the same two minutes have passed.
bool besetzt(const QSqlError& e) {
    const int code = e.nativeErrorCode().toInt() & 0xff;
    return code == 5 /* SQLITE_BUSY */ || code == 6 /* SQLITE_LOCKED */;
}

bool geduldigAusfuehren(QSqlQuery& q, const char* sql, const QDeadlineTimer& frist, QSqlError& fehler) {
    for (int warten = 5;; warten = qMin(warten * 2, 100)) {
        if (q.exec(QLatin1String(sql))) return true;
        fehler = q.lastError();
        if (!besetzt(fehler) || frist.hasExpired()) return false;
        QThread::msleep(warten);
    }
}

// WAL lets readers work while one writer imports; NORMAL syncs at checkpoints, which WAL keeps safe
// against power loss up to the last transactions. A new file gets pages of 16 KiB (an existing one
// keeps its own): records arrive by the million, and larger pages mean fewer of them to split, link
// and write. The log is cut back after a large import has been copied into the file. A reading
// connection sets only what lives in the connection and changes nothing in the file.
bool sqliteEinrichten(const QSqlDatabase& db, bool lesend, QSqlError& fehler) {
    const QDeadlineTimer frist(kSqliteWarteMs);
    QSqlQuery q(db);
    if (!lesend) {
        if (!geduldigAusfuehren(q, "PRAGMA journal_mode", frist, fehler)) return false;
        // The mode is stored in the file: only the first opener has to switch it.
        const bool schonWal =
            q.next() && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
        q.finish();
        if (!schonWal)
            for (const char* pragma : {"PRAGMA page_size=16384", "PRAGMA journal_mode=WAL"})
                if (!geduldigAusfuehren(q, pragma, frist, fehler)) return false;
    }
    for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON", "PRAGMA cache_size=-65536",
                               "PRAGMA journal_size_limit=67108864"})
        if (!geduldigAusfuehren(q, pragma, frist, fehler)) return false;
    return true;
}

// What a file or database holds, found by reading only.
enum class Inhalt { Leer, Archiv, Fremd, KeinSqlite, Fehler };

Inhalt sqliteInhalt(const QSqlDatabase& db, QSqlError& fehler) {
    const QDeadlineTimer frist(kSqliteWarteMs);
    QSqlQuery q(db);
    if (!geduldigAusfuehren(q, "PRAGMA application_id", frist, fehler) || !q.next()) {
        if (!fehler.isValid()) fehler = q.lastError();
        return (fehler.nativeErrorCode().toInt() & 0xff) == 26 /* SQLITE_NOTADB */ ? Inhalt::KeinSqlite
                                                                                  : Inhalt::Fehler;
    }
    const qint64 kennung = q.value(0).toLongLong();
    q.finish();
    if (kennung == kSqliteApplicationId) return Inhalt::Archiv;
    if (kennung != 0) return Inhalt::Fremd;
    if (!geduldigAusfuehren(q, "SELECT name FROM sqlite_master WHERE type IN ('table', 'view')", frist, fehler))
        return Inhalt::Fehler;
    QStringList namen;
    while (q.next())
        if (!q.value(0).toString().startsWith(QLatin1String("sqlite_"))) namen << q.value(0).toString();
    if (namen.isEmpty()) return Inhalt::Leer;
    // Archives made before the mark existed: all of the archive's tables, the version table first.
    for (const QString& t : archivTabellen())
        if (!namen.contains(t)) return Inhalt::Fremd;
    return Inhalt::Archiv;
}

Inhalt postgresInhalt(const QSqlDatabase& db) {
    const QStringList namen = db.tables();
    if (namen.contains(QStringLiteral("archive_version"))) return Inhalt::Archiv;
    for (const QString& t : archivTabellen())
        if (namen.contains(t)) return Inhalt::Fremd;
    // Tables of other names may share a server's database with the archive.
    return Inhalt::Leer;
}

// A value of a libpq option, quoted as its connection string wants it.
QString pqWert(const QString& w) {
    QString t = w;
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'\'', QStringLiteral("\\'"));
    return u'\'' + t + u'\'';
}
} // namespace

void setPasswordLookup(PasswordLookup f) {
    passwortQuelle() = std::move(f);
}

QString importMessage(const ImportResult& r, const QString& source) {
    if (!r.ok) return source + QStringLiteral(": ") + r.error;
    QString t = LeseText(2007).arg(source, LeseTextZahl(2004, r.added), LeseTextZahl(2005, r.present),
                                   LeseTextZahl(2006, r.conflicts));
    if (r.conflicts > 0) t += u' ' + LeseText(1413).arg(DatumZeitText(NormalzeitZuOrtszeit(r.firstConflict)));
    return t;
}

QString importCounts(const ImportResult& r) {
    return LeseTextZahl(2004, r.added) + QStringLiteral(", ") + LeseTextZahl(2005, r.present) + QStringLiteral(", ") +
           LeseTextZahl(2006, r.conflicts);
}

QString archiveCaption(const LoggerDaten& d) {
    QString t = LeseText(1414).arg(IDText(d.ID));
    if (d.P_Daten_Datensaetze() > 0)
        t += QStringLiteral(" (%1 - %2)")
                 .arg(DatumZeitText(NormalzeitZuOrtszeit(d.Kopf().Start)),
                      DatumZeitText(NormalzeitZuOrtszeit(d.Kopf().Stopp)));
    return t;
}

QString loadReportMessage(const LoadReport& r) {
    if (r.offGrid <= 0) return {};
    return LeseText(1874).arg(r.offGrid).arg(DatumZeitText(NormalzeitZuOrtszeit(r.firstOffGrid)));
}

QString passwordKey(const ArchiveUrl& u) {
    // Without the TLS options: choosing another mode keeps the stored password.
    return QStringLiteral("archive:") + u.textOhneOptionen();
}

qint64 LoggerSummary::count() const {
    qint64 n = 0;
    for (const ChannelSummary& c : channels) n += c.count;
    return n;
}
double LoggerSummary::first() const {
    double f = 0;
    for (const ChannelSummary& c : channels)
        if (c.count > 0 && (f == 0 || c.first < f)) f = c.first;
    return f;
}
double LoggerSummary::last() const {
    double l = 0;
    for (const ChannelSummary& c : channels)
        if (c.count > 0 && c.last > l) l = c.last;
    return l;
}

bool Archive::Private::fehlschlag(const QString& text) {
    fehler = text;
    return false;
}

bool Archive::Private::fehlschlag(const QSqlError& e) {
    QString worte = e.databaseText().trimmed();
    if (worte.isEmpty()) worte = e.driverText().trimmed();
    return fehlschlag(LeseText(1404).arg(worte));
}

bool Archive::Private::ausfuehren(QSqlQuery& q, const QString& sql, const QVariantList& werte) {
    if (!q.prepare(sql)) return fehlschlag(q.lastError());
    for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
    if (!q.exec()) return fehlschlag(q.lastError());
    return true;
}

bool Archive::Private::beginnen() {
    QSqlDatabase d = db();
    if (postgres()) return d.transaction() || fehlschlag(d.lastError());
    QSqlQuery q(d);
    return q.exec(QStringLiteral("BEGIN IMMEDIATE")) || fehlschlag(q.lastError());
}

bool Archive::Private::abschliessen() {
    QSqlDatabase d = db();
    if (postgres()) return d.commit() || fehlschlag(d.lastError());
    QSqlQuery q(d);
    return q.exec(QStringLiteral("COMMIT")) || fehlschlag(q.lastError());
}

void Archive::Private::zuruecknehmen() {
    QSqlDatabase d = db();
    if (postgres()) {
        d.rollback();
        return;
    }
    QSqlQuery q(d);
    q.exec(QStringLiteral("ROLLBACK"));
}

QSqlDatabase Archive::database() const {
    return d_->db();
}

bool Archive::isPostgres() const {
    return d_->postgres();
}

bool Archive::beginWrite() {
    return d_->beginnen();
}

bool Archive::commitWrite() {
    return d_->abschliessen();
}

void Archive::rollbackWrite() {
    d_->zuruecknehmen();
}

bool Archive::fail(const QString& text) {
    return d_->fehlschlag(text);
}

Archive::Archive() : d_(std::make_unique<Private>()) {
    d_->verbindung = QStringLiteral("kv-archive-%1").arg(naechsteVerbindung.fetchAndAddRelaxed(1));
}

Archive::~Archive() {
    close();
}

void Archive::close() {
    if (!QSqlDatabase::contains(d_->verbindung)) return;
    {
        QSqlDatabase d = d_->db();
        d.close();
    }
    QSqlDatabase::removeDatabase(d_->verbindung);
}

bool Archive::isOpen() const {
    return QSqlDatabase::contains(d_->verbindung) && d_->db().isOpen();
}

const ArchiveUrl& Archive::url() const {
    return d_->url;
}

QString Archive::error() const {
    return d_->fehler;
}

bool Archive::missing() const {
    return d_->fehlt;
}

bool Archive::open(const QString& text, Access zugriff) {
    close();
    d_->fehler.clear();
    d_->fehlt = false;
    QString fehler;
    d_->url = parseArchiveUrl(text, &fehler);
    if (d_->url.kind == ArchiveUrl::Kind::Invalid) return d_->fehlschlag(fehler);
    const ArchiveUrl& u = d_->url;
    const bool lesend = zugriff == Access::Read;
    d_->lesend = lesend;
    const QString treiber = d_->postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(treiber)) return d_->fehlschlag(LeseText(1406).arg(treiber));
    const QFileInfo f(u.path);
    const QString dateiName = QDir::toNativeSeparators(f.absoluteFilePath());
    if (!d_->postgres()) {
        // Reading creates nothing: no folder, no file.
        if (lesend && (!f.exists() || (f.isFile() && f.size() == 0))) {
            d_->fehlt = true;
            return d_->fehlschlag(LeseText(1872).arg(dateiName));
        }
        if (!lesend && !QDir().mkpath(f.absolutePath()))
            return d_->fehlschlag(LeseText(1405).arg(QDir::toNativeSeparators(f.absolutePath())));
    }

    // Connects; unveraenderlich opens a SQLite file as one nobody can change (a read-only medium).
    auto verbinden = [&](bool unveraenderlich) {
        QSqlDatabase db = QSqlDatabase::addDatabase(treiber, d_->verbindung);
        if (d_->postgres()) {
            db.setHostName(u.host);
            if (u.port > 0) db.setPort(u.port);
            if (!u.user.isEmpty()) db.setUserName(u.user);
            db.setDatabaseName(u.database);
            // Without a password from the credential store libpq looks in PGPASSFILE or ~/.pgpass.
            QString passwort;
            const bool gefunden = passwortQuelle()
                                      ? passwortQuelle()(passwordKey(u), passwort)
                                      : Passwoerter().lesen(passwordKey(u), passwort) == PasswortSpeicher::Status::Ok;
            if (gefunden && !passwort.isEmpty()) db.setPassword(passwort);
            // The TLS demand goes to libpq with the connection; the bulk paths use this very
            // connection, so they travel under the same demand. The root certificate comes from
            // the address or libpq's usual places (PGSSLROOTCERT, ~/.postgresql/root.crt).
            QStringList optionen{QStringLiteral("connect_timeout=15"), QStringLiteral("application_name=korvedat")};
            if (!u.tlsMode().isEmpty()) optionen << QStringLiteral("sslmode=") + u.tlsMode();
            if (!u.sslrootcert.isEmpty()) optionen << QStringLiteral("sslrootcert=") + pqWert(u.sslrootcert);
            // A reading connection is one for the server too.
            if (lesend) optionen << QStringLiteral("options='-c default_transaction_read_only=on'");
            db.setConnectOptions(optionen.join(u';'));
        } else {
            // Another writer holds the lock for at most one import; wait for it rather than fail.
            QStringList optionen{QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteWarteMs)};
            if (lesend) optionen << QStringLiteral("QSQLITE_OPEN_READONLY");
            if (unveraenderlich) {
                optionen << QStringLiteral("QSQLITE_OPEN_URI");
                db.setDatabaseName(QUrl::fromLocalFile(f.absoluteFilePath()).toString(QUrl::FullyEncoded) +
                                   QStringLiteral("?immutable=1"));
            } else {
                db.setDatabaseName(f.absoluteFilePath());
            }
            db.setConnectOptions(optionen.join(u';'));
        }
        if (db.open()) return true;
        d_->fehlschlag(db.lastError());
        d_->fehler = LeseText(1405).arg(d_->fehler);
        return false;
    };

    // What is there, found by reading only: nothing is written into a file or database that
    // holds anything but an archive, not even the journal mode.
    auto pruefen = [&]() -> bool {
        QSqlError e;
        Inhalt inhalt = Inhalt::Leer;
        if (d_->postgres()) {
            inhalt = postgresInhalt(d_->db());
        } else {
            inhalt = sqliteInhalt(d_->db(), e);
            // A read-only medium: SQLite cannot make the files of its write-ahead log beside the
            // archive. With no log content to read, the file is read as one that cannot change.
            const QFileInfo wal(f.absoluteFilePath() + QStringLiteral("-wal"));
            if (inhalt == Inhalt::Fehler && lesend && (e.nativeErrorCode().toInt() & 0xff) == 14 /* CANTOPEN */ &&
                !QFileInfo(f.absolutePath()).isWritable() && (!wal.exists() || wal.size() == 0)) {
                close();
                if (!verbinden(true)) return false;
                inhalt = sqliteInhalt(d_->db(), e);
            }
        }
        switch (inhalt) {
        case Inhalt::Archiv:
            return true;
        case Inhalt::Leer:
            if (!lesend) return true;
            d_->fehlt = true;
            return d_->fehlschlag(LeseText(1872).arg(d_->postgres() ? u.text() : dateiName));
        case Inhalt::Fremd:
            return d_->fehlschlag(LeseText(1405).arg(LeseText(1870).arg(d_->postgres() ? u.text() : dateiName)));
        case Inhalt::KeinSqlite: {
            QString worte = e.databaseText().trimmed();
            if (worte.isEmpty()) worte = e.driverText().trimmed();
            return d_->fehlschlag(LeseText(1405).arg(LeseText(1871).arg(dateiName, worte)));
        }
        case Inhalt::Fehler:
            break;
        }
        d_->fehlschlag(e);
        return d_->fehlschlag(LeseText(1405).arg(d_->fehler));
    };

    bool ok = verbinden(false) && pruefen();
    if (ok && !d_->postgres()) {
        QSqlError einrichtFehler;
        if (!sqliteEinrichten(d_->db(), lesend, einrichtFehler)) {
            d_->fehlschlag(einrichtFehler);
            ok = d_->fehlschlag(LeseText(1405).arg(d_->fehler));
        }
    }
    if (ok && !lesend) ok = d_->schemaAnlegen();
    if (ok && lesend) {
        // Reading writes no schema step where the schema is current. An older one is brought up
        // to date where the archive can be written, and named plainly where it cannot.
        const int version = d_->gespeicherteVersion();
        if (version < 0) {
            ok = false;
        } else if (version > kSchemaVersion) {
            ok = d_->fehlschlag(LeseText(1403).arg(version).arg(kSchemaVersion));
        } else if (version < kSchemaVersion) {
            close();
            if (open(text, Access::ReadWrite)) return true;
            return d_->fehlschlag(LeseText(1873).arg(d_->postgres() ? u.text() : dateiName).arg(version)
                                      .arg(kSchemaVersion).arg(d_->fehler));
        }
    }
    if (!ok) {
        const QString meldung = d_->fehler;
        close();
        d_->fehler = meldung;
    }
    return ok;
}

int Archive::Private::gespeicherteVersion() {
    QSqlDatabase d = db();
    if (!d.tables().contains(QStringLiteral("archive_version"))) return 0;
    QSqlQuery q(d);
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM archive_version"))) return fehlschlag(q.lastError()), -1;
    return q.next() ? q.value(0).toInt() : 0;
}

int Archive::schemaVersion() {
    QSqlQuery q(d_->db());
    if (!q.exec(QStringLiteral("SELECT MAX(version) FROM archive_version")) || !q.next()) return 0;
    return q.value(0).toInt();
}

bool Archive::list(QList<LoggerSummary>& out) {
    out.clear();
    QSqlQuery q(d_->db());
    q.setForwardOnly(true);
    if (!d_->ausfuehren(q, QStringLiteral(
            "SELECT l.device_id, l.serial, l.type, l.name, l.cycle_s, c.channel_index, c.designation, "
            "c.unit, c.decimals, c.record_count, c.first_std, c.last_std "
            "FROM loggers l LEFT JOIN channels c ON c.logger_id = l.id "
            "ORDER BY l.serial, c.channel_index")))
        return false;
    while (q.next()) {
        const qint32 id = qint32(q.value(0).toLongLong());
        if (out.isEmpty() || out.last().id != id) {
            LoggerSummary l;
            l.id = id;
            l.serial = q.value(1).toString();
            l.type = q.value(2).toString();
            l.name = q.value(3).toString();
            l.cycle = q.value(4).toInt();
            out << l;
        }
        if (q.value(5).isNull()) continue;
        ChannelSummary c;
        c.index = q.value(5).toInt();
        c.designation = q.value(6).toString();
        c.unit = q.value(7).toString();
        c.decimals = q.value(8).toInt();
        c.count = q.value(9).toLongLong();
        if (c.count > 0) {
            c.first = (q.value(10).toLongLong() + kEpocheSerialSekunden) / SekundenProTag;
            c.last = (q.value(11).toLongLong() + kEpocheSerialSekunden) / SekundenProTag;
        }
        out.last().channels << c;
    }
    return true;
}

} // namespace kv::archive
