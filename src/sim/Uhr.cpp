/*
 * Reads the PC's UTC time and adds the zone's standard offset, never the daylight-saving one,
 * counting seconds from the serial origin.
 */
#include "Uhr.h"

#include <QDateTime>
#include <QTimeZone>

namespace sim {

double Uhr::echtSekunden() {
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const int normalVersatz = QTimeZone::systemTimeZone().standardTimeOffset(utc);
    constexpr double kUnixEpocheSerial = 25569.0;
    return kUnixEpocheSerial * kSekundenProTag + double(utc.toMSecsSinceEpoch()) / 1000.0 + normalVersatz;
}

} // namespace sim
