#pragma once
// Sub-commands of korvedat-cli. Each command file registers itself with a static CliBefehl object
// that carries its synopsis and its whole help text, so a new command (or a new option) is one
// change in one file, and "korvedat-cli help NAME" and "korvedat-cli NAME --help" print the same.

#include <QStringList>
#include <QTextStream>

namespace kvcli {

struct CliBefehl {
    const char* name;
    const char* aufruf;      // synopsis: "name OPTIONS..." (shown in the overview and atop the help)
    const char* hilfe;       // the complete help: what it does, every option, the exit statuses
    int (*ausfuehren)(const QStringList& args);   // args without the command name; returns exit status
    CliBefehl(const char* n, const char* a, const char* h, int (*f)(const QStringList&));
};

const QList<const CliBefehl*>& AlleBefehle();
const CliBefehl* BefehlNamens(const QString& name);   // nullptr when there is none
// Prints the command's synopsis and help to stdout.
void HilfeZeigen(const CliBefehl& b);

QTextStream& out();   // standard output, UTF-8, without blanks at the ends of lines
QTextStream& err();   // standard error, UTF-8

// Exit statuses shared by all commands.
enum : int { ExitOk = 0, ExitFehler = 1, ExitAufruf = 2 };

} // namespace kvcli
