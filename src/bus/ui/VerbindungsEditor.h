#pragma once
// The dialog in which a person enters or changes one connection. OK hands the entry to a check
// supplied by the caller; when the check refuses (it has told the person why), the dialog stays
// open with everything as typed.

#include "bus/verbindungen/Verbindung.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace kv {

// The serial ports this computer has, as QSerialPortInfo reports them: device node (Unix) or COMn
// (Windows), with the adapter's description.
struct SeriellerPort {
    QString name;          // "/dev/ttyUSB0" or "COM3"
    QString beschreibung;  // "FT232R USB UART", may be empty
};
QList<SeriellerPort> VorhandenePorts();
// The stored port text for a port of the list: a COM number for "COMn", else the device node.
QString PortTextFuer(const QString& listenName);

class VerbindungsEditor : public QDialog {
    Q_OBJECT
public:
    using Pruefung = std::function<bool(const Verbindung&)>;
    VerbindungsEditor(int sprachBasis, const Verbindung& start, bool neu, Pruefung pruefung,
                      QWidget* parent = nullptr);

    // The record as the fields show it now.
    Verbindung Eingabe() const;

    // Index of the interface kinds in the kind list.
    enum PortWahl { WahlCom = 0, WahlGeraet = 1, WahlDemo = 2, WahlSimulator = 3 };

private:
    void okGedrueckt();
    void portArtGewaehlt(int i);
    void eintragen(const Verbindung& v);
    void portHinweisZeigen();
    void ZugaenglicheNamenSetzen();

    int basis_;
    Pruefung pruefung_;
    QLineEdit* name_;
    QComboBox* portArt_;
    QStackedWidget* portSeiten_;
    QSpinBox* com_;
    QComboBox* geraet_;
    QLabel* portHinweis_ = nullptr;   // what the chosen COM number or port is on this computer
    QList<SeriellerPort> ports_; // the ports this computer had when the dialog opened
    QLineEdit* simulator_;
    QComboBox* umsetzer_;
    QSpinBox* verzoegerung_;
    QGroupBox* modem_;
    QLineEdit* init_;
    QLineEdit* rufnummer_;
    QCheckBox* autoTrennen_;
    QSpinBox* minuten_;
};


// Display texts shared by the editor and the list.
QString UmsetzerText(int sprachBasis, int typ);
QString PortText(int sprachBasis, const QString& port);

} // namespace kv
