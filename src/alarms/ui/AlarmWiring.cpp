/*
 * Hooks the alarm check into record loading. wireAlarms sets the DatenEingelesen hook to
 * eingelesen, which judges a window's records in the alarm store and reports a failure in a
 * critical message box. On success it updates the label that counts unacknowledged alarms and,
 * when alarms were raised, lists them in the status bar for 30 seconds. showUnacknowledged creates
 * that label once on the MDI window's status bar and then reuses it.
 */
#include "alarms/ui/AlarmWiring.h"

#include "alarms/AlarmStore.h"
#include "alarms/AlarmText.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/ui/MDI.h"

#include <QLabel>
#include <QPointer>
#include <QStatusBar>

namespace kv::alarms {

namespace {

// QPointer turns null when the label is destroyed, so showUnacknowledged then builds a new one
// instead of touching a dead widget.
QPointer<QLabel>& anzeige() {
    static QPointer<QLabel> l;
    return l;
}

void eingelesen(frm_Logger& f) {
    AlarmStore st;
    // A store that cannot be opened counts as a failed judgement carrying the store's own error
    // text.
    const JudgeResult r = st.open() ? st.judge(f.Daten()) : JudgeResult::failure(st.error());
    if (!r.ok) {
        // Nobody would hear of an excursion in these records: that must not pass in silence.
        Meldung(LeseText(2168).arg(r.error), MB_OK + MB_ICONCRITICAL, f.Titel());
        return;
    }
    // The count is refreshed even when nothing new was raised, because the store's total may have
    // changed anyway.
    showUnacknowledged(st.unacknowledged());
    if (r.raised == 0) return;
    QStringList zeilen;
    for (const Event& e : r.events) zeilen << describe(e);
    if (MDI* mdi = MDI::instanz())
        mdi->statusBar()->showMessage(LeseTextZahl(2167, r.raised) + QStringLiteral(": ") + zeilen.join(QStringLiteral("; ")), 30000);
}

} // namespace

void showUnacknowledged(int n) {
    MDI* mdi = MDI::instanz();
    if (!mdi) return;
    QPointer<QLabel>& l = anzeige();
    if (!l) {
        l = new QLabel(mdi);
        l->setObjectName(QStringLiteral("alarms"));
        l->setFrameShape(QFrame::StyledPanel);
        l->setFrameShadow(QFrame::Sunken);
        l->setContentsMargins(4, 0, 4, 0);
        l->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold"));
        mdi->statusBar()->addPermanentWidget(l);
    }
    l->setText(LeseTextZahl(2166, n));
    l->setAccessibleName(l->text());
    l->setVisible(n > 0);
}

void wireAlarms() {
    Haken().DatenEingelesen = eingelesen;
}

} // namespace kv::alarms
