// File commands of the logger window: save, save as, export, and the check that no other window
// shows the file about to be written.

#include "loggerfenster/frm_Logger.h"

#include "data/DatenDatei.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>

namespace kv {

int frm_Logger::Speichern() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv) return 2;
    // A current-format file is written back in place; a legacy file cannot be, and a device window
    // has no file yet: both ask for a name.
    // A window opened from the archive has no file behind it either.
    if (dateifenster_ && !daten_.Filename.isEmpty() && !daten_.Filename.toUpper().contains(QStringLiteral(".KVF")))
        return FILE_DateiSpeichern(Titel(), true);
    return DateiSpeichernUnter();
}

int frm_Logger::FILE_DateiSpeichern(const QString& pfad, bool meldungBeiFehler) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rc = DateiSpeichern(daten_, pfad, meldungBeiFehler, FortschrittsFenster(LeseText(253)));
    frm_WaitProgress::entladen();
    QApplication::restoreOverrideCursor();
    if (rc == 0) {
        setzeGeaendert(false);
        datenGesichert();
        emit LetzteDateienSignal::instanz().geaendert();
    }
    CheckMenues();
    return rc;
}

int frm_Logger::DateiSpeichernUnter() {
    Dateifenster verwaltung;
    QString gewaehlt;
    const int rc = kv::DateiSpeichernUnter(daten_, Titel(), verwaltung, &gewaehlt);
    if (rc == 0) {
        setzeGeaendert(false);
        datenGesichert();
        // A file window now shows the file it was saved to.
        if (dateifenster_) {
            daten_.Filename = gewaehlt;
            setzeTitel(gewaehlt);
        }
        emit LetzteDateienSignal::instanz().geaendert();
    }
    CheckMenues();
    return rc;
}

void frm_Logger::datenGesichert() {
    // Saved, the records held are what the file holds: no longer shown as an incomplete readout.
    if (daten_.DatenErwartet == 0) return;
    daten_.DatenErwartet = 0;
    ZeigeTabelle();
}

void frm_Logger::DateiExportieren() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv || daten_.P_Daten_Datensaetze() <= 0) return;
    if (!Haken().ExportEinstellungen || !Haken().ExportEinstellungen(*this)) return;
    kv::DateiExportierenUnter(daten_, Titel(), FortschrittsFenster(LeseText(252)), ausArchiv_);
    frm_WaitProgress::entladen();
}

} // namespace kv
