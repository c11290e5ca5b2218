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
// and write. The log is cut back after a large import has been copied into the file.
bool sqliteEinrichten(const QSqlDatabase& db, QSqlError& fehler) {
    const QDeadlineTimer frist(kSqliteWarteMs);
    QSqlQuery q(db);
    if (!geduldigAusfuehren(q, "PRAGMA journal_mode", frist, fehler)) return false;
    // The mode is stored in the file: only the first opener has to switch it.
    const bool schonWal = q.next() && q.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    q.finish();
    if (!schonWal)
        for (const char* pragma : {"PRAGMA page_size=16384", "PRAGMA journal_mode=WAL"})
            if (!geduldigAusfuehren(q, pragma, frist, fehler)) return false;
    for (const char* pragma : {"PRAGMA synchronous=NORMAL", "PRAGMA foreign_keys=ON", "PRAGMA cache_size=-65536",
                               "PRAGMA journal_size_limit=67108864"})
        if (!geduldigAusfuehren(q, pragma, frist, fehler)) return false;
    return true;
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

QString passwordKey(const ArchiveUrl& u) {
    return QStringLiteral("archive:") + u.text();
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

bool Archive::open(const QString& text) {
    close();
    d_->fehler.clear();
    QString fehler;
    d_->url = parseArchiveUrl(text, &fehler);
    if (d_->url.kind == ArchiveUrl::Kind::Invalid) return d_->fehlschlag(fehler);
    const ArchiveUrl& u = d_->url;
    const QString treiber = d_->postgres() ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(treiber)) return d_->fehlschlag(LeseText(1406).arg(treiber));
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
        db.setConnectOptions(QStringLiteral("connect_timeout=15;application_name=korvedat"));
    } else {
        const QFileInfo f(u.path);
        if (!QDir().mkpath(f.absolutePath()))
            return d_->fehlschlag(LeseText(1405).arg(QDir::toNativeSeparators(f.absolutePath())));
        db.setDatabaseName(f.absoluteFilePath());
        // Another writer holds the lock for at most one import; wait for it rather than fail.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kSqliteWarteMs));
    }
    bool ok = db.open();
    if (!ok) {
        d_->fehlschlag(db.lastError());
        d_->fehler = LeseText(1405).arg(d_->fehler);
    }
    QSqlError einrichtFehler;
    if (ok && !d_->postgres() && !sqliteEinrichten(db, einrichtFehler)) {
        // Typically a file that is no SQLite database at all.
        d_->fehlschlag(einrichtFehler);
        ok = d_->fehlschlag(LeseText(1405).arg(d_->fehler));
    }
    db = QSqlDatabase(); // the connection must have no handles left when it is removed
    if (ok) ok = d_->schemaAnlegen();
    if (!ok) {
        const QString f = d_->fehler;
        close();
        d_->fehler = f;
    }
    return ok;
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
