// The 400 ms main timer: real-time polling of the device windows, the dial-up connection time and
// the automatic disconnect of an idle dial-up line.

#include "shell/ui/MDI.h"

#include "shell/core/Globales.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/Symbole.h"

#include <QLabel>
#include <QMdiSubWindow>
#include <cmath>
#include <exception>

namespace kv {

void MDI::Timer_Timer() {
    QElapsedTimer tick;   // 1
    tick.start();
    try {
        if (!G.MeldungOffen && !G.PauseAnsichtLaden) {   // 2
            if (!G.PollingPausiert() && AktivesLoggerFenster != 256) echtzeitAbfragen(tick);
            verbindungsanzeige();
        }
    } catch (const std::exception& ex) {
        Meldung(QStringLiteral("TimerError 0: ") + QString::fromLocal8Bit(ex.what()), MB_ICONCRITICAL, Produktname());
    }
    if (MDI_entladen) close();   // 3
}

void MDI::echtzeitAbfragen(const QElapsedTimer& tick) {
    auto& t = Fenstertabellen::instanz();
    const int letzter = t.letzterLoggerSlot();
    while (pollZaehler_.size() <= letzter) pollZaehler_.append(0);
    const qint64 budget = timer_.interval() * 95 / 100;
    int slot = pollPosition_ + 1;
    for (; slot <= letzter; ++slot) {
        if (tick.elapsed() >= budget) break;
        LoggerFensterZugang* f = t.logger(slot);
        if (!f || f->P_DatenDatei()) continue;
        if (f->LeseEchtzeit()) {
            if (++pollZaehler_[slot] > 6) {
                f->ZeigeMesswerte();
                pollZaehler_[slot] = 0;
            }
        } else {
            if (QMdiSubWindow* r = t.loggerRahmen(slot)) {
                r->close();
            }
            CheckMDIMenues();
            CheckSchnittstelle();
            if (G.SchnittstelleBelegt && G.FernverbindungOffen && Aktionen().LeitungPruefen &&
                Aktionen().LeitungPruefen() < 0 && Aktionen().VerbindungTrennen)
                Aktionen().VerbindungTrennen();
        }
    }
    // When time ran out, the next tick starts with the window that was not polled in this one,
    // so that slow windows early in the table cannot starve those behind them.
    pollPosition_ = slot > letzter ? 0 : slot - 1;
}

void MDI::verbindungsanzeige() {
    if (!G.FernverbindungOffen) {
        panels_[3]->hide();
        return;
    }
    const double jetzt = Jetzt();
    verbindungsSymbolSetzen();
    panels_[2]->setText(LeseText(269) + G.VerbindungsName + QStringLiteral(": ") + ZeitText(jetzt - G.VerbindungsBeginn));
    if (!G.AutoTrennen) {
        panels_[3]->hide();
        return;
    }
    // A running readout is traffic on the line, never idleness.
    if (G.LeseVorgangAktiv) AktivitaetMerken();
    const qint64 leerlauf = (SerialSekunden(jetzt) - SerialSekunden(G.LetzteAktivitaet));
    panels_[3]->setText(LeseText(409) + SekundenText(qint32(qMax<qint64>(0, G.AutoTrennenSekunden - leerlauf))));
    panels_[3]->show();
    if (leerlauf > G.AutoTrennenSekunden) {
        if (Aktionen().SchnittstelleSchliessen) Aktionen().SchnittstelleSchliessen();
        if (Aktionen().SuchDialogEntladen) Aktionen().SuchDialogEntladen();
        panels_[3]->hide();
        Meldung(LeseText(792) + u'\n' + DatumZeitText(Jetzt()), MB_OK, Produktname());
    }
}

} // namespace kv
