#pragma once
// The clear dialog: one ticked box per connected logger that holds something to clear; OK stops
// recording loggers and clears the memories of the ticked ones.

#include <QDialog>
#include <QList>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace kv {

class frm_Logger;

class frm_LoggerLoeschen : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerLoeschen(QWidget* eltern = nullptr);
    ~frm_LoggerLoeschen() override;

    // OK: asks once, then stops and clears. false when the question was cancelled.
    bool Loeschen();

    int AnzahlKaesten() const { return fenster_.size(); }
    int AnzahlVerbunden() const { return verbunden_; }
    frm_Logger* gelistet(int i) const; // 1-based, in box order
    QCheckBox* chk_Logger(int i) const { return kaesten_.value(i - 1); }
    // A single connected logger that has a box is cleared without showing the dialog.
    bool OhneDialog() const { return verbunden_ == 1 && fenster_.size() == 1; }

    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return abbrechen_; }

private:
    QList<int> fenster_;
    QList<QCheckBox*> kaesten_;
    int verbunden_ = 0;
    QPushButton* ok_;
    QPushButton* abbrechen_;
};

// Opens the dialog modally (or clears at once); attached to the "clear" command.
void LoggerLoeschenDialog();

} // namespace kv
