#pragma once
// Alarm events in words, in the current language: for the status bar, the Alarms window, the
// command-line tool and the messages sent to a person.

#include "alarms/AlarmEvent.h"

#include <QString>

namespace kv::alarms {

QString kindText(Kind k);
// One line: what, which logger and channel, from when to when (local clock with its offset
// where the hour was repeated), the extreme and the limit.
QString describe(const Event& e);

} // namespace kv::alarms
