#pragma once
// What the logger window asks of its device side. The window itself does not link the bus: the
// device side (loggerfenster/device) is made through the GeraetErzeugen hook, and a file window
// has none.

namespace kv {

class frm_Logger;

// The device side of one device window. The window owns it; the device side holds its window and
// fills the device page, recordings page and settings controls through the window's accessors.
class LoggerGeraet {
public:
    virtual ~LoggerGeraet() = default;
    // Connects: checks the logger, reads its properties and state, fills the device page.
    // false: the logger could not be read (the window then closes on its first activation).
    virtual bool Laden(frm_Logger& fenster) = 0;
    // The live-value poll of the main window's timer; false when the logger stopped answering.
    virtual bool LeseEchtzeit() { return true; }
    virtual void ZeigeMesswerte() {}
    // F5 on the recordings page: read the recording directory again, then AufzeichnungenDarstellen.
    virtual void AufzeichnungenAktualisieren() {}
};

} // namespace kv
