/*
 * Connects function windows to the shell: a factory that creates them, the function menu commands
 * and their enabling, the function windows offered as curve sources, and hooks on logger windows.
 * Commands act on a target window: the active function window if there is one, otherwise the last
 * one used. The logger hooks are added onto the handlers already installed, so those handlers keep
 * running before the function windows are told.
 */
#include "functions/ui/FunctionWiring.h"

#include "analysis/DiagrammUebergabe.h"
#include "functions/ui/FunctionDialog.h"
#include "functions/ui/FunctionWindow.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"

#include <QInputDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace kv::functions {

namespace {

// The QPointer becomes null when that window is destroyed, so a closed window is never returned.
QPointer<FunctionWindow>& lastActive() {
    static QPointer<FunctionWindow> w;
    return w;
}

QWidget* loggerWidget(int slot) {
    LoggerFensterZugang* f = Fenstertabellen::instanz().logger(slot);
    return f ? f->widget() : nullptr;
}

} // namespace

// An active function window wins and is remembered. Otherwise the last remembered one is used, and
// failing that the one in the highest slot.
FunctionWindow* TargetFunctionWindow() {
    auto& t = Fenstertabellen::instanz();
    if (QMdiArea* a = t.mdiBereich(); a && a->activeSubWindow())
        for (FunctionWindow* w : AllFunctionWindows())
            if (w->frame() == a->activeSubWindow()) return lastActive() = w;
    if (lastActive()) return lastActive();
    const QList<FunctionWindow*> all = AllFunctionWindows();
    return all.isEmpty() ? nullptr : all.last();
}

bool FunctionCommandPossible(int command) {
    // No function command runs while a readout is active.
    if (G.LeseVorgangAktiv) return false;
    if (command == FunktionsfensterNeu) return true;
    FunctionWindow* w = TargetFunctionWindow();
    if (!w) return false;
    // Editing and deleting need at least one function.
    if (command == FunktionBearbeiten || command == FunktionLoeschen) return !w->functions().isEmpty();
    return true;
}

void RunFunctionCommand(int command) {
    if (G.LeseVorgangAktiv) return;
    if (command == FunktionsfensterNeu) {
        const int slot = NeuesFunktionsfenster();
        if (FunctionWindow* w = FunctionWindowInSlot(slot)) {
            lastActive() = w;
            // The new window becomes active, and so becomes the target of the commands that
            // follow.
            if (QMdiSubWindow* r = w->frame(); r && r->mdiArea()) r->mdiArea()->setActiveSubWindow(r);
        }
        return;
    }
    FunctionWindow* w = TargetFunctionWindow();
    if (!w) return;
    switch (command) {
    case FensterTitelAendern: {
        bool ok = false;
        const QString t = QInputDialog::getText(w, LeseText(960), LeseText(31), QLineEdit::Normal, w->title(), &ok);
        // A cancelled dialog, or a title of only spaces, leaves the title as it was.
        if (ok && !t.trimmed().isEmpty()) w->setTitle(t.trimmed());
        break;
    }
    case FunktionHinzufuegen: {
        // Checks the limit before the dialog opens, with the same message setFunction() gives.
        if (w->functions().size() >= kMaxFunctions) {
            Meldung(LeseText(802), MB_ICONINFORMATION, w->title());
            break;
        }
        FunctionDialog dlg(w, 0, MDI::instanz());
        if (dlg.exec() == QDialog::Accepted) w->setFunction(0, dlg.definition, dlg.sources);
        break;
    }
    case FunktionBearbeiten: {
        const int k = w->currentFunction();
        // 0 means the window has no functions.
        if (k <= 0) break;
        FunctionDialog dlg(w, k, MDI::instanz());
        if (dlg.exec() == QDialog::Accepted) w->setFunction(k, dlg.definition, dlg.sources);
        break;
    }
    case FunktionLoeschen: {
        const int k = w->currentFunction();
        if (k <= 0) break;
        if (Meldung(LeseText(1604).arg(w->functions()[k - 1].definition.name), MB_YESNO + MB_ICONQUESTION,
                    LeseText(34)) == ID_YES)
            w->removeFunction(k);
        break;
    }
    default:
        break;
    }
}

void FunktionenVerdrahten() {
    ShellAktionen& a = Aktionen();
    a.FunktionsFensterErzeugen = [](int slot) -> FunktionsFensterZugang* {
        auto* w = new FunctionWindow(slot);
        // Function windows reading from this one follow its new results.
        QObject::connect(w, &FunctionWindow::recalculated, w, [w] {
            for (FunctionWindow* other : AllFunctionWindows())
                if (other != w) other->sourceChanged(w);
        });
        return w;
    };
    a.FunktionsBefehl = RunFunctionCommand;
    a.FunktionsBefehlMoeglich = FunctionCommandPossible;

    WeitereKurvenQuellen() = [] {
        QList<WeitereKurvenQuelle> list;
        for (FunctionWindow* w : AllFunctionWindows()) {
            WeitereKurvenQuelle q;
            q.art = 1;
            // Each function window becomes a curve source that is identified by its slot and
            // points at its data.
            q.modul = w->MyIndex();
            q.titel = w->title();
            q.daten = &w->data();
            list << q;
        }
        return list;
    };

    // Logger windows: new data recompute the functions reading them, a closing one empties them.
    LoggerfensterHaken& h = Haken();
    // The handler already installed is captured and called first, so earlier hooks keep working;
    // an empty logger slot is ignored.
    h.DiagrammDatenGeaendert = [before = h.DiagrammDatenGeaendert](int slot) {
        if (before) before(slot);
        if (QWidget* logger = loggerWidget(slot))
            for (FunctionWindow* w : AllFunctionWindows()) w->sourceChanged(logger);
    };
    // Removal of a logger's diagram series is taken as that logger closing, so the functions
    // reading it lose that source.
    h.DiagrammSerienEntfernen = [before = h.DiagrammSerienEntfernen](int slot) {
        if (before) before(slot);
        if (QWidget* logger = loggerWidget(slot))
            for (FunctionWindow* w : AllFunctionWindows()) w->sourceClosed(logger);
    };
}

} // namespace kv::functions
