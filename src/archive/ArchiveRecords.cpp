/*
 * Writes and reads the records of one channel by two routes: SQLite's own library when
 * sqliteDirekt approves the connection, or Qt SQL for either database. Both insert functions work
 * the same way. Rows come from the RowSource into a buffer, and indexes marked in skip are left
 * out. Each full buffer goes out as one multi-row INSERT with ON CONFLICT DO NOTHING, and a
 * shorter statement prepared for the exact remainder sends the last rows. The shared flag set by
 * setDirectPathsAllowed gates the direct routes, and recordsLesen runs the same query text on
 * whichever route is open.
 */
#include "archive/ArchiveRecords.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <atomic>

#ifdef KV_SQLITE_DIREKT
#include <sqlite3.h>
#endif

namespace kv::archive {

namespace {
#ifdef KV_SQLITE_DIREKT
// Gives the raw handle only when Qt's driver names its handle's type exactly "sqlite3*"; any other
// driver gives null.
sqlite3* handle(const QSqlDatabase& db) {
    if (!db.driver()) return nullptr;
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

// A prepared statement that finalizes itself.
struct Anweisung {
    // Stays null when preparing fails; sqlite3_finalize on null does nothing, so the destructor
    // needs no check.
    sqlite3_stmt* s = nullptr;
    ~Anweisung() { sqlite3_finalize(s); }
};

// Returns false so a caller can write return scheitern(h, fehler) in one step.
bool scheitern(sqlite3* h, QString& fehler) {
    fehler = QString::fromUtf8(sqlite3_errmsg(h));
    return false;
}
#endif

// Rows per statement: SQLite through its library, either database through Qt SQL.
constexpr int kSqliteZeilen = 256;
// 200 rows of 5 placeholders each make 1000 parameters per statement.
constexpr int kQtZeilen = 200;

// Atomic, so a switch made on one thread is read safely on another; directPathsAllowed exposes it
// to the PostgreSQL path too.
std::atomic<bool> direktErlaubt{true};

// Both bounds are inclusive, and rows come back in rising t_utc.
const QString kLesen = QStringLiteral("SELECT t_utc, t_std, value, error_code FROM records WHERE channel_id = ? "
                                      "AND t_utc >= ? AND t_utc <= ? ORDER BY t_utc");
} // namespace

bool sqliteDirekt(const QSqlDatabase& db) {
#ifdef KV_SQLITE_DIREKT
    // Only when the library behind Qt's driver is the one linked here (the system's shared one).
    // A driver with a copy of its own (as some builds carry) answers with its version, which then
    // has to match exactly before our calls may touch its connection.
    if (!direktErlaubt || !handle(db)) return false;
    // Runs on the same connection, so the version comes from the library that really serves it.
    QSqlQuery q(db);
    return q.exec(QStringLiteral("SELECT sqlite_version()")) && q.next() &&
           q.value(0).toString() == QLatin1String(sqlite3_libversion());
#else
    Q_UNUSED(db);
    return false;
#endif
}

void setDirectPathsAllowed(bool allowed) {
    direktErlaubt = allowed;
}

bool directPathsAllowed() {
    return direktErlaubt;
}

// Without a usable handle this returns false and leaves fehler untouched. A stop by the progress
// callback also returns false with fehler empty, and rows already sent stay in for the caller's
// rollback.
bool sqliteEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                     const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt) {
    neu = 0;
#ifdef KV_SQLITE_DIREKT
    sqlite3* h = sqliteDirekt(db) ? handle(db) : nullptr;
    if (!h) return false;
    // One statement per block of rows: a statement that stays open keeps its cursor at the end of
    // the tree, where the next rising key goes without a search from the root.
    const int grenze = sqlite3_limit(h, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    // Parameter 1 is the channel and each row takes 4. A limit of 999 gives 998/4 = 249 rows, and
    // a limit of 32766 gives 8191, which is clamped to 256.
    const int block = std::clamp((grenze - 1) / 4, 1, kSqliteZeilen);
    std::vector<RecordRow> puffer(static_cast<size_t>(block));
    Anweisung voll, rest;
    auto vorbereiten = [&](Anweisung& a, int zeilen) {
        QByteArray sql = "INSERT INTO records (channel_id, t_utc, t_std, value, error_code) VALUES ";
        for (int z = 0; z < zeilen; ++z) {
            // Row 0 uses ?2..?5 and row 1 uses ?6..?9; all rows share ?1, which is bound once here
            // and survives each sqlite3_reset.
            const int b = 2 + 4 * z;
            sql += QStringLiteral("%1(?1,?%2,?%3,?%4,?%5)").arg(z ? "," : "").arg(b).arg(b + 1).arg(b + 2).arg(b + 3).toLatin1();
        }
        sql += " ON CONFLICT DO NOTHING";
        if (sqlite3_prepare_v2(h, sql.constData(), int(sql.size()), &a.s, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_int64(a.s, 1, kanal);
        return true;
    };
    auto senden = [&](Anweisung& a, int zeilen) {
        for (int z = 0; z < zeilen; ++z) {
            const RecordRow& r = puffer[size_t(z)];
            const int b = 2 + 4 * z;
            sqlite3_bind_int64(a.s, b, r.utc);
            sqlite3_bind_int64(a.s, b + 1, r.std_);
            if (r.hatWert)
                sqlite3_bind_double(a.s, b + 2, r.wert);
            else
                sqlite3_bind_null(a.s, b + 2);
            if (r.hatCode)
                sqlite3_bind_int(a.s, b + 3, r.code);
            else
                sqlite3_bind_null(a.s, b + 3);
        }
        // sqlite3_changes counts only the rows really inserted, so rows dropped by ON CONFLICT add
        // nothing to neu.
        const bool ok = sqlite3_step(a.s) == SQLITE_DONE;
        if (ok)
            neu += sqlite3_changes(h);
        else
            scheitern(h, fehler); // before the reset, which may change the message
        // The reset lets the same statement step again with new bindings; the channel binding
        // stays.
        sqlite3_reset(a.s);
        return ok;
    };
    if (!vorbereiten(voll, block)) return scheitern(h, fehler);
    int m = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (skip.empty() || !skip[size_t(i)]) {
            // The source fills buffer slot m directly, so no copy is made.
            zeile(i, puffer[size_t(m)]);
            if (++m == block) {
                if (!senden(voll, m)) return false;
                m = 0;
            }
        }
        // Counts skipped indexes too: at i = 65535 the callback is told 65536.
        if ((i & 0xFFFF) == 0xFFFF && fortschritt && !fortschritt(i + 1)) return false;
    }
    // rest is prepared only here, once, for exactly m rows.
    if (m > 0 && !vorbereiten(rest, m)) return scheitern(h, fehler);
    if (m > 0 && !senden(rest, m)) return false;
    return true;
#else
    Q_UNUSED(db); Q_UNUSED(kanal); Q_UNUSED(n); Q_UNUSED(skip); Q_UNUSED(zeile); Q_UNUSED(fehler);
    Q_UNUSED(fortschritt);
    return false;
#endif
}

bool qtEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                 const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt) {
    neu = 0;
    // Never empty: the caller reads an empty message as a stop by the progress callback.
    auto qtFehler = [&](const QSqlError& e) {
        fehler = e.databaseText().trimmed();
        if (fehler.isEmpty()) fehler = e.driverText().trimmed();
        if (fehler.isEmpty()) fehler = e.text().isEmpty() ? QStringLiteral("?") : e.text();
        return false;
    };
    auto anweisung = [](int zeilen) {
        QString sql = QStringLiteral("INSERT INTO records (channel_id, t_utc, t_std, value, error_code) VALUES ");
        for (int z = 0; z < zeilen; ++z) sql += z ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
        return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
    };
    // Null variants that still carry the column's type, so the driver binds a typed NULL.
    static const QVariant nullDouble{QMetaType::fromType<double>()};
    static const QVariant nullInt{QMetaType::fromType<int>()};
    const QVariant k = kanal;
    std::vector<RecordRow> puffer(static_cast<size_t>(kQtZeilen));
    QSqlQuery voll(db), rest(db);
    auto senden = [&](QSqlQuery& a, int zeilen) {
        for (int z = 0; z < zeilen; ++z) {
            const RecordRow& r = puffer[size_t(z)];
            // The placeholders are unnumbered, so the channel is bound again in each row's first
            // slot.
            const int b = z * 5;
            a.bindValue(b, k);
            a.bindValue(b + 1, r.utc);
            a.bindValue(b + 2, r.std_);
            a.bindValue(b + 3, r.hatWert ? QVariant(r.wert) : nullDouble);
            a.bindValue(b + 4, r.hatCode ? QVariant(r.code) : nullInt);
        }
        if (!a.exec()) return qtFehler(a.lastError());
        neu += a.numRowsAffected();
        return true;
    };
    // One prepared 200-row statement is reused for every full block.
    if (!voll.prepare(anweisung(kQtZeilen))) return qtFehler(voll.lastError());
    int m = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (skip.empty() || !skip[size_t(i)]) {
            zeile(i, puffer[size_t(m)]);
            if (++m == kQtZeilen) {
                if (!senden(voll, m)) return false;
                m = 0;
            }
        }
        if ((i & 0xFFFF) == 0xFFFF && fortschritt && !fortschritt(i + 1)) return false;
    }
    if (m > 0) {
        if (!rest.prepare(anweisung(m))) return qtFehler(rest.lastError());
        if (!senden(rest, m)) return false;
    }
    return true;
}

// One RecordRow is reused for every callback, so f must copy whatever it keeps.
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
            // NULL is checked by column type before reading, so a NULL value becomes hatWert false
            // and not a read 0.0.
            r.hatWert = sqlite3_column_type(a.s, 2) != SQLITE_NULL;
            r.wert = r.hatWert ? sqlite3_column_double(a.s, 2) : 0;
            r.hatCode = sqlite3_column_type(a.s, 3) != SQLITE_NULL;
            r.code = r.hatCode ? sqlite3_column_int(a.s, 3) : 0;
            f(r);
        }
        // True only at SQLITE_DONE; any other code stores the message and returns false.
        return rc == SQLITE_DONE || scheitern(h, fehler);
    }
#endif
    QSqlQuery q(db);
    // Forward-only, so Qt need not keep rows already passed.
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
    // next() returns false both at the end and on an error; lastError tells the two apart.
    if (q.lastError().isValid()) {
        fehler = q.lastError().databaseText();
        return false;
    }
    return true;
}

} // namespace kv::archive
