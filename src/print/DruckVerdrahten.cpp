#include "DruckVerdrahten.h"

#include "analysis/frm_Diagramm.h"
#include "frm_Drucken.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/ui/Fenstertabellen.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>

namespace kv {

namespace {
// The diagram is drawn into a picture of this resolution and the picture onto the page: the
// diagram's fonts and lines keep the sizes they have on a screen of that density.

LoggerQuelle quelleAusLogger(const frm_Logger& f) {
    LoggerQuelle q;
    q.daten = &f.Daten();
    q.name = f.Daten().MyName();
    q.idText = f.lbl_ID()->text();
    q.caption = f.Titel();
    q.datei = f.P_DatenDatei();
    return q;
}
} // namespace

DruckZiel DruckZielAusLogger(const frm_Logger& f) {
    DruckZiel z;
    z.art = 1;
    z.caption = f.Titel();
    z.name = f.Daten().MyName();
    z.logger = quelleAusLogger(f);
    return z;
}

DruckZiel DruckZielAusDiagramm(frm_Diagramm& d) {
    DruckZiel z;
    z.art = 2;
    z.caption = d.rahmen() ? d.rahmen()->windowTitle() : d.windowTitle();
    z.name = d.MyName();
    z.diagramm.name = d.MyName();
    for (int g = 1; g <= d.NumGroups(); ++g)
        for (int s = 1; s <= d.NumSeries(g); ++s)
            // Series of function windows have no logger window behind them.
            if (auto* f = d.QuellFormArt(g, s) == 0 ? dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(d.QuellModul(g, s)))
                                                    : nullptr)
                z.diagramm.serienQuellen << quelleAusLogger(*f);
    DiagrammControl* control = d.Diagram1;
    z.diagramm.zeichnen = [control](QPainter& p, const QRectF& r) {
        // Drawn straight onto the page at the printer's resolution: text stays text, and every
        // size grows with the resolution, so no label is cut at 600 dpi.
        const QRect flaeche = r.toAlignedRect();
        if (flaeche.width() < 10 || flaeche.height() < 10) return false;
        // The page header prints the title; the picture goes without it.
        const QString titel = control->Titel();
        control->setTitel(QString());
        p.save();
        p.setFont(control->font());
        p.setClipRect(flaeche);
        control->Zeichnen(p, flaeche);
        p.restore();
        control->setTitel(titel);
        return true;
    };
    z.nachDiagramm = [&d] { d.update(); };
    return z;
}

bool DruckDialogZeigen(const DruckZiel& ziel) {
    frm_Drucken dlg(ziel, QApplication::activeWindow());
    dlg.exec();
    return dlg.PrintSuccessfull;
}

void DruckVerdrahten() {
    Haken().Drucken = [](frm_Logger& f) { DruckDialogZeigen(DruckZielAusLogger(f)); };
    DiagrammDruckHaken() = [](frm_Diagramm& d) { DruckDialogZeigen(DruckZielAusDiagramm(d)); };
}

} // namespace kv
