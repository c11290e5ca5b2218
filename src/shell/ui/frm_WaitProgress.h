#pragma once
// The shared progress window of long operations: caption, progress bar, a remaining-work label and an
// optional Cancel button. Long operations read Cancel between their steps.

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kv {

class frm_WaitProgress : public QDialog {
    Q_OBJECT
public:
    // The one progress window, created on first use (modeless, over the main window).
    static frm_WaitProgress& instanz();
    static void entladen();           // closes and destroys it, if it exists
    static bool geladen();

    bool Cancel = false;
    void setShowCancel(bool zeigen);  // also resets Cancel
    bool showCancel() const;

    QProgressBar* ProgressBar() const { return bar_; }
    QLabel* lbl_Rest() const { return rest_; }
    QPushButton* btn_Cancel() const { return cancel_; }

protected:
    bool event(QEvent* e) override;

private:
    explicit frm_WaitProgress(QWidget* eltern);
    void passeHoeheAn();
    void abbrechen();
    QProgressBar* bar_;
    QLabel* rest_;
    QPushButton* cancel_;
};

} // namespace kv
