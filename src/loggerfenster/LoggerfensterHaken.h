#pragma once
// What is decided when the program is put together, not when the window is built: whether device
// windows get a device side (the window library does not link the bus), printing, the export
// settings dialog, the archive and the diagrams that show a window's series. A hook that is not
// filled leaves its command greyed out (or, for the device, the window closes itself).

#include "loggerfenster/LoggerGeraet.h"

#include <functional>
#include <memory>

namespace kv {

class frm_Logger;

struct LoggerfensterHaken {
    // The device side of a new device window (nullptr: the window cannot connect and closes).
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
    // Records came into this window (a memory readout, an import into the archive): the alarms
    // judge them.
    std::function<void(frm_Logger&)> DatenEingelesen;
};

LoggerfensterHaken& Haken();

} // namespace kv
