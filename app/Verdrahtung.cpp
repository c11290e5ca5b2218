#include "Verdrahtung.h"

#include "bus/datentexte/BusGeraeteTexte.h"
#include "data/fenster/LoggerfensterAnbindung.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void SubsystemeVerdrahten(const Startoptionen& optionen) {
    Q_UNUSED(optionen);
    BusTexteFuerDatenInstallieren();
    // The data files, the bus and the diagrams attach their commands here as they join the program.
    LoggerfensterAnbinden();
}

} // namespace kv
