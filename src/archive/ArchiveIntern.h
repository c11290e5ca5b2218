#pragma once
// Shared by the archive's source files: the connection and the statements both databases need.

#include "archive/Archive.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace kv::archive {

struct Archive::Private {
    ArchiveUrl url;
    QString verbindung; // Qt's connection name, unique per Archive
    QString fehler;
    bool lesend = false; // opened with Access::Read
    bool fehlt = false;  // reading found no archive there
    bool postgres() const { return url.kind == ArchiveUrl::Kind::Postgres; }
    QSqlDatabase db() const { return QSqlDatabase::database(verbindung, false); }

    // Runs a statement with bound values; on failure remembers the message (text 1404 + the
    // database's words) and returns false.
    bool ausfuehren(QSqlQuery& q, const QString& sql, const QVariantList& werte = {});
    bool fehlschlag(const QSqlError& e);
    bool fehlschlag(const QString& text);

    // Write transaction: SQLite takes the write lock at once, so two writers queue on the busy
    // timeout instead of one failing when its reading transaction tries to write.
    bool beginnen();
    bool abschliessen();
    void zuruecknehmen();

    bool schemaAnlegen();
    // The schema version stored (0: none); -1 when the query failed (fehler says why).
    int gespeicherteVersion();
};

// The names of the archive's tables: a database holding some of them but no archive_version was
// made by something else.
const QStringList& archivTabellen();

// Date serials and seconds since 1970 of the same wall clock.
constexpr qint64 kEpocheSerialSekunden = 25569LL * 86400LL;

} // namespace kv::archive
