#pragma once
// A child window's place and size in the normal state, also while it is maximised or minimised:
// Qt keeps that only for top-level windows, and view files must store what comes back.

#include <QRect>

class QWidget;

namespace kv {

// Starts following the window's normal place and size (for MDI frames, at their creation).
void NormaleLageVerfolgen(QWidget* fenster);
// The normal place and size: the present geometry in the normal state, else the last normal one.
QRect NormaleLage(const QWidget* fenster);

} // namespace kv
