#pragma once
// Building blocks for the menus of the main window and of every child window: every item marks
// user activity, and items that touch files, loggers or diagrams do nothing while a memory readout
// runs. The items every window shows (File > Open, Open from archive, views, recent files, Exit;
// the Configuration and Window menus; Help and About) are built here once, so a new command
// appears in every window at once.

#include <QHash>
#include <QList>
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

// ---- the items every window shows ----

// File: mnu_DOeffnen "Open.." and mnu_DArchivOeffnen "Open from archive..".
void DateiOeffnenEintraege(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster);
// File: mnu_DProjektOeffnen "Open View.." and mnu_DProjektSpeichern "Save View..".
void AnsichtEintraege(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster);
// File: the recent files mnu_DLetzteDatei1..4, hidden until filled; they follow the recent list.
QList<QAction*> LetzteDateienEintraege(QMenu* m, QWidget* fenster);
void LetzteDateienFuellen(const QList<QAction*>& eintraege);
// File: mnu_DEnde "Exit" (closes the main window, which asks about unsaved work).
QAction* EndeEintrag(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster);
// mnu_Konfiguration: mnu_KSchnittstelle, mnu_KSep2, mnu_KSprache, mnu_KArchiv, mnu_KAutoread.
QMenu* KonfigurationsMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_);
// mnu_Ansicht: the four arrange commands and, each time it opens, the list of open windows.
QMenu* FensterMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_);
// Plain menu bar commands: mnu_Hilfe (the user guide, F1) and mnu_Info (the about box).
QList<QAction*> HilfeEintraege(QWidget* fenster, QHash<QString, QAction*>& register_);

// Texts of the shared items and menus found in the register (current language).
void GemeinsameTexteSetzen(const QHash<QString, QAction*>& register_);
// Enabled and visible state of the shared items: a command whose subsystem is not wired stays
// disabled (or hidden, for the archive and autoread commands).
void GemeinsameEintraegePruefen(const QHash<QString, QAction*>& register_);

} // namespace kv
