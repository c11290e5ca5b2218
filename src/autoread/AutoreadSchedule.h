#pragma once
// When an operation runs. Nominal times are the PC's clock time (date serials, daylight saving
// included), as the person sets them up:
// - each day at the clock time;
// - each week on the weekday at the clock time;
// - each month on day n at the clock time; a month without day n (the 31st in April, the 30th in
//   February) runs on its last day instead, so no month is left out.
// A clock time the change to daylight saving skips (02:30 on that night) is due from the first
// moment after the change (03:00); one the change back passes twice runs once, at the first pass.

#include "autoread/AutoreadOperation.h"

namespace kv::autoread {

// The first nominal time strictly after `nach` (PC clock time).
double nextNominal(const Operation& op, double nach);
// The nominal time the operation waits for: the first after the last one done (or after it was set
// up, when it never ran).
double pendingNominal(const Operation& op);
// Due at `jetzt` (PC clock time): active and its pending nominal time has come. Missed nominal
// times are not run one by one: a run catches them all up.
bool isDue(const Operation& op, double jetzt);
// The newest nominal time at or before `jetzt` that the run done now stands for (what is stored as
// done afterwards, so missed ones are not repeated).
double latestNominalUpTo(const Operation& op, double jetzt);
// Seconds from `jetzt` to `nominal`, both PC clock time, as they really pass: a daylight-saving change
// in between lengthens or shortens the wait by its hour.
double secondsUntil(double nominal, double jetzt);

} // namespace kv::autoread

namespace kv::autoread {
// "each week, Monday 02:30" in the current language.
QString scheduleText(const Operation& op);
// The weekday's name, 1 Monday .. 7 Sunday.
QString weekdayName(int tag);
}
