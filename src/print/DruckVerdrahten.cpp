#include "DruckVerdrahten.h"

#include "data/fenster/LoggerfensterHaken.h"
#include "data/fenster/frm_Logger.h"
#include "frm_Drucken.h"

#include <QApplication>
#include <QLabel>

namespace kv {

DruckZiel DruckZielAusLogger(const frm_Logger& f) {
    DruckZiel z;
    z.art = 1;
    z.caption = f.Titel();
    z.name = f.Daten().MyName();
    z.logger.daten = &f.Daten();
    z.logger.name = f.Daten().MyName();
    z.logger.idText = f.lbl_ID()->text();
    z.logger.caption = f.Titel();
    z.logger.datei = f.P_DatenDatei();
    return z;
}

bool DruckDialogZeigen(const DruckZiel& ziel) {
    frm_Drucken dlg(ziel, QApplication::activeWindow());
    dlg.exec();
    return dlg.PrintSuccessfull;
}

void DruckVerdrahten() {
    Haken().Drucken = [](frm_Logger& f) { DruckDialogZeigen(DruckZielAusLogger(f)); };
}

} // namespace kv
