#include "analysis/DiagrammVerdrahten.h"

#include "analysis/DiagrammUebergabe.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "data/fenster/LoggerfensterHaken.h"
#include "shell/ui/ShellAktionen.h"

namespace kv {

void DiagrammeVerdrahten() {
    ShellAktionen& a = Aktionen();
    a.NeuesDiagramm = [] { DiagrammDialogZeigen(true, 0); };
    a.DiagrammFensterErzeugen = [](int slot, const QString& name) -> DiagrammFensterZugang* {
        return new frm_Diagramm(slot, name);
    };
    // The about box lists the diagram control's version after the list controls'.
    a.KomponentenVersionen = [vorher = a.KomponentenVersionen] {
        QStringList v = vorher ? vorher() : QStringList{};
        v << DiagrammControl::Version();
        return v;
    };
    Haken().DiagrammSerienEntfernen = [](int slot) { DiagrammSerienEntfernen(slot); };
    Haken().DiagrammDatenGeaendert = [](int slot) { DiagrammeAktualisieren(slot); };
}

} // namespace kv
