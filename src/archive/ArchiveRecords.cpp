#include "archive/ArchiveRecords.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#ifdef KV_SQLITE_DIREKT
#include <sqlite3.h>
#endif

namespace kv::archive {

namespace {
#ifdef KV_SQLITE_DIREKT
sqlite3* handle(const QSqlDatabase& db) {
    if (!db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A prepared statement that finalizes itself.
struct Anweisung {
    sqlite3_stmt* s = nullptr;
    ~Anweisung() { sqlite3_finalize(s); }
};

bool scheitern(sqlite3* h, QString& fehler) {
    fehler = QString::fromUtf8(sqlite3_errmsg(h));
    return false;
}
#endif

const QString kLesen = QStringLiteral("SELECT t_utc, t_std, value, error_code FROM records WHERE channel_id = ? "
                                      "AND t_utc >= ? AND t_utc <= ? ORDER BY t_utc");
} // namespace

bool sqliteDirekt(const QSqlDatabase& db) {
#ifdef KV_SQLITE_DIREKT
    // Only when the library behind Qt's driver is the one linked here (the system's shared one).
    // A driver with a copy of its own (as some builds carry) answers with its version, which then
    // has to match exactly before our calls may touch its connection.
    if (!handle(db)) return false;
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next() &&
           q.value(0).toString() == QLatin1String(sqlite3_libversion());
#else
    Q_UNUSED(db);
    return false;
#endif
}

bool sqliteEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::function<void(qint64, RecordRow&)>& zeile,
                     qint64& neu, QString& fehler, const std::function<bool(qint64)>& fortschritt) {
    neu = 0;
#ifdef KV_SQLITE_DIREKT
    sqlite3* h = sqliteDirekt(db) ? handle(db) : nullptr;
    if (!h) return false;
    Anweisung a;
    if (sqlite3_prepare_v2(h,
                           "INSERT INTO records (channel_id, t_utc, t_std, value, error_code) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT DO NOTHING",
                           -1, &a.s, nullptr) != SQLITE_OK)
        return scheitern(h, fehler);
    sqlite3_bind_int64(a.s, 1, kanal);
    RecordRow r;
    for (qint64 i = 0; i < n; ++i) {
        zeile(i, r);
        sqlite3_bind_int64(a.s, 2, r.utc);
        sqlite3_bind_int64(a.s, 3, r.std_);
        if (r.hatWert)
            sqlite3_bind_double(a.s, 4, r.wert);
        else
            sqlite3_bind_null(a.s, 4);
        if (r.hatCode)
            sqlite3_bind_int(a.s, 5, r.code);
        else
            sqlite3_bind_null(a.s, 5);
        if (sqlite3_step(a.s) != SQLITE_DONE) return scheitern(h, fehler);
        neu += sqlite3_changes(h);
        sqlite3_reset(a.s);
        if ((i & 0xFFFF) == 0xFFFF && fortschritt && !fortschritt(i + 1)) return false;
    }
    return true;
#else
    Q_UNUSED(db); Q_UNUSED(kanal); Q_UNUSED(n); Q_UNUSED(zeile); Q_UNUSED(fehler); Q_UNUSED(fortschritt);
    return false;
#endif
}

bool recordsLesen(const QSqlDatabase& db, qint64 kanal, qint64 von, qint64 bis,
                  const std::function<void(const RecordRow&)>& f, QString& fehler) {
    RecordRow r;
#ifdef KV_SQLITE_DIREKT
    if (sqlite3* h = sqliteDirekt(db) ? handle(db) : nullptr) {
        Anweisung a;
        if (sqlite3_prepare_v2(h, kLesen.toUtf8().constData(), -1, &a.s, nullptr) != SQLITE_OK)
            return scheitern(h, fehler);
        sqlite3_bind_int64(a.s, 1, kanal);
        sqlite3_bind_int64(a.s, 2, von);
        sqlite3_bind_int64(a.s, 3, bis);
        int rc;
        while ((rc = sqlite3_step(a.s)) == SQLITE_ROW) {
            r.utc = sqlite3_column_int64(a.s, 0);
            r.std_ = sqlite3_column_int64(a.s, 1);
            r.hatWert = sqlite3_column_type(a.s, 2) != SQLITE_NULL;
            r.wert = r.hatWert ? sqlite3_column_double(a.s, 2) : 0;
            r.hatCode = sqlite3_column_type(a.s, 3) != SQLITE_NULL;
            r.code = r.hatCode ? sqlite3_column_int(a.s, 3) : 0;
            f(r);
        }
        return rc == SQLITE_DONE || scheitern(h, fehler);
    }
#endif
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(kLesen)) {
        fehler = q.lastError().databaseText();
        return false;
    }
    q.bindValue(0, kanal);
    q.bindValue(1, von);
    q.bindValue(2, bis);
    if (!q.exec()) {
        fehler = q.lastError().databaseText();
        return false;
    }
    while (q.next()) {
        r.utc = q.value(0).toLongLong();
        r.std_ = q.value(1).toLongLong();
        const QVariant w = q.value(2), c = q.value(3);
        r.hatWert = !w.isNull();
        r.wert = r.hatWert ? w.toDouble() : 0;
        r.hatCode = !c.isNull();
        r.code = r.hatCode ? c.toInt() : 0;
        f(r);
    }
    if (q.lastError().isValid()) {
        fehler = q.lastError().databaseText();
        return false;
    }
    return true;
}

} // namespace kv::archive
