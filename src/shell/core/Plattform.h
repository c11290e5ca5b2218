#pragma once
// The few facts the program needs from the operating system that Qt does not offer. Every call of
// an operating-system interface outside Qt lives in Plattform.cpp and nowhere else.

#include <QString>

namespace kv {

// Names the person the program runs for, the same on every start: the user id on Unix (the USER
// variable is missing under Windows and shared by "sudo" on Unix), the profile folder on Windows.
QString BenutzerKennung();

} // namespace kv
