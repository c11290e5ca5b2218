/*
 * Fills the start, stop and clear slots of the shared command table with lambdas that each open
 * the matching dialog; every call overwrites whatever those slots held before.
 */
#include "loggerfenster/device/StartStoppVerdrahten.h"

#include "loggerfenster/device/frm_LoggerLoeschen.h"
#include "loggerfenster/device/frm_LoggerStarten.h"
#include "loggerfenster/device/frm_LoggerStoppen.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void StartStoppVerdrahten() {
    Aktionen().LoggerStarten = [] { LoggerStartenDialog(); };
    Aktionen().LoggerStoppen = [] { LoggerStoppenDialog(); };
    Aktionen().LoggerLoeschen = [] { LoggerLoeschenDialog(); };
}

} // namespace kv
