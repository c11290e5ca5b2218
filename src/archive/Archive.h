#pragma once
// The record archive: every record of every readout kept once, in SQLite (one file) or PostgreSQL
// (one server for many PCs). An import adds what is new, counts what is already there and never
// overwrites a stored value; each import is one transaction. docs/archive.md describes the tables.

#include "archive/ArchiveUrl.h"
#include "data/LoggerDaten.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace kv::archive {

// The schema version this program writes; older archives are upgraded when opened.
constexpr int kSchemaVersion = 3;
// The program's mark in a SQLite archive's header (PRAGMA application_id, "KVAR"): a file that
// carries another program's mark is never taken for an archive.
constexpr qint32 kSqliteApplicationId = 0x4B564152;
// A slot of a data set loaded from the archive for which no record is stored holds this device
// error code ("No measured value").
constexpr int kKeinWertCode = 5;

// Work done and work to do; false cancels (the import is rolled back).
using Progress = std::function<bool(qint64 done, qint64 total)>;

struct ImportResult {
    bool ok = false;
    bool cancelled = false;
    qint64 added = 0;     // records that were new
    qint64 present = 0;   // records already stored with the same value
    qint64 conflicts = 0; // records stored with another value: the stored one was kept
    double firstConflict = 0; // logger time of the first conflicting record (0: none)
    QString error;
};

// What a load left out: records that do not lie on the grid of the others (a clock set by a
// second, say). A data set has one start and one cycle; padding the whole range down to their
// step would fill it with empty slots, so they stay in the archive and are named instead.
struct LoadReport {
    qint64 offGrid = 0;      // records (channel values) left out
    double firstOffGrid = 0; // logger time of the first of them (0: none)
};

struct ChannelSummary {
    int index = 0; // 1-based
    QString designation, unit;
    int decimals = 0;
    qint64 count = 0;
    double first = 0, last = 0; // logger time (standard time) serials; 0 when empty
};

struct LoggerSummary {
    qint32 id = 0; // the logger ID (its hexadecimal digits spell the serial number)
    QString serial, type, name;
    qint32 cycle = 0;
    QList<ChannelSummary> channels;
    qint64 count() const;
    double first() const;
    double last() const;
};

// Standard-time offset from UTC in seconds at a UTC instant. The program uses the operating
// system's zone; tests replace it.
using StandardOffset = std::function<int(qint64 utcSeconds)>;
void setStandardOffsetSource(StandardOffset f); // empty restores the system zone
int standardOffsetAt(qint64 utcSeconds);
// Logger time (a standard-time serial) as seconds since 1970 of the same wall clock, and to UTC.
qint64 stdSeconds(double serial);
qint64 utcFromStd(qint64 stdSeconds);

// Where a PostgreSQL password comes from besides PostgreSQL's own password file: the program and
// the tool install the credential store here. Returns false when it keeps none for this key.
using PasswordLookup = std::function<bool(const QString& key, QString& password)>;
void setPasswordLookup(PasswordLookup f);
// The credential-store key of an archive address.
QString passwordKey(const ArchiveUrl& u);

class Archive {
public:
    Archive();
    ~Archive();
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Read: for listing and loading. The connection is opened read-only and writes nothing where
    // the schema is current (a read-only file or medium works); an older schema is upgraded where
    // the archive can be written and refused with a plain message where it cannot.
    enum class Access { ReadWrite, Read };

    // Connects, creates the tables of a new archive and upgrades an older one. A file or database
    // that holds anything but an archive is refused before anything is written to it. false:
    // error() says why (string table text plus the database's own words).
    bool open(const QString& url, Access access = Access::ReadWrite);
    void close();
    bool isOpen() const;
    const ArchiveUrl& url() const;
    QString error() const;
    // The last open for reading found no archive there yet (no file, an empty file or database).
    bool missing() const;
    int schemaVersion();

    // Adds a data set (a data file or a readout). source names it in the import's row.
    ImportResult importData(const LoggerDaten& d, const QString& source, const Progress& p = {});

    // Every logger with its channels, their record counts and first and last records.
    bool list(QList<LoggerSummary>& out);

    // Loads the records of one logger between from and to (logger time serials, inclusive; 0 for
    // open ends) as a data set on one time grid. false with error() when nothing is there or the
    // database fails; the data are then untouched.
    // Records off the grid of the others are left out and counted in report (see LoadReport).
    bool load(qint32 id, double from, double to, LoggerDaten& d, const Progress& p = {},
              LoadReport* report = nullptr);

    // For subsystems that keep tables of their own in the archive (alarm events): the open
    // connection, which database it is, and a write transaction that queues behind other writers.
    QSqlDatabase database() const;
    bool isPostgres() const;
    bool beginWrite();
    bool commitWrite();
    void rollbackWrite();
    // Remembers a failed statement's message for error().
    bool fail(const QString& text);

    struct Private;

private:
    std::unique_ptr<Private> d_;
};

// Reads the logger ID from its 8 hexadecimal digits as shown everywhere ("00123456").
bool idFromText(const QString& text, qint32& id);

} // namespace kv::archive

namespace kv::archive {

// The message of one import: what was added, present and in conflict (current language).
// The archive counts measured values (one per channel and time), not the data sets of a window.
QString importMessage(const ImportResult& r, const QString& source);
// What a load left out, as one sentence (empty when nothing).
QString loadReportMessage(const LoadReport& r);
// The counts alone ("1 measured value added, 0 already present, 0 conflicts"), e.g. for a report.
QString importCounts(const ImportResult& r);
// The caption of a window or file holding data loaded from the archive.
QString archiveCaption(const LoggerDaten& d);

} // namespace kv::archive
