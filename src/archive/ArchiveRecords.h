#pragma once
// The bulk paths of the archive: writing and reading the records of one channel. SQLite is driven
// through its own library behind Qt's driver (prepared multi-row statements, values bound
// natively), PostgreSQL through libpq's COPY; where neither library is reachable the same work
// goes through Qt SQL.

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <vector>

namespace kv::archive {

struct RecordRow {
    qint64 utc = 0, std_ = 0;
    bool hatWert = false; // value or NULL
    double wert = 0;
    bool hatCode = false; // device error code or NULL
    int code = 0;
    bool operator==(const RecordRow& o) const {
        return hatWert == o.hatWert && hatCode == o.hatCode && (!hatWert || wert == o.wert) &&
               (!hatCode || code == o.code);
    }
};

// Row i (0-based) of the data set being written.
using RowSource = std::function<void(qint64 i, RecordRow&)>;
// Rows done so far; false stops (the caller rolls back).
using RowProgress = std::function<bool(qint64 done)>;

// True when the SQLite library behind this connection can be driven directly.
bool sqliteDirekt(const QSqlDatabase& db);
// True when the PostgreSQL connection can be driven through libpq directly.
bool postgresDirekt(const QSqlDatabase& db);
// Tests switch the direct paths off to run the Qt SQL ones.
void setDirectPathsAllowed(bool allowed);
bool directPathsAllowed();

// Inserts rows 0..n-1 of one channel, leaving out those with skip[i] != 0 (skip may be empty),
// with ON CONFLICT DO NOTHING; neu receives the rows that went in. Several rows go into one
// statement: the times rise, so SQLite appends to the end of the key's tree.
bool sqliteEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                     const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt);

// The same through Qt SQL (either database).
bool qtEinfuegen(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                 const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt);

// The same with libpq's binary COPY (PostgreSQL), which has no ON CONFLICT: a row whose key is stored
// already fails the whole COPY and sets *schluesselDoppelt. The caller holds the transaction.
bool postgresKopieren(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                      const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt,
                      bool* schluesselDoppelt = nullptr);

// Reads the rows of one channel with utc in [von, bis], in time order.
bool recordsLesen(const QSqlDatabase& db, qint64 kanal, qint64 von, qint64 bis,
                  const std::function<void(const RecordRow&)>& f, QString& fehler);

} // namespace kv::archive
