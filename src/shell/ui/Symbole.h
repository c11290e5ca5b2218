#pragma once
// The program's icons, drawn as vectors so they stay sharp at every screen scale.

#include <QIcon>
#include <QString>

namespace kv {

// Names: "open", "save", "print", "search", "start", "stop", "read", "clear", "diagram", "interface",
// "info", "direct", "dialup", "program". An unknown name gives an empty icon.
QIcon Symbol(const QString& name);

} // namespace kv
