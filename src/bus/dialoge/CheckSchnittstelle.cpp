/*
 * Tracks whether the bus interface is still needed. Device windows are found by scanning the
 * logger slots of Fenstertabellen from 1 to the last slot, skipping free slots and windows that
 * show a data file. The search dialog registers itself in OffenerSuchDialog. CheckSchnittstelle
 * combines both into G.SchnittstelleBelegt, disconnects when it is false, and enables or disables
 * each child window's interface menu items to match.
 */
#include "CheckSchnittstelle.h"

#include "frm_LoggerOeffnen.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMenu>

namespace kv {

namespace {

// Acts on every action named mnu_KSchnittstelle in each of the window's menus; empty slots pass
// null and are skipped.
void kindMenuesSetzen(KindFenster* f, bool frei) {
    if (!f) return;
    for (QMenu* m : f->Menues())
        for (QAction* a : m->findChildren<QAction*>(QStringLiteral("mnu_KSchnittstelle")))
            a->setEnabled(frei);
}

} // namespace

// Function-local statics, so the pointer and the name exist on first use; the search dialog sets
// the pointer in its constructor and clears it in its destructor.
frm_LoggerOeffnen*& OffenerSuchDialog() {
    static frm_LoggerOeffnen* d = nullptr;
    return d;
}

QString& AktiverAnschluss() {
    static QString name;
    return name;
}

bool GeraetefensterOffen() {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
        if (LoggerFensterZugang* f = t.logger(i); f && !t.loggerFrei(i) && !f->P_DatenDatei()) return true;
    return false;
}

// Returns the first matching slot; slots start at 1, so 0 can mean none.
int GeraetefensterMitAdresse(int adresse) {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
        if (LoggerFensterZugang* f = t.logger(i);
            f && !t.loggerFrei(i) && !f->P_DatenDatei() && t.status(i).Basisadresse == adresse)
            return i;
    return 0;
}

bool GeraetefensterSchliessen() {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        LoggerFensterZugang* f = t.logger(i);
        if (!f || t.loggerFrei(i) || f->P_DatenDatei()) continue;
        if (QMdiSubWindow* r = t.loggerRahmen(i))
            r->close();
        else
            f->widget()->close();
    }
    // Closed windows free their slots when they are deleted; that must have happened before
    // anyone asks whether a device window is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !GeraetefensterOffen();
}

void CheckSchnittstelle() {
    // A search dialog that is loaded but cancelled does not hold the line, so Cancel can release
    // it before the dialog is destroyed.
    G.SchnittstelleBelegt = GeraetefensterOffen() || (OffenerSuchDialog() && !OffenerSuchDialog()->Cancelled);
    if (!G.SchnittstelleBelegt) VerbindungTrennen(); // may keep a telephone line on request
    const bool frei = !G.SchnittstelleBelegt;
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
        kindMenuesSetzen(t.logger(i), frei);
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
        kindMenuesSetzen(t.diagramm(i), frei);
}

void SchnittstellePruefen() {
    if (MDI* m = MDI::instanz())
        m->CheckSchnittstelle();
    else
        CheckSchnittstelle();
}

void MenuesPruefen() {
    if (MDI* m = MDI::instanz()) m->CheckMDIMenues();
}

} // namespace kv
