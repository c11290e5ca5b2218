#pragma once
// Configuration > Autoread Function: the operation list with add, edit, delete, activate or
// deactivate, and run now. Every change is stored at once.

#include "autoread/AutoreadOperation.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

namespace kv::autoread {

class AutoreadListDialog : public QDialog {
    Q_OBJECT
public:
    explicit AutoreadListDialog(QWidget* eltern = nullptr);

    // The commands behind the buttons (public for the tests).
    void add();
    void edit();
    void remove();
    void toggleActive();
    void runNow();

    QTableWidget* table() const { return tabelle_; }
    QLabel* status() const { return status_; }
    const QList<Operation>& operations() const { return ops_; }
    QPushButton* activeButton() const { return aktiv_; }
    // Opens the editor; tests replace it (true when the person pressed OK).
    std::function<bool(Operation& op, const QStringList& andereNamen)> editor;

private:
    void fuellen(int auswahl);
    int gewaehlt() const;
    bool speichern();
    void knoepfeAnpassen();
    QList<Operation> ops_;
    QTableWidget* tabelle_;
    QLabel* status_;
    QPushButton *neu_, *bearbeiten_, *loeschen_, *aktiv_, *jetzt_;
};

} // namespace kv::autoread
