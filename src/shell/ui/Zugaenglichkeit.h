#pragma once
// Names for assistive technology. A field that shows or takes a value is named by the label that
// stands for it on screen (a form row's label, the label to its left, a buddy) or by its tooltip;
// all of these come from the string table. Windows set names of their own where no label exists.

class QWidget;

namespace kv {

// Gives every value field below `fenster` that has no accessible name one from its label or
// tooltip. Names set this way follow the label when it changes; names set by a window stay.
void ZugaenglicheNamenErgaenzen(QWidget* fenster);

// Does the above for every window and dialog when it is shown (installed once by the program).
void ZugaenglichkeitInstallieren();

} // namespace kv
