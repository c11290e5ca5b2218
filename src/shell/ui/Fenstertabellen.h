#pragma once
// The two tables of child windows, indexed by slot from 1, and the operations that open windows
// into them. A window frees its slot when it closes.

#include "shell/core/SlotTabelle.h"

#include <QList>
#include <QPointer>
#include <QString>

class QMdiArea;
class QMdiSubWindow;

namespace kv {

class LoggerFensterZugang;
class DiagrammFensterZugang;
class FunktionsFensterZugang;

struct LoggerFensterStatus {
    qint16 Basisadresse = 0;   // bus address; 256: the window shows a data file
    qint16 Merker = 0;
    bool Frei = true;
    bool Geaendert = false;    // unsaved data or comments
};

constexpr qint16 kDateiAdresse = 256;

class Fenstertabellen {
public:
    static Fenstertabellen& instanz();

    void anlegen();   // both tables with only slot 0
    void setzeMdiBereich(QMdiArea* bereich) { mdi_ = bereich; }
    QMdiArea* mdiBereich() const { return mdi_; }

    // ---- logger windows ----
    int FreierLoggerIndex();
    int letzterLoggerSlot() const { return logger_.letzterSlot(); }
    bool loggerFrei(int slot) const { return logger_.istFrei(slot); }
    LoggerFensterStatus& status(int slot);
    LoggerFensterZugang* logger(int slot) const;
    QMdiSubWindow* loggerRahmen(int slot) const;
    void loggerEintragen(int slot, LoggerFensterZugang* fenster, QMdiSubWindow* rahmen);
    void loggerFreigeben(int slot);

    // ---- diagram windows ----
    int FreierDiagrammIndex();
    int letzterDiagrammSlot() const { return diagramm_.letzterSlot(); }
    bool diagrammFrei(int slot) const { return diagramm_.istFrei(slot); }
    DiagrammFensterZugang* diagramm(int slot) const;
    QMdiSubWindow* diagrammRahmen(int slot) const;
    void diagrammEintragen(int slot, DiagrammFensterZugang* fenster, QMdiSubWindow* rahmen);
    void diagrammFreigeben(int slot);

    // ---- function windows ----
    int FreierFunktionsIndex();
    int letzterFunktionsSlot() const { return funktion_.letzterSlot(); }
    bool funktionFrei(int slot) const { return funktion_.istFrei(slot); }
    FunktionsFensterZugang* funktion(int slot) const;
    QMdiSubWindow* funktionsRahmen(int slot) const;
    void funktionEintragen(int slot, FunktionsFensterZugang* fenster, QMdiSubWindow* rahmen);
    void funktionFreigeben(int slot);

    bool FensterOffen() const { return logger_.einerBelegt() || diagramm_.einerBelegt() || funktion_.einerBelegt(); }

private:
    struct LoggerEintrag {
        LoggerFensterStatus status;
        LoggerFensterZugang* fenster = nullptr;
        QPointer<QMdiSubWindow> rahmen;
    };
    struct DiagrammEintrag {
        DiagrammFensterZugang* fenster = nullptr;
        QPointer<QMdiSubWindow> rahmen;
    };
    struct FunktionsEintrag {
        FunktionsFensterZugang* fenster = nullptr;
        QPointer<QMdiSubWindow> rahmen;
    };
    void wachsen();

    SlotTabelle logger_, diagramm_, funktion_;
    QList<FunktionsEintrag> funktionsEintraege_{FunktionsEintrag{}};
    QList<LoggerEintrag> loggerEintraege_{LoggerEintrag{}};
    QList<DiagrammEintrag> diagrammEintraege_{DiagrammEintrag{}};
    QMdiArea* mdi_ = nullptr;
};

// Opens a logger window in a new slot: Titel is its caption (the path for a file window),
// Adresse its bus address (256 for a file window). Returns the slot, 0 when no window could be made.
int NeuesLoggerfenster(const QString& titel, qint16 adresse, qint16 merker);
// Opens a diagram window titled Name; its caption is "Diagram <slot>". Returns the slot or 0.
int NeuesDiagrammfenster(const QString& name);
// Opens a function window titled "Function <slot>". Returns the slot or 0.
int NeuesFunktionsfenster();
bool FensterOffen();

} // namespace kv
