#pragma once
// The alarm settings kept in the program settings (section "Alarms").

namespace kv::alarms {

// Failed unattended attempts in a row after which a logger counts as silent (default 2).
int silentAfterRuns();
bool setSilentAfterRuns(int n);

} // namespace kv::alarms
