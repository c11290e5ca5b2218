#pragma once
// Delimited-text export of a logger window's data (for spreadsheets).

#include "data/DatenDatei.h"
#include "data/LoggerDaten.h"
#include "shell/core/Einstellungen.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

namespace kv {

// IsoVersatz: ISO 8601 clock time with the UTC offset of each record, so the repeated autumn hour
// reads as two different times; IsoUtc: ISO 8601 in UTC ("Z").
enum class ExportDatum { Zahl, Text, JahrMonatTag, IsoVersatz, IsoUtc };

struct ExportFormat {
    char trenner = ';';
    char dezimal = ',';
    QByteArray zeilenende = "\r\n";
    ExportDatum datum = ExportDatum::Zahl;
    bool bom = true;   // the file starts with the UTF-8 byte-order mark
    // The logger's ID, type and version lines and its settings and information grids; calculated
    // series (function windows) have no device behind them and leave them out.
    bool geraeteAngaben = true;
    // A column "Date (UTC)" after the date (the archive's export), in ISO 8601 with "Z".
    bool utcSpalte = false;
};

// Whether the header states the time zone and the time base (the ISO formats and a UTC column; the
// older formats stay as other programs read them).
bool ZeitbasisImKopf(const ExportFormat& f);

// Divider 0 "," 1 TAB 2 ";" 3 blank; decimal 1 "," 2 "."; line end CR counts 1, LF 2; the date
// flags pick year-month-day text (unix flag -1), else two text columns (date flag -1), else number,
// unless the ISO setting (1 with offset, 2 UTC) picks one of the ISO 8601 forms;
// only a stored 0 turns the byte-order mark off.
ExportFormat ExportFormatAus(const ExportEinstellungen& e);
char TrennerZeichen(int spaltentrenner);
QByteArray ZeilenendeBytes(int zeilenende);

// Number text: rounded to 6 places (halves to even), a sign position (blank or "-"), the integer
// digits and, when the fraction is not 0, the decimal character and its digits without trailing zeros.
void ExportZahlAnhaengen(QByteArray& ziel, double x, char dezimal);
QString ExportZahlText(double x, char dezimal);

// The whole export text to dev; false on a write error. Text cells are quoted with inner quotes
// doubled, and one that a spreadsheet would run as a formula gets a leading apostrophe; numbers are
// quoted only where their text would otherwise split (divider "," with decimal ",", blank divider). fensterTitel is the window caption; the
// comment is the data's comment as typed. Times are shown in the PC's clock time.
bool ExportSchreiben(QIODevice& dev, const LoggerDaten& d, const QString& fensterTitel, const ExportFormat& f,
                     const Fortschritt& fortschritt = {});

// Writes the export file, replacing any previous content. On failure the error message is shown
// with the window caption as title; the result tells whether the file was written.
bool DateiExport(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName,
                 const ExportFormat& f, const Fortschritt& fortschritt = {});

} // namespace kv
