#pragma once
// Sub-commands of korvedat-cli. Each command file registers itself with a static CliBefehl object,
// so a new command is one new file in this folder.

#include <QStringList>
#include <QTextStream>

namespace kvcli {

struct CliBefehl {
    const char* name;
    const char* aufruf;      // one-line synopsis shown by --help
    const char* hilfe;       // longer help shown by "korvedat-cli help NAME"
    int (*ausfuehren)(const QStringList& args);   // args without the command name; returns exit status
    CliBefehl(const char* n, const char* a, const char* h, int (*f)(const QStringList&));
};

const QList<const CliBefehl*>& AlleBefehle();

QTextStream& out();   // standard output, UTF-8
QTextStream& err();   // standard error, UTF-8

// Exit statuses shared by all commands.
enum : int { ExitOk = 0, ExitFehler = 1, ExitAufruf = 2 };

} // namespace kvcli
