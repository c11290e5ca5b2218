#pragma once
// Judges the records of one channel for limit excursions and sensor faults, once: what was judged
// is remembered in a small state that goes from one readout to the next, so records that come in
// again (an overlapping readout, a re-read, an import of overlapping files) raise nothing twice, and
// an excursion that goes on across two readouts stays one event that is extended.
//
// Rules (docs/alarms.md has a worked example):
// - A record is above when value >= upper limit and below when value <= lower limit, the rule the
//   data table and the statistics use. A channel whose two limits are both 0 has no limits set.
// - Every record stands for one record cycle (statistics' rule). An excursion begins with the first
//   record beyond the limit; it becomes an event once the records beyond it stand for at least the
//   alarm delay (delay 0: at once). It ends with the first record back within, which is its end.
// - Error values (device codes, above 13056) are sensor faults: one event per run of them, with no
//   delay. They neither end nor extend an excursion.

#include "alarms/AlarmEvent.h"
#include "statistics/SeriesStatistics.h"

#include <QList>

namespace kv::alarms {

struct ChannelState {
    double judgedUntil = 0;   // time of the last record judged; 0: none yet
    // The run beyond a limit going on at judgedUntil (side 0: none).
    int side = 0;             // +1 above, -1 below
    double runStart = 0;
    double runSeconds = 0;    // time the records beyond the limit stand for so far
    double extreme = 0, extremeTime = 0;
    bool raised = false;      // the run lasted the delay: it is an event
    qint64 eventId = 0;       // that event once stored
    // A run of error values going on.
    bool inError = false;
    double errorStart = 0;
    qint32 errorCode = 0;
    qint64 errorEventId = 0;
};

// Judges the records of `v` after st.judgedUntil and moves the state on. Returns the events that
// began, grew or ended: an id of 0 is a new event, any other the stored one the state referred to.
// Store each and give a new one's id back with setStoredId, so the next readout extends it.
QList<Event> judgeSeries(const SeriesView& v, const QString& logger, int channel, int delayMinutes,
                         ChannelState& st);

// Gives the state the id a new event got when it was stored (nothing when the event is closed).
void setStoredId(ChannelState& st, const Event& e, qint64 id);

} // namespace kv::alarms
