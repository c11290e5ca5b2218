/*
 * Connects the three archive commands to the program's action and hook tables and implements them.
 * Saving copies a logger window's data into the configured archive, showing a progress bar that
 * can be cancelled. Opening reads the archive's logger list, lets the user choose a logger and a
 * range in OpenFromArchiveDialog, then loads the records into a new file window marked as coming
 * from the archive. Configuring shows ArchiveSettingsDialog. Long steps run inside a Sanduhr
 * scope; when that scope ends, the shared progress window is closed and the cursor restored before
 * any message appears.
 */
#include "archive/ui/ArchiveWiring.h"

#include "archive/ArchiveSettings.h"
#include "archive/ui/ArchiveSettingsDialog.h"
#include "archive/ui/OpenFromArchiveDialog.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QProgressBar>

namespace kv::archive {

namespace {

// Progress in the shared progress window with its Cancel button; false once Cancel was pressed.
Progress fortschritt(const QString& titel) {
    // The returned callback shows the progress window on its first call and updates it on every
    // later one.
    return [titel](qint64 erledigt, qint64 gesamt) {
        frm_WaitProgress& p = frm_WaitProgress::instanz();
        if (!p.isVisible()) {
            p.setWindowTitle(titel);
            p.setShowCancel(true);
            p.ProgressBar()->setRange(0, 100);
            p.show();
        }
        // The value is a percentage of the work done. For example, erledigt 250 of gesamt 1000
        // gives 25; a gesamt of 0 or less gives 0.
        p.ProgressBar()->setValue(gesamt > 0 ? int(erledigt * 100 / gesamt) : 0);
        // Processing events lets the window repaint and registers a Cancel click while the work
        // runs on this thread.
        QApplication::processEvents();
        return !p.Cancel;
    };
}

// While an instance lives, the wait cursor is shown. Its destructor also closes the progress
// window, so every exit from its scope, early or not, tidies both.
class Sanduhr {
public:
    Sanduhr() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Sanduhr() {
        frm_WaitProgress::entladen();
        QApplication::restoreOverrideCursor();
    }
};

} // namespace

void saveWindowToArchive(frm_Logger& f) {
    AktivitaetMerken();
    // Nothing is saved while a read is running or when the window holds no records.
    if (G.LeseVorgangAktiv || f.Daten().P_Daten_Datensaetze() <= 0) return;
    const QString titel = f.Titel() + QStringLiteral(": ") + OhneKuerzel(LeseText(1418));
    // A file window names its file; a device window its caption (the readout it holds).
    const QString quelle = f.Daten().Filename.isEmpty() ? f.Titel() : f.Daten().Filename;
    ImportResult r;
    {
        // Kept in its own block so the progress window and cursor are gone before the message box
        // appears.
        Sanduhr s;
        r = importIntoConfiguredArchive(f.Daten(), quelle, fortschritt(LeseText(1441)));
    }
    // A cancelled save gets the information icon and any other failure the critical one. A success
    // gets the warning icon if conflicts were counted, otherwise the information icon.
    const int symbol = !r.ok ? (r.cancelled ? MB_ICONINFORMATION : MB_ICONCRITICAL)
                       : r.conflicts > 0 ? MB_ICONWARNING
                                         : MB_ICONINFORMATION;
    Meldung(importMessage(r, quelle), MB_OK + symbol, titel);
    // The DatenEingelesen hook runs only after a successful save, and only if one is set.
    if (r.ok && Haken().DatenEingelesen) Haken().DatenEingelesen(f);
}

void openFromArchive() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv) return;
    const QString titel = LeseText(1431);
    Archive a;
    QList<LoggerSummary> liste;
    bool offen = false;
    {
        Sanduhr s;
        // Opening from the archive only reads: a read-only archive serves, and nothing is created.
        offen = a.open(configuredArchiveUrl(), Archive::Access::Read) && a.list(liste);
    }
    // A missing archive gets the same informational text as an empty one, not an error.
    if (!offen && a.missing()) {
        Meldung(LeseText(1443), MB_OK + MB_ICONINFORMATION, titel);
        return;
    }
    if (!offen) {
        Meldung(a.error(), MB_OK + MB_ICONCRITICAL, titel);
        return;
    }
    if (liste.isEmpty()) {
        Meldung(LeseText(1443), MB_OK + MB_ICONINFORMATION, titel);
        return;
    }
    OpenFromArchiveDialog dlg(liste, a.url().text(), QApplication::activeWindow());
    // A loggerId of 0 means no row was current.
    if (dlg.exec() != QDialog::Accepted || dlg.loggerId() == 0) return;

    // The window opens like a file window; it has no file behind it, so saving asks for a name.
    Dateifenster fenster;
    // If no new window could be made, the command ends without reading anything.
    LoggerDaten* d = fenster.NeuesDateifenster(LeseText(1414).arg(IDText(dlg.loggerId())));
    if (!d) return;
    bool geladen = false;
    LoadReport bericht;
    {
        Sanduhr s;
        geladen = a.load(dlg.loggerId(), dlg.from(), dlg.to(), *d, fortschritt(LeseText(1442)), &bericht);
    }
    if (!geladen) {
        // After a failed load, the new window is discarded so no empty window stays open.
        fenster.FensterVerwerfen(d);
        Meldung(a.error(), MB_OK + MB_ICONWARNING, titel);
        return;
    }
    d->DatenGeladen = true;
    auto& tabellen = Fenstertabellen::instanz();
    // Logger slots are numbered from 1 up to and including letzterLoggerSlot. The window whose
    // data is d gets the archive caption and flag.
    for (int i = 1; i <= tabellen.letzterLoggerSlot(); ++i)
        if (auto* f = dynamic_cast<frm_Logger*>(tabellen.logger(i)); f && &f->Daten() == d) {
            f->setzeTitel(archiveCaption(*d));
            f->setzeAusArchiv(true);
        }
    // DateiGeladen runs after the caption and archive flag are set.
    fenster.DateiGeladen(d);
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    // Records that did not fit the time grid are reported after the window is open; they do not
    // stop the load.
    if (bericht.offGrid > 0) Meldung(loadReportMessage(bericht), MB_OK + MB_ICONWARNING, titel);
}

void configureArchive() {
    AktivitaetMerken();
    ArchiveSettingsDialog dlg(QApplication::activeWindow());
    dlg.exec();
}

void wireArchive() {
    // Commands reach their implementations only through these entries, so this must run before the
    // menus or the hook are used.
    Aktionen().ArchivOeffnen = openFromArchive;
    Aktionen().ArchivKonfigurieren = configureArchive;
    Haken().InsArchivSpeichern = saveWindowToArchive;
}

} // namespace kv::archive
