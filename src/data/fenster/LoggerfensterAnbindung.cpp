/*
 * Connects the logger window to the main window's actions and opens data files into new file
 * windows. Dateifenster supplies the window side of the open rules that DateiOeffnen applies: it
 * finds a window already showing the path, creates a file window and remembers it, then either
 * shows the loaded data or discards that window. It also runs the wait cursor and the shared
 * progress window. Whichever callback ends the load, and in any case the destructor, calls ende,
 * which closes the progress window and restores the cursor only when it was set.
 */
#include "data/fenster/LoggerfensterAnbindung.h"

#include "data/DatenDatei.h"
#include "data/fenster/frm_Logger.h"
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

// The open rules need windows: find one by its caption, make one, show or drop it.
class Dateifenster : public DateiFensterVerwaltung {
public:
    // Windows are matched by caption against the path; a framed window is activated in its MDI
    // area, otherwise it gets focus. True means no new window is needed.
    bool FensterMitPfadZeigen(const QString& pfad) override {
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
            auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
            if (!f || f->Titel() != pfad) continue;
            if (QMdiSubWindow* r = t.loggerRahmen(i); r && r->mdiArea()) r->mdiArea()->setActiveSubWindow(r);
            else f->setFocus();
            return true;
        }
        return false;
    }
    // A file window uses the pseudo base address 256; a slot of 0, or a window that is not a
    // frm_Logger, yields null.
    LoggerDaten* NeuesDateifenster(const QString& pfad) override {
        const int slot = NeuesLoggerfenster(pfad, BasisadresseDateifenster, 0);
        fenster_ = slot ? dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot)) : nullptr;
        return fenster_ ? &fenster_->Daten() : nullptr;
    }
    // Data are shown and menus rechecked before the progress window closes.
    void DateiGeladen(LoggerDaten*) override {
        if (!fenster_) return;
        fenster_->FILE_ZeigeDaten();
        fenster_->CheckMenues();
        ende();
    }
    // The progress window is closed before the window is dropped, and fenster_ is cleared so later
    // callbacks do nothing.
    void FensterVerwerfen(LoggerDaten*) override {
        ende();
        if (fenster_) fenster_->verwerfen();
        fenster_ = nullptr;
    }
    Fortschritt FortschrittFuer(const QString& pfad) override {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        cursor_ = true;
        frm_WaitProgress& p = frm_WaitProgress::instanz();
        p.setWindowTitle(LeseText(256) + QStringLiteral(": ") + pfad);
        p.setShowCancel(false);
        p.ProgressBar()->setRange(0, 100);
        p.ProgressBar()->setValue(0);
        p.show();
        // The callback captures nothing and checks that the progress window still exists, since
        // ende may already have unloaded it; it excludes user input so the bar repaints without
        // letting the user act during the load.
        return [](int prozent) {
            if (!frm_WaitProgress::geladen()) return;
            frm_WaitProgress::instanz().ProgressBar()->setValue(prozent);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }
    // Safe to call repeatedly: the cursor_ flag pairs each override with exactly one restore.
    void ende() {
        frm_WaitProgress::entladen();
        if (cursor_) QApplication::restoreOverrideCursor();
        cursor_ = false;
    }
    ~Dateifenster() override { ende(); }

private:
    frm_Logger* fenster_ = nullptr;
    bool cursor_ = false;
};

} // namespace

int DatendateiOeffnen(const QString& pfad) {
    // While a read operation runs, nothing is opened and 0 is returned.
    if (G.LeseVorgangAktiv) return 0;
    Dateifenster fenster;
    const int rc = DateiOeffnen(pfad, fenster);
    // Menus are rechecked whatever the result, since a window may have been added or removed.
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return rc;
}

int DatendateiOeffnenDialog() {
    if (G.LeseVorgangAktiv) return 0;
    const QStringList dateien = DateiOeffnenDialog(LeseText(5), AktuelleVerzeichnisse().data, LeseText(403), true);
    // A cancelled dialog gives 2; otherwise each file updates the data directory before it opens,
    // and only the last result is returned.
    if (dateien.isEmpty()) return 2;
    int rc = 0;
    for (const QString& pfad : dateien) {
        AktuelleVerzeichnisse().data = VerzeichnisAusPfad(pfad);
        rc = DatendateiOeffnen(QDir::toNativeSeparators(pfad));
    }
    return rc;
}

void LoggerfensterAnbinden() {
    Aktionen().LoggerFensterErzeugen = [](int slot) -> LoggerFensterZugang* {
        // The factory gives each new window the base address recorded in the slot's status entry.
        return new frm_Logger(slot, Fenstertabellen::instanz().status(slot).Basisadresse);
    };
    Aktionen().DatendateiOeffnen = [](const QString& pfad) { DatendateiOeffnen(pfad); };
    Aktionen().DatendateiOeffnenDialog = [] { DatendateiOeffnenDialog(); };
}

} // namespace kv
