#pragma once
// Whether the open connection is still in use, and the device windows that use it.

#include <QString>

namespace kv {

class frm_LoggerOeffnen;

// Decides whether the connection is still needed (a device window is open, or the search dialog
// is up and not cancelled); closes it when not, and sets the "Logger connection" menu items of the
// child windows to match. The main window's own button and item follow in MDI::CheckSchnittstelle.
void CheckSchnittstelle();
// Through the main window when there is one, so its toolbar follows; else CheckSchnittstelle.
void SchnittstellePruefen();
void MenuesPruefen(); // CheckMDIMenues of the main window, when there is one

// ---- device windows ----
bool GeraetefensterOffen();
int GeraetefensterMitAdresse(int adresse); // slot, 0 when none
// Closes every device window; true when none is left (a window may keep itself open, e.g. when its
// unsaved data are not to be dropped).
bool GeraetefensterSchliessen();

// The search dialog while it is loaded (CheckSchnittstelle and the automatic disconnect ask it).
frm_LoggerOeffnen*& OffenerSuchDialog();

// Name of the connection opened last; the connection dialog searches it again while it is open.
QString& AktiverAnschluss();

} // namespace kv
