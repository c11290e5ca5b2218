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

QAction* MenueAktion(QMenu* m, const QString& name, QHash<QString, QAction*>& register_, QWidget* fenster,
                     std::function<void()> f, bool nurOhneLesevorgang) {
    QAction* a = m->addAction(name);
    a->setObjectName(name);
    register_.insert(name, a);
    QObject::connect(a, &QAction::triggered, fenster, [f = std::move(f), nurOhneLesevorgang] {
        AktivitaetMerken();
        // While a memory readout runs, nothing that touches files, the logger or diagrams starts.
        if (nurOhneLesevorgang && G.LeseVorgangAktiv) return;
        f();
    });
    return a;
}

} // namespace kv
