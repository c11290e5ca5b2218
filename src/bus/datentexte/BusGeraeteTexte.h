#pragma once
// The data model asks for unit, measuring-kind, device-type and error texts through a seam of its own;
// this answers from the bus library's four-language tables.

namespace kv {

// Installs the bus library as the data model's text source (program and command-line tool at start).
void BusTexteFuerDatenInstallieren();

} // namespace kv
