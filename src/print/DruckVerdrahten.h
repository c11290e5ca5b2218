#pragma once
// Puts the print dialog behind the print commands of the logger windows.

namespace kv {

class frm_Logger;
struct DruckZiel;

void DruckVerdrahten();
// What the print dialog reads from a logger window.
DruckZiel DruckZielAusLogger(const frm_Logger& f);
// Opens the print dialog for the target, modal; true when the report was printed.
bool DruckDialogZeigen(const DruckZiel& ziel);

} // namespace kv
