#pragma once
// The dialog that creates a diagram or adds series to one: every logger window that holds data
// is a group of the tick list, each of its channels an entry. OK hands the ticked channels to the
// diagram window (a new one, made on the first series that finds its logger window).

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class CL_Kurven;

class frm_DiagrammOeffnen : public QDialog {
    Q_OBJECT
public:
    // neu: create a new diagram (index 0); else add to the diagram window in slot `index`.
    frm_DiagrammOeffnen(bool neu, int index, QWidget* eltern = nullptr);

    bool DiagrammNeuOeffnen;
    int DiagrammIndex;   // after OK: the slot of the diagram the series went to (0: none)

    CL_Kurven* Kurven1() const { return kurven_; }
    QLineEdit* txb_Name() const { return name_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return cancel_; }
    // The OK command (also what the OK button runs).
    void btn_OK_Click();

private:
    void laden();
    // Per group of the list: the series kind and slot of a further source (0, 0 for a logger window).
    QList<QPair<int, int>> quellen_;
    CL_Kurven* kurven_;
    QLabel* txtName_;
    QLineEdit* name_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The slot the next new diagram window will take.
int NaechsterDiagrammSlot();
// The new-diagram and add-series commands: the dialog, modal (nothing while a readout runs).
void DiagrammDialogZeigen(bool neu, int index);

} // namespace kv
