#pragma once
// Attaches the device windows and the read dialog to the logger window and the main window.

namespace kv {

void GeraetVerdrahten();

} // namespace kv
