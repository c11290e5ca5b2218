#include "Verdrahtung.h"

#include "alarms/ui/AlarmWiring.h"
#include "analysis/DiagrammVerdrahten.h"
#include "archive/ui/ArchiveWiring.h"
#include "autoread/ui/AutoreadController.h"
#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/dialoge/BusVerdrahten.h"
#include "functions/ui/FunctionWiring.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/device/EinstellungenBearbeiten.h"
#include "loggerfenster/device/GeraetVerdrahten.h"
#include "loggerfenster/device/StartStoppVerdrahten.h"
#include "print/DruckVerdrahten.h"
#include "shell/ui/ShellAktionen.h"
#include "simtransport/SimulatorPorts.h"
#include "views/Ansichtformat.h"

namespace kv {

void SubsystemeVerdrahten(const Startoptionen& optionen) {
    // The in-process simulator serves the ports DEMO and SIM:<scenario.json>.
    sentrax::SimulatorRegistrieren();
    // Each subsystem attaches its commands to the shell's actions.
    BusTexteFuerDatenInstallieren();
    LoggerfensterAnbinden();
    BusVerdrahten(optionen.demo);
    GeraetVerdrahten();
    EinstellungenVerdrahten();
    StartStoppVerdrahten();
    DiagrammeVerdrahten();
    DruckVerdrahten();
    AnsichtenVerdrahten();
    // After the diagrams: function windows follow the logger windows after the diagrams do.
    functions::FunktionenVerdrahten();
    archive::wireArchive();
    autoread::wireAutoread();
    alarms::wireAlarms();
}

} // namespace kv
