#pragma once
// The alarms in the program: records that come into a window are judged in the configured
// archive, and the status bar shows the alarms not yet acknowledged.

namespace kv::alarms {

void wireAlarms();
// Shows the count of alarms not acknowledged in the status bar (hidden when there are none).
void showUnacknowledged(int n);

} // namespace kv::alarms
