// Records into PostgreSQL with COPY in its binary form: the values travel as the server keeps
// them (no text to parse, doubles exact), many times faster than statements carrying rows.

#include "archive/ArchiveRecords.h"

#include <QSqlDriver>
#include <QVariant>
#include <QtEndian>
#include <cstring>

#ifdef KV_POSTGRES_DIREKT
#include <libpq-fe.h>
#endif

namespace kv::archive {

namespace {
#ifdef KV_POSTGRES_DIREKT
PGconn* handle(const QSqlDatabase& db) {
    if (!db.driver() || !directPathsAllowed()) return nullptr;
    const QVariant v = db.driver()->handle();
    // The driver's type name is the typedef's or the struct's, depending on how Qt names it.
    if (!v.isValid() || (qstrcmp(v.typeName(), "PGconn*") != 0 && qstrcmp(v.typeName(), "pg_conn*") != 0))
        return nullptr;
    return *static_cast<PGconn* const*>(v.constData());
}

// The binary COPY stream: a header, then per row the field count and each field as its length
// (-1 for NULL) and its bytes in network order, then -1 as the end.
class Strom {
public:
    explicit Strom(PGconn* c) : c_(c) { b_.reserve(kGroesse + 256); }
    void kopf() {
        static const char signatur[] = "PGCOPY\n\377\r\n";
        b_.append(signatur, 11);
        i32(0); // flags
        i32(0); // header extension
    }
    void zeile(qint64 kanal, const RecordRow& r) {
        i16(5);
        feld(kanal);
        feld(r.utc);
        feld(r.std_);
        if (r.hatWert) {
            quint64 bits;
            std::memcpy(&bits, &r.wert, 8);
            i32(8);
            roh(qToBigEndian(bits));
        } else {
            i32(-1);
        }
        if (r.hatCode) {
            i32(4);
            i32(r.code);
        } else {
            i32(-1);
        }
    }
    void ende() { i16(-1); }
    bool voll() const { return b_.size() >= kGroesse; }
    // Hands the buffer to libpq; false when the connection failed.
    bool senden() {
        const bool ok = b_.isEmpty() || PQputCopyData(c_, b_.constData(), int(b_.size())) == 1;
        b_.clear();
        return ok;
    }

private:
    static constexpr qsizetype kGroesse = 1 << 20;
    template <class T> void roh(T v) { b_.append(reinterpret_cast<const char*>(&v), sizeof v); }
    void i16(qint16 v) { roh(qToBigEndian(v)); }
    void i32(qint32 v) { roh(qToBigEndian(v)); }
    void feld(qint64 v) {
        i32(8);
        roh(qToBigEndian(v));
    }
    PGconn* c_;
    QByteArray b_;
};

QString meldung(PGconn* c) {
    return QString::fromUtf8(PQerrorMessage(c)).trimmed();
}

// Collects what the server says after the COPY; true when it took every row. A row whose key is
// stored already is told apart from other failures (SQLSTATE 23505, unique violation).
bool abschluss(PGconn* c, QString& fehler, bool* schluesselDoppelt = nullptr) {
    bool ok = true;
    while (PGresult* r = PQgetResult(c)) {
        if (PQresultStatus(r) != PGRES_COMMAND_OK) {
            ok = false;
            if (fehler.isEmpty()) fehler = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            const char* zustand = PQresultErrorField(r, PG_DIAG_SQLSTATE);
            if (schluesselDoppelt && zustand && qstrcmp(zustand, "23505") == 0) *schluesselDoppelt = true;
        }
        PQclear(r);
    }
    return ok;
}
#endif
} // namespace

bool postgresDirekt(const QSqlDatabase& db) {
#ifdef KV_POSTGRES_DIREKT
    return handle(db) != nullptr;
#else
    Q_UNUSED(db);
    return false;
#endif
}

bool postgresKopieren(const QSqlDatabase& db, qint64 kanal, qint64 n, const std::vector<char>& skip,
                      const RowSource& zeile, qint64& neu, QString& fehler, const RowProgress& fortschritt,
                      bool* schluesselDoppelt) {
    fehler.clear();
    neu = 0;
    if (schluesselDoppelt) *schluesselDoppelt = false;
#ifdef KV_POSTGRES_DIREKT
    PGconn* c = handle(db);
    // A failure always comes with words: an empty message means a stop by the progress callback.
    auto gescheitert = [&](QString worte) {
        if (fehler.isEmpty()) fehler = worte.isEmpty() ? meldung(c) : worte;
        if (fehler.isEmpty()) fehler = QStringLiteral("COPY");
        return false;
    };
    if (!c) return gescheitert(QStringLiteral("no libpq connection"));
    PGresult* start = PQexec(c, "COPY records (channel_id, t_utc, t_std, value, error_code) FROM STDIN (FORMAT binary)");
    const bool bereit = PQresultStatus(start) == PGRES_COPY_IN;
    const QString startFehler = QString::fromUtf8(PQresultErrorMessage(start)).trimmed();
    PQclear(start);
    if (!bereit) {
        abschluss(c, fehler);
        return gescheitert(startFehler);
    }
    // Ending the COPY with an error makes the server drop what it received.
    auto beenden = [&](bool abgebrochen) {
        const QString worte = meldung(c);
        PQputCopyEnd(c, "import stopped");
        QString egal;
        // The server may have ended the COPY itself, e.g. on a key stored already.
        abschluss(c, egal, abgebrochen ? nullptr : schluesselDoppelt);
        return abgebrochen ? false : gescheitert(worte);
    };
    Strom s(c);
    s.kopf();
    RecordRow r;
    qint64 geschrieben = 0;
    for (qint64 i = 0; i < n; ++i) {
        if (skip.empty() || !skip[size_t(i)]) {
            zeile(i, r);
            s.zeile(kanal, r);
            ++geschrieben;
            if (s.voll() && !s.senden()) return beenden(false);
        }
        if ((i & 0xFFFF) == 0xFFFF && fortschritt && !fortschritt(i + 1)) return beenden(true);
    }
    s.ende();
    if (!s.senden()) return beenden(false);
    if (PQputCopyEnd(c, nullptr) != 1) {
        const QString worte = meldung(c);
        QString egal;
        abschluss(c, egal, schluesselDoppelt);
        return gescheitert(worte);
    }
    if (!abschluss(c, fehler, schluesselDoppelt)) return gescheitert(QString());
    neu = geschrieben;
    return true;
#else
    Q_UNUSED(db); Q_UNUSED(kanal); Q_UNUSED(n); Q_UNUSED(skip); Q_UNUSED(zeile); Q_UNUSED(neu);
    Q_UNUSED(fortschritt); Q_UNUSED(schluesselDoppelt);
    fehler = QStringLiteral("no libpq");
    return false;
#endif
}

} // namespace kv::archive
