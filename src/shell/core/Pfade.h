#pragma once
#include <QString>

namespace kv {

// The text before the last path separator ("\" or "/"); empty when there is none.
QString VerzeichnisAusPfad(const QString& pfad);

// Shortens a long path by replacing whole directories before the file name with "...".
// Returns the length of the shortened text.
int PfadKuerzen(const QString& text, QString& kurz, int max);

} // namespace kv
