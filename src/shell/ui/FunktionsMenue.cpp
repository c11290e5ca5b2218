/*
 * Builds the Function menu from one table of object name, command code and text number, so
 * creating, labelling and enabling all walk over the same five items. Each item passes its command
 * code to Aktionen().FunktionsBefehl; enabling asks Aktionen().FunktionsBefehlMoeglich for each
 * code.
 */
#include "shell/ui/FunktionsMenue.h"

#include "shell/core/Texte.h"
#include "shell/ui/MenueBausteine.h"
#include "shell/ui/ShellAktionen.h"

#include <QAction>
#include <QMenu>

namespace kv {

namespace {

struct Eintrag {
    const char* name;
    int befehl;
    int text;
};
// The status tip of each item is text 320 plus the distance of its command code from
// FunktionsfensterNeu, so FunktionsfensterNeu itself gets text 320.
constexpr Eintrag kEintraege[] = {{"mnu_FNeu", FunktionsfensterNeu, 141},
                                  {"mnu_FTitel", FensterTitelAendern, 142},
                                  {"mnu_FHinzufuegen", FunktionHinzufuegen, 143},
                                  {"mnu_FBearbeiten", FunktionBearbeiten, 144},
                                  {"mnu_FLoeschen", FunktionLoeschen, 145}};

} // namespace

QMenu* FunktionsMenueAnlegen(QWidget* fenster, QHash<QString, QAction*>& register_) {
    QMenu* m = KindMenue(fenster, "mnu_Funktion");
    for (const Eintrag& e : kEintraege) {
        const int befehl = e.befehl;
        MenueAktion(m, QLatin1String(e.name), register_, fenster,
                    [befehl] {
                        if (Aktionen().FunktionsBefehl) Aktionen().FunktionsBefehl(befehl);
                    },
                    true);
        // The separator divides the new-window command from those acting on the window in front.
        if (befehl == FunktionsfensterNeu) m->addSeparator();
    }
    // The register is captured by reference, so the hash must outlive the menu.
    QObject::connect(m, &QMenu::aboutToShow, m, [&register_] { FunktionsMenuePruefen(register_); });
    return m;
}

void FunktionsMenueTexteSetzen(QMenu* menue, const QHash<QString, QAction*>& register_) {
    menue->setTitle(LeseText(140));
    for (const Eintrag& e : kEintraege)
        if (QAction* a = register_.value(QLatin1String(e.name))) {
            a->setText(LeseText(e.text));
            a->setStatusTip(LeseText(320 + e.befehl - FunktionsfensterNeu));
        }
}

void FunktionsMenuePruefen(const QHash<QString, QAction*>& register_) {
    for (const Eintrag& e : kEintraege)
        if (QAction* a = register_.value(QLatin1String(e.name)))
            a->setEnabled(Aktionen().FunktionsBefehlMoeglich ? Aktionen().FunktionsBefehlMoeglich(e.befehl)
                                                             : false);
}

} // namespace kv
