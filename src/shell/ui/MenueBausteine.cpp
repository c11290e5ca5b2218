#include "shell/ui/MenueBausteine.h"

#include "shell/core/Globales.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

namespace kv {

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
        {QStringLiteral("mnu_Info"), QKeySequence::HelpContents},
    };
    const auto it = kuerzel.constFind(a->objectName());
    if (it == kuerzel.constEnd()) return;
    a->setShortcuts(it.value());
    // Only the active window's menus are in the menu bar, so one key never means two items.
    a->setShortcutContext(Qt::WindowShortcut);
}

namespace {

const char* const kNurOhneLesevorgang = "kvNurOhneLesevorgang";
const char* const kGegraut = "kvLesevorgangGegraut";
const char* const kVerbunden = "kvLesevorgangVerbunden";

// A menu greys its marked items while it is shown during a readout. The items keep their own
// rules (save only with changes, …), so they are greyed for the showing only.
void menueGrauen(QMenu* m) {
    if (!m || m->property(kVerbunden).toBool()) return;
    m->setProperty(kVerbunden, true);
    QObject::connect(m, &QMenu::aboutToShow, m, [m] {
        if (!G.LeseVorgangAktiv) return;
        for (QAction* a : m->actions())
            if (a->property(kNurOhneLesevorgang).toBool() && a->isEnabled()) {
                a->setEnabled(false);
                a->setProperty(kGegraut, true);
            }
    });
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
    for (QObject* o : a->associatedObjects()) menueGrauen(qobject_cast<QMenu*>(o));
}

QAction* MenueAktion(QMenu* m, const QString& name, QHash<QString, QAction*>& register_, QWidget* fenster,
                     std::function<void()> f, bool nurOhneLesevorgang) {
    QAction* a = m->addAction(name);
    a->setObjectName(name);
    StandardKuerzelSetzen(a);
    register_.insert(name, a);
    if (nurOhneLesevorgang) NurOhneLesevorgang(a);
    QObject::connect(a, &QAction::triggered, fenster, [f = std::move(f), nurOhneLesevorgang] {
        AktivitaetMerken();
        // While a memory readout runs, nothing that touches files, the logger or diagrams starts.
        if (nurOhneLesevorgang && G.LeseVorgangAktiv) return;
        f();
    });
    return a;
}

} // namespace kv
