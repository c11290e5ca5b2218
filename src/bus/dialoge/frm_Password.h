#pragma once
// The password of a dial-up connection whose far end asks for one. The password kept for the
// connection is offered; ticking "Save password" keeps what was typed, unticking forgets it.
// Passwords live in the operating system's credential store, never in the settings.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kv {

class frm_Password : public QDialog {
    Q_OBJECT
public:
    explicit frm_Password(const QString& verbindungsName, QWidget* eltern = nullptr);

    bool LoginSucceeded = false;

    QLineEdit* txb_Password() const { return txb_Password_; }
    QCheckBox* chk_SavePassword() const { return chk_SavePassword_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return cancel_; }

    void btn_OK_Click();
    void btn_Cancel_Click() { reject(); }
    void reject() override; // Cancel, Escape and the close button alike

private:
    QString name_;
    QLineEdit* txb_Password_;
    QCheckBox* chk_SavePassword_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

} // namespace kv
