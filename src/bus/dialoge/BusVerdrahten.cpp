/*
 * Connects the transaction layer and the main window's command table to the bus dialogs.
 * oberflaecheAnschliessen fills the BusOberflaeche callbacks with Qt implementations: progress
 * window, wait cursor, beep, password prompt and menu refresh. BusVerdrahten then fills the
 * ShellAktionen entries, so shell code can open the connection dialog, check or close the
 * interface and ask for versions through them. When demo is asked, DemoVerbindungSicherstellen
 * runs before anything else is wired.
 */
#include "BusVerdrahten.h"

#include "CheckSchnittstelle.h"
#include "frm_ConfigAnschluss.h"
#include "frm_LoggerOeffnen.h"
#include "frm_Password.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/BusOberflaeche.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Connections.h"
#include "bus/ui/CL_Kurven.h"
#include "bus/verbindungen/VerbindungsListe.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>

namespace kv {

namespace {

void oberflaecheAnschliessen() {
    BusOberflaeche& o = Oberflaeche();
    // Shows the shared wait window without a bar or Cancel, and hides the second line when rest is
    // empty. processEvents paints the window before the caller goes on, without letting user input
    // through.
    o.fortschrittZeigen = [](const QString& titel, const QString& rest) {
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.setWindowTitle(titel);
        w.ProgressBar()->hide();
        w.lbl_Rest()->setText(rest);
        w.lbl_Rest()->setVisible(!rest.isEmpty());
        w.setShowCancel(false);
        w.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The geladen check keeps hiding from touching a window that is not loaded;
    // fortschrittSchliessen unloads it instead.
    o.fortschrittVerbergen = [] {
        if (frm_WaitProgress::geladen()) frm_WaitProgress::instanz().hide();
    };
    o.fortschrittSchliessen = [] { frm_WaitProgress::entladen(); };
    // Sets the override cursor only when none is set, and restores only when one is, so repeated
    // calls with the same value do not stack.
    o.sanduhr = [](bool an) {
        if (an && !QApplication::overrideCursor())
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (!an && QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    };
    o.piepen = [] { QApplication::beep(); };
    // Modal over the main window; the result is the dialog's LoginSucceeded once it has closed.
    o.passwortAbfragen = [](const QString& name) {
        frm_Password dlg(name, MDI::instanz());
        dlg.exec();
        return dlg.LoginSucceeded;
    };
    o.menuesPruefen = [] { MenuesPruefen(); };
}

} // namespace

// Returns the name of the first stored connection whose port is a demo port. Otherwise it adds one
// under a free name and returns that name, or an empty string when storing fails.
QString DemoVerbindungSicherstellen() {
    VerbindungsListe liste;
    liste.Laden();
    for (const Verbindung& v : liste.Eintraege())
        if (PortArtVon(v.Port) == PortArt::Demo) return v.Name;
    Verbindung demo;
    demo.Port = kDemoPort;
    demo.Umsetzer = UmsetzerSX3000; // finds every logger of the demo bus by address search
    // Made at start, before the language is set: the stored language names it.
    const QString basis = LeseTextIn(SprachBasisAusKuerzel(GespeicherteSprache()), 1304);
    demo.Name = basis;
    // Example: if basis and basis 2 are both taken, the loop stops at basis 3.
    for (int n = 2; liste.IndexVon(demo.Name) >= 0; ++n)
        demo.Name = basis + u' ' + QString::number(n);
    return liste.Uebernehmen(-1, demo).ok() ? demo.Name : QString();
}

void BusVerdrahten(bool demo) {
    if (demo) DemoVerbindungSicherstellen();
    oberflaecheAnschliessen();
    ShellAktionen& a = Aktionen();
    // verbinden chooses connect mode (choose and open a connection) over configure mode.
    a.VerbindungsDialog = [](bool verbinden) {
        frm_ConfigAnschluss dlg(verbinden, MDI::instanz());
        dlg.exec();
    };
    a.CheckSchnittstelle = [] { CheckSchnittstelle(); };
    a.SchnittstelleSchliessen = [] { SchnittstelleSchliessen(); };
    a.LeitungPruefen = [] { return Bibliothek().SXModemCheckLine(); };
    a.VerbindungTrennen = [] { VerbindungTrennen(); };
    // Cancelled is set before reject, because CheckSchnittstelle counts a loaded search dialog as
    // using the line unless it is cancelled.
    a.SuchDialogEntladen = [] {
        if (frm_LoggerOeffnen* d = OffenerSuchDialog()) {
            d->Cancelled = true;
            d->reject();
        }
    };
    a.ZusatzverzoegerungSetzen = [](int ms) { Bibliothek().SetAdditionalDelay(ms); };
    // The global connection flags are cleared before the port is closed in the library, whatever
    // SXCloseCom then does.
    a.BusSchliessen = [] {
        G.FernverbindungOffen = false;
        G.SchnittstelleBelegt = false;
        G.SchnittstellenText.clear();
        Bibliothek().SXCloseCom();
    };
    a.BusVersion = [] { return BusVersion(); };
    a.BusVersionText = [] { return BusDllVersion(); };
    a.KomponentenVersionen = [] {
        QStringList v;
        // The list's text is cached in ConnVersionsText, which each connection dialog also fills;
        // a CL_Connections is built here only while that cache is empty.
        if (ConnVersionsText().isEmpty()) ConnVersionsText() = CL_Connections().VersionsText();
        v << ConnVersionsText() << CL_Kurven().VersionsText();
        v.removeDuplicates(); // both lists come from one component and give the same text
        return v;
    };
    a.LetzteVerbindung = [] { return LetzteVerbindung; };
}

} // namespace kv
