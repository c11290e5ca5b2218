#pragma once
// The connection dialog: in configure mode the list of connections is edited; in connect mode a
// connection is chosen and opened, and the search dialog follows (or, for a single-logger cable,
// the logger at address 1 is opened directly).

#include <QDialog>

class QPushButton;

namespace kv {

class CL_Connections;

class frm_ConfigAnschluss : public QDialog {
    Q_OBJECT
public:
    explicit frm_ConfigAnschluss(bool showForOpeningLogger, QWidget* eltern = nullptr);

    const bool ShowForOpeningLogger;

    CL_Connections* CL_Connections_() const { return liste_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return cancel_; }

    void Aktivieren(); // connect mode: an open connection goes straight to the search
    void btn_OK_Click();
    void btn_Cancel_Click() { reject(); }
    void reject() override; // Cancel, Escape and the close button alike

protected:
    void showEvent(QShowEvent* e) override;

private:
    void okFreigeben();
    void einzelloggerOeffnen();

    CL_Connections* liste_;
    QPushButton* ok_;
    QPushButton* cancel_;
    bool aktiviert_ = false;
};

// Text of the connection list shown in the about box (kept from the last connection dialog).
QString& ConnVersionsText();
// Shows the search dialog for the named connection, modally.
void SuchDialogZeigen(const QString& anschlussName, QWidget* eltern);

} // namespace kv
