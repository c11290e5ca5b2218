#pragma once
// What the main window does on behalf of other subsystems. The shell knows nothing of data files,
// the bus or diagrams; the program's entry point fills these in. A command whose action is not
// filled in stays disabled in menus and toolbar.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kv {

class LoggerFensterZugang;
class DiagrammFensterZugang;
class FunktionsFensterZugang;

struct ShellAktionen {
    // Data files
    std::function<void(const QString& pfad)> DatendateiOeffnen;   // into a new file window
    std::function<void()> DatendateiOeffnenDialog;                 // the open dialog (multi-select)
    // Record archive
    std::function<void()> ArchivOeffnen;                           // choose logger and range, open a window
    std::function<void()> ArchivKonfigurieren;                     // choose the archive
    // Scheduled readouts
    std::function<void()> AutoreadKonfigurieren;                   // the list of autoread operations
    // Views
    std::function<void()> AnsichtOeffnen;
    std::function<void()> AnsichtSpeichern;
    // Logger commands
    std::function<void(bool verbinden)> VerbindungsDialog;         // true: connect mode
    std::function<void()> LoggerStarten, LoggerStoppen, LoggerLesen, LoggerLoeschen;
    std::function<void(int loggerIndex, int fileIndex)> LoggerLesenSingleFile;
    std::function<void()> NeuesDiagramm;
    // Connection
    std::function<void()> CheckSchnittstelle;
    std::function<void()> SchnittstelleSchliessen;
    std::function<int()> LeitungPruefen;                           // < 0: line lost
    std::function<void()> VerbindungTrennen;
    std::function<void()> SuchDialogEntladen;
    std::function<void(int ms)> ZusatzverzoegerungSetzen;
    std::function<void()> BusSchliessen;
    // Versions for the start-up check and the about box
    std::function<int()> BusVersion;                               // high byte major, low byte minor
    std::function<QString()> BusVersionText;
    std::function<QStringList()> KomponentenVersionen;             // list controls, diagram control
    std::function<QString()> LetzteVerbindung;
    // Child windows
    std::function<LoggerFensterZugang*(int slot)> LoggerFensterErzeugen;
    std::function<DiagrammFensterZugang*(int slot, const QString& name)> DiagrammFensterErzeugen;
    std::function<FunktionsFensterZugang*(int slot)> FunktionsFensterErzeugen;
    // Function windows: the Function menu's commands (FunktionsBefehl values) on the function
    // window in front, and whether a command can run now.
    std::function<void(int befehl)> FunktionsBefehl;
    std::function<bool(int befehl)> FunktionsBefehlMoeglich;
};

// The commands of the Function menu.
enum FunktionsBefehl : int { FunktionsfensterNeu = 1, FensterTitelAendern, FunktionHinzufuegen, FunktionBearbeiten, FunktionLoeschen };

ShellAktionen& Aktionen();

} // namespace kv
