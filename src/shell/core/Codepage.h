#pragma once
// The single-byte code page of texts in data files, legacy files and comment templates: the PC's
// ANSI code page where the files are made. Windows-1250 (Central European, Czech among them) and
// Windows-1252 (Western: German, English, French) are known. The one in force is, in this order,
// the one given for this run (command line), the one stored in the settings ("International" /
// "Codepage"), or the one that belongs to the user's locale or else to the program's language.
// Qt Core alone has no converter for these, so the tables are our own.

#include <QByteArray>
#include <QString>

namespace kv {

constexpr int kCodepageMitteleuropa = 1250;
constexpr int kCodepageWesteuropa = 1252;

bool CodepageBekannt(int codepage);
// The code page of a locale name ("cs_CZ.UTF-8", "de-DE") when it tells one, else 0.
int CodepageDesGebietsschemas(const QString& locale);
// What the machine suggests: the user's locale (LC_ALL, LC_CTYPE, LANG), else the program's
// language (1250 for Czech, 1252 for the others).
int CodepageAusUmgebung();
int DateiCodepage();                  // the code page in force
int GespeicherteCodepage();           // 0 when none is stored (automatic)
bool CodepageSpeichern(int codepage); // 0 goes back to automatic
void SetzeCodepageVorgabe(int codepage); // for this run only (0: none)

// Bytes of the code page to text. Unassigned bytes stay the C1 control of the same number.
QString CodepageDekodieren(const char* p, qsizetype n, int codepage);
// Text to bytes; a character the code page cannot hold becomes '?' and is added to *verloren
// (once per distinct character) so that the caller can say so.
QByteArray CodepageKodieren(const QString& s, int codepage, QString* verloren = nullptr);

} // namespace kv
