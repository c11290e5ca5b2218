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
class QLineEdit;
class QSpinBox;
class QStackedWidget;

namespace kv {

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

    int basis_;
    Pruefung pruefung_;
    QLineEdit* name_;
    QComboBox* portArt_;
    QStackedWidget* portSeiten_;
    QSpinBox* com_;
    QComboBox* geraet_;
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
