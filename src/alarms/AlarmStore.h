#pragma once
// Alarm events kept in the record archive: judged once per channel from the records that come in,
// raised from the logger's state and from the unattended runs, acknowledged by a person, and
// queued for the notification targets (docs/alarms.md).

#include "alarms/AlarmEvent.h"
#include "archive/Archive.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {
class LoggerDaten;
}

namespace kv::alarms {

QString phaseKey(Phase p);

// One entry of the queue: an event in one of its phases, to be told to the targets that want it.
struct Queued {
    qint64 id = 0;          // the queue's row
    Phase phase = Phase::Start;
    QDateTime created;      // when it was queued (UTC)
    Event event;
};

struct JudgeResult {
    bool ok = false;
    QString error;
    int raised = 0;         // new events
    int ended = 0;          // events that ended
    QList<Event> events;    // the new and changed events, as stored
    static JudgeResult failure(const QString& why) {
        JudgeResult r;
        r.error = why;
        return r;
    }
};

struct EventFilter {
    QString logger;         // 8 hexadecimal digits; empty: every logger
    QList<Kind> kinds;      // empty: every kind
    bool openOnly = false;  // only events not yet acknowledged
    double from = 0, to = 0; // logger time serials of the start; 0: open end
    int limit = 0;          // newest first; 0: all
};

class AlarmStore {
public:
    // Opens the archive at url (the configured one when empty); a new archive gets its tables.
    bool open(const QString& url = {}, archive::Archive::Access access = archive::Archive::Access::ReadWrite);
    QString error() const;
    QString url() const;
    // Opening for reading found no archive there: there are no events yet.
    bool missing() const;

    // Judges every channel of a data set after what was judged for it before, and stores the
    // events that began, grew or ended. A data set without an ID (0) judges nothing.
    JudgeResult judge(const LoggerDaten& d);

    // An event that happens at a moment (the logger's state, a run). Raised once: an event of the
    // same logger, channel, kind and start is not raised again.
    JudgeResult raise(const Event& e);

    // The outcome of an unattended attempt to read a logger. After silentAfter failures in a row a
    // silent-logger event is raised, once, until the logger is read again.
    JudgeResult runOutcome(const QString& logger, bool read, int silentAfter, const QString& detail);

    bool list(const EventFilter& f, QList<Event>& out);
    bool event(qint64 id, Event& e);
    // Acknowledges the events (those already acknowledged keep their first acknowledgement).
    // count: how many were acknowledged now.
    bool acknowledge(const QList<qint64>& ids, const QString& user, const QString& comment, int* count = nullptr);
    // Events not yet acknowledged.
    int unacknowledged();

    // The queue as one target sees it: entries queued since `since` (UTC; invalid: all) that the
    // target has not had delivered, oldest first.
    bool pending(const QString& target, const QDateTime& since, QList<Queued>& out);
    bool delivered(qint64 queueId, const QString& target);
    bool failed(qint64 queueId, const QString& target, const QString& error);
    // The target does not want this entry (its kinds, loggers or phases): settled without a message.
    bool notWanted(qint64 queueId, const QString& target);
    struct Undelivered {
        Queued entry;
        QString target, error;
        int attempts = 0;
    };
    // Entries that were tried and are not delivered yet.
    bool undelivered(QList<Undelivered>& out);

private:
    bool store(Event& e, bool& neu, bool& beendet);
    bool queue(qint64 eventId, Phase p);
    JudgeResult aufgeben();
    archive::Archive a_;
};

// Opens the archive (the configured one when url is empty) and judges the data set there: what
// the paths that bring records in call.
JudgeResult judgeIntoArchive(const LoggerDaten& d, const QString& url = {});

// The user name the acknowledgements and the events carry: the operating system's login.
QString currentUser();

} // namespace kv::alarms
