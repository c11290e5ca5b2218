#pragma once
// Puts the archive behind the program's commands: File > Save to archive in a logger window,
// File > Open from archive, Configuration > Archive.

namespace kv {
class frm_Logger;
}

namespace kv::archive {

void wireArchive();

// The commands themselves (the menus call them through the wiring; tests call them directly).
void saveWindowToArchive(frm_Logger& f);
void openFromArchive();
void configureArchive();

} // namespace kv::archive
