/*
 * Builds a modal list of connected loggers that hold data, one ticked checkbox each, and clears
 * the ticked ones on OK. Clearing runs in two passes over the listed windows. The first reads each
 * ticked logger's state through the bus library and stops those in state 1. The second reads the
 * state again and clears the memory where its conditions hold. Every window the second pass
 * reaches then has its settings marked unloaded and its menus rechecked. LoggerLoeschenDialog
 * skips the dialog when OhneDialog holds, and afterwards closes the interface if it is no longer
 * taken.
 */
#include "loggerfenster/device/frm_LoggerLoeschen.h"

#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "device/StartStopp.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
// A null window gives null, so callers can pass gelistet()'s result straight in and skip on null.
GeraeteFenster* geraet(frm_Logger* f) {
    return f ? GeraeteFenster::fuer(f) : nullptr;
}

// The state straight from the library, once: a failure here ends the pass, it is not repeated.
int zustandLesen(const LoggerDaten& d, qint32& zustand) {
    // k and w only fill the call's other parameters. zustand is reset to 0 first, so a failed call
    // leaves no stale value. Callers turn a negative return into a bus error message.
    qint16 k = 0;
    double w = 0;
    zustand = 0;
    return Bibliothek().SXTransmit(d.P_Basisadresse(), befehl::Zustand, k, w, zustand);
}
} // namespace

frm_LoggerLoeschen::frm_LoggerLoeschen(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("frm_LoggerLoeschen"));
    setModal(true);
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btn_OK"));
    ok_->setDefault(true);
    abbrechen_ = new QPushButton(this);
    abbrechen_->setObjectName(QStringLiteral("btn_Cancel"));
    auto* v = new QVBoxLayout(this);
    auto* kastenLayout = new QVBoxLayout;
    kastenLayout->setSpacing(6);
    v->addLayout(kastenLayout);
    v->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen_);
    v->addLayout(knoepfe);
    // accept() follows Loeschen whatever it returns, so a cancelled question still closes the
    // dialog.
    connect(ok_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        Loeschen();
        accept();
    });
    connect(abbrechen_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });

    setWindowTitle(LeseText(602));
    ok_->setText(LeseText(200));
    abbrechen_->setText(LeseText(201));
    auto& t = Fenstertabellen::instanz();
    // Slots run from 1 to letzterLoggerSlot. Free slots, slots at the file address, windows
    // showing a data file and windows without a device are skipped.
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        if (t.loggerFrei(i) || t.status(i).Basisadresse == kDateiAdresse) continue;
        auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
        if (!f || f->P_DatenDatei() || !geraet(f)) continue;
        // Every connected logger is counted, even one with an empty memory that gets no box. This
        // lets OhneDialog tell a lone connected logger from one among several.
        ++verbunden_;
        if (!f->Daten().SpeicherBelegt()) continue;
        auto* k = new QCheckBox(f->Titel(), this);
        // Boxes are named chk_Logger0, chk_Logger1 and so on. fenster_ gets the slot at the same
        // position, so box i-1 and slot fenster_[i-1] belong together.
        k->setObjectName(QStringLiteral("chk_Logger%1").arg(kaesten_.size()));
        k->setChecked(true);
        kastenLayout->addWidget(k);
        kaesten_ << k;
        fenster_ << i;
    }
    // With no box, OK stays disabled and only Cancel closes.
    ok_->setEnabled(!kaesten_.isEmpty());
    adjustSize();
    resize(std::max(width(), 420), height());
}

frm_LoggerLoeschen::~frm_LoggerLoeschen() = default;

frm_Logger* frm_LoggerLoeschen::gelistet(int i) const {
    // 1-based: 0 or anything past the end gives null. The window is fetched from the slot table on
    // each call rather than kept.
    if (i < 1 || i > fenster_.size()) return nullptr;
    return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(fenster_[i - 1]));
}

bool frm_LoggerLoeschen::Loeschen() {
    // Hidden first, so the question and any bus message stand alone. On Cancel the method returns
    // before the wait cursor is set.
    hide();
    if (Meldung(LeseText(603), MB_OKCANCEL + MB_ICONQUESTION, windowTitle()) != ID_OK) return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // First every recording logger is stopped, then the memories are cleared.
    QList<bool> hierGestoppt(fenster_.size(), false);
    for (int i = 1; i <= fenster_.size(); ++i) {
        if (!kaesten_[i - 1]->isChecked()) continue;
        frm_Logger* f = gelistet(i);
        GeraeteFenster* g = geraet(f);
        if (!g) continue;
        qint32 zustand = 0;
        const int r = zustandLesen(f->Daten(), zustand);
        // A bus error ends only this stop pass. The clear pass below still runs and reads each
        // state again.
        if (r < 0) {
            Meldung(BusFehlertext(r), MB_ICONWARNING, windowTitle());
            break;
        }
        // Only state 1 leads to a stop. hierGestoppt remembers it, so the clear pass can treat
        // this logger apart.
        if (zustand == 1) {
            LoggerStop(g->geraet(), f->Titel());
            hierGestoppt[i - 1] = true;
        }
    }
    for (int i = 1; i <= fenster_.size(); ++i) {
        frm_Logger* f = gelistet(i);
        GeraeteFenster* g = geraet(f);
        if (!g) continue;
        LoggerDaten& d = f->Daten();
        // Only the ticked loggers are cleared; every listed one has its settings read anew.
        if (kaesten_[i - 1]->isChecked()) {
            qint32 zustand = 0;
            // Read again, because a stop in the first pass changes the state.
            const int r = zustandLesen(d, zustand);
            if (r < 0) {
                Meldung(BusFehlertext(r), MB_ICONWARNING, windowTitle());
                break;
            }
            // A logger that was already stopped and still holds its recording is cleared too; one
            // this dialog just stopped keeps its single recording (stopping was the clear asked for).
            const bool gestopptMitDaten = zustand == 0 && d.SpeicherDatensaetze > 0 && !hierGestoppt[i - 1];
            // Cleared when the logger holds at least one multiple recording, or is in state 7, or
            // is a stopped one with records that this dialog did not stop.
            if ((d.Info_LoggerMehrfach && d.Info_LMA_Anzahl >= 1) || zustand == 7 || gestopptMitDaten) {
                LoggerClear(g->geraet(), f->Titel());
                g->geraet().AufzeichnungenDarstellen();
            }
        }
        // Set for every listed window this pass reaches, ticked or not. A bus error's break leaves
        // the remaining windows unchanged.
        d.EinstellungenGeladen = false;
        f->CheckMenues();
    }
    QApplication::restoreOverrideCursor();
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return true;
}

void LoggerLoeschenDialog() {
    if (G.LeseVorgangAktiv) return;
    {
        // The dialog lives only inside this block, so it is destroyed before the interface is
        // checked below.
        frm_LoggerLoeschen dlg(MDI::instanz());
        // The single box's logger is cleared at once. Loeschen still asks its question first.
        if (dlg.OhneDialog())
            dlg.Loeschen();
        else
            dlg.exec();
    }
    // Nothing else uses the line any more: it is closed.
    if (!G.SchnittstelleBelegt) SchnittstelleSchliessen();
}

} // namespace kv
