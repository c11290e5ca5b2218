#pragma once
// Statistics of measured series over a time range.
//
// A series is seen through SeriesView: equidistant records (start + (i - 1) x cycle), the values
// with a stride (a logger window keeps its series interleaved record by record), the decimals,
// the unit and the alarm limits. Logger windows and calculated series both fit that view, so the
// same code serves the logger window, the diagram, the table report and the command line.
//
// Rules:
// - A value above FehlerwertgrenzeExport (13056) is an error value: it is counted apart and takes
//   part in nothing else.
// - Minimum and maximum carry the time of their first occurrence in the range.
// - The standard deviation is the sample deviation (divisor n - 1); it needs two values.
// - Time above / below the limits: every valid record stands for one record cycle (the time
//   until the next record; for a series without a fixed cycle the last record stands for the
//   interval before it). A record counts as above when value >= upper limit and as below when
//   value <= lower limit, the same rule the data table uses to colour alarm values. Error values
//   count no time.
// - Mean kinetic temperature (temperature series only): with T_i the valid values in kelvin,
//   MKT = (dH / R) / -ln( sum(exp(-dH / (R T_i))) / n ), R = 8.3144 J/(mol K), dH the activation
//   energy (83.144 kJ/mol unless chosen otherwise). It is given in the series' own unit.

#include <QList>
#include <QString>
#include <QtGlobal>
#include <limits>

namespace kv {

// Scale of a temperature series; None for every other kind.
enum class TemperatureScale { None, Celsius, Fahrenheit, Kelvin };

// Gas constant and default activation energy of the mean kinetic temperature.
constexpr double GasConstant = 8.3144;               // J / (mol K)
constexpr double DefaultActivationEnergy = 83.144;   // kJ / mol

struct SeriesView {
    const double* values = nullptr; // value of record 1
    qsizetype count = 0;            // records
    qsizetype stride = 1;           // distance between the values of two consecutive records
    double start = 0;               // date serial (logger time) of record 1
    double cycleSeconds = 0;        // record cycle
    // Series without a fixed cycle give one ascending time per record instead (stride 1).
    const double* times = nullptr;
    int decimals = 0;
    QString name;                   // designation, or the unit in brackets where there is none
    QString unit;
    bool hasLimits = false;
    double upperLimit = 0, lowerLimit = 0;
    TemperatureScale temperature = TemperatureScale::None;

    double value(qsizetype i) const { return values[i * stride]; } // 0-based
    double time(qsizetype i) const { return times ? times[i] : start + double(i) * cycleSeconds / 86400.0; }
    // Seconds record i stands for: the time until the next record (the last one: the one before).
    double weightSeconds(qsizetype i) const;
};

// Which records a statistic covers: everything, or the records whose times lie within
// [from, to] (logger time, both ends included).
struct StatisticsRange {
    bool whole = true;
    double from = 0, to = 0;

    static StatisticsRange all() { return {}; }
    static StatisticsRange between(double a, double b) { return {false, a, b}; }
};

struct SeriesStatistics {
    qsizetype first = 0, last = -1;  // 0-based records of the range; last < first: none
    qsizetype records = 0;           // records in the range (valid and error values)
    qsizetype count = 0;             // valid values
    qsizetype errors = 0;            // error values
    double minimum = 0, maximum = 0; // valid only when count > 0
    double minimumTime = 0, maximumTime = 0;
    double mean = 0;
    double deviation = 0;            // valid only when count > 1
    bool hasLimits = false;
    double secondsAbove = 0, secondsBelow = 0;
    bool hasMkt = false;             // a temperature series with at least one valid value
    double mkt = 0;                  // in the series' unit
    double rangeFrom = 0, rangeTo = 0; // times of the first and last record of the range

    bool hasValues() const { return count > 0; }
    bool hasDeviation() const { return count > 1; }
};

// The 0-based records [first, last] of a series that lie in the range.
void RecordsInRange(const SeriesView& s, const StatisticsRange& r, qsizetype& first, qsizetype& last);

// Statistics of one series; activationEnergy in kJ/mol.
SeriesStatistics ComputeStatistics(const SeriesView& s, const StatisticsRange& r,
                                   double activationEnergy = DefaultActivationEnergy);

// Statistics of several series at once. Series that share one value block are walked together in
// slices that stay in the cache, so many series cost little more than one.
QList<SeriesStatistics> ComputeStatistics(const QList<SeriesView>& s, const StatisticsRange& r,
                                          double activationEnergy = DefaultActivationEnergy);

// Mean kinetic temperature of kelvin values (for checks and for callers with plain numbers).
double MeanKineticTemperatureKelvin(const double* kelvin, qsizetype n,
                                    double activationEnergy = DefaultActivationEnergy);

double ToKelvin(double v, TemperatureScale s);
double FromKelvin(double k, TemperatureScale s);
// The scale a unit text names ("°C", "°F", "K"); None for any other unit.
TemperatureScale TemperatureScaleOfUnit(const QString& unit);

} // namespace kv
