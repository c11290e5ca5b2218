#pragma once
// The dialog that adds or edits a function: its kind with the kind's description, name, unit,
// decimal places, the kind's parameters, and its sources: ticked in a list like the diagram's
// series list (series of logger windows holding data, and functions of function windows), the
// order of ticking shown beside it; or, for the kinds whose sources play a role (dew point and
// absolute humidity: relative humidity and temperature), one choice per role, each checked
// against the unit the role needs.

#include "functions/ui/FunctionWindow.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QStackedWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;

namespace kv {
class CL_Kurven;
}

namespace kv::functions {

class FunctionDialog : public QDialog {
    Q_OBJECT
public:
    // index 0 adds a function to `target`; else function `index` (from 1) is edited.
    FunctionDialog(FunctionWindow* target, int index, QWidget* parent = nullptr);

    // After OK: the function and its sources, in the order they are used.
    Definition definition;
    QList<SourceRef> sources;

    QListWidget* kindList() const { return kinds_; }
    QLabel* description() const { return description_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* unitEdit() const { return unit_; }
    QSpinBox* decimalsBox() const { return decimals_; }
    QLineEdit* scaleEdit() const { return scale_; }
    QLineEdit* offsetEdit() const { return offset_; }
    QSpinBox* countBox() const { return count_; }
    CL_Kurven* sourceList() const { return list_; }
    // Beside the list: its heading and the ticked sources in their order.
    QLabel* orderLabel() const { return orderTitle_; }
    QListWidget* orderList() const { return order_; }
    // The role choices (dew point, absolute humidity): relative humidity and temperature.
    QComboBox* humidityBox() const { return humidity_; }
    QComboBox* temperatureBox() const { return temperature_; }
    // Says which chosen source does not have the unit its role needs (hidden when all fit).
    QLabel* unitWarning() const { return warning_; }
    // The sources in the order they will be used: the ticked order, or humidity then temperature.
    QList<SourceRef> chosenSources() const;

    enum class Role { Humidity, Temperature };
    // Whether a unit fits a role: a relative humidity in %, a temperature in °C.
    static bool unitFits(Role r, const QString& unit);
    // The kind chooses its sources by role (dew point, absolute humidity).
    static bool hasRoles(Kind k) { return k == Kind::DewPoint || k == Kind::AbsoluteHumidity; }
    // The OK command: checks the entries (one message for the first fault) and accepts.
    bool ok();

protected:
    void showEvent(QShowEvent* e) override;

private:
    struct Choice {
        SourceRef ref;
        QString unit;
    };
    void fillSources();
    void fillRoles();
    void kindChanged();
    void ticksChanged();
    void rolesChanged();
    void fitWidths();
    // The warning for a role whose source does not fit; empty when it fits or is not chosen.
    QString roleWarning(Role r) const;
    const Choice* roleChoice(Role r) const;
    Kind kind() const;

    FunctionWindow* target_;
    int index_;
    QListWidget* kinds_;
    QLabel* description_;
    QLineEdit* name_;
    QLineEdit* unit_;
    QSpinBox* decimals_;
    QLabel* scaleLabel_;
    QLineEdit* scale_;
    QLabel* offsetLabel_;
    QLineEdit* offset_;
    QLabel* countLabel_;
    QSpinBox* count_;
    CL_Kurven* list_;
    QLabel* orderTitle_;
    QListWidget* order_;
    QStackedWidget* sourcePages_;
    QComboBox* humidity_;
    QComboBox* temperature_;
    QLabel* warning_;
    QPushButton* okButton_;
    QList<QList<Choice>> choices_;          // per group of the list, per series
    QList<Choice> flat_;                    // every source in list order (the role boxes' entries)
    QStringList flatNames_;
    QList<QPair<int, int>> ticked_;         // (group, series) in the order they were ticked
    QString lastDefaultName_, lastDefaultUnit_;
    bool sized_ = false;
};

} // namespace kv::functions
