// Start-up and closing of the main window.

#include "shell/ui/MDI.h"

#include "shell/core/Befehlszeile.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/Twips.h"
#include "shell/ui/frm_ConfigSprache.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QMdiSubWindow>

namespace kv {

namespace {

// Reads the language; at the very first start the language dialog asks before anything is shown.
void spracheLesen(QWidget* eltern) {
    const QString gespeichert = GespeicherteSprache();
    if (gespeichert != u"NONE") {
        SetzeSprachBasis(SprachBasisAusKuerzel(gespeichert));
        return;
    }
    SetzeSprachBasis(Englisch);
    frm_ConfigSprache dlg(true, eltern);
    dlg.exec();
}

void EinstellungenLesen(QWidget* eltern) {
    VerzeichnisseLesen();
    Region() = RegionAusSystem();
    spracheLesen(eltern);
    if (AnzahlVerbindungen() == 0 && Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(false);
    OptionenLesen();
}

} // namespace

void MDI::starten(const QString& rohBefehlszeile, bool andereInstanzLaeuft) {
    setWindowTitle(Produktname());                                        // 1
    G.PauseLesenStoppen = G.PauseVerbinden = G.PauseAnsichtOeffnen = false; // 2
    G.PauseFormLaden = true;
    EinstellungenLesen(this);                                             // 3, 4
    const FensterEinstellungen f = FensterEinstellungenLesen();           // 5
    resize(TwipsZuPixelX(f.SizeX), TwipsZuPixelY(f.SizeY));
    move(TwipsZuPixelX(f.Left), TwipsZuPixelY(f.Top));
    ZeitzoneLesen();                                                      // 6
    // 7: Qt can always print into a PDF file, so printing stays available without a system printer.
    G.DruckerVorhanden = true;
    G.PauseFormLaden = false;                                             // 8
    if (Aktionen().BusVersion && Aktionen().BusVersion() < 536)           // 9
        Meldung(LeseText(701), MB_ICONINFORMATION + MB_FOREGROUND, Produktname());
    const QStringList v = QCoreApplication::applicationVersion().split(u'.');   // 10
    G.ProgrammVersion = ProgrammVersionText(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt());
    G.SchnittstelleBelegt = false;                                        // 11
    G.FehlerPraefix = LeseText(702) + u' ';
    TexteSetzen();                                                        // 12
    knopf(QStringLiteral("save"))->setEnabled(false);
    knopf(QStringLiteral("print"))->setEnabled(false);
    knopf(QStringLiteral("print"))->setVisible(G.DruckerVorhanden);
    for (const char* id : {"start", "stop", "read"}) knopf(QLatin1String(id))->setVisible(false);
    if (f.State == 2) showMaximized();                                    // 13
    else show();
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    Fenstertabellen::instanz().anlegen();                                 // 14
    pollZaehler_.clear();
    pollPosition_ = 0;
    LetzteDateienZeigen();                                                // 15
    G.ProgrammKennung = QStringLiteral("KORVEDAT");                       // 16
    MDI_entladen = false;
    befehlszeileOeffnen(rohBefehlszeile, andereInstanzLaeuft);            // 17
    CheckMDIMenues();                                                     // 18
    timer_.start();
}

void MDI::befehlszeileOeffnen(const QString& roh, bool andereInstanzLaeuft) {
    if (andereInstanzLaeuft) return;
    for (const QString& pfad : DatendateienAusBefehlszeile(roh, 2)) datenDateiOeffnen(pfad);
}

void MDI::mnu_DEnde_Click() {
    if (G.LeseVorgangAktiv || FensterOffen()) return;
    // Ends at once, without the closing steps: nothing is saved on this way out.
    sofortBeenden_ = true;
    emit beendenAngefordert();
    QCoreApplication::exit(0);
}

void MDI::CheckSchnittstelle() {
    if (Aktionen().CheckSchnittstelle) Aktionen().CheckSchnittstelle();
    const bool frei = !G.SchnittstelleBelegt && bool(Aktionen().VerbindungsDialog);
    knopf(QStringLiteral("interface"))->setEnabled(frei);
    aktion(QStringLiteral("mnu_KSchnittstelle"))->setEnabled(frei);
}

void MDI::fensterEinstellungenSpeichern() {
    FensterEinstellungen f = FensterEinstellungenLesen();
    f.State = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    if (f.State == 0) {
        f.SizeX = PixelZuTwipsX(width());
        f.SizeY = PixelZuTwipsY(height());
        f.Top = PixelZuTwipsY(y());
        f.Left = PixelZuTwipsX(x());
    }
    FensterEinstellungenSpeichern(f);
}

void MDI::closeEvent(QCloseEvent* e) {
    if (sofortBeenden_) {
        e->accept();
        return;
    }
    auto& t = Fenstertabellen::instanz();
    // 1. Every logger window with unsaved data asks first, before any window closes: a Cancel (or a
    // save that did not happen) leaves every window as it was, the diagrams and function windows too.
    QList<LoggerFensterZugang*> gefragt;
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        if (t.loggerFrei(i)) continue;
        LoggerFensterZugang* f = t.logger(i);
        if (!f) continue;
        if (!f->BeendenFragen()) {
            for (LoggerFensterZugang* g : gefragt) g->BeendenZuruecknehmen();
            e->ignore();
            return;
        }
        gefragt.append(f);
    }
    // 2. Diagram and function windows hold nothing to save; gone before the logger windows they
    // need not follow them closing.
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i) {
        if (t.diagrammFrei(i)) continue;
        if (QMdiSubWindow* r = t.diagrammRahmen(i)) {
            r->close();
            delete r;
        }
        t.diagrammFreigeben(i);
    }
    for (int i = 1; i <= t.letzterFunktionsSlot(); ++i) {
        if (t.funktionFrei(i)) continue;
        if (QMdiSubWindow* r = t.funktionsRahmen(i)) {
            r->close();
            delete r;
        }
        t.funktionFreigeben(i);
    }
    // 3. The logger windows close without asking again; one that still refuses keeps the program
    // running.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        if (t.loggerFrei(i)) continue;
        QMdiSubWindow* r = t.loggerRahmen(i);
        if (r && !r->close()) {
            for (LoggerFensterZugang* g : gefragt)
                if (!t.loggerFrei(g->MyIndex())) g->BeendenZuruecknehmen();
            e->ignore();
            return;
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // 4. The main window itself.
    fensterEinstellungenSpeichern();
    VerzeichnisseSpeichern();
    OptionenSpeichern();
    frm_WaitProgress::entladen();
    if (Aktionen().ZusatzverzoegerungSetzen) Aktionen().ZusatzverzoegerungSetzen(0);
    if (FensterOffen()) {
        e->ignore();
        return;
    }
    timer_.stop();
    if (Aktionen().BusSchliessen) Aktionen().BusSchliessen();
    e->accept();
}

} // namespace kv
