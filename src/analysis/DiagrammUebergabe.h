#pragma once
// Hands logger data to diagrams: one channel into a diagram, and the diagrams following a logger
// window whose data changed or that closes.

#include "analysis/Huelle.h"

#include <QString>
#include <vector>

namespace kv {

class frm_Logger;
class LoggerDaten;

// The series name: "<file> - " for a file window, the channel ID, and " - <identifier>" when the
// logger uses identifiers and this one is not blank.
QString KurvenName(const LoggerDaten& d, int kanal);
// The channel's values with every value above 13056 (an error value) as a gap.
std::vector<double> KurvenWerte(const LoggerDaten& d, int kanal);
std::vector<double> KurvenZeiten(const LoggerDaten& d);
// The window's value block as diagrams share it (no copy): records, cycle and decimal places.

DatenBlock KurvenBlock(const LoggerDaten& d);

// Adds channel `kanal` of a logger window to the diagram window in slot `diagramm`.
bool ZeigeDiagramm(frm_Logger& logger, int diagramm, int kanal);
// New data in logger slot `slot`: every diagram showing it takes them; diagrams whose time axis
// is not zoomed show the whole time range again.
void DiagrammeAktualisieren(int slot);
// Logger slot `slot` closes: its series leave every diagram; a diagram left empty closes.
void DiagrammSerienEntfernen(int slot);

} // namespace kv
