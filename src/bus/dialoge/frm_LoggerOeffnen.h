#pragma once
// The search for loggers on the open connection: the list of the last search of this connection is
// shown again, "New Search" looks at the bus, and OK opens one device window per ticked logger
// after checking that the same logger still answers at its address. While a dial-up line is open,
// a timer watches the bus and the line.

#include "shell/core/Einstellungen.h"

#include <QDialog>
#include <QList>
#include <QTimer>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kv {

class CL_Logger;

// Families the search knows: listed loggers, and modules that are only counted.
bool FamilieLogger(qint32 id);   // type byte 0x12, or family 0x381 / 0x981
bool FamilieGezaehlt(qint32 id); // a logger, or type byte 0x23
QString IdText(qint32 id);       // eight hexadecimal digits with leading zeros

class frm_LoggerOeffnen : public QDialog {
    Q_OBJECT
public:
    explicit frm_LoggerOeffnen(const QString& anschlussName, QWidget* eltern = nullptr);
    ~frm_LoggerOeffnen() override;

    QString AnschlussName;
    bool Cancelled = false;
    // Entries of the found-logger list; LoggerAnzahl is -1 while no stored list exists.
    QList<LetzterLogger> Liste;
    int LoggerAnzahl = 0;
    // Set when OK gave the list back to the person (a logger was not found and they chose to look
    // again): the modal loop ended with the dialog's hiding and must be run once more.
    bool NochmalZeigen = false;

    // ---- the commands behind the buttons (public for the tests) ----
    void Aktivieren(); // what happens when the dialog comes up
    void btn_Suchen_Click();
    void btn_OK_Click();
    void btn_Cancel_Click();
    void reject() override; // Cancel, Escape and the close button alike
    void btn_trennen_Click();
    void tmr_RemotePolling_Timer();
    void NeueSucheLocal();
    void NeueSucheRemote();
    void LoggerZeigen();

    CL_Logger* cl_Logger() const { return cl_Logger_; }
    QCheckBox* chk_Fast() const { return chk_Fast_; }
    QPushButton* btn_OK() const { return ok_; }
    QPushButton* btn_Cancel() const { return cancel_; }
    QPushButton* btn_Suchen() const { return suchen_; }
    QPushButton* btn_trennen() const { return trennen_; }
    QLabel* lbl_Warten() const { return warten_; }
    QTimer& tmr_RemotePolling() { return polling_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    struct Modul {
        qint32 id = 0;
        int adresse = 0;
    };
    enum class Weiter { Lesen, Stopp, Nochmal };

    // One pass of the local search; Nochmal after an SX2000 system initialisation.
    Weiter sucheLokal();
    Weiter sucheRemote();
    Weiter kollisionBehandeln(int adresse, QList<Modul>& module);
    Weiter sx2000Initialisieren(QList<Modul>& module);
    // Re-addressing declined: the modules on a shared address stay out, every other one is read.
    Weiter ohneUmadressieren(QList<Modul>& module);
    Weiter adressenVergeben(int adresse, QList<Modul>& module);
    // The SX2000 scan: addresses 1 to 9, and on while further addresses answer (an initialisation
    // numbers every module from 1 on, also more than nine).
    Weiter sx2000Scan(QList<Modul>& module, int& kollision);
    bool modulLesen(const Modul& m, QSet<qint32>& kanalIds, bool remote);
    void sucheBeginnen(const QString& text);
    void sucheBeenden();
    void listeLeeren();
    void wartenZeigen(const QString& text);
    void listeSpeichern();
    // The presence check at 4092, straight through the library. Only its defined answers decide:
    // 0 an SX3000 answered, -23/-32/-34 none is there; anything else is a fault of the line.
    enum class Sx3000 { Erkannt, NichtErkannt, Fehler };
    Sx3000 sx3000Pruefen();
    QString pruefungsFehlerText() const; // the fault of the last presence check, with the check list
    // Before modules get new addresses: no device window may stay on an address that will belong
    // to another logger. Asks first when `fragen` and a device window is open; false: do not re-address.
    bool umadressierenVorbereiten(bool fragen);
    // Over a telephone line the address scan cannot tell colliding modules apart; the converter's
    // own search can. False when it failed (the message was shown).
    bool alleModuleSuchen(QList<Modul>& module);
    bool meldenUndStoppen(const QString& text, int knoepfe);
    void hoeheAnpassen();

    CL_Logger* cl_Logger_;
    QLabel* warten_;
    QCheckBox* chk_Fast_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* suchen_;
    QPushButton* trennen_;
    QFrame* linie_;
    QTimer polling_;
    bool sucheFaellig_ = false;
    bool sucheLaeuft_ = false;
    bool pauseVorher_ = false;
    bool aktiviert_ = false;
    int letztePruefung_ = 0; // result of the last SX3000 presence check
    QSet<int> kollisionsAdressen_; // addresses several modules answer at (and 0) in this search
};

} // namespace kv
