#pragma once
// What the main window needs to know of its child windows. The logger window and the diagram window
// implement these; the main window's timer, toolbar rules and closing steps use nothing else.

#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace kv {

class KindFenster {
public:
    virtual ~KindFenster() = default;
    virtual QWidget* widget() = 0;          // the window inside its MDI frame
    virtual int MyIndex() const = 0;
    // The child's own menus, shown in the main menu bar while it is active.
    virtual QList<QMenu*> Menues() { return {}; }
    // What the menu bar shows while the child is active: its menus, and plain commands such as About.
    virtual QList<QAction*> MenueleistenEintraege();
    virtual void mnu_DDrucken_Click() {}
};

class LoggerFensterZugang : public KindFenster {
public:
    virtual QString Filename() const = 0;    // empty for a device window
    virtual bool P_DatenDatei() const = 0;   // the window shows a data file
    virtual qint32 P_Daten_Datensaetze() const = 0;  // records held in the window
    virtual qint32 P_Datensaetze() const { return 0; }   // records in the logger memory
    virtual int Info_LMA_Anzahl() const { return 0; }
    virtual bool Info_LoggerMehrfach() const { return false; }
    virtual bool LoggerAktiv() const { return false; }
    virtual bool P_LoggerHalted() const { return false; }
    virtual bool LoggerHasData() const { return false; }
    virtual bool LoeschenMoeglich() const { return false; }   // a halted or stopped logger holding data
    virtual bool SpeichernMoeglich() const = 0;  // its own save item is enabled
    virtual bool DruckenMoeglich() const { return true; }   // its own print item is enabled
    virtual void mnu_DSpeichern_Click() = 0;
    // Quitting: the unsaved-data question, asked of every logger window before any window closes.
    // Yes saves, No lets the coming close drop the data without asking again; false means Cancel
    // (or a save that did not happen), and the program keeps running.
    virtual bool BeendenFragen() { return true; }
    // A later window cancelled the quit: forget a No given here, so the window is as it was.
    virtual void BeendenZuruecknehmen() {}
    // Real-time poll of a device window; false when the logger no longer answers.
    virtual bool LeseEchtzeit() { return true; }
    virtual void ZeigeMesswerte() {}
};

class DiagrammFensterZugang : public KindFenster {};

class FunktionsFensterZugang : public KindFenster {};

} // namespace kv
