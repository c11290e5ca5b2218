/*
 * Maps alarm kinds to and from stable text keys through one shared table, and measures how long an
 * event lasted.
 */
#include "alarms/AlarmEvent.h"

#include <array>
#include <utility>

namespace kv::alarms {

namespace {
constexpr std::array<std::pair<Kind, const char*>, 11> kKeys{{
    {Kind::Above, "above"},
    {Kind::Below, "below"},
    {Kind::SensorError, "sensor-error"},
    {Kind::DeviceAlarm, "device-alarm"},
    {Kind::LowBattery, "low-battery"},
    {Kind::SystemError, "system-error"},
    {Kind::MemoryNearlyFull, "memory-nearly-full"},
    {Kind::ClockOff, "clock-off"},
    {Kind::SilentLogger, "silent-logger"},
    {Kind::RunFailed, "run-failed"},
    {Kind::KeepAlive, "keep-alive"},
}};
} // namespace

QString kindKey(Kind k) {
    for (const auto& [kind, key] : kKeys)
        if (kind == k) return QString::fromLatin1(key);
    return {};
}

// Returns false and leaves k untouched for an unknown key; matching is case-sensitive.
bool kindFromKey(const QString& key, Kind& k) {
    for (const auto& [kind, name] : kKeys)
        if (key == QLatin1String(name)) {
            k = kind;
            return true;
        }
    return false;
}

bool hasDuration(Kind k) {
    return k == Kind::Above || k == Kind::Below || k == Kind::SensorError;
}

double Event::durationSeconds(double until) const {
    // An open event (end 0) is measured up to until. For example, start 45000.0, end 0 and until
    // 45000.5 give 0.5 × 86400 = 43200 seconds; an end not after start gives 0.
    const double bis = end != 0 ? end : until;
    return bis > start ? (bis - start) * 86400.0 : 0.0;
}

} // namespace kv::alarms
