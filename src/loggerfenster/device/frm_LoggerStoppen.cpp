/*
 * Lists the connected device windows whose logger is active and not halted, and stops the ticked
 * ones on OK. Before each stop it asks about unsaved data and asks for confirmation. While the
 * dialog exists it keeps G.PauseLesenStoppen set, and it restores the earlier value when
 * destroyed. A Cancel in any question closes the dialog with the result Rejected + 2, which makes
 * LoggerStoppenDialog run the same dialog again. A pass with no Cancel ends with Accepted.
 */
#include "loggerfenster/device/frm_LoggerStoppen.h"

#include "bus/ui/CL_Logger.h"
#include "device/StartStopp.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {
GeraeteFenster* geraet(frm_Logger* f) {
    return f ? GeraeteFenster::fuer(f) : nullptr;
}
} // namespace

frm_LoggerStoppen::frm_LoggerStoppen(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("frm_LoggerStoppen"));
    setModal(true);
    liste_ = new CL_Logger(this);
    liste_->setObjectName(QStringLiteral("Logger1"));
    ok_ = new QPushButton(this);
    ok_->setObjectName(QStringLiteral("btn_OK"));
    ok_->setDefault(true);
    abbrechen_ = new QPushButton(this);
    abbrechen_->setObjectName(QStringLiteral("btn_Cancel"));
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(ok_);
    knoepfe->addWidget(abbrechen_);
    auto* v = new QVBoxLayout(this);
    v->addWidget(liste_, 1);
    v->addLayout(knoepfe);
    connect(ok_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        // Cancel in a question brings the list back for another choice.
        done(Stoppen() ? QDialog::Accepted : QDialog::Rejected + 2);
    });
    connect(abbrechen_, &QPushButton::clicked, this, [this] {
        AktivitaetMerken();
        reject();
    });

    // The real-time poll waits while the dialog exists: it talks to the loggers.
    pauseVorher_ = G.PauseLesenStoppen;
    G.PauseLesenStoppen = true;
    setWindowTitle(LeseText(15));
    ok_->setText(LeseText(200));
    abbrechen_->setText(LeseText(201));
    liste_->Ueberschriften(LeseText(902), LeseText(914));
    // Without the interface taken, no logger is listed and OK stays disabled.
    if (G.SchnittstelleBelegt) {
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
            if (t.loggerFrei(i)) continue;
            auto* f = dynamic_cast<frm_Logger*>(t.logger(i));
            if (!f || f->P_DatenDatei() || !geraet(f)) continue;
            // Counts every connected logger, including those already stopped, which get no entry.
            ++verbunden_;
            const LoggerDaten& d = f->Daten();
            if (!d.LoggerAktiv || d.P_LoggerHalted) continue;
            QStringList b;
            for (int s = 1; s <= d.P_BezeichnerZahl(); ++s)
                b << d.P_Bezeichner(s);
            liste_->Hinzufuegen(f->Titel(), int(b.size()), b);
            fenster_ << i;
        }
    }
    ok_->setEnabled(!fenster_.isEmpty());
    adjustSize();
    resize(std::max(width(), 560), std::max(height(), 320));
}

frm_LoggerStoppen::~frm_LoggerStoppen() {
    // Restores the value found at construction, so a pause set before the dialog stays in place.
    G.PauseLesenStoppen = pauseVorher_;
}

frm_Logger* frm_LoggerStoppen::gelistet(int i) const {
    if (i < 1 || i > fenster_.size()) return nullptr;
    return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(fenster_[i - 1]));
}

bool frm_LoggerStoppen::Stoppen() {
    // Hidden while the questions are asked. After a Cancel, exec in LoggerStoppenDialog shows it
    // again.
    hide();
    const bool einer = OhneDialog();
    // When the dialog is skipped there is no list to return to, so the stop question offers no
    // Cancel.
    const int knoepfe = einer ? MB_YESNO : MB_YESNOCANCEL;
    bool abgebrochen = false;
    QList<frm_Logger*> bearbeitet;
    for (int i = 1; i <= fenster_.size() && !abgebrochen; ++i) {
        if (!liste_->Markiert(i)) continue;
        frm_Logger* f = gelistet(i);
        GeraeteFenster* g = geraet(f);
        if (!g) continue;
        LoggerDaten& d = f->Daten();
        // The logger may have ended or halted by itself since the list was made.
        g->geraet().LeseLoggerZustand();
        // Checked on the fresh state; such a logger is skipped without a question.
        if (!d.LoggerAktiv || d.P_LoggerHalted) continue;
        if (f->Geaendert()) {
            const int a =
                Meldung(LeseText(722), einer ? MB_YESNO : MB_YESNOCANCEL + MB_ICONQUESTION, f->Titel());
            // Cancel ends the whole pass. Loggers stopped before it stay stopped and still get
            // their menus rechecked below.
            if (a == ID_CANCEL) {
                abgebrochen = true;
                break;
            }
            // Yes saves first; No goes on to the stop question without saving.
            if (a == ID_YES) f->DateiSpeichernUnter();
        }
        // A logger without clock cannot date its data after a stop: they are lost.
        const QString frage = d.P_IsEchtzeitLogger ? LeseText(780) : LeseText(779) + u'\r' + LeseText(780);
        const int a = Meldung(frage, knoepfe + MB_ICONQUESTION, f->Titel());
        // Cancel here also ends the loop through its condition, while No only skips this logger.
        if (a == ID_CANCEL) abgebrochen = true;
        if (a != ID_YES) continue;
        LoggerStop(g->geraet(), f->Titel());
        bearbeitet << f;
    }
    // Only the windows actually stopped have their menus rechecked.
    for (frm_Logger* f : bearbeitet)
        f->CheckMenues();
    if (MDI* mdi = MDI::instanz()) mdi->CheckMDIMenues();
    return !abgebrochen;
}

void LoggerStoppenDialog() {
    if (G.LeseVorgangAktiv) return;
    frm_LoggerStoppen dlg(MDI::instanz());
    // The questions are asked directly and the dialog is never shown; Stoppen's result is not
    // used.
    if (dlg.OhneDialog()) {
        dlg.Stoppen();
        return;
    }
    // Cancel in one of the questions offers the list again.
    while (dlg.exec() == QDialog::Rejected + 2) {
    }
}

} // namespace kv
