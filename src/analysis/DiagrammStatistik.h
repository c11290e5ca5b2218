#pragma once
// The statistics of a diagram's series over its visible time range, in a small window of the
// diagram window that follows every zoom and pan.

#include "statistics/SeriesStatistics.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace kv {

class DiagrammControl;
class StatisticsTable;

// The diagram's series as the statistics see them: values and times from the diagram, decimals,
// alarm limits and temperature scale from the source window where it is still open.
QList<SeriesView> DiagrammStatistikReihen(const DiagrammControl& d);

class frm_DiagrammStatistik : public QDialog {
    Q_OBJECT
public:
    frm_DiagrammStatistik(DiagrammControl& diagramm, QWidget* eltern);

    // Computes again for the range visible now.
    void aktualisieren();
    StatisticsTable* grd_Statistik() const { return tabelle_; }
    QLabel* lbl_Bereich() const { return bereich_; }

private:
    void groesseAnpassen();

    DiagrammControl& diagramm_;
    QLabel* bereich_;
    QPushButton* kopieren_;
    StatisticsTable* tabelle_;
};

} // namespace kv
