/*
 * Connects the file-opening rules to the logger windows and installs the main window's window
 * factory, its data-file commands and the export settings hook. A Dateifenster lives on the stack
 * for one open call. The file rules ask it whether a window already shows the path, have it make a
 * window in a new slot, then report the file loaded or dropped. Its wait cursor and the shared
 * progress window are released by ende, which DateiGeladen, FensterVerwerfen and the destructor
 * all call, so an open that returns early still restores them.
 */
#include "loggerfenster/LoggerfensterAnbindung.h"

#include "data/DatenDatei.h"
#include "data/ui/frm_ConfigExport.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>

namespace kv {

namespace {

// Separators are made uniform and '.', '..' and doubled slashes collapsed before comparing; on
// Windows case is ignored too, so C:\Data\a.dat and c:/data/./A.dat match.
bool gleicherPfad(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a))
               .compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), cs) == 0;
}

} // namespace

// Covers the way out where the file rules return without calling DateiGeladen or FensterVerwerfen.
Dateifenster::~Dateifenster() {
    ende();
}

bool Dateifenster::FensterMitPfadZeigen(const QString& pfad) {
    auto& t = Fenstertabellen::instanz();
    // Slots count from 1 to the last one in use; here the caption must equal the path exactly,
    // unlike the normalised comparison in AnderesFensterMitPfad.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f || f->Titel() != pfad) continue;
        // A framed window is activated in its MDI area; one without a frame only takes the focus.
        if (QMdiSubWindow* r = t.loggerRahmen(i); r && r->mdiArea())
            r->mdiArea()->setActiveSubWindow(r);
        else
            f->setFocus();
        return true;
    }
    return false;
}

LoggerDaten* Dateifenster::NeuesDateifenster(const QString& pfad) {
    // Slot 0 means no window was made, and the caller gets nullptr; the window is kept for
    // DateiGeladen and FensterVerwerfen.
    const int slot = NeuesLoggerfenster(pfad, BasisadresseDateifenster, 0);
    fenster_ = slot ? dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot)) : nullptr;
    return fenster_ ? &fenster_->Daten() : nullptr;
}

void Dateifenster::DateiGeladen(LoggerDaten*) {
    if (!fenster_) return;
    fenster_->FILE_ZeigeDaten();
    fenster_->CheckMenues();
    ende();
}

void Dateifenster::FensterVerwerfen(LoggerDaten*) {
    ende();
    if (fenster_) fenster_->verwerfen();
    // Cleared so that a later DateiGeladen on this object does nothing.
    fenster_ = nullptr;
}

Fortschritt Dateifenster::FortschrittFuer(const QString& pfad) {
    // The override cursor is a stack: it is pushed only once however many files ask for progress,
    // so the single restore in ende balances it.
    if (!cursor_) QApplication::setOverrideCursor(Qt::WaitCursor);
    cursor_ = true;
    return FortschrittsFenster(LeseText(256) + QStringLiteral(": ") + pfad);
}

bool Dateifenster::AnderesFensterMitPfad(const QString& pfad, const LoggerDaten* ausser) {
    // Writing over a file that another window shows would leave that window with stale data.
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        // Only windows holding a data file count, and the window of `ausser` is skipped, so a file
        // can be written over its own source.
        if (f && f->P_DatenDatei() && &f->Daten() != ausser && gleicherPfad(f->Titel(), pfad)) return true;
    }
    return false;
}

void Dateifenster::ende() {
    frm_WaitProgress::entladen();
    if (cursor_) QApplication::restoreOverrideCursor();
    cursor_ = false;
}

Fortschritt FortschrittsFenster(const QString& titel) {
    // The callable keeps its own copy of the caption; only the first report on a hidden window
    // sets it up. Events run without user input, so the bar repaints while nothing can be clicked.
    return [titel](int prozent) {
        frm_WaitProgress& p = frm_WaitProgress::instanz();
        if (!p.isVisible()) {
            p.setWindowTitle(titel);
            p.setShowCancel(false);
            p.ProgressBar()->setRange(0, 100);
            p.show();
        }
        p.ProgressBar()->setValue(prozent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

int DatendateiOeffnen(const QString& pfad) {
    // While a readout runs nothing opens and 0 comes back, the same as success.
    if (G.LeseVorgangAktiv) return 0;
    Dateifenster fenster;
    const int rc = DateiOeffnen(pfad, fenster);
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return rc;
}

int DatendateiOeffnenDialog() {
    if (G.LeseVorgangAktiv) return 0;
    Dateifenster fenster;
    const int rc = DateiOeffnenDialog(fenster);
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return rc;
}

void LoggerfensterAnbinden() {
    Aktionen().LoggerFensterErzeugen = [](int slot) -> LoggerFensterZugang* {
        // The new window takes the base address stored in the slot's status.
        return new frm_Logger(slot, Fenstertabellen::instanz().status(slot).Basisadresse);
    };
    Aktionen().DatendateiOeffnen = [](const QString& pfad) { DatendateiOeffnen(pfad); };
    Aktionen().DatendateiOeffnenDialog = [] { DatendateiOeffnenDialog(); };
    Haken().ExportEinstellungen = [](frm_Logger& f) {
        frm_ConfigExport dlg(&f);
        dlg.TitelSetzen(f.Titel());
        dlg.exec();
        return dlg.Bestaetigt;
    };
}

} // namespace kv
