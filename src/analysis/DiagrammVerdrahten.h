#pragma once

namespace kv {

// Attaches the diagram windows to the main window's commands and to the logger window's hooks.
void DiagrammeVerdrahten();

} // namespace kv
