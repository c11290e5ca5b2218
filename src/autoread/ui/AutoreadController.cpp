#include "autoread/ui/AutoreadController.h"

#include "autoread/AutoreadRun.h"
#include "autoread/AutoreadSchedule.h"
#include "autoread/ui/AutoreadDueQuestion.h"
#include "autoread/ui/AutoreadListDialog.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

namespace kv::autoread {

namespace {
QString schluessel(const QString& name) { return name.trimmed().toCaseFolded(); }
} // namespace

AutoreadController& AutoreadController::instance() {
    static AutoreadController* c = new AutoreadController;
    return *c;
}

AutoreadController::AutoreadController() {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &AutoreadController::tick);
    timer_.start();
}

bool AutoreadController::busFree() const {
    // A dialog (the connection dialog, a readout, a question) holds the bus or the person's attention.
    return !G.LeseVorgangAktiv && !G.MeldungOffen && !G.PollingPausiert() && !G.PauseAnsichtLaden &&
           QApplication::activeModalWidget() == nullptr && OffenerSuchDialog() == nullptr;
}

void AutoreadController::panelSetzen(const QString& text) {
    panelText_ = text;
    MDI* mdi = MDI::instanz();
    if (!mdi) return;
    if (!panel_) {
        panel_ = new QLabel(mdi);
        panel_->setObjectName(QStringLiteral("autoread"));
        panel_->setFrameShape(QFrame::StyledPanel);
        panel_->setFrameShadow(QFrame::Sunken);
        panel_->setContentsMargins(4, 0, 4, 0);
        mdi->statusBar()->insertPermanentWidget(0, panel_);
        mdi->installEventFilter(this);
    }
    panel_->setToolTip(LeseText(304));
    panel_->setAccessibleName(LeseText(304));
    panel_->setText(text);
}

void AutoreadController::tick() {
    if (running_ || asking_) return;
    QList<Operation> ops = loadOperations();
    const double jetzt = Jetzt();
    int faellig = -1;
    double naechste = 0;
    QString naechsterName;
    for (int i = 0; i < ops.size(); ++i) {
        const Operation& op = ops[i];
        if (!op.active || op.loggers.isEmpty()) continue;
        double wann = pendingNominal(op);
        const double bis = postponed.value(schluessel(op.name), 0);
        if (bis > jetzt) wann = std::max(wann, bis);
        if (faellig < 0 && wann <= jetzt) faellig = i;
        if (naechsterName.isEmpty() || wann < naechste) {
            naechste = wann;
            naechsterName = op.name;
        }
    }
    if (naechsterName.isEmpty()) {
        panelSetzen(LeseText(975));
        return;
    }
    if (faellig < 0) {
        panelSetzen(LeseText(818) + QStringLiteral(": ") + DauerText(std::max(0.0, secondsUntil(naechste, jetzt))) +
                    QStringLiteral(" (") + naechsterName + u')');
        return;
    }
    if (!busFree()) {
        panelSetzen(LeseText(1732));
        return;
    }
    Operation& op = ops[faellig];
    asking_ = true;
    panelSetzen(LeseText(974) + QStringLiteral(": ") + op.name);
    AutoreadDueQuestion frage(op.name, questionSeconds, MDI::instanz());
    const bool los = frage.exec() == QDialog::Accepted;
    asking_ = false;
    if (!los) {
        postponed.insert(schluessel(op.name), Jetzt() + postponeMinutes / 1440.0);
        tick();
        return;
    }
    // The question took its time: something may have taken the bus meanwhile.
    if (!busFree()) {
        panelSetzen(LeseText(1732));
        return;
    }
    ausfuehren(op, latestNominalUpTo(op, Jetzt()), true);
}

bool AutoreadController::runNow(const QString& name) {
    // Asked for from the list dialog: only a readout or another run holding the bus stops it.
    if (running_ || G.LeseVorgangAktiv || G.PollingPausiert()) {
        panelSetzen(LeseText(1732));
        return false;
    }
    QList<Operation> ops = loadOperations();
    const int i = findOperation(ops, name);
    if (i < 0) return false;
    return ausfuehren(ops[i], latestNominalUpTo(ops[i], Jetzt()), false);
}

bool AutoreadController::ausfuehren(Operation& op, double nominal, bool geplant) {
    running_ = true;
    schliessen_ = false;
    panelSetzen(LeseText(976) + QStringLiteral(": ") + op.name);
    // The device windows stop polling, and no other command may use the bus meanwhile.
    const bool lesenVorher = G.LeseVorgangAktiv, pauseVorher = G.PauseLesenStoppen;
    G.LeseVorgangAktiv = true;
    G.PauseLesenStoppen = true;
    frm_WaitProgress& p = frm_WaitProgress::instanz();
    p.setWindowTitle(LeseText(976) + QStringLiteral(": ") + op.name);
    p.setShowCancel(true);
    p.ProgressBar()->setRange(0, 100);
    p.ProgressBar()->setValue(0);
    p.show();
    QApplication::processEvents();

    RunOptions o;
    o.openConnection = G.SchnittstelleBelegt ? AktiverAnschluss() : QString();
    o.attemptPauseSeconds = 20;
    o.skipIfDone = geplant;
    o.progress = [](int prozent, const QString& text) {
        if (!frm_WaitProgress::geladen()) return;
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.ProgressBar()->setValue(prozent);
        w.lbl_Rest()->setText(text);
        QApplication::processEvents();
    };
    o.stop = [this] {
        QApplication::processEvents();
        if (schliessen_) return 845;
        if (frm_WaitProgress::geladen() && frm_WaitProgress::instanz().Cancel) return 886;
        return 0;
    };
    const RunResult r = runOperation(op, nominal, o);
    frm_WaitProgress::entladen();
    G.LeseVorgangAktiv = lesenVorher;
    G.PauseLesenStoppen = pauseVorher;
    postponed.remove(schluessel(op.name));
    running_ = false;
    if (MDI* mdi = MDI::instanz()) {
        mdi->CheckSchnittstelle();
        mdi->CheckMDIMenues();
    }
    emit runFinished(op.name, r.ok);
    if (schliessen_) {
        // The program was closed during the run: it closes now that the run has ended.
        schliessen_ = false;
        if (MDI* mdi = MDI::instanz()) QTimer::singleShot(0, mdi, [mdi] { mdi->close(); });
    } else {
        tick();
    }
    return r.ok;
}

bool AutoreadController::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::Close && running_ && o == MDI::instanz()) {
        // Not under the run's feet: it stops at the next block and the window closes after it.
        schliessen_ = true;
        e->ignore();
        return true;
    }
    return QObject::eventFilter(o, e);
}

void configureAutoread() {
    AktivitaetMerken();
    AutoreadListDialog dlg(QApplication::activeWindow());
    dlg.exec();
    AutoreadController::instance().tick();
}

void wireAutoread() {
    Aktionen().AutoreadKonfigurieren = configureAutoread;
    // Created now; it finds the main window's status bar on its first tick.
    AutoreadController::instance();
}

} // namespace kv::autoread
