// File commands of the logger window: save, save as, export, and the check that no other window
// shows the file about to be written.

#include "data/fenster/frm_Logger.h"

#include "data/DatenDatei.h"
#include "data/fenster/LoggerfensterHaken.h"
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

namespace {

bool gleicherPfad(const QString& a, const QString& b) {
#ifdef Q_OS_WIN
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    return QDir::cleanPath(QDir::fromNativeSeparators(a)).compare(QDir::cleanPath(QDir::fromNativeSeparators(b)), cs) == 0;
}

// Progress of a long file operation in the shared progress window, under the given caption.
Fortschritt fortschrittFenster(const QString& titel) {
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    p.setWindowTitle(titel);
    p.setShowCancel(false);
    p.ProgressBar()->setRange(0, 100);
    p.ProgressBar()->setValue(0);
    p.show();
    return [](int prozent) {
        if (!frm_WaitProgress::geladen()) return;
        frm_WaitProgress::instanz().ProgressBar()->setValue(prozent);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

} // namespace

int frm_Logger::Speichern() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv) return 2;
    // A current-format file is written back in place; a legacy file cannot be, and a device window
    // has no file yet: both ask for a name.
    if (dateifenster_ && !daten_.Filename.toUpper().contains(QStringLiteral(".KVF")))
        return FILE_DateiSpeichern(Titel(), true);
    return DateiSpeichernUnter();
}

int frm_Logger::FILE_DateiSpeichern(const QString& pfad, bool meldungBeiFehler) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int rc = DateiSpeichern(daten_, pfad, meldungBeiFehler, fortschrittFenster(LeseText(253)));
    frm_WaitProgress::entladen();
    QApplication::restoreOverrideCursor();
    if (rc == 0) {
        setzeGeaendert(false);
        emit LetzteDateienSignal::instanz().geaendert();
    }
    CheckMenues();
    return rc;
}

int frm_Logger::DateiSpeichernUnter() {
    QString vorschlag = Titel();
    if (dateifenster_) {
        const QString ende = vorschlag.right(4).toUpper();
        if (ende == u".KVF" || ende == u".KV1") vorschlag.chop(4);
    }
    // The save dialog here adds no extension of its own, so the proposal carries the one it saves.
    vorschlag += QStringLiteral(".kv1");
    if (QFileInfo(vorschlag).isRelative() && !AktuelleVerzeichnisse().data.isEmpty())
        vorschlag = QDir(AktuelleVerzeichnisse().data).filePath(vorschlag);
    const QString titel = Titel() + QStringLiteral(": ") + LeseText(6);
    QString pfad;
    for (;;) {
        pfad = DateiSpeichernDialog(titel, vorschlag, LeseText(404));
        if (pfad.isEmpty()) return 2;
        AktuelleVerzeichnisse().data = VerzeichnisAusPfad(pfad);
        // Writing over a file that another window shows would leave that window with stale data.
        bool belegt = false;
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
            if (i == slot_ || t.loggerFrei(i)) continue;
            LoggerFensterZugang* f = t.logger(i);
            if (f && f->P_DatenDatei() && gleicherPfad(f->Filename(), pfad)) belegt = true;
        }
        if (!belegt) break;
        Meldung(LeseText(728), MB_OK + MB_ICONWARNING, Titel());
        vorschlag = pfad;
    }
    const int rc = FILE_DateiSpeichern(pfad, true);
    if (rc == 0 && dateifenster_) {
        daten_.Filename = pfad;
        setzeTitel(pfad);
    }
    return rc;
}

void frm_Logger::DateiExportieren() {
    AktivitaetMerken();
    if (G.LeseVorgangAktiv || daten_.P_Daten_Datensaetze() <= 0) return;
    if (!Haken().ExportEinstellungen || !Haken().Exportieren) return;
    if (!Haken().ExportEinstellungen(*this)) return;
    const QString pfad = DateiSpeichernDialog(Titel(), QString(), LeseText(402));
    if (pfad.isEmpty()) return;
    Haken().Exportieren(*this, pfad);
}

} // namespace kv
