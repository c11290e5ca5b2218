/*
 * Hands every configured target what is queued for it. For each target it reads the queue entries
 * since the target was created, marks those the target does not want, delivers the rest in one
 * deliver call and writes each outcome back to the store. ok turns false when any read, store
 * write or delivery fails, and errors collects store failures plus the first delivery error of
 * each target.
 */
#include "alarms/notify/Pending.h"

#include "alarms/notify/Notify.h"
#include "shell/core/Texte.h"

namespace kv::alarms {

PendingOutcome deliverPending(AlarmStore& store) {
    PendingOutcome r;
    const int digest = digestAbove();
    for (const Target& t : loadTargets()) {
        QList<Queued> q;
        // When the queue cannot be read, only this target is skipped and the others still get
        // their turn.
        if (!store.pending(t.name, t.created, q)) {
            r.ok = false;
            r.errors << LeseText(2127).arg(t.name, store.error());
            continue;
        }
        QList<Notification> due;
        for (const Queued& w : q) {
            if (wants(t, w.event, w.phase)) {
                Notification n;
                n.id = w.id;
                n.event = w.event;
                n.phase = w.phase;
                due << n;
            } else if (!store.notWanted(w.id, t.name)) {
                r.ok = false;
            }
        }
        if (due.isEmpty()) continue;
        const QList<DeliveryResult> ergebnis = deliver(t, due, digest);
        QString fehler;
        for (int i = 0; i < due.size(); ++i) {
            // value(i) gives a default result with ok false if deliver returned fewer results than
            // notifications.
            const DeliveryResult d = ergebnis.value(i);
            const bool gemerkt = d.ok ? store.delivered(due[i].id, t.name) : store.failed(due[i].id, t.name, d.error);
            if (d.ok) {
                ++r.delivered;
            } else {
                ++r.failed;
                // Only the first delivery error of a target is kept, so many failed messages add
                // one line to errors.
                if (fehler.isEmpty()) fehler = d.error;
            }
            // A delivery that happened but could not be noted would be sent again: said, not hidden.
            if (!gemerkt) {
                r.ok = false;
                r.errors << LeseText(2127).arg(t.name, store.error());
            }
        }
        if (!fehler.isEmpty()) {
            r.ok = false;
            r.errors << LeseText(2127).arg(t.name, fehler);
        }
    }
    return r;
}

} // namespace kv::alarms
