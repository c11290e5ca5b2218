#pragma once
// The read dialog: which loggers to read, and all their data or a common time range; OK reads
// the ticked loggers one after the other into their windows. Opened for all device windows
// (toolbar "read", Logger menu) or for one recording of one window (double-click in its list).

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kv {

class CL_Logger;
class frm_Logger;

class frm_LoggerLesen : public QDialog {
    Q_OBJECT
public:
    // singleFile: only recording fileIndex (0-based) of the window in slot loggerIndex.
    explicit frm_LoggerLesen(bool singleFile = false, int loggerIndex = 0, int fileIndex = 0, QWidget* eltern = nullptr);
    ~frm_LoggerLesen() override;

    bool SingleFile = false;
    int SF_LoggerIndex = 0;
    int SF_FileIndex = 0;
    bool Cancel = false;

    void SetzeTexte();
    void BereichVorbelegen();
    // Counts the values to read and shows the estimate. melden: an invalid entry is told in a
    // message (once per entry); while typing it only shows in the estimate's place.
    void LadeumfangPruefen(bool melden = true);
    // OK: checks the range, asks about unsaved data, reads. false when the dialog stays open.
    bool Lesen();

    int AnzahlGelistet() const { return fenster_.size(); }
    frm_Logger* gelistet(int i) const;   // 1-based, in list order

    // ---- controls ----
    CL_Logger* Logger1() const { return liste_; }
    QRadioButton* opt_Alle() const { return alle_; }
    QRadioButton* opt_Bereich() const { return bereich_; }
    QLineEdit* txb_VonDatum() const { return vonDatum_; }
    QLineEdit* txb_VonZeit() const { return vonZeit_; }
    QLineEdit* txb_BisDatum() const { return bisDatum_; }
    QLineEdit* txb_BisZeit() const { return bisZeit_; }
    QLabel* lbl_LoadInfo() const { return ladeInfo_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return abbrechen_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void listeFuellen();
    void aktivesFensterVorwaehlen();
    void anordnen();
    void bereichUmgeschaltet();
    QString aufzeichnungsZusatz(int index) const;
    bool ausgewaehlt(int i) const;
    // "First record read: ..." when the typed start lies between two records of the first ticked
    // logger; empty when it lies on one.
    QString ersterDatensatzText(double vonNormal) const;
    bool einmalMelden(int textNummer);

    QList<int> fenster_;          // slots of the listed windows, in list order
    double fruehesterStart_ = 0;  // local time
    // The end was filled in from the logger and nobody has typed in its fields since.
    bool endeVorbelegt_ = false;
    bool bereichVerlassen_ = false;
    bool pruefungLaeuft_ = false;
    bool pauseVorher_ = false;
    QString gemeldet_;            // the entry whose fault was last told, so it is told once

    CL_Logger* liste_;
    QRadioButton* alle_;
    QRadioButton* bereich_;
    QGroupBox* rahmen_;
    QLabel* vom_;
    QLabel* bis_;
    QLabel* um1_;
    QLabel* um2_;
    QLineEdit* vonDatum_;
    QLineEdit* vonZeit_;
    QLineEdit* bisDatum_;
    QLineEdit* bisZeit_;
    QLabel* ladeInfo_;
    QPushButton* ok_;
    QPushButton* abbrechen_;
};

// The two ways of opening the dialog, modal; attached to the main window's commands.
void LoggerLesenDialog();
void LoggerLesenEineAufzeichnung(int loggerIndex, int fileIndex);

} // namespace kv
