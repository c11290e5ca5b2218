#pragma once
// Attaches the logger window to the main window: the window factory and the data-file commands
// (open by name, the open dialog with several files).

#include <QString>

namespace kv {

void LoggerfensterAnbinden();

// Opens one data file into a new file window (or focuses the window that shows it).
// 0 on success, -1 when the file does not exist, else the error or text number shown.
int DatendateiOeffnen(const QString& pfad);
// The open dialog; opens every chosen file. Returns the last result, or 2 when cancelled.
int DatendateiOeffnenDialog();

} // namespace kv
