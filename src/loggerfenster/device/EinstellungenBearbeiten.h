#pragma once
// The settings page and the about page of a device window: read from the logger when shown,
// editable cells marked, a cell editor over the settings grid, the flag check boxes, the alarm
// reset and the standard-signal input configuration. One per device window, owned by its device
// side.

#include "device/LoggerEinstellungen.h"

#include <QObject>

class QLineEdit;

namespace kv {

class GeraeteFenster;
class frm_Logger;

class EinstellungenBearbeiten : public QObject {
    Q_OBJECT
public:
    explicit EinstellungenBearbeiten(GeraeteFenster& g);

    // The editor of a device window, or nullptr.
    static EinstellungenBearbeiten* fuer(const frm_Logger* f);

    LoggerEinstellungen& einstellungen() { return e_; }
    QLineEdit* txb_Edit() const { return editor_; }

    // Settings grid, check boxes and info rows from the data; then the editable cells.
    void Register_EinstellungenZeigeWerte();
    void Register_EinstellungenZeigeFarben();
    void Register_InfoErweitertZeigen();
    // Opens the editor on a cell of the settings grid (when it is editable), or hides it.
    void EinstellungBearbeiten(int zeile, int spalte);
    // Writes what the editor holds (Enter or leaving it).
    void EinstellungUebernehmen();
    void btn_ConfigNormsignal_Click();
    // Before a readout: reads the settings and the extended information when they are not read
    // (the device side's EinstellungenNachladen can hand on to this).
    void Nachladen();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void editorFokussieren();
    void seiteGewechselt(int seite);
    void flagGeklickt(int flagNummer, bool an);
    void nachZustandswechsel();
    void editorVerbergen();
    // The window widens when a grid of the two pages does not fit.
    void fensterAufGitter();

    GeraeteFenster& g_;
    frm_Logger& f_;
    LoggerEinstellungen e_;
    QLineEdit* editor_;
    int editorKanal_ = 0, editorZeile_ = -1;
    bool anzeigeLaeuft_ = false;
    bool uebernimmt_ = false;
    bool nachlesenGeplant_ = false;
};

// Gives every new device window its settings editor (wraps the device-window hook).
void EinstellungenVerdrahten();

} // namespace kv
