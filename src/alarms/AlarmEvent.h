#pragma once
// An alarm event: something a person must hear about. Limit excursions and sensor faults are
// judged from the records of a channel; the logger's own state and the unattended runs give the
// others. Times are logger time (standard-time date serials), like every record of the program.

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

namespace kv::alarms {

enum class Kind {
    Above = 1,        // values at or above the upper alarm limit for at least the alarm delay
    Below,            // values at or below the lower alarm limit for at least the alarm delay
    SensorError,      // error values recorded instead of measurements
    DeviceAlarm,      // the logger reports an alarm of its own
    LowBattery,
    SystemError,      // system error Fe 7
    MemoryNearlyFull, // a stop-when-full memory 90 % full
    ClockOff,         // the logger clock 10 minutes or more off the PC's
    SilentLogger,     // an unattended run could not read the logger several runs in a row
    RunFailed,        // an unattended run failed
    KeepAlive,        // the daily sign of life: all operations ran
};

// Qt 6.4 hashes no enum class on its own; QSet<Kind> needs this.
inline size_t qHash(Kind k, size_t seed = 0) noexcept { return ::qHash(int(k), seed); }

// What an event that reaches a person did: it began (was raised), or it ended.
enum class Phase { Start, End };

// Stable keys for files, the database and the command line ("above", "below", ...).
QString kindKey(Kind k);
bool kindFromKey(const QString& key, Kind& k);
// Excursions and sensor faults have a start and an end; the others are moments.
bool hasDuration(Kind k);

struct Event {
    qint64 id = 0;          // 0 until stored
    QString logger;         // the logger's ID as 8 hexadecimal digits
    int channel = 0;        // 1-based; 0 for an event of the whole logger or of a run
    Kind kind = Kind::Above;
    double start = 0;       // first record beyond the limit (or the moment of the event)
    double end = 0;         // first record back within; 0 while the event is open
    double extreme = 0;     // highest (above) or lowest (below) value of the excursion
    double extremeTime = 0;
    double limit = 0;       // the limit that was crossed
    qint32 code = 0;        // the device error code of a sensor fault
    QString detail;         // free words: the operation of a failed run, the clock difference, ...
    // Acknowledgement
    QString ackUser;
    QDateTime ackTime;      // invalid while not acknowledged
    QString ackComment;

    bool open() const { return hasDuration(kind) && end == 0; }
    bool acknowledged() const { return ackTime.isValid(); }
    // Seconds from start to end; an open event counts up to `until` (a date serial).
    double durationSeconds(double until = 0) const;
};

} // namespace kv::alarms
