#pragma once
// Arranging the main window's children: side by side (vertical tiles) or one above the other
// (horizontal tiles), and minimised windows in a row along the bottom.

namespace kv {

void FensterNebeneinander(bool vertikal);
void SymboleAnordnen();

} // namespace kv
