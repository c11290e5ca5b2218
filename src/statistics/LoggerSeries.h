#pragma once
// The series of a logger window's data as the statistics see them.

#include "statistics/SeriesStatistics.h"

namespace kv {

class LoggerDaten;

// Series s (from 1) of the data: values, times, decimals, unit, alarm limits and temperature scale.
// The view points into the data's value block; it stays valid while the data are not changed.
SeriesView LoggerSeries(const LoggerDaten& d, int s);
QList<SeriesView> AllLoggerSeries(const LoggerDaten& d);

// The name a series is listed under: its designation, else its number and unit ("2 [%RH]").
QString LoggerSeriesName(const LoggerDaten& d, int s);

// Temperature scale of a unit (°C, °F, K); the bus library's unit code where no unit text is known.
TemperatureScale TemperatureScaleOf(qint32 unitCode, const QString& unit);

} // namespace kv
