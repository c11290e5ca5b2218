#pragma once
// One run of an autoread operation: takes the connection's line lock, opens the connection (or uses
// the one the program holds open for it), reads every logger with the device library's readout,
// saves each logger's records whole or not at all, writes the report lines, and closes what it
// opened. Questions the device procedures would ask are answered with the safe choice and their
// texts go into the report: nobody sits at the PC.

#include "autoread/AutoreadOperation.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kv::autoread {

struct RunOptions {
    // The connection the program holds open already: a run for it uses it and leaves it open.
    QString openConnection;
    int connectAttempts = 3;
    double attemptPauseSeconds = 60;    // on the bus clock
    int lockWaitSeconds = 900;          // for a run of another program on the same line
    // A scheduled run: when another program did this nominal time while this one waited for the
    // line, it is not done twice.
    bool skipIfDone = false;
    // Whole run in percent and what is read now.
    std::function<void(int percent, const QString& text)> progress;
    // 0 to go on; else why the run stops now: 886 cancelled by the person, 845 the program closes.
    std::function<int()> stop;
    // Every report line as it is written (the command line prints them).
    std::function<void(const QString& line)> reportLine;
};

struct LoggerOutcome {
    LoggerRef logger;
    bool answered = false;      // the logger answered at its address with the ID wanted
    bool read = false;          // every record wanted came in
    bool saved = false;         // and everything read was saved to every target
    bool memoryShort = false;   // the logger no longer held the records since the last run (803)
    bool newRecording = false;  // it held another recording than the newest record saved belongs to
    bool empty = false;         // it holds no records at all: nothing to read, and no failure
    qint32 records = 0;         // records saved (new ones)
    QStringList files;
    QStringList notes;          // what the report says of it, in order (without time and name)
};

struct RunResult {
    bool ok = false;            // every logger read and saved
    bool connected = false;
    int stopped = 0;            // the stop reason that ended it (886, 845), 0 when it ran through
    bool skipped = false;       // another program had done this nominal time already
    QList<LoggerOutcome> loggers;
    QStringList lines;          // the report lines of this run
    bool reportFailed = false;  // the report file could not be written (the run has failed)
    bool stateFailed = false;   // what the run remembers could not be stored (the run has failed)
    bool alarmsFailed = false;  // alarms could not be judged or counted (the records are saved)
};

// Runs op for the nominal time given (PC clock time; the report and the file names show it). op's
// run state (newest record saved per logger with its recording, last nominal time) is taken from
// the store once the run holds the line, then updated and stored as the run goes, so a run that
// ends midway remembers what it saved.
RunResult runOperation(Operation& op, double nominal, const RunOptions& options = {});

// What a logger of a run came to, in one line for the person ("<ID> <type> <name>: ...").
QString loggerSummary(const LoggerOutcome& e);
// What the run came to: "n of m loggers read and saved", or why it read none.
QString runSummary(const RunResult& r, int loggers);
// The name of a logger in the report: its ID (or address) with its type and designation.
QString reportName(const LoggerRef& l);

// The data file a run writes for a logger (serial number as text) at the given PC clock time.
QString targetFile(const Operation& op, const QString& serial, double zeit, int loggers);

// The line lock's file for a port: runs of any program of this user on the same line share it. It
// lies in a folder of the user's own (lineLockFolder: XDG_RUNTIME_DIR, else /run/user/<uid> where
// there is one, else the user's cache folder, each with "korvedat", mode 0700); empty when that folder cannot be made or is not the
// user's alone. A lock left by a process that is gone (on this machine) is taken over.
QString lineLockPath(const QString& port);
QString lineLockFolder();

} // namespace kv::autoread
