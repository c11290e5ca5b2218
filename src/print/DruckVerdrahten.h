#pragma once
// Puts the print dialog behind the print commands of the logger and diagram windows.

namespace kv {

class frm_Diagramm;
class frm_Logger;
struct DruckZiel;

void DruckVerdrahten();
// What the print dialog reads from a logger window.
DruckZiel DruckZielAusLogger(const frm_Logger& f);
// What the print dialog reads from a diagram window: its title, the logger windows of its series
// and the drawing of its picture.
DruckZiel DruckZielAusDiagramm(frm_Diagramm& d);
// Opens the print dialog for the target, modal; true when the report was printed.
bool DruckDialogZeigen(const DruckZiel& ziel);

} // namespace kv
