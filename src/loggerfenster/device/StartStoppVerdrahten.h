#pragma once
// Attaches the start, stop and clear dialogs to the main window's commands.

namespace kv {

void StartStoppVerdrahten();

} // namespace kv
