#pragma once
// What the transaction layer shows while it opens and closes connections: the progress window,
// the hourglass, a beep, the password dialog and the refresh of menus and status bar. The dialog
// library fills these in; without them the layer works silently (command-line tools, tests).

#include <QString>
#include <functional>

namespace kv {

struct BusOberflaeche {
    // Progress window with caption and the text under the (hidden) progress bar.
    std::function<void(const QString& titel, const QString& rest)> fortschrittZeigen;
    std::function<void()> fortschrittVerbergen;
    std::function<void()> fortschrittSchliessen;
    std::function<void(bool an)> sanduhr;
    std::function<void()> piepen;
    // The password dialog for the named connection; true when the far end accepted the password.
    std::function<bool(const QString& verbindungsName)> passwortAbfragen;
    // Menus, toolbar and the connection panel follow the connection state.
    std::function<void()> menuesPruefen;
};

BusOberflaeche& Oberflaeche();

} // namespace kv
