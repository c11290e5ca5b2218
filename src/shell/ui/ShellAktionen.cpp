/*
 * Holds the single shared ShellAktionen, created on first call.
 */
#include "shell/ui/ShellAktionen.h"

namespace kv {

ShellAktionen& Aktionen() {
    static ShellAktionen a;
    return a;
}

} // namespace kv
