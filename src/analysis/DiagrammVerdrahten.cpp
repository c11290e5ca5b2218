/*
 * Registers diagram window creation with the shell's actions, the logger window hooks and the
 * statistics hooks, and tells the statistics side which diagrams show a given logger slot.
 */
#include "analysis/DiagrammVerdrahten.h"

#include "analysis/DiagrammUebergabe.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/ShellAktionen.h"
#include "statistics/ui/StatisticsHooks.h"

namespace kv {

void DiagrammeVerdrahten() {
    ShellAktionen& a = Aktionen();
    a.NeuesDiagramm = [] { DiagrammDialogZeigen(true, 0); };
    a.DiagrammFensterErzeugen = [](int slot, const QString& name) -> DiagrammFensterZugang* {
        return new frm_Diagramm(slot, name);
    };
    // The about box lists the diagram control's version after the list controls'.
    a.KomponentenVersionen = [vorher = a.KomponentenVersionen] {
        // The earlier callback is captured by value, so any versions it lists come first; without
        // one the list starts empty.
        QStringList v = vorher ? vorher() : QStringList{};
        v << DiagrammControl::Version();
        return v;
    };
    Haken().DiagrammSerienEntfernen = [](int slot) { DiagrammSerienEntfernen(slot); };
    Haken().DiagrammDatenGeaendert = [](int slot) { DiagrammeAktualisieren(slot); };
    statisticsHooks().diagramsShowing = DiagrammeMitLogger;
}

QList<DiagramRange> DiagrammeMitLogger(int loggerSlot) {
    QList<DiagramRange> l;
    auto& t = Fenstertabellen::instanz();
    // Diagram slots count from 1; an empty slot yields null and is skipped.
    for (int slot = 1; slot <= t.letzterDiagrammSlot(); ++slot) {
        const frm_Diagramm* d = DiagrammInSlot(slot);
        // A diagram without records has no time range a statistic could take over.
        if (!d || !d->Diagram1->modell().HatDaten()) continue;
        bool zeigt = false;
        // Both loops stop at the first match; only kind 0 counts, so a kind 1 or 2 series whose
        // module number equals this slot is not taken.
        for (int g = 1; g <= d->NumGroups() && !zeigt; ++g)
            for (int s = 1; s <= d->NumSeries(g) && !zeigt; ++s)
                zeigt = d->QuellFormArt(g, s) == 0 && d->QuellModul(g, s) == loggerSlot;
        // Each entry carries the slot, the window name and the time range it shows now.
        if (zeigt) l.append({slot, d->MyName(), d->Tmin(), d->Tmax()});
    }
    return l;
}

} // namespace kv
