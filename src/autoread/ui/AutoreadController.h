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

signals:
    void runFinished(const QString& name, bool ok);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    AutoreadController();
    bool busFree() const;
    void panelSetzen(const QString& text);
    bool ausfuehren(Operation& op, double nominal, bool geplant);
    QTimer timer_;
    QPointer<QLabel> panel_;
    QString panelText_;
    bool running_ = false, asking_ = false, schliessen_ = false;
};

// The commands of the program: Configuration > Autoread Function.
void configureAutoread();
void wireAutoread();

} // namespace kv::autoread
