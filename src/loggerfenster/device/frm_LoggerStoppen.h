#pragma once
// The stop dialog: lists the loggers that are recording or waiting and stops the ticked ones, each
// after its own question. With a single connected logger the questions come without the dialog.

#include <QDialog>
#include <QList>

class QPushButton;

namespace kv {

class CL_Logger;
class frm_Logger;

class frm_LoggerStoppen : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerStoppen(QWidget* eltern = nullptr);
    ~frm_LoggerStoppen() override;

    // OK: asks and stops logger after logger. false when Cancel ended the questions (the dialog is
    // offered again for another choice).
    bool Stoppen();

    int AnzahlGelistet() const { return fenster_.size(); }
    int AnzahlVerbunden() const { return verbunden_; }
    frm_Logger* gelistet(int i) const; // 1-based, in list order
    // A single connected logger that is listed is stopped without showing the dialog.
    bool OhneDialog() const { return verbunden_ == 1 && fenster_.size() == 1; }

    CL_Logger* Logger1() const { return liste_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return abbrechen_; }

private:
    QList<int> fenster_;
    int verbunden_ = 0;
    bool pauseVorher_ = false;
    CL_Logger* liste_;
    QPushButton* ok_;
    QPushButton* abbrechen_;
};

// Opens the dialog modally (or runs its questions at once); attached to the "stop" command.
void LoggerStoppenDialog();

} // namespace kv
