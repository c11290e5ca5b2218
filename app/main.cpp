// KORVEDAT: operating software for measurement data loggers on the sensor bus.

#include "Aufruf.h"
#include "Dateiuebergabe.h"
#include "Verdrahtung.h"

#include "shell/core/AlteEinstellungen.h"
#include "shell/core/Befehlszeile.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Plattform.h"
#include "shell/core/Texte.h"
#include "shell/ui/EinzelInstanz.h"
#include "shell/ui/MDI.h"
#include "shell/ui/MeldungsBox.h"
#include "shell/ui/Zugaenglichkeit.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    kv::Aufruf aufruf;
    QString instanzName;
    {
        // A plain core application first: help, version, usage errors and the hand-over to a
        // running program need neither a display nor the program's settings.
        int n = argc;
        QCoreApplication kern(n, argv);
        QCoreApplication::setApplicationName(QStringLiteral("KORVEDAT"));
        QCoreApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
        aufruf = kv::AufrufLesen();
        if (aufruf.beenden) return aufruf.rueckgabe;
        if (!aufruf.einstellungsOrdner.isEmpty()) kv::Speicher::SetzeVerzeichnis(aufruf.einstellungsOrdner);
        // One program per user and settings folder; a later start hands its files over and ends.
        instanzName = kv::EinzelInstanz::NameFuer(kv::BenutzerKennung(), kv::Speicher::Dateipfad(QStringLiteral("KORVEDAT")));
        kv::EinzelInstanz spaeter(instanzName);
        if (spaeter.anLaufendeUebergeben(kv::UebergabeDateien(aufruf.dateien, aufruf.ansichten))) {
            const QString sprache = kv::GespeicherteSprache();
            kv::SetzeSprachBasis(kv::SprachBasisAusKuerzel(sprache == u"NONE" ? QStringLiteral("ENG") : sprache));
            fprintf(stderr, "%s\n", qPrintable(kv::LeseText(416)));
            return 0;
        }
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KORVEDAT"));
    QApplication::setOrganizationName(QStringLiteral("KORVEDAT"));
    QApplication::setApplicationVersion(QStringLiteral(KV_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.korvedat.Korvedat"));
    kv::EinzelInstanz instanz(instanzName);
    instanz.lauschen();

    kv::InteraktiveResponderInstallieren();
    // Before anything writes to our store: an upgrade takes over the old program's values.
    kv::AlteEinstellungenPruefen();
    kv::ZugaenglichkeitInstallieren();
    kv::Startoptionen optionen;
    optionen.demo = aufruf.demo;
    kv::SubsystemeVerdrahten(optionen);

    kv::MDI mdi;
    QObject::connect(&instanz, &kv::EinzelInstanz::aktivieren, &mdi, [&mdi](const QStringList& dateien) {
        if (mdi.isMinimized()) mdi.showNormal();
        mdi.raise();
        mdi.activateWindow();
        kv::UebergebeneDateienOeffnen(dateien);
    });
    mdi.starten(kv::RohBefehlszeile(aufruf.dateien), false);
    if (!aufruf.ansichten.isEmpty())
        QTimer::singleShot(0, &mdi, [ansichten = aufruf.ansichten] { kv::AnsichtenOeffnen(ansichten); });
    return app.exec();
}
