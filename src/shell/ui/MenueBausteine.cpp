#include "shell/ui/MenueBausteine.h"

#include "shell/core/Globales.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace kv {

QMenu* KindMenue(QWidget* fenster, const char* name) {
    auto* m = new QMenu(fenster);
    m->setObjectName(QLatin1String(name));
    QObject::connect(m, &QMenu::aboutToShow, fenster, [] { AktivitaetMerken(); });
    return m;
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
