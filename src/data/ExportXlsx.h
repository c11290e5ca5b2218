#pragma once
// Export as a native spreadsheet (.xlsx, written by libxlsxwriter): the header block of the
// delimited-text export on top, frozen title rows, the time stamps as real date-time cells, values
// as numbers showing the channel's decimal places, and error values as empty cells with their device
// error text in a column beside the series. Records beyond one sheet's rows continue on numbered
// sheets, and each such sheet says which records it holds.

#include "data/Export.h"

namespace kv {

// Rows a sheet holds (the format's limit); tests pass a smaller one to see the split.
constexpr qint64 XlsxZeilenProBlatt = 1048576;

// Writes the workbook to pfad (the file is replaced only once the new one is complete). fehler gets
// the library's reason on failure. blattName names the sheet (made valid for a spreadsheet).
bool XlsxSchreiben(const QString& pfad, const LoggerDaten& d, const QString& fensterTitel, const QString& blattName,
                   const ExportFormat& f, const Fortschritt& fortschritt = {}, QString* fehler = nullptr,
                   qint64 zeilenProBlatt = XlsxZeilenProBlatt);

// As DateiExport: the sheet is named after the file, a failure shows its message with the window
// caption as title.
bool DateiExportXlsx(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName, const ExportFormat& f,
                     const Fortschritt& fortschritt = {});

// The number of sheets the records need (1 when they fit one).
int XlsxBlattAnzahl(const LoggerDaten& d, const ExportFormat& f, qint64 zeilenProBlatt = XlsxZeilenProBlatt);

// True for a path ending in ".xlsx" (any case): the export writes a workbook then.
bool IstXlsxPfad(const QString& pfad);

// Writes CSV or .xlsx by the file name's ending.
bool DateiExportNachEndung(const LoggerDaten& d, const QString& fensterTitel, const QString& exportName,
                           const ExportFormat& f, const Fortschritt& fortschritt = {});

} // namespace kv
