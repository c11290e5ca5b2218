#pragma once
// Where other subsystems plug into the logger window: the device procedures of a device window,
// printing, the export settings dialog and the diagrams that show a window's series. A hook that
// is not filled leaves its command greyed out (or, for the device, the window closes itself).

#include <QString>
#include <functional>
#include <memory>

namespace kv {

class frm_Logger;
class LoggerDaten;

// The device side of one device window. The window owns it; the window's device page, recordings
// page and settings controls are filled through the window's accessors.
class LoggerGeraet {
public:
    virtual ~LoggerGeraet() = default;
    // Connects: checks the logger, reads its properties and state, fills the device page.
    // false: the logger could not be read (the window then closes on its first activation).
    virtual bool Laden(frm_Logger& fenster) = 0;
    virtual bool LeseEchtzeit(frm_Logger&) { return true; }
    virtual void ZeigeMesswerte(frm_Logger&) {}
    virtual bool Lesbar() const { return false; }
    // F5 on the recordings page: read the recording directory again, then AufzeichnungenDarstellen.
    virtual void AufzeichnungenAktualisieren(frm_Logger&) {}
};

struct LoggerfensterHaken {
    std::function<std::unique_ptr<LoggerGeraet>(frm_Logger&)> GeraetErzeugen;
    // The print dialog for this window.
    std::function<void(frm_Logger&)> Drucken;
    // The export settings dialog, captioned for this window; true when confirmed.
    std::function<bool(frm_Logger&)> ExportEinstellungen;
    // Removes every diagram series whose source is this logger slot.
    std::function<void(int slot)> DiagrammSerienEntfernen;
    // Adds this window's records to the configured archive and reports what was added.
    std::function<void(frm_Logger&)> InsArchivSpeichern;
    // The data of this logger slot changed (a memory readout): the diagrams that show it take the
    // new values and rescale.
    std::function<void(int slot)> DiagrammDatenGeaendert;
};

LoggerfensterHaken& Haken();

} // namespace kv
