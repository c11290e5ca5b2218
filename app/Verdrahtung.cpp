#include "Verdrahtung.h"

#include "bus/dialoge/BusVerdrahten.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void SubsystemeVerdrahten(const Startoptionen& optionen) {
    // The data files, the bus and the diagrams attach their commands here as they join the program.
    BusVerdrahten(optionen.demo);
}

} // namespace kv
