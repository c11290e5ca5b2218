#pragma once
// The Function menu every window shows: a new function window, its title, and adding, editing and
// deleting a function of the function window in front. The commands run through ShellAktionen;
// an item whose command cannot run now is greyed when the menu opens.

#include <QHash>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace kv {

// Builds the menu (control name mnu_Funktion) with its items mnu_FNeu, mnu_FTitel,
// mnu_FHinzufuegen, mnu_FBearbeiten and mnu_FLoeschen, registered in `register_`.
QMenu* FunktionsMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_);
// Texts of the menu and its items in the current language.
void FunktionsMenueTexteSetzen(QMenu* menue, const QHash<QString, QAction*>& register_);
// Enables the items whose commands can run now.
void FunktionsMenuePruefen(const QHash<QString, QAction*>& register_);

} // namespace kv
