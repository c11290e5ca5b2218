#pragma once
// Building blocks for the child windows' own menus: every item marks user activity, and items that
// touch files, loggers or diagrams do nothing while a memory readout runs.

#include <QHash>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace kv {

// A menu owned by the window, named by its control name.
QMenu* KindMenue(QWidget* fenster, const char* name);

// Gives the item named by its control name the platform's standard key for its command (Open,
// Save, Print, Close, Quit, Help); other items are left alone.
void StandardKuerzelSetzen(QAction* a);

// Adds an item named by its control name to the menu and to the window's item register.
QAction* MenueAktion(QMenu* m, const QString& name, QHash<QString, QAction*>& register_, QWidget* fenster,
                     std::function<void()> f, bool nurOhneLesevorgang);

// Marks an item that cannot run while a memory readout runs: its menu shows it greyed meanwhile
// (and gives it back its own state once the menu closes).
void NurOhneLesevorgang(QAction* a);

} // namespace kv
