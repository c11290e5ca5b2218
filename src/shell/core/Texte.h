#pragma once
// The program's string table: every text a user sees, in German, English, Czech and French.
// A text is addressed by its number k (2..999, and 1000.. for later additions); the language block
// is chosen by SprachBasis.

#include <QString>
#include <QStringList>

namespace kv {

// Language blocks of the string table.
enum Sprache : int { Deutsch = 1000, Englisch = 2000, Tschechisch = 3000, Franzoesisch = 5000 };

int SprachBasis();          // 1000, 2000, 3000 or 5000
int BusSprachOffset();      // 0, 4096, 8192 or 16384, for the bus library's own texts
void SetzeSprachBasis(int basis);  // also updates BusSprachOffset
int BusSprachOffsetFuer(int sprachBasis);

// Text k of the current language. A number missing from the table is a program fault: it is
// reported on the debug channel and the text "<k?>" is returned so the gap is visible at once.
QString LeseText(int k);
// Text k of the given language block.
QString LeseTextIn(int sprachBasis, int k);
// A table entry by its raw identifier (0, 1, 2, 4 and 1000+k ...; a text k of 1000 and more sits
// at block × 100 + k); empty when missing.
QString RohText(int id);
bool TextVorhanden(int id);
// Every raw identifier in the table, ascending (used by the completeness checks).
QList<int> AlleTextIds();

// Texts where a count meets a noun hold one form per plural class of the language, separated by
// '|': English, German and French one | other (French counts 0 as one), Czech one | 2–4 | other.
// Which form a count takes in a language block:
int PluralForm(int sprachBasis, qint64 n);
// Text k in the form that fits n, with %n replaced by n; further %1, %2 ... stay for arg().
QString LeseTextZahl(int k, qint64 n);
QString LeseTextZahlIn(int sprachBasis, int k, qint64 n);

// The stored language code ("DEU", "ENG", "CZ", "FRA") and its block; unknown codes give English.
int SprachBasisAusKuerzel(const QString& kuerzel);
QString KuerzelAusSprachBasis(int basis);

// Mnemonic texts ("&File") become Qt's own syntax unchanged; this turns a text into plain form
// for places that show no mnemonic (window titles, tooltips).
QString OhneKuerzel(const QString& text);

} // namespace kv
