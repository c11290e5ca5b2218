#pragma once
// Points in time on the command line: ISO 8601 for scripts (with a UTC offset or "Z" when the
// moment must be unambiguous), and the date and time exactly as the program shows them (its
// regional date and time texts), so a time copied from a window, from "korvedat-cli info" or
// "status" can be pasted back.

#include <QString>

namespace kvcli {

// Reads "2026-12-10T08:00:00", "2026-10-25T02:30:00+01:00", "2026-10-25T00:30Z", "2026-12-10 08:00",
// "2026-12-10", or the program's own form such as "10.12.2026 08:00:00" (a time may end in an offset;
// a date alone: midnight, or the day's last second when tagesEnde). The result is the logger time
// (local standard time) of that moment: a clock time without an offset that the clock showed twice
// is its first pass. 0 when read; else the number of the program's text that says what is wrong
// (715 invalid date, 716 invalid time, 717 before 1990, 1950 skipped by the change to daylight
// saving time).
int ZeitpunktAusText(const QString& text, double& normal, bool tagesEnde = false);

// The message for a value of `option` that could not be read: what is wrong and the forms taken.
QString ZeitpunktFehler(const QString& option, const QString& text, int code);

} // namespace kvcli
