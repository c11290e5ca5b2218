// KORVEDAT: operating software for measurement data loggers on the sensor bus.

#include "EinzelInstanz.h"
#include "Verdrahtung.h"

#include "shell/core/AlteEinstellungen.h"
#include "shell/core/Befehlszeile.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/ui/MDI.h"
#include "shell/ui/MeldungsBox.h"

#include <QApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVEDAT"));
    QApplication::setOrganizationName(QStringLiteral("KORVEDAT"));
    QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));

    // Program options start with "--"; everything else is handed on as a desktop launcher would.
    QStringList dateien;
    kv::Startoptionen optionen;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--demo") optionen.demo = true;
        else if (a == u"--settings-dir" && i + 1 < args.size()) kv::Speicher::SetzeVerzeichnis(QDir(args[++i]).absolutePath());
        else dateien << a;
    }

    kv::EinzelInstanz instanz(QStringLiteral("KORVEDAT-") + qEnvironmentVariable("USER", QStringLiteral("user")));
    const bool andereLaeuft = instanz.andereLaeuftUndGeweckt();
    if (andereLaeuft) {
        // The running program came to the front; nothing is opened here.
        const QString sprache = kv::GespeicherteSprache();
        kv::SetzeSprachBasis(kv::SprachBasisAusKuerzel(sprache == u"NONE" ? QStringLiteral("ENG") : sprache));
        fprintf(stderr, "%s\n", qPrintable(kv::LeseText(416)));
        return 0;
    }
    instanz.lauschen();

    kv::InteraktiveResponderInstallieren();
    // Before anything writes to our store: an upgrade takes over the old program's values.
    kv::AlteEinstellungenPruefen();
    kv::SubsystemeVerdrahten(optionen);

    kv::MDI mdi;
    QObject::connect(&instanz, &kv::EinzelInstanz::aktivieren, &mdi, [&mdi] {
        if (mdi.isMinimized()) mdi.showNormal();
        mdi.raise();
        mdi.activateWindow();
    });
    mdi.starten(kv::RohBefehlszeile(dateien), andereLaeuft);
    return app.exec();
}
