/*
 * Keeps, for logger, diagram and function windows, a SlotTabelle of taken slots beside a list of
 * entries indexed by slot (window interface, its MDI frame and, for loggers, a status). Entry 0 is
 * a placeholder, and the accessors treat slot 0 and below as no window. The opening functions take
 * a slot, ask the factory in Aktionen() for the window, give the slot back when none comes, embed
 * the window and register it. When its frame is destroyed, the window's slot is freed.
 */
#include "shell/ui/Fenstertabellen.h"

#include "shell/core/Texte.h"
#include "shell/ui/FensterZugang.h"
#include "shell/ui/NormaleLage.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/Twips.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace kv {

// Each child menu's own action becomes one entry, so a child without menus yields an empty list,
// and MDI::menueleisteFuer then shows the main window's menus.
QList<QAction*> KindFenster::MenueleistenEintraege() {
    QList<QAction*> eintraege;
    for (QMenu* m : Menues()) eintraege << m->menuAction();
    return eintraege;
}

Fenstertabellen& Fenstertabellen::instanz() {
    // Created on first use and kept for the program's lifetime.
    static Fenstertabellen t;
    return t;
}

// Each list keeps its placeholder entry so that the list index stays equal to the slot number.
void Fenstertabellen::anlegen() {
    logger_.leeren();
    diagramm_.leeren();
    loggerEintraege_ = {LoggerEintrag{}};
    diagrammEintraege_ = {DiagrammEintrag{}};
    funktion_.leeren();
    funktionsEintraege_ = {FunktionsEintrag{}};
}

int Fenstertabellen::FreierLoggerIndex() {
    // The entry list grows until it reaches the slot; entries are only reset on freeing, never
    // removed.
    const int slot = logger_.belegen();
    while (loggerEintraege_.size() <= slot) loggerEintraege_.append(LoggerEintrag{});
    loggerEintraege_[slot].status.Frei = false;
    return slot;
}

LoggerFensterStatus& Fenstertabellen::status(int slot) {
    static LoggerFensterStatus leer;
    // A slot outside the list gets one shared dummy, reset to defaults on every such call, so
    // writes to it are lost and the next out-of-range call clears them.
    if (slot <= 0 || slot >= loggerEintraege_.size()) return leer = LoggerFensterStatus{};
    return loggerEintraege_[slot].status;
}

LoggerFensterZugang* Fenstertabellen::logger(int slot) const {
    // A freed slot yields nullptr even while its entry is still in the list.
    if (logger_.istFrei(slot) || slot >= loggerEintraege_.size()) return nullptr;
    return loggerEintraege_[slot].fenster;
}

// The frame is held in a QPointer, so this reads nullptr as soon as the frame is destroyed, even
// before loggerFreigeben has run.
QMdiSubWindow* Fenstertabellen::loggerRahmen(int slot) const {
    if (slot <= 0 || slot >= loggerEintraege_.size()) return nullptr;
    return loggerEintraege_[slot].rahmen;
}

void Fenstertabellen::loggerEintragen(int slot, LoggerFensterZugang* fenster, QMdiSubWindow* rahmen) {
    if (slot <= 0 || slot >= loggerEintraege_.size()) return;
    loggerEintraege_[slot].fenster = fenster;
    loggerEintraege_[slot].rahmen = rahmen;
}

// Only Frei and the pointers are reset; address, marker and changed flag stay in the entry until
// the slot is taken again and NeuesLoggerfenster overwrites them.
void Fenstertabellen::loggerFreigeben(int slot) {
    logger_.freigeben(slot);
    if (slot > 0 && slot < loggerEintraege_.size()) {
        loggerEintraege_[slot].status.Frei = true;
        loggerEintraege_[slot].fenster = nullptr;
        loggerEintraege_[slot].rahmen = nullptr;
    }
}

int Fenstertabellen::FreierDiagrammIndex() {
    const int slot = diagramm_.belegen();
    while (diagrammEintraege_.size() <= slot) diagrammEintraege_.append(DiagrammEintrag{});
    return slot;
}

DiagrammFensterZugang* Fenstertabellen::diagramm(int slot) const {
    if (diagramm_.istFrei(slot) || slot >= diagrammEintraege_.size()) return nullptr;
    return diagrammEintraege_[slot].fenster;
}

QMdiSubWindow* Fenstertabellen::diagrammRahmen(int slot) const {
    if (slot <= 0 || slot >= diagrammEintraege_.size()) return nullptr;
    return diagrammEintraege_[slot].rahmen;
}

void Fenstertabellen::diagrammEintragen(int slot, DiagrammFensterZugang* fenster, QMdiSubWindow* rahmen) {
    if (slot <= 0 || slot >= diagrammEintraege_.size()) return;
    diagrammEintraege_[slot].fenster = fenster;
    diagrammEintraege_[slot].rahmen = rahmen;
}

void Fenstertabellen::diagrammFreigeben(int slot) {
    diagramm_.freigeben(slot);
    // Unlike logger slots, diagram and function entries are reset completely.
    if (slot > 0 && slot < diagrammEintraege_.size()) diagrammEintraege_[slot] = DiagrammEintrag{};
}

int Fenstertabellen::FreierFunktionsIndex() {
    const int slot = funktion_.belegen();
    while (funktionsEintraege_.size() <= slot) funktionsEintraege_.append(FunktionsEintrag{});
    return slot;
}

FunktionsFensterZugang* Fenstertabellen::funktion(int slot) const {
    if (funktion_.istFrei(slot) || slot >= funktionsEintraege_.size()) return nullptr;
    return funktionsEintraege_[slot].fenster;
}

QMdiSubWindow* Fenstertabellen::funktionsRahmen(int slot) const {
    if (slot <= 0 || slot >= funktionsEintraege_.size()) return nullptr;
    return funktionsEintraege_[slot].rahmen;
}

void Fenstertabellen::funktionEintragen(int slot, FunktionsFensterZugang* fenster, QMdiSubWindow* rahmen) {
    if (slot <= 0 || slot >= funktionsEintraege_.size()) return;
    funktionsEintraege_[slot].fenster = fenster;
    funktionsEintraege_[slot].rahmen = rahmen;
}

void Fenstertabellen::funktionFreigeben(int slot) {
    funktion_.freigeben(slot);
    if (slot > 0 && slot < funktionsEintraege_.size()) funktionsEintraege_[slot] = FunktionsEintrag{};
}

namespace {

// Puts a child window into the MDI area; the frame frees the slot when it is destroyed.
QMdiSubWindow* einbetten(QWidget* w, const QString& titel, std::function<void()> beimSchliessen) {
    QMdiArea* bereich = Fenstertabellen::instanz().mdiBereich();
    // Without an MDI area the widget itself becomes the window: it gets the delete-on-close flag
    // and the callback, and nullptr is returned, so callers show the widget instead.
    QMdiSubWindow* rahmen = bereich ? bereich->addSubWindow(w) : nullptr;
    if (rahmen) {
        // Closing destroys the frame, and its destroyed signal frees the slot.
        rahmen->setAttribute(Qt::WA_DeleteOnClose);
        rahmen->setWindowTitle(titel);
        NormaleLageVerfolgen(rahmen);
        // The frame's system menu brings keys of its own (Close is Ctrl+W and Ctrl+F4 here), the
        // same as the File menu's commands: two actions on one key make Qt run neither. The menu
        // keeps its items; the keys belong to our menus.
        if (QMenu* system = rahmen->systemMenu())
            for (QAction* a : system->actions()) a->setShortcuts({});
        // The callback is moved into the lambda and runs once, when the frame is destroyed.
        QObject::connect(rahmen, &QObject::destroyed, rahmen, [f = std::move(beimSchliessen)] { f(); });
    } else {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->setWindowTitle(titel);
        QObject::connect(w, &QObject::destroyed, w, [f = std::move(beimSchliessen)] { f(); });
    }
    return rahmen;
}

} // namespace

int NeuesLoggerfenster(const QString& titel, qint16 adresse, qint16 merker) {
    auto& t = Fenstertabellen::instanz();
    // Without a factory no slot is taken at all.
    if (!Aktionen().LoggerFensterErzeugen) return 0;
    const int slot = t.FreierLoggerIndex();
    // The status is filled before the factory runs, so it is already set while the window is being
    // made.
    LoggerFensterStatus& s = t.status(slot);
    s.Basisadresse = adresse;
    s.Merker = merker;
    s.Frei = false;
    s.Geaendert = false;
    LoggerFensterZugang* fenster = Aktionen().LoggerFensterErzeugen(slot);
    if (!fenster) {
        // A window that could not be made gives its slot straight back.
        t.loggerFreigeben(slot);
        return 0;
    }
    QWidget* w = fenster->widget();
    QMdiSubWindow* rahmen = einbetten(w, titel, [slot] { Fenstertabellen::instanz().loggerFreigeben(slot); });
    t.loggerEintragen(slot, fenster, rahmen);
    // The frame is the window the user sees when there is one; the bare widget otherwise.
    QWidget* sichtbar = rahmen ? static_cast<QWidget*>(rahmen) : w;
    // A file window starts 3000 twips wide; the window's own layout rules widen it to what it needs.
    if (adresse == kDateiAdresse && !sichtbar->isMaximized() && !sichtbar->isMinimized())
        sichtbar->resize(TwipsZuPixelX(3000), sichtbar->height());
    sichtbar->show();
    return slot;
}

int NeuesDiagrammfenster(const QString& name) {
    auto& t = Fenstertabellen::instanz();
    if (!Aktionen().DiagrammFensterErzeugen) return 0;
    const int slot = t.FreierDiagrammIndex();
    DiagrammFensterZugang* fenster = Aktionen().DiagrammFensterErzeugen(slot, name);
    if (!fenster) {
        t.diagrammFreigeben(slot);
        return 0;
    }
    // The caption is text 10 plus the slot number, e.g. "<text 10> 3" for slot 3; the name goes
    // only to the factory.
    QMdiSubWindow* rahmen = einbetten(fenster->widget(), LeseText(10) + u' ' + QString::number(slot),
                                      [slot] { Fenstertabellen::instanz().diagrammFreigeben(slot); });
    t.diagrammEintragen(slot, fenster, rahmen);
    (rahmen ? static_cast<QWidget*>(rahmen) : fenster->widget())->show();
    return slot;
}

int NeuesFunktionsfenster() {
    auto& t = Fenstertabellen::instanz();
    if (!Aktionen().FunktionsFensterErzeugen) return 0;
    const int slot = t.FreierFunktionsIndex();
    FunktionsFensterZugang* fenster = Aktionen().FunktionsFensterErzeugen(slot);
    if (!fenster) {
        t.funktionFreigeben(slot);
        return 0;
    }
    QMdiSubWindow* rahmen = einbetten(fenster->widget(), LeseText(30) + u' ' + QString::number(slot),
                                      [slot] { Fenstertabellen::instanz().funktionFreigeben(slot); });
    t.funktionEintragen(slot, fenster, rahmen);
    (rahmen ? static_cast<QWidget*>(rahmen) : fenster->widget())->show();
    return slot;
}

// True while any of the three tables has a slot taken.
bool FensterOffen() { return Fenstertabellen::instanz().FensterOffen(); }

} // namespace kv
