#pragma once
// The program's command line: options, help and version, and the files to open.

#include <QStringList>

namespace kv {

struct Aufruf {
    bool beenden = false;        // --help, --version or a usage error: end with `rueckgabe`
    int rueckgabe = 0;
    bool demo = false;           // --demo
    QString einstellungsOrdner;  // --settings-dir, absolute; empty: the user's settings store
    QStringList dateien;         // data files as the start-up step receives them (absolute paths)
    QStringList ansichten;       // view files (.tvw), absolute paths
};

// Reads the command line of the running core application, before any window system or settings are
// touched; prints help, version or a usage error itself. Qt's own window-system options
// (-platform, -style, ...) are let through for the GUI application that follows.
Aufruf AufrufLesen();

// The language for texts printed before the settings are read: the system's, else English.
int SprachBasisDesSystems();

} // namespace kv
