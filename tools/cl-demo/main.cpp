// cl-demo [connections|connect|editor|logger|kurven] [DEU|ENG|CZ|FRA]
// Shows one list widget filled with sample content. Settings go to a temporary folder, so the
// person's own connection list is never touched.

#include "bus/ui/CL_Connections.h"
#include "bus/ui/CL_Kurven.h"
#include "bus/ui/CL_Logger.h"
#include "bus/ui/VerbindungsEditor.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace kv;

namespace {

// Writes four connections into the store, which by now points to the temporary folder; the modem
// entry is the fourth, index 3, used by the editor mode.
void beispielVerbindungen() {
    Verbindung lab;
    lab.Name = QStringLiteral("Laboratory");
    lab.Port = QStringLiteral("3");
    Verbindung usb;
    usb.Name = QStringLiteral("Cold store hall 2");
    usb.Port = QStringLiteral("/dev/ttyUSB0");
    usb.Umsetzer = UmsetzerSX3000;
    Verbindung demo;
    demo.Name = QStringLiteral("Demo");
    // The demo port with the single-logger converter gives an entry that needs no real device.
    demo.Port = kDemoPort;
    demo.Umsetzer = UmsetzerEinzellogger;
    Verbindung fern;
    fern.Name = QStringLiteral("Pumping station North");
    fern.Port = QStringLiteral("1");
    fern.Umsetzer = UmsetzerSXW2;
    // The modem fields below take effect only with IstModem set.
    fern.IstModem = true;
    fern.InitString = QStringLiteral("AT&F E0 V1 X3");
    fern.Rufnummer = QStringLiteral("0049 351 4711 815");
    fern.Zusatzverzoegerung = 200;
    fern.AutomatischTrennen = true;
    fern.TrennMinuten = 10;
    VerbindungenSchreiben({lab, usb, demo, fern});
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The first argument chooses the widget, "connections" by default; the second is a language
    // abbreviation, ENG by default.
    const QString was = args.value(1, QStringLiteral("connections"));
    SetzeSprachBasis(SprachBasisAusKuerzel(args.value(2, QStringLiteral("ENG"))));
    QTemporaryDir dir;
    // Must come before beispielVerbindungen so the sample list is written into the temporary
    // folder; the folder is removed when dir goes at the end of main.
    Speicher::SetzeVerzeichnis(dir.path());
    beispielVerbindungen();

    QWidget fenster;
    auto* l = new QVBoxLayout(&fenster);
    if (was == u"connections" || was == u"connect") {
        auto* c = new CL_Connections;
        // "connections" shows the list editable, "connect" shows the same list without editing.
        c->setBearbeitbar(was == u"connections");
        c->SpracheSetzen(SprachBasis());
        // Preselects the modem entry so its details are visible at start.
        c->Auswaehlen(QStringLiteral("Pumping station North"));
        l->addWidget(c);
        fenster.resize(620, 260);
    } else if (was == u"editor") {
        // value(3) is the modem entry; with fewer entries it would be a default Verbindung.
        Verbindung v = VerbindungenLesen().value(3);
        // The editor is its own window and is not placed in fenster, hence the early return.
        auto* e = new VerbindungsEditor(SprachBasis(), v, false, {});
        e->show();
        return app.exec();
    } else if (was == u"logger") {
        auto* lg = new CL_Logger;
        // The column headings come from the shared text table in the chosen language.
        lg->Ueberschriften(LeseText(902), LeseText(914));
        lg->Hinzufuegen(QStringLiteral("12300042 QUADRIS T1"), 1, {QStringLiteral("Cold room 1")});
        lg->Hinzufuegen(QStringLiteral("38100007 V-Trak 3K"), 3,
                        {QStringLiteral("Inlet"), QStringLiteral("Outlet"), QStringLiteral("Ambient")});
        lg->Hinzufuegen(QStringLiteral("98100311 V-Trak P"), 1, {QStringLiteral("---")});
        lg->setMarkiert(3, false);
        l->addWidget(lg);
        fenster.resize(560, 200);
    } else {
        // Every other first argument, "kurven" or an unknown word alike, shows the curve list.
        auto* k = new CL_Kurven;
        k->Initialisieren(SprachBasis(), LeseText(902), LeseText(914));
        k->QuelleHinzufuegen(QStringLiteral("12300042 QUADRIS T1"), 1, {QStringLiteral("Cold room 1 [°C]")});
        k->QuelleHinzufuegen(
            QStringLiteral("38100007 V-Trak 3K"), 3,
            {QStringLiteral("Inlet [°C]"), QStringLiteral("Outlet [°C]"), QStringLiteral("Ambient [%rH]")});
        k->setMarkiert(1, 1, true);
        k->setMarkiert(2, 2, true);
        l->addWidget(k);
        fenster.resize(480, 260);
    }
    fenster.show();
    return app.exec();
}
