#pragma once
// Runs the autoread operations in the program: a one-second timer shows the state and the time to
// the next operation in the main window's status bar, asks before a due operation runs (Cancel
// postpones it by five minutes, no answer runs it), waits while a dialog or a readout holds the bus,
// pauses the polling of the device windows during the run and shows its progress. Closing the
// program during a run ends the run at the next block, with what was read saved and reported.

#include "autoread/AutoreadOperation.h"

#include <QHash>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

class QLabel;

namespace kv::autoread {

struct RunResult;

class AutoreadController : public QObject {
    Q_OBJECT
public:
    static AutoreadController& instance();

    // One tick of the timer (public so tests can drive it).
    void tick();
    // Runs the named operation now, without asking (Run now in the list).
    bool runNow(const QString& name);

    int questionSeconds = 30;            // the countdown of the due question
    double postponeMinutes = 5;
    bool running() const { return running_; }
    // The status bar panel (created with the main window), and its text.
    QLabel* panel() const { return panel_; }
    QString panelText() const { return panelText_; }
    // Postponed operations: name (folded) -> PC clock time until which it waits.
    QHash<QString, double> postponed;
    // The text of what a due operation waits for now (a readout, a dialog, a message, a view being
    // restored), 0 when nothing holds it back.
    int waitText() const;
    // The result of the last run the program started: one line (shown in the status bar) and one
    // line per logger (the message that button opens).
    QString resultText() const { return resultText_; }
    QString resultDetails() const { return resultDetails_; }
    QToolButton* resultButton() const { return resultButton_; }
    int runCount() const { return runCount_; }   // runs started by the program so far
    void showResult();

signals:
    void runFinished(const QString& name, bool ok);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AutoreadController();
    void panelSetzen(const QString& text);
    void ergebnisZeigen(const Operation& op, double nominal, const RunResult& r);
    bool ausfuehren(Operation& op, double nominal, bool geplant);
    QTimer timer_;
    QPointer<QLabel> panel_;
    QPointer<QToolButton> resultButton_;
    QString panelText_, resultText_, resultDetails_;
    bool resultOk_ = true;
    int runCount_ = 0;
    bool running_ = false, asking_ = false, schliessen_ = false;
};

// The commands of the program: Configuration > Autoread Function.
void configureAutoread();
void wireAutoread();

} // namespace kv::autoread
