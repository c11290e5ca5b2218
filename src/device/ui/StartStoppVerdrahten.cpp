/*
 * Binds the shell's start, stop and clear actions to the dialogs that carry them out; until
 * StartStoppVerdrahten runs, those actions keep whatever they held before.
 */
#include "device/ui/StartStoppVerdrahten.h"

#include "device/ui/frm_LoggerLoeschen.h"
#include "device/ui/frm_LoggerStarten.h"
#include "device/ui/frm_LoggerStoppen.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void StartStoppVerdrahten() {
    Aktionen().LoggerStarten = [] { LoggerStartenDialog(); };
    Aktionen().LoggerStoppen = [] { LoggerStoppenDialog(); };
    Aktionen().LoggerLoeschen = [] { LoggerLoeschenDialog(); };
}

} // namespace kv
