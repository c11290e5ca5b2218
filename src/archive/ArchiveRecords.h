#pragma once
// The bulk paths of the archive: writing and reading the records of one channel. SQLite is driven
// through its own library behind Qt's driver (one prepared statement, values bound natively);
// other databases, and SQLite where its library is not reachable, go through Qt SQL.

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace kv::archive {

struct RecordRow {
    qint64 utc = 0, std_ = 0;
    bool hatWert = false; // value or NULL
    double wert = 0;
    bool hatCode = false; // device error code or NULL
    int code = 0;
};

// True when the SQLite library behind this connection can be driven directly.
bool sqliteDirekt(const QSqlDatabase& db);

// Inserts rows 0..n-1 of one channel with ON CONFLICT DO NOTHING; neu receives the rows that went
// in. fortschritt(rows done) is asked now and then; false stops (the caller rolls back).
bool sqliteEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::function<void(qint64, RecordRow&)>& zeile,
                     qint64& neu, QString& fehler, const std::function<bool(qint64)>& fortschritt);

// Reads the rows of one channel with utc in [von, bis], in time order.
bool recordsLesen(const QSqlDatabase& db, qint64 kanal, qint64 von, qint64 bis,
                  const std::function<void(const RecordRow&)>& f, QString& fehler);

} // namespace kv::archive
