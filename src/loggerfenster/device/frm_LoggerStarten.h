#pragma once
// The start dialog: which loggers, when and on what condition they start, their cycle and memory
// mode. OK programs and starts the ticked loggers in one go and reads them again.

#include <QDialog>
#include <QList>
#include <QTimer>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class CL_Logger;
class frm_Logger;
class StartKlammer;

class frm_LoggerStarten : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerStarten(QWidget* eltern = nullptr);
    ~frm_LoggerStarten() override;

    void SetzeStartTexte();
    // The storable period for the cycle entered (empty unless all loggers have one memory size).
    void ZeitraumZeigen();
    // One tick of the start timer: the clock boxes, and the start follows now until typed into.
    void StartTimer_Timer();
    // OK: false when the dialog stays open.
    bool Starten();

    int AnzahlGelistet() const { return fenster_.size(); }
    frm_Logger* gelistet(int i) const; // 1-based, in list order
    bool StartGetippt() const { return getippt_; }

    // ---- controls ----
    CL_Logger* Logger1() const { return liste_; }
    QRadioButton* opt_Start(int i) const { return start_[i]; }
    QRadioButton* opt_Memory(int i) const { return speicher_[i]; }
    QLineEdit* txb_StartDatum() const { return startDatum_; }
    QLineEdit* txb_StartZeit() const { return startZeit_; }
    QLineEdit* txb_Zyklus() const { return zyklus_; }
    QLabel* lbl_Zeitraum() const { return zeitraum_; }
    QLabel* lbl_LoggerDate() const { return jetztDatum_; }
    QLabel* lbl_LoggerTime() const { return jetztZeit_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return abbrechen_; }
    QTimer& timer() { return timer_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void listeFuellen();
    void startFelderAufJetzt();
    void startArtGewaehlt();

    QList<int> fenster_; // slots of the listed windows, in list order
    bool getippt_ = false;
    bool externMoeglich_ = true;
    QTimer timer_;

    CL_Logger* liste_;
    QGroupBox* startRahmen_;
    QLabel* nach_;
    QLineEdit* startDatum_;
    QLineEdit* startZeit_;
    QLabel* uhr0_;
    StartKlammer* klammer_;
    QRadioButton* start_[3];
    QLabel* jetztText_;
    QLabel* jetztDatum_;
    QLabel* jetztZeit_;
    QLabel* uhr1_;
    QGroupBox* zyklusRahmen_;
    QLineEdit* zyklus_;
    QLabel* zeitraum_;
    QGroupBox* speicherRahmen_;
    QRadioButton* speicher_[2];
    QPushButton* ok_;
    QPushButton* abbrechen_;
};

// Opens the dialog modally; attached to the main window's "start" command.
void LoggerStartenDialog();

} // namespace kv
