#pragma once
// The dialog that adds or edits a function: its kind with the kind's description, name, unit,
// decimal places, the kind's parameters, and its sources ticked in a list like the diagram's
// series list (series of logger windows holding data, and functions of function windows).

#include "functions/ui/FunctionWindow.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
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
    QLabel* orderLabel() const { return order_; }
    // The sources in the order they will be used (ticked order; humidity before temperature).
    QList<SourceRef> chosenSources() const;
    // The OK command: checks the entries (one message for the first fault) and accepts.
    bool ok();

private:
    struct Choice {
        SourceRef ref;
        QString unit;
    };
    void fillSources();
    void kindChanged();
    void ticksChanged();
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
    QLabel* order_;
    QPushButton* okButton_;
    QList<QList<Choice>> choices_;          // per group of the list, per series
    QList<QPair<int, int>> ticked_;         // (group, series) in the order they were ticked
    QString lastDefaultName_, lastDefaultUnit_;
};

} // namespace kv::functions
