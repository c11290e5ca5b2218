#pragma once
// One autoread operation as the person sets it up: which loggers on which connection, when, what
// to read and where to save it, and what the runs remember (the last nominal time done and, per
// logger, the newest record saved). Kept in the settings store under application "KORVEDAT":
//   [Autoread]             Count, Order (section numbers in list order)
//   [AutoreadOperation<n>] the fields below; Logger<i> = "address;ID;label";
//                          Saved<ID> = newest record saved (logger time, serial)

#include "shell/core/EinstellungsSpeicher.h"

#include <QList>
#include <QMap>
#include <QString>

namespace kv::autoread {

// At most this many operations can be set up (texts 848, 849).
inline constexpr int kMaxOperations = 20;

enum class Interval : int { Daily = 0, Weekly = 1, Monthly = 2 };
// How far before the newest record saved the next "since the last autoread" readout begins.
enum class Overlap : int { None = 0, Hour = 1, Day = 2, Week = 3, Month = 4 };

struct LoggerRef {
    int address = 0;     // bus address of its first channel
    qint32 id = 0;       // the logger ID the address must answer with (0: not checked)
    QString label;       // what the person knows it by (type and name when chosen)
    bool operator==(const LoggerRef&) const = default;
};

struct Operation {
    QString name;
    bool active = true;
    QString connection;          // name of a configured connection
    QList<LoggerRef> loggers;

    Interval interval = Interval::Daily;
    int weekday = 1;             // 1 Monday .. 7 Sunday (weekly)
    int dayOfMonth = 1;          // 1 .. 31 (monthly); a month without that day runs on its last day
    int minuteOfDay = 0;         // clock time of the PC, 0 .. 1439

    bool readAll = false;        // false: the data since the last autoread
    Overlap overlap = Overlap::None;

    bool toFiles = true;
    QString folder, prefix;      // one new .kv1 per logger and run: <prefix>_<serial>_<time>.kv1
    bool singleFile = false;     // instead: this one file per logger ...
    QString singleFilePath;      // ... overwritten by every run (serial added when several loggers)
    bool exportCsv = false;      // the stored export choices, beside each data file
    bool toArchive = false;      // into the configured archive as well (or instead of files)
    QString reportFile;          // lines appended per run; empty: no report file

    // What the runs remember.
    double lastNominal = 0;      // nominal time of the last run done (PC clock time), 0: never
    double created = 0;          // when set up (PC clock time): the first run is the next one after
    QMap<qint32, double> newestSaved;   // logger ID -> newest record saved (logger time)

    bool operator==(const Operation&) const = default;
};

// What is wrong with an operation the editor is about to keep: 0 when it is fine, else the number
// of the text that says why (811 name, 812 data source, 813 target file).
int checkOperation(const Operation& op, const QStringList& otherNames);

// The stored operations in list order; a section that cannot be read as one is left out.
QList<Operation> loadOperations();
// Writes the whole list (every operation's section, then the order); false with the reason when
// the store could not be written.
bool saveOperations(const QList<Operation>& ops, SpeicherFehler* fehler = nullptr);
// Writes what a run remembers of one operation (found by name) without touching the rest, so a run
// never undoes an edit the person made meanwhile.
bool saveRunState(const Operation& op, SpeicherFehler* fehler = nullptr);
// The operation of that name (names compare without regard to case), or -1.
int findOperation(const QList<Operation>& ops, const QString& name);

} // namespace kv::autoread
