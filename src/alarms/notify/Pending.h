#pragma once
// Delivers what the alarm queue holds for every notification target. What cannot be delivered
// stays queued for the next attempt and is listed; nothing is dropped.

#include "alarms/AlarmStore.h"

#include <QStringList>

namespace kv::alarms {

struct PendingOutcome {
    bool ok = true;       // everything due was delivered
    int delivered = 0;    // queue entries delivered now
    int failed = 0;       // entries that stay undelivered
    QStringList errors;   // one line per target that failed, in the user's language
};

PendingOutcome deliverPending(AlarmStore& store);

} // namespace kv::alarms
