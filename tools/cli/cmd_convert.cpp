// korvedat-cli convert: any readable data file (legacy .kvf, older .kv1) to the current format.

#include "CliBefehl.h"
#include "cli_data_gemeinsam.h"

#include "data/DatenDatei.h"

namespace kvcli {
namespace {

// Loads the input with DatenDateiLaden and writes it with DateiSchreiben. It returns ExitAufruf
// unless exactly two file arguments are given, ExitFehler when either step fails, and ExitOk
// otherwise.
int konvertieren(const QStringList& args) {
    // The empty option list means no option taking a value is accepted, so both paths come from
    // a.dateien.
    const Aufruf a = AufrufZerlegen(args, {});
    if (!a.ok || a.dateien.size() != 2) {
        err() << "usage: korvedat-cli convert FILE OUT.kv1" << Qt::endl;
        return ExitAufruf;
    }
    kv::LoggerDaten d;
    if (!DatenDateiLaden(a.dateien[0], d)) return ExitFehler;
    // DateiSchreiben signals success with 0, and any other value is a failure. The loaded data
    // goes straight to the writer, unchanged.
    if (kv::DateiSchreiben(d, a.dateien[1], true) != 0) return ExitFehler;
    // The confirmation reaches stdout only after the write returned 0.
    out() << a.dateien[0] << " -> " << a.dateien[1] << Qt::endl;
    return ExitOk;
}

const CliBefehl
    befehl("convert", "convert FILE OUT.kv1",
           "Reads any data file the program opens (legacy .kvf, .kv1 of versions 1 to 4) and writes it\n"
           "in the current format (version 4) through the program's own reader and writer. The target\n"
           "is replaced only once the new file is complete.\n"
           "\n"
           "  FILE         the data file to read\n"
           "  OUT.kv1      the data file to write (an existing one is replaced)\n"
           "\n"
           "Exit status: 0 converted; 1 the file could not be read or written; 2 wrong arguments.",
           konvertieren);

} // namespace
} // namespace kvcli
