#pragma once
// The Extras page of a logger window: the statistics of every series over a chosen range (all
// data, a range of records typed as in the print dialog, or the visible range of a diagram that
// shows the window's series) and the activation energy of the mean kinetic temperature.

#include "statistics/SeriesStatistics.h"

#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class LoggerDaten;
class StatisticsTable;

class StatisticsPage : public QWidget {
    Q_OBJECT
public:
    enum RangeChoice : int { RangeAll = 0, RangeTable = 1, RangeDiagram = 2 };

    explicit StatisticsPage(QWidget* parent = nullptr);

    // The window's data and slot (for the diagrams that show it); the page only reads them.
    void setData(const LoggerDaten* d, int loggerSlot);
    void TexteSetzen();
    // The data changed: the range boxes take the new first and last record, the figures follow
    // when the page is next seen (at once when it is seen now).
    void dataChanged();
    // Computes and shows the figures now (a wrong range entry shows its message and false).
    bool refresh();

    // The range and energy the figures are computed for.
    StatisticsRange range() const { return range_; }
    double activationEnergy() const { return energy_; }

    QComboBox* cmb_Bereich() const { return choice_; }
    QComboBox* cmb_Diagramm() const { return diagram_; }
    QLineEdit* txb_StartDatum() const { return fromDate_; }
    QLineEdit* txb_StartZeit() const { return fromTime_; }
    QLineEdit* txb_StoppDatum() const { return toDate_; }
    QLineEdit* txb_StoppZeit() const { return toTime_; }
    QLineEdit* txb_Aktivierungsenergie() const { return energyBox_; }
    QPushButton* btn_Kopieren() const { return copy_; }
    StatisticsTable* grd_Statistik() const { return table_; }
    QLabel* lbl_Meldung() const { return note_; }

signals:
    void aktivitaet();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void choiceChanged();
    void fillDiagrams();
    void takeEnergy();
    bool readTableRange(StatisticsRange& r);
    void allDataIntoBoxes();

    const LoggerDaten* data_ = nullptr;
    int slot_ = 0;
    bool stale_ = true;
    StatisticsRange range_;
    double energy_ = DefaultActivationEnergy;

    QGroupBox* rangeBox_;
    QComboBox* choice_;
    QComboBox* diagram_;
    QLabel *fromLabel_, *toLabel_;
    QLineEdit *fromDate_, *fromTime_, *toDate_, *toTime_;
    QPushButton* allButton_;
    QLabel* energyLabel_;
    QLineEdit* energyBox_;
    QPushButton* copy_;
    QLabel* note_;
    StatisticsTable* table_;
};

} // namespace kv
