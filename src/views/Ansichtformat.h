#pragma once
// View files (.tvw): the arrangement of the main window and of every logger and diagram window,
// saved so the whole working state can be rebuilt later. No measurement data is stored: data files
// are read again, connected loggers are found again at their bus addresses, and the person is
// offered to read their memories again.

#include <QString>

namespace kv {

// The fixed program marker a view file must carry to be read.
inline constexpr char kAnsichtProgramm[] = "TRMVIEW32";

// Save View: asks for the file and writes it. 0 saved, 2 cancelled, else an error number.
int AnsichtSpeichern();
// Writes the current arrangement into `pfad`. 0 on success, else an error number; `fehler` the description.
int AnsichtSchreiben(const QString& pfad, QString* fehler = nullptr);
// Open View: asks for the file and restores it. The result of AnsichtLaden (false when cancelled).
bool AnsichtOeffnen();
// Restores the view in `pfad`. True when the file is not a view file of this program (nothing was
// changed); false otherwise, also after failures, which it reports itself.
bool AnsichtLaden(const QString& pfad);

// Fills the main window's Open View / Save View commands (and with them the logger and diagram
// windows' File menu items).
void AnsichtenVerdrahten();

} // namespace kv
