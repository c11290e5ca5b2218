#pragma once
// Attaches the logger window to the main window: the window factory and the data-file commands
// (open by name, the open dialog with several files).

#include "data/DatenDatei.h"

#include <QString>

namespace kv {

void LoggerfensterAnbinden();

class frm_Logger;

// The file rules' view of the logger windows: find one by caption, make one, show or drop it,
// and the progress window while a file loads.
class Dateifenster : public DateiFensterVerwaltung {
public:
    ~Dateifenster() override;
    bool FensterMitPfadZeigen(const QString& pfad) override;
    LoggerDaten* NeuesDateifenster(const QString& pfad) override;
    void DateiGeladen(LoggerDaten* d) override;
    void FensterVerwerfen(LoggerDaten* d) override;
    Fortschritt FortschrittFuer(const QString& pfad) override;
    bool AnderesFensterMitPfad(const QString& pfad, const LoggerDaten* ausser) override;

private:
    void ende();
    frm_Logger* fenster_ = nullptr;
    bool cursor_ = false;
};

// Progress of a long operation in the shared progress window under the given caption; the window
// appears with the first report, so nothing shows while a dialog before the work is open.
Fortschritt FortschrittsFenster(const QString& titel);

// Opens one data file into a new file window (or focuses the window that shows it).
// 0 on success, -1 when the file does not exist, else the error or text number shown.
int DatendateiOeffnen(const QString& pfad);
// The open dialog; opens every chosen file. Returns the last result, or the dialog's cancel code.
int DatendateiOeffnenDialog();

} // namespace kv
