/*
 * Walks one channel's records in time order and turns them into alarm events, carrying a
 * ChannelState from one call to the next. Records at or before judgedUntil are skipped, so a
 * re-read raises nothing twice. Error values open and close a sensor-fault run without touching
 * the excursion run. Values beyond a limit build a run that becomes an event once its summed
 * record weights reach the delay. The caller stores each returned event and hands a new one's id
 * back through setStoredId, so the next call extends that stored event.
 */
#include "alarms/ExcursionJudge.h"

#include "data/LoggerDaten.h"

#include <cmath>

namespace kv::alarms {

namespace {

// The id is whatever the state holds: 0 until setStoredId has given it the stored event's id.
Event excursionEvent(const ChannelState& st, const SeriesView& v, const QString& logger, int channel) {
    Event e;
    e.id = st.eventId;
    e.logger = logger;
    e.channel = channel;
    e.kind = st.side > 0 ? Kind::Above : Kind::Below;
    e.start = st.runStart;
    e.extreme = st.extreme;
    e.extremeTime = st.extremeTime;
    e.limit = st.side > 0 ? v.upperLimit : v.lowerLimit;
    return e;
}

Event errorEvent(const ChannelState& st, const QString& logger, int channel) {
    Event e;
    e.id = st.errorEventId;
    e.logger = logger;
    e.channel = channel;
    e.kind = Kind::SensorError;
    e.start = st.errorStart;
    e.code = st.errorCode;
    return e;
}

// Puts e into the list, replacing an earlier change of the same event in this call.
void merken(QList<Event>& out, const Event& e) {
    for (Event& f : out)
        if (f.kind == e.kind && f.start == e.start && f.channel == e.channel) {
            f = e;
            return;
        }
    out << e;
}

} // namespace

QList<Event> judgeSeries(const SeriesView& v, const QString& logger, int channel, int delayMinutes,
                         ChannelState& st) {
    QList<Event> out;
    const double delaySeconds = double(qMax(0, delayMinutes)) * 60.0;
    const double upper = v.upperLimit, lower = v.lowerLimit;
    for (qsizetype i = 0; i < v.count; ++i) {
        const double t = v.time(i);
        // judgedUntil moves on even for records that are skipped below, such as NaN values, so
        // they are not looked at again.
        if (t <= st.judgedUntil) continue;   // judged by an earlier readout
        st.judgedUntil = t;
        const double x = v.value(i);
        if (std::isnan(x)) continue;   // no value at all: it neither begins nor ends anything
        if (x > FehlerwertgrenzeExport) {
            // The code comes from FehlerCode when the value is a proper error value, and from the
            // truncated value otherwise.
            const qint32 code = IstFehlerwert(x) ? FehlerCode(x) : qint32(x);
            if (!st.inError) {
                st.inError = true;
                st.errorStart = t;
                st.errorCode = code;
                st.errorEventId = 0;
                merken(out, errorEvent(st, logger, channel));
            }
            continue;
        }
        // The first valid record after a fault run closes the fault event at this record's time.
        // The excursion state was left alone during the fault run, so the run then carries on.
        if (st.inError) {
            Event e = errorEvent(st, logger, channel);
            e.end = t;
            merken(out, e);
            st.inError = false;
            st.errorEventId = 0;
        }
        const int side = !v.hasLimits ? 0 : x >= upper ? 1 : x <= lower ? -1 : 0;
        // A change straight from above to below ends the old run and starts a new one on this same
        // record.
        if (st.side != 0 && side != st.side) {
            // The run ends here: an event gets its end, a run shorter than the delay is forgotten.
            if (st.raised) {
                Event e = excursionEvent(st, v, logger, channel);
                e.end = t;
                merken(out, e);
            }
            st.side = 0;
            st.raised = false;
            st.eventId = 0;
        }
        if (side == 0) continue;
        const double w = v.weightSeconds(i);
        if (st.side == 0) {
            st.side = side;
            st.runStart = t;
            st.runSeconds = 0;
            st.extreme = x;
            st.extremeTime = t;
        } else if ((side > 0 && x > st.extreme) || (side < 0 && x < st.extreme)) {
            st.extreme = x;
            st.extremeTime = t;
        }
        st.runSeconds += w;
        const bool warSchon = st.raised;
        // Example: with a delay of 10 minutes (600 s) and records of 300 s each, the first record
        // beyond the limit gives 300 s and raises nothing. The second gives 600 s, which raises
        // the event. A delay of 0 raises on the first record.
        if (!st.raised && st.runSeconds >= delaySeconds) st.raised = true;
        // Emits when the run has just been raised, or when this record set a new extreme. At the
        // start of a run extremeTime equals t, so a delay of 0 emits at once.
        if (st.raised && (!warSchon || st.extremeTime == t)) merken(out, excursionEvent(st, v, logger, channel));
    }
    // An open excursion that grew only in length is reported once more, so its store shows how long.
    if (st.raised && st.eventId != 0) {
        bool drin = false;
        for (const Event& e : out) drin = drin || (e.id == st.eventId && e.kind != Kind::SensorError);
        if (!drin && st.judgedUntil > st.runStart) merken(out, excursionEvent(st, v, logger, channel));
    }
    return out;
}

// Only open events take an id. Matching on the start time keeps an id from reaching a newer run or
// fault run that began after the event was returned.
void setStoredId(ChannelState& st, const Event& e, qint64 id) {
    if (!e.open()) return;
    if (e.kind == Kind::SensorError) {
        if (st.inError && st.errorStart == e.start) st.errorEventId = id;
    } else if (st.raised && st.runStart == e.start) {
        st.eventId = id;
    }
}

} // namespace kv::alarms
