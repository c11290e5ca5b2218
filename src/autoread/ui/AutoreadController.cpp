/*
 * Runs scheduled autoread from the main window. A one-second timer calls tick, which reloads the
 * operations and finds the first active one whose pending nominal time (or later postponement) has
 * come; otherwise the status bar shows the countdown to the nearest one or what blocks the run. A
 * due operation is first put to the person: declining postpones it, accepting runs it through
 * ausfuehren, which also serves runNow. running_ and asking_ keep a second run or question from
 * starting while one is under way. A close of the main window during a run is held back until the
 * run ends.
 */
#include "autoread/ui/AutoreadController.h"

#include "autoread/AutoreadRun.h"
#include "autoread/AutoreadSchedule.h"
#include "autoread/ui/AutoreadDueQuestion.h"
#include "autoread/ui/AutoreadListDialog.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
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
#include <QStyle>
#include <QToolButton>

namespace kv::autoread {

namespace {
// Key of the postponed map: names that differ only in surrounding blanks or letter case share one
// postponement.
QString schluessel(const QString& name) { return name.trimmed().toCaseFolded(); }
} // namespace

// Built on the first call and kept through a function-local static pointer, so every caller shares
// the one controller and its timer.
AutoreadController& AutoreadController::instance() {
    static AutoreadController* c = new AutoreadController;
    return *c;
}

AutoreadController::AutoreadController() {
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &AutoreadController::tick);
    timer_.start();
}

// Returns the number of the text to show, or 0 when nothing blocks a run. The first matching check
// wins, so an active readout is named before an open message.
int AutoreadController::waitText() const {
    // The status bar names what the operation waits for: only a readout or a window connecting
    // really holds the bus; a dialog, a message or a view being restored holds the person's
    // attention (or the windows) until it is done.
    if (G.LeseVorgangAktiv) return 1732;
    if (G.MeldungOffen) return 2072;
    if (QApplication::activeModalWidget() != nullptr || OffenerSuchDialog() != nullptr) return 2071;
    if (G.PauseAnsichtLaden || G.PauseAnsichtOeffnen) return 2073;
    if (G.PollingPausiert()) return 1732;
    return 0;
}

// Before the main window exists only the text is kept. The panel and the close filter on the main
// window are both set up on the first call after it exists.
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
        // A postponement counts only while it lies ahead. Example: pending 08:00, postponed to
        // 08:05, now 08:02 gives 08:05, so it is not due and the countdown shows about 3 minutes.
        if (bis > jetzt) wann = std::max(wann, bis);
        // The first due operation in list order is the one run, while the nearest time is tracked
        // over all of them for the panel.
        if (faellig < 0 && wann <= jetzt) faellig = i;
        if (naechsterName.isEmpty() || wann < naechste) {
            naechste = wann;
            naechsterName = op.name;
        }
    }
    // No operation is active with loggers.
    if (naechsterName.isEmpty()) {
        panelSetzen(LeseText(975));
        return;
    }
    if (faellig < 0) {
        panelSetzen(LeseText(818) + QStringLiteral(": ") + DauerText(std::max(0.0, secondsUntil(naechste, jetzt))) +
                    QStringLiteral(" (") + naechsterName + u')');
        return;
    }
    if (const int warten = waitText()) {
        panelSetzen(LeseText(warten));
        return;
    }
    Operation& op = ops[faellig];
    asking_ = true;
    panelSetzen(LeseText(974) + QStringLiteral(": ") + op.name);
    AutoreadDueQuestion frage(op.name, questionSeconds, MDI::instanz());
    const bool los = frage.exec() == QDialog::Accepted;
    asking_ = false;
    // Times are date serials in days, so postponeMinutes of 10 adds 10/1440, about 0.0069 day. The
    // immediate tick refreshes the panel and may ask about another due operation at once.
    if (!los) {
        postponed.insert(schluessel(op.name), Jetzt() + postponeMinutes / 1440.0);
        tick();
        return;
    }
    // The question took its time: something may have taken the bus meanwhile.
    if (const int warten = waitText()) {
        panelSetzen(LeseText(warten));
        return;
    }
    // The newest nominal time up to now is recorded as done, so nominal times missed while waiting
    // are not run again.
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
    // An unknown name returns false and leaves the panel as it was.
    if (i < 0) return false;
    return ausfuehren(ops[i], latestNominalUpTo(ops[i], Jetzt()), false);
}

bool AutoreadController::ausfuehren(Operation& op, double nominal, bool geplant) {
    running_ = true;
    ++runCount_;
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
    // Lets the progress window paint before runOperation takes over the event loop.
    QApplication::processEvents();

    RunOptions o;
    o.openConnection = G.SchnittstelleBelegt ? AktiverAnschluss() : QString();
    // Waits 20 seconds between connection attempts instead of the default 60.
    o.attemptPauseSeconds = 20;
    o.skipIfDone = geplant;
    o.progress = [](int prozent, const QString& text) {
        if (!frm_WaitProgress::geladen()) return;
        frm_WaitProgress& w = frm_WaitProgress::instanz();
        w.ProgressBar()->setValue(prozent);
        w.lbl_Rest()->setText(text);
        QApplication::processEvents();
    };
    // Processing events here is what lets a Cancel click or a close reach the controller during
    // the run. A close is checked first, so 845 wins over 886.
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
    // Any postponement is cleared, so the next nominal time is not held back by an old one.
    postponed.remove(schluessel(op.name));
    running_ = false;
    if (MDI* mdi = MDI::instanz()) {
        mdi->CheckSchnittstelle();
        mdi->CheckMDIMenues();
    }
    // A run skipped because another program had done this nominal time shows no result.
    if (!r.skipped) ergebnisZeigen(op, nominal, r);
    emit runFinished(op.name, r.ok);
    if (schliessen_) {
        // The program was closed during the run: it closes now that the run has ended.
        schliessen_ = false;
        // Closing is deferred until after this call returns. By then running_ is false, so
        // eventFilter lets the close through.
        if (MDI* mdi = MDI::instanz()) QTimer::singleShot(0, mdi, [mdi] { mdi->close(); });
    } else {
        // Refreshes the panel and starts the next operation if one is already due.
        tick();
    }
    return r.ok;
}

void AutoreadController::ergebnisZeigen(const Operation& op, double nominal, const RunResult& r) {
    resultOk_ = r.ok;
    resultText_ = op.name + QStringLiteral(": ") + runSummary(r, int(op.loggers.size()));
    QStringList zeilen{LeseText(880) + QStringLiteral(" \"") + op.name + QStringLiteral("\" (") + DatumZeitText(nominal) + u')'};
    for (const LoggerOutcome& e : r.loggers) zeilen << loggerSummary(e);
    // Loggers the run did not come to (stopped, or the line did not open).
    for (qsizetype i = r.loggers.size(); i < op.loggers.size(); ++i)
        zeilen << reportName(op.loggers[i]) + QStringLiteral(": ") + LeseText(882);
    zeilen << resultText_;
    resultDetails_ = zeilen.join(u'\n');
    MDI* mdi = MDI::instanz();
    if (!mdi) return;
    // The button is created once and reused for every later result.
    if (!resultButton_) {
        resultButton_ = new QToolButton(mdi);
        resultButton_->setObjectName(QStringLiteral("autoreadResult"));
        resultButton_->setAutoRaise(true);
        connect(resultButton_, &QToolButton::clicked, this, &AutoreadController::showResult);
        mdi->statusBar()->addPermanentWidget(resultButton_);
    }
    resultButton_->setToolTip(LeseText(2074));
    resultButton_->setAccessibleName(LeseText(2074));
    resultButton_->setIcon(QApplication::style()->standardIcon(r.ok ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning));
    resultButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    resultButton_->setText(resultText_);
    resultButton_->show();
}

void AutoreadController::showResult() {
    // Nothing has run yet.
    if (resultDetails_.isEmpty()) return;
    AktivitaetMerken();
    Meldung(resultDetails_, resultOk_ ? MB_ICONINFORMATION : MB_ICONWARNING, OhneKuerzel(LeseText(153)).remove(QStringLiteral("..")));
}

bool AutoreadController::eventFilter(QObject* o, QEvent* e) {
    // Only the main window's close during a run is held. All other events pass on.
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
    // Refreshes the panel at once for operations changed in the dialog.
    AutoreadController::instance().tick();
}

void wireAutoread() {
    Aktionen().AutoreadKonfigurieren = configureAutoread;
    // Created now; it finds the main window's status bar on its first tick.
    AutoreadController::instance();
}

} // namespace kv::autoread
