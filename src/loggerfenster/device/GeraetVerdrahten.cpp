/*
 * Fills the device-window hook so every device logger window gets a GeraeteFenster as its device
 * side, and points the main window's read commands at the read dialog and the single-recording
 * readout.
 */
#include "loggerfenster/device/GeraetVerdrahten.h"

#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/device/frm_LoggerLesen.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void GeraetVerdrahten() {
    // This assigns rather than wraps the hook, so it must run before EinstellungenVerdrahten,
    // which wraps whatever it finds set.
    Haken().GeraetErzeugen = [](frm_Logger& f) -> std::unique_ptr<LoggerGeraet> {
        return std::make_unique<GeraeteFenster>(f);
    };
    Aktionen().LoggerLesen = [] { LoggerLesenDialog(); };
    Aktionen().LoggerLesenSingleFile = [](int logger, int aufzeichnung) { LoggerLesenEineAufzeichnung(logger, aufzeichnung); };
}

} // namespace kv
