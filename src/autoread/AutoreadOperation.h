#pragma once
// One autoread operation as the person sets it up: which loggers on which connection, when, what
// to read and where to save it, and what the runs remember (the last nominal time done and, per
// logger, the newest record saved). Kept in the settings store under application "KORVEDAT":
//   [Autoread]             Count, Order (section numbers in list order)
//   [AutoreadOperation<n>] the fields below; Logger<i> = "address;ID;label";
//                          Saved<ID> = newest record saved (logger time, serial);
//                          Recording<ID> = "first;cycle;values" of the recording that record
//                          belongs to (see RecordingMark)
// The settings (what the person sets up) and the run state (LastNominal, Saved*, Recording*) are
// written by different hands: the list dialog and the editor write only settings, runs write only
// run state, so neither ever puts back an older copy of what the other wrote.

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
    QString label;       // what the person knows it by: the designation when chosen from a search
                         // (older operations hold the type in front, in the language of that day)
    bool operator==(const LoggerRef&) const = default;
};

// Which recording of a logger the newest record saved belongs to: the time of its first record as
// the run that began saving it saw it (a ring memory may have dropped older ones already), its cycle,
// and the stored values of the newest record saved. A logger that holds another recording than this
// one (started anew, memory cleared, clock set) is read whole.
struct RecordingMark {
    double first = 0;        // logger time; 0: not known (stored by an older version)
    int cycle = 0;           // seconds; 0: not known
    QList<double> values;    // of the newest record saved; empty: not known
    bool operator==(const RecordingMark&) const = default;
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
    bool exportCsv = false;      // an export with the stored export choices, beside each data file ...
    bool exportXlsx = false;     // ... as an Excel workbook (.xlsx) instead of delimited text (.csv)
    bool toArchive = false;      // into the configured archive as well (or instead of files)
    QString reportFile;          // lines appended per run; empty: no report file

    double created = 0;          // when set up (PC clock time): the first run is the next one after
    double activated = 0;        // when last activated again (PC clock time): it waits for the next one after

    // What the runs remember (run state).
    double lastNominal = 0;      // nominal time of the last run done (PC clock time), 0: never
    QMap<qint32, double> newestSaved;   // logger ID -> newest record saved (logger time)
    QMap<qint32, RecordingMark> recordings;   // logger ID -> the recording of that record

    int section = 0;             // the store's section it was read from (0: not stored yet)

    bool operator==(const Operation&) const = default;
};

// What is wrong with an operation the editor is about to keep: 0 when it is fine, else the number
// of the text that says why (811 name, 812 data source, 813 target file).
int checkOperation(const Operation& op, const QStringList& otherNames);

// The stored operations in list order; a section that cannot be read as one is left out.
QList<Operation> loadOperations();
// Writes the settings of the whole list (each operation in its own section, then the order) and
// removes the sections of operations no longer in it; false with the reason when the store could
// not be written. The run state is never written here: what the store holds of it stays as it is
// (an operation keeps its section, so its run state stays with it, renamed or moved in the list).
bool saveOperations(const QList<Operation>& ops, SpeicherFehler* fehler = nullptr);
// Writes what a run remembers of one operation (found by name) without touching the rest, so a run
// never undoes an edit the person made meanwhile.
bool saveRunState(const Operation& op, SpeicherFehler* fehler = nullptr);
// The run state of the operation of that name as the store holds it now (false: none of that name).
bool loadRunState(const QString& name, Operation& op);
// The operation of that name (names compare without regard to case), or -1.
int findOperation(const QList<Operation>& ops, const QString& name);

// A logger's designation as stored, without a type name in front (in whatever language it was
// stored): the type is named from the ID at the time it is shown.
QString loggerDesignation(const LoggerRef& l);
// What the editor and the report call a logger: its type in the language in use and its designation.
QString loggerText(const LoggerRef& l);

} // namespace kv::autoread
