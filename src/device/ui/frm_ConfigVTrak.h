#pragma once
// The input configuration of a standard-signal logger: which display range, unit, measuring type
// and decimal places the measured signal is shown with. Every change goes to the logger at once.

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frm_ConfigVTrak : public QDialog {
    Q_OBJECT
public:
    explicit frm_ConfigVTrak(QWidget* eltern = nullptr);

    // What the caller hands in (channel 1 of the logger) before showing the dialog.
    double cfg_MessMin = 0, cfg_MessMax = 0;
    int cfg_MessDP = 0;
    QString cfg_MessEinheit;
    double cfg_AnzMin = 0, cfg_AnzMax = 0;
    int cfg_AnzDP = 0, cfg_AnzEinheit = 0, cfg_AnzMessart = 0;
    int cfg_Adresse = 0;
    // Something was written to the logger.
    bool cfg_Changed = false;

    // Fills captions and lists from the cfg_ values without writing anything.
    void ZeigeKonfiguration();

    QComboBox* cmb_Dezimalpunkt() const { return dp_; }
    QLineEdit* txb_AnzeigeVon() const { return von_; }
    QLineEdit* txb_AnzeigeBis() const { return bis_; }
    QComboBox* cmb_Einheit() const { return einheit_; }
    QComboBox* cmb_Messart() const { return messart_; }
    QPushButton* btn_Ok() const { return ok_; }

    // How the dialog is shown modally; tests replace it to drive the dialog.
    static std::function<int(frm_ConfigVTrak&)>& Zeigen();

private:
    void DezimalpunktSchreiben();
    void AnzeigeMinSchreiben();
    void AnzeigeMaxSchreiben();
    void EinheitSchreiben();
    void MessartSchreiben();
    // -44 told and kept; another negative told. true: the value that came back is taken.
    bool antwort(int status, const char* zusatz);

    bool zeigt_ = false; // lists are being filled: their changes write nothing
    QLabel* cDp_;
    QLabel* cVon_;
    QLabel* cBis_;
    QLabel* gleichVon_;
    QLabel* gleichBis_;
    QLabel* cEinheit_;
    QLabel* cMessart_;
    QComboBox* dp_;
    QLineEdit* von_;
    QLineEdit* bis_;
    QComboBox* einheit_;
    QComboBox* messart_;
    QPushButton* ok_;
};

} // namespace kv
