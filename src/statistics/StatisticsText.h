#pragma once
// Statistics as the program shows them: values with the series' decimals and unit, times as the
// PC's clock time in the regional date and time form, durations as duration texts. The logger
// window's Extras page, the diagram, the table report and the command line all show these texts.

#include "statistics/SeriesStatistics.h"

#include <QStringList>

namespace kv {

// The figures in the order of the columns (the series' name comes first, in a column of its own).
enum StatisticsColumn : int {
    ColumnSeries = 0,
    ColumnCount,
    ColumnErrors,
    ColumnMinimum,
    ColumnMinimumTime,
    ColumnMaximum,
    ColumnMaximumTime,
    ColumnMean,
    ColumnDeviation,
    ColumnAbove,
    ColumnBelow,
    ColumnMkt,
    StatisticsColumns
};

// Column headings in the current language.
QStringList StatisticsHeadings();
// One row of texts; a figure that does not exist (no values, no limits, no temperature) is "---".
QStringList StatisticsRow(const SeriesView& s, const SeriesStatistics& r);

// A value with the series' decimals and unit.
QString StatisticsValue(const SeriesView& s, double v);
// A logger time as the PC's clock time.
QString StatisticsTime(double loggerTime);

// The activation energy typed by a person (either decimal separator); false unless a number > 0.
bool ActivationEnergyFromText(const QString& text, double& kJPerMol);
QString ActivationEnergyText(double kJPerMol);

} // namespace kv
