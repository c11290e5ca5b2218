// Toolbar and status-bar state: it follows the active child window and the open device windows.

#include "shell/ui/MDI.h"

#include "shell/core/Globales.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/Symbole.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace kv {

void MDI::LoggerButtonsAus() {
    auto& t = Fenstertabellen::instanz();
    AktivesLoggerFenster = 256;
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
        LoggerFensterZugang* f = t.logger(i);
        if (f && !f->P_DatenDatei()) AktivesLoggerFenster = qint16(i);
    }
    knopf(QStringLiteral("save"))->setEnabled(false);
    knopf(QStringLiteral("print"))->setEnabled(false);
    for (const char* id : {"stop", "start", "read"}) knopf(QLatin1String(id))->setVisible(false);
    knopf(QStringLiteral("clear"))->setEnabled(false);
}

void MDI::CheckMDIMenues() {
    auto& t = Fenstertabellen::instanz();
    bool geraet = false, lesbar = false, stoppbar = false, loeschbar = false, datenVorhanden = false;
    bool einLogger = false;
    for (int i = 1; i <= t.letzterLoggerSlot(); ++i) einLogger = einLogger || t.logger(i);

    if (einLogger) {
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i) {
            LoggerFensterZugang* f = t.logger(i);
            if (!f) continue;
            if (f->P_Daten_Datensaetze() > 0) datenVorhanden = true;
            if (f->P_DatenDatei()) continue;
            geraet = true;
            lesbar = lesbar || f->P_Datensaetze() > 0 || (f->Info_LMA_Anzahl() > 0 && f->Info_LoggerMehrfach());
            stoppbar = stoppbar || (f->LoggerAktiv() && !f->P_LoggerHalted());
            // A stopped logger that still holds records or recordings can be cleared as well as a halted one.
            loeschbar = loeschbar || f->LoeschenMoeglich();
        }
        // The active child decides "save" and "print".
        QMdiSubWindow* aktiv = mdiBereich()->activeSubWindow();
        int aktiverLogger = 0;
        bool aktivesDiagramm = false;
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (aktiv && t.loggerRahmen(i) == aktiv) aktiverLogger = i;
        for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
            if (aktiv && t.diagrammRahmen(i) == aktiv && !t.diagrammFrei(i)) aktivesDiagramm = true;
        // A function window prints its table like a diagram window prints its picture.
        for (int i = 1; i <= t.letzterFunktionsSlot(); ++i)
            if (aktiv && t.funktionsRahmen(i) == aktiv && !t.funktionFrei(i)) aktivesDiagramm = true;
        QAction* speichern = knopf(QStringLiteral("save"));
        QAction* drucken = knopf(QStringLiteral("print"));
        if (aktiverLogger && t.logger(aktiverLogger)) {
            LoggerFensterZugang* f = t.logger(aktiverLogger);
            speichern->setEnabled(f->SpeichernMoeglich());
            // Printing also needs the window's own print command to be available.
            drucken->setEnabled(f->P_Daten_Datensaetze() > 0 && f->DruckenMoeglich());
        } else if (aktiverLogger) {
            speichern->setEnabled(false);
        } else {
            speichern->setEnabled(false);
            drucken->setEnabled(aktivesDiagramm);
        }
    }
    auto setze = [](QAction* a, bool sichtbar) {
        if (a->isVisible() != sichtbar) a->setVisible(sichtbar);
    };
    setze(knopf(QStringLiteral("read")), lesbar);
    setze(knopf(QStringLiteral("start")), geraet);
    setze(knopf(QStringLiteral("stop")), stoppbar);
    if (knopf(QStringLiteral("diagram"))->isEnabled() != datenVorhanden) knopf(QStringLiteral("diagram"))->setEnabled(datenVorhanden);
    setze(knopf(QStringLiteral("print")), G.DruckerVorhanden);
    if (knopf(QStringLiteral("clear"))->isEnabled() != loeschbar) knopf(QStringLiteral("clear"))->setEnabled(loeschbar);

    // Panel 3 shows the open direct connection; the timer writes it for a dial-up line.
    if (!G.FernverbindungOffen) {
        panel(3)->setText(G.SchnittstellenText);
        verbindungsSymbolSetzen();
    }
}

} // namespace kv
