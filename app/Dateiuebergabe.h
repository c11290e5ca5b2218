#pragma once
// Files that a later start of the program handed to this one.

#include <QStringList>

namespace kv {

// The files a later start passes on: the data files its start-up step would open, then its views.
QStringList UebergabeDateien(const QStringList& dateien, const QStringList& ansichten);

// Opens data files in new logger windows and restores view files. Waits while a readout runs or a
// dialog is open, so nothing cuts into a conversation with the bus or a question to the user.
void UebergebeneDateienOeffnen(const QStringList& pfade);

// Restores the view files named on this start's own command line, once the main window is up.
void AnsichtenOeffnen(const QStringList& pfade);

} // namespace kv
