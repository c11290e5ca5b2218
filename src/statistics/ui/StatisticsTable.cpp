/*
 * Shows the figures of each series as one row, with the series' name as the row heading, and turns
 * the shown table back into tab-separated text. Because the first entry of a StatisticsRow or
 * StatisticsHeadings list names the series, figure c sits in widget column c - 1, and fill, cell
 * and text all keep that shift.
 */
#include "statistics/ui/StatisticsTable.h"

#include "statistics/StatisticsText.h"

#include <QHeaderView>

namespace kv {

StatisticsTable::StatisticsTable(QWidget* parent) : QTableWidget(parent) {
    setObjectName(QStringLiteral("grd_Statistik"));
    setColumnCount(StatisticsColumns - 1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    setWordWrap(false);
    setHeadings();
}

void StatisticsTable::setHeadings() {
    // The series' names are the row headings; the figures are the columns.
    const QStringList h = StatisticsHeadings();
    // The first heading labels the series, which has no widget column of its own; it is shown as
    // the table's tool tip instead.
    setHorizontalHeaderLabels(h.mid(1));
    setToolTip(h.first());
}

void StatisticsTable::fill(const QList<SeriesView>& series, const QList<SeriesStatistics>& results) {
    setHeadings();
    setRowCount(int(series.size()));
    QStringList names;
    bool temperature = false;
    for (qsizetype r = 0; r < series.size(); ++r) {
        // results.value(r) gives a default SeriesStatistics when results has fewer entries than
        // series.
        const QStringList t = StatisticsRow(series[r], results.value(r));
        names << t[ColumnSeries];
        temperature = temperature || series[r].temperature != TemperatureScale::None;
        for (int c = 1; c < StatisticsColumns; ++c) {
            auto* item = new QTableWidgetItem(t[c]);
            const bool zeit = c == ColumnMinimumTime || c == ColumnMaximumTime;
            item->setTextAlignment((zeit ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            setItem(int(r), c - 1, item);
        }
    }
    setVerticalHeaderLabels(names);
    // The MKT column stays hidden unless at least one series has a temperature scale; three series
    // with one temperature keep it shown.
    setColumnHidden(ColumnMkt - 1, !temperature);
}

QString StatisticsTable::cell(int row, int column) const {
    if (column == ColumnSeries) {
        const QTableWidgetItem* h = verticalHeaderItem(row);
        return h ? h->text() : QString();
    }
    const QTableWidgetItem* i = item(row, column - 1);
    return i ? i->text() : QString();
}

QString StatisticsTable::text() const {
    QStringList lines;
    QStringList head = StatisticsHeadings();
    QList<int> columns;
    for (int c = 0; c < StatisticsColumns; ++c)
        if (c == ColumnSeries || !isColumnHidden(c - 1)) columns << c;
    QStringList h;
    for (int c : columns) h << head[c];
    lines << h.join(u'\t');
    for (int r = 0; r < rowCount(); ++r) {
        QStringList l;
        for (int c : columns) l << cell(r, c);
        lines << l.join(u'\t');
    }
    return lines.join(u'\n') + u'\n';
}

} // namespace kv
