#pragma once
// A read-only table of statistics: one row per series, one column per figure.

#include "statistics/SeriesStatistics.h"

#include <QTableWidget>

namespace kv {

class StatisticsTable : public QTableWidget {
    Q_OBJECT
public:
    explicit StatisticsTable(QWidget* parent = nullptr);

    // Headings in the current language; the MKT column only when a series is a temperature.
    void fill(const QList<SeriesView>& series, const QList<SeriesStatistics>& results);
    void setHeadings();
    // The table as tab-separated text with the headings (for the clipboard).
    QString text() const;
    // The cell text of a row and figure (StatisticsColumn).
    QString cell(int row, int column) const;
};

} // namespace kv
