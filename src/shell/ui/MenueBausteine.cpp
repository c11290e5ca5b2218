/*
 * Builds the menu items that the main window and every child window share. Each item is made by
 * MenueAktion, which names it, gives it a standard key, stores it by name in the window's register
 * and wraps its handler. The wrapped handler records user activity and, for marked items, does
 * nothing while G.LeseVorgangAktiv is set. NurOhneLesevorgang tags an item and hooks its menus
 * once, so that they grey tagged items while they are shown during a readout and restore them on
 * hide. GemeinsameTexteSetzen and GemeinsameEintraegePruefen later find items only by their
 * register name, so they must run after the builders.
 */
#include "shell/ui/MenueBausteine.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/ui/FensterAnordnung.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_ConfigSprache.h"
#include "shell/ui/frm_Hilfe.h"
#include "shell/ui/frm_SoftInfo.h"

#include <QAction>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace kv {

// The menu is owned by the window and is destroyed with it; opening the menu counts as user
// activity.
QMenu* KindMenue(QWidget* fenster, const char* name) {
    auto* m = new QMenu(fenster);
    m->setObjectName(QLatin1String(name));
    QObject::connect(m, &QMenu::aboutToShow, fenster, [] { AktivitaetMerken(); });
    return m;
}

void StandardKuerzelSetzen(QAction* a) {
    static const QHash<QString, QKeySequence::StandardKey> kuerzel{
        {QStringLiteral("mnu_DOeffnen"), QKeySequence::Open},
        {QStringLiteral("mnu_DSpeichern"), QKeySequence::Save},
        {QStringLiteral("mnu_DSpeichernUnter"), QKeySequence::SaveAs},
        {QStringLiteral("mnu_DDrucken"), QKeySequence::Print},
        {QStringLiteral("mnu_DSchliessen"), QKeySequence::Close},
        {QStringLiteral("mnu_DEnde"), QKeySequence::Quit},
        {QStringLiteral("mnu_Hilfe"), QKeySequence::HelpContents},
    };
    // The lookup uses the object name, so callers must set it first. MenueAktion and
    // HilfeEintraege both do this before the call.
    const auto it = kuerzel.constFind(a->objectName());
    if (it == kuerzel.constEnd()) return;
    a->setShortcuts(it.value());
    // Only the active window's menus are in the menu bar, so one key never means two items.
    a->setShortcutContext(Qt::WindowShortcut);
}

namespace {

// Dynamic property names: the first marks an item, the second marks an item greyed only for the
// current showing, and the third marks a menu whose signals are already hooked.
const char* const kNurOhneLesevorgang = "kvNurOhneLesevorgang";
const char* const kGegraut = "kvLesevorgangGegraut";
const char* const kVerbunden = "kvLesevorgangVerbunden";

// A menu greys its marked items while it is shown during a readout. The items keep their own
// rules (save only with changes, …), so they are greyed for the showing only.
void menueGrauen(QMenu* m) {
    // A menu is hooked only once, however many marked items it holds; a null pointer comes from
    // associated objects that are not menus.
    if (!m || m->property(kVerbunden).toBool()) return;
    m->setProperty(kVerbunden, true);
    QObject::connect(m, &QMenu::aboutToShow, m, [m] {
        // Outside a readout nothing changes. Items that their own rules already disabled are not
        // tagged, so hiding the menu does not wrongly enable them.
        if (!G.LeseVorgangAktiv) return;
        for (QAction* a : m->actions())
            if (a->property(kNurOhneLesevorgang).toBool() && a->isEnabled()) {
                a->setEnabled(false);
                a->setProperty(kGegraut, true);
            }
    });
    // Only items tagged at show time, or by GemeinsameEintraegePruefen, are re-enabled. This runs
    // whether or not the readout has ended meanwhile.
    QObject::connect(m, &QMenu::aboutToHide, m, [m] {
        for (QAction* a : m->actions())
            if (a->property(kGegraut).toBool()) {
                a->setProperty(kGegraut, false);
                a->setEnabled(true);
            }
    });
}

} // namespace

void NurOhneLesevorgang(QAction* a) {
    a->setProperty(kNurOhneLesevorgang, true);
    // An item reaches only the menus it already belongs to, so the item must be added to its menu
    // before this call.
    for (QObject* o : a->associatedObjects()) menueGrauen(qobject_cast<QMenu*>(o));
}

QAction* MenueAktion(QMenu* m, const QString& name, QHash<QString, QAction*>& register_, QWidget* fenster,
                     std::function<void()> f, bool nurOhneLesevorgang) {
    QAction* a = m->addAction(name);
    a->setObjectName(name);
    StandardKuerzelSetzen(a);
    // A second item with the same name replaces the first in the register, and only the later one
    // is then found by the text and state functions.
    register_.insert(name, a);
    if (nurOhneLesevorgang) NurOhneLesevorgang(a);
    // The handler checks the readout flag again at run time. A shortcut can fire while the menu is
    // closed and the item is still enabled. The window is the context, so the connection ends with
    // it.
    QObject::connect(a, &QAction::triggered, fenster, [f = std::move(f), nurOhneLesevorgang] {
        AktivitaetMerken();
        // While a memory readout runs, nothing that touches files, the logger or diagrams starts.
        if (nurOhneLesevorgang && G.LeseVorgangAktiv) return;
        f();
    });
    return a;
}

// ---- the items every window shows ----

namespace {

// Shell actions are empty until the program's entry point fills them in, and an empty one is
// silently skipped.
void wennVerdrahtet(const std::function<void()>& f) {
    if (f) f();
}

} // namespace

void DateiOeffnenEintraege(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster) {
    MenueAktion(m, QStringLiteral("mnu_DOeffnen"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().DatendateiOeffnenDialog); }, true);
    MenueAktion(m, QStringLiteral("mnu_DArchivOeffnen"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().ArchivOeffnen); }, true);
}

void AnsichtEintraege(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster) {
    MenueAktion(m, QStringLiteral("mnu_DProjektOeffnen"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().AnsichtOeffnen); }, true);
    MenueAktion(m, QStringLiteral("mnu_DProjektSpeichern"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().AnsichtSpeichern); }, true);
}

QList<QAction*> LetzteDateienEintraege(QMenu* m, QWidget* fenster) {
    QList<QAction*> liste;
    // There are always four slots, hidden until filled. The data of each slot holds the path and
    // is read at click time, so a refill takes effect without reconnecting.
    for (int i = 1; i <= 4; ++i) {
        QAction* a = m->addAction(QString());
        a->setObjectName(QStringLiteral("mnu_DLetzteDatei%1").arg(i));
        a->setVisible(false);
        QObject::connect(a, &QAction::triggered, fenster, [a] {
            AktivitaetMerken();
            // These slots do their own readout check because they are not built through
            // MenueAktion.
            if (G.LeseVorgangAktiv) return;
            if (Aktionen().DatendateiOeffnen) Aktionen().DatendateiOeffnen(a->data().toString());
            // The recent list changes for every window.
            emit LetzteDateienSignal::instanz().geaendert();
        });
        NurOhneLesevorgang(a);
        liste << a;
    }
    // Every window that holds slots refills them when any window opens a recent file. The
    // connection ends with that window.
    QObject::connect(&LetzteDateienSignal::instanz(), &LetzteDateienSignal::geaendert, fenster,
                     [liste] { LetzteDateienFuellen(liste); });
    LetzteDateienFuellen(liste);
    return liste;
}

// Paths beyond the number of slots are ignored, and slots without a path become hidden and empty.
// For example, the list ["a&b.dat"] gives slot 1 the text "&1 a&&b.dat", so the ampersand shows
// literally instead of making a mnemonic, and it hides slots 2 to 4.
void LetzteDateienFuellen(const QList<QAction*>& eintraege) {
    const QStringList liste = LetzteDateien();
    for (int k = 0; k < eintraege.size(); ++k) {
        QAction* a = eintraege[k];
        const bool da = k < liste.size();
        a->setText(da ? QStringLiteral("&%1 %2").arg(k + 1).arg(QString(liste[k]).replace(u'&', QStringLiteral("&&")))
                      : QString());
        a->setData(da ? liste[k] : QString());
        a->setVisible(da);
    }
}

QAction* EndeEintrag(QMenu* m, QHash<QString, QAction*>& register_, QWidget* fenster) {
    // With no MDI instance the item does nothing. The MDI window is the timer's context, so the
    // close is dropped if that window is destroyed first.
    return MenueAktion(m, QStringLiteral("mnu_DEnde"), register_, fenster, [] {
        // After the menu has closed: closing the main window asks about unsaved work first.
        if (MDI* mdi = MDI::instanz()) QTimer::singleShot(0, mdi, [mdi] { mdi->close(); });
    }, true);
}

QMenu* KonfigurationsMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_) {
    QMenu* m = KindMenue(fenster, "mnu_Konfiguration");
    // The inner lambda is never empty, so the wired check inside it does the work.
    // CheckSchnittstelle runs even when no dialog is wired. The item stays usable during a
    // readout.
    MenueAktion(m, QStringLiteral("mnu_KSchnittstelle"), register_, fenster, [] {
        wennVerdrahtet([] {
            if (Aktionen().VerbindungsDialog) Aktionen().VerbindungsDialog(false);
        });
        if (MDI* mdi = MDI::instanz()) mdi->CheckSchnittstelle();
    }, false);
    // The separator is registered by name so that other code can look it up in the register.
    QAction* trenner = m->addSeparator();
    trenner->setObjectName(QStringLiteral("mnu_KSep2"));
    register_.insert(trenner->objectName(), trenner);
    MenueAktion(m, QStringLiteral("mnu_KSprache"), register_, fenster, [fenster] {
        frm_ConfigSprache dlg(false, fenster);
        dlg.exec();
    }, false);
    MenueAktion(m, QStringLiteral("mnu_KArchiv"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().ArchivKonfigurieren); }, true);
    MenueAktion(m, QStringLiteral("mnu_KAutoread"), register_, fenster,
                [] { wennVerdrahtet(Aktionen().AutoreadKonfigurieren); }, true);
    return m;
}

namespace {

constexpr int kAnordnenEintraege = 4;

void fensterListeFuellen(QMenu* m) {
    // The entries after the four arrange commands list the main window's children, afresh each time.
    const QList<QAction*> alle = m->actions();
    // The first kAnordnenEintraege actions must be the arrange commands added before the hook in
    // FensterMenueAnlegen. Everything after them, including last time's separator, is removed.
    // Deletion waits for the event loop, so no action is destroyed inside the menu's own
    // aboutToShow handling.
    for (int i = kAnordnenEintraege; i < alle.size(); ++i) {
        m->removeAction(alle[i]);
        alle[i]->deleteLater();
    }
    QMdiArea* bereich = Fenstertabellen::instanz().mdiBereich();
    if (!bereich) return;
    const QList<QMdiSubWindow*> fenster = bereich->subWindowList();
    if (fenster.isEmpty()) return;
    m->addSeparator();
    int n = 0;
    // For example, with subwindows "A" and "B&C" where B is active, the loop adds a separator, "&1
    // A" unchecked and "&2 B&&C" checked, named mnu_AFenster1 and mnu_AFenster2.
    for (QMdiSubWindow* w : fenster) {
        QAction* a = m->addAction(
            QStringLiteral("&%1 %2").arg(++n).arg(QString(w->windowTitle()).replace(u'&', QStringLiteral("&&"))));
        a->setObjectName(QStringLiteral("mnu_AFenster%1").arg(n));
        a->setCheckable(true);
        a->setChecked(w == bereich->activeSubWindow());
        // If the subwindow closes while the menu is still open, the pointer becomes null and the
        // click only records activity.
        QPointer<QMdiSubWindow> ziel(w);
        QObject::connect(a, &QAction::triggered, m, [bereich, ziel] {
            AktivitaetMerken();
            if (ziel) bereich->setActiveSubWindow(ziel);
        });
    }
}

} // namespace

QMenu* FensterMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_) {
    QMenu* m = KindMenue(fenster, "mnu_Ansicht");
    MenueAktion(m, QStringLiteral("mnu_AAnordnenV"), register_, fenster, [] { FensterNebeneinander(true); }, false);
    MenueAktion(m, QStringLiteral("mnu_AAnordnenH"), register_, fenster, [] { FensterNebeneinander(false); }, false);
    MenueAktion(m, QStringLiteral("mnu_AAnordnenC"), register_, fenster, [] {
        if (QMdiArea* a = Fenstertabellen::instanz().mdiBereich()) a->cascadeSubWindows();
    }, false);
    MenueAktion(m, QStringLiteral("mnu_AAnordnenI"), register_, fenster, [] { SymboleAnordnen(); }, false);
    // This hook runs after KindMenue's activity hook and rebuilds the window list each time the
    // menu opens.
    QObject::connect(m, &QMenu::aboutToShow, m, [m] { fensterListeFuellen(m); });
    return m;
}

QList<QAction*> HilfeEintraege(QWidget* fenster, QHash<QString, QAction*>& register_) {
    // These actions belong to no menu; the caller places them. They are not marked, so help and
    // the about box work during a readout.
    auto* hilfe = new QAction(fenster);
    hilfe->setObjectName(QStringLiteral("mnu_Hilfe"));
    StandardKuerzelSetzen(hilfe);
    register_.insert(hilfe->objectName(), hilfe);
    QObject::connect(hilfe, &QAction::triggered, fenster, [] {
        AktivitaetMerken();
        HilfeZeigen();
    });
    auto* info = new QAction(fenster);
    info->setObjectName(QStringLiteral("mnu_Info"));
    register_.insert(info->objectName(), info);
    QObject::connect(info, &QAction::triggered, fenster, [fenster] {
        AktivitaetMerken();
        frm_SoftInfo dlg(fenster);
        dlg.exec();
    });
    return {hilfe, info};
}

void GemeinsameTexteSetzen(const QHash<QString, QAction*>& register_) {
    // The numbers are text keys for LeseText. Names missing from the register are skipped, so
    // windows without some items are still handled.
    static const QList<QPair<const char*, int>> texte{
        {"mnu_DOeffnen", 102},        {"mnu_DArchivOeffnen", 1416}, {"mnu_DProjektOeffnen", 110},
        {"mnu_DProjektSpeichern", 111}, {"mnu_DEnde", 106},         {"mnu_KSchnittstelle", 151},
        {"mnu_KSprache", 152},        {"mnu_KArchiv", 1417},        {"mnu_KAutoread", 153},
        {"mnu_AAnordnenV", 171},      {"mnu_AAnordnenH", 172},      {"mnu_AAnordnenC", 173},
        {"mnu_AAnordnenI", 174},      {"mnu_Hilfe", 2000},          {"mnu_Info", 199}};
    for (const auto& [name, k] : texte)
        if (QAction* a = register_.value(QLatin1String(name))) a->setText(LeseText(k));
    // The menus themselves: found through one of their items.
    static const QList<QPair<const char*, int>> menues{{"mnu_KSprache", 150}, {"mnu_AAnordnenV", 170}};
    // A menu has no register entry of its own, so its title is set through the parent of one of
    // its items, which QMenu::addAction made the menu.
    for (const auto& [name, k] : menues)
        if (QAction* a = register_.value(QLatin1String(name)))
            if (auto* m = qobject_cast<QMenu*>(a->parent())) m->setTitle(LeseText(k));
}

void GemeinsameEintraegePruefen(const QHash<QString, QAction*>& register_) {
    // A null register entry is skipped. With sichtbarStattAktiv, visibility follows "an", and the
    // enabled state is touched only while a readout holds the item back.
    auto setzen = [&register_](const char* name, bool an, bool sichtbarStattAktiv = false) {
        QAction* a = register_.value(QLatin1String(name));
        if (!a) return;
        if (sichtbarStattAktiv) a->setVisible(an);
        // During a readout an item that waits for it stays grey, and is given back when its menu hides.
        const bool wartet = an && G.LeseVorgangAktiv && a->property(kNurOhneLesevorgang).toBool();
        // For example, take mnu_DOeffnen wired during a readout: "wartet" is true, the item is
        // disabled and tagged, and its menu re-enables it on hide. If it is not wired, "an" is
        // false and the item is disabled without a tag.
        if (!sichtbarStattAktiv || wartet) {
            a->setEnabled(an && !wartet);
            a->setProperty(kGegraut, wartet);
        }
    };
    const ShellAktionen& s = Aktionen();
    setzen("mnu_DOeffnen", bool(s.DatendateiOeffnenDialog));
    setzen("mnu_DArchivOeffnen", bool(s.ArchivOeffnen), true);
    setzen("mnu_DProjektOeffnen", bool(s.AnsichtOeffnen));
    setzen("mnu_DProjektSpeichern", bool(s.AnsichtSpeichern));
    // The interface item is disabled as well while the interface is marked as in use.
    setzen("mnu_KSchnittstelle", bool(s.VerbindungsDialog) && !G.SchnittstelleBelegt);
    setzen("mnu_KArchiv", bool(s.ArchivKonfigurieren), true);
    setzen("mnu_KAutoread", bool(s.AutoreadKonfigurieren), true);
}

} // namespace kv
