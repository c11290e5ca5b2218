/*
 * Opens, in the running program, files that a later start handed over. UebergabeDateien turns the
 * data files into the start-up step's list and appends the views. UebergebeneDateienOeffnen holds
 * off while the program is busy and checks again every 500 ms.
 */
#include "Dateiuebergabe.h"

#include "shell/core/Befehlszeile.h"
#include "shell/core/Globales.h"
#include "shell/ui/ShellAktionen.h"
#include "views/Ansichtformat.h"

#include <QApplication>
#include <QTimer>

namespace kv {

namespace {

bool istAnsicht(const QString& pfad) { return pfad.endsWith(QStringLiteral(".tvw"), Qt::CaseInsensitive); }

// Busy means a readout or view load is running or paused, or a modal dialog or popup is active.
bool beschaeftigt() {
    return G.LeseVorgangAktiv || G.PauseAnsichtLaden || G.PauseAnsichtOeffnen || QApplication::activeModalWidget() ||
           QApplication::activePopupWidget();
}

} // namespace

QStringList UebergabeDateien(const QStringList& dateien, const QStringList& ansichten) {
    return DatendateienAusBefehlszeile(RohBefehlszeile(dateien), 2) + ansichten;
}

void UebergebeneDateienOeffnen(const QStringList& pfade) {
    if (pfade.isEmpty()) return;
    if (beschaeftigt()) {
        QTimer::singleShot(500, qApp, [pfade] { UebergebeneDateienOeffnen(pfade); });
        return;
    }
    for (const QString& p : pfade) {
        if (istAnsicht(p)) AnsichtLaden(p);
        else if (Aktionen().DatendateiOeffnen) Aktionen().DatendateiOeffnen(p);
    }
}

void AnsichtenOeffnen(const QStringList& pfade) {
    for (const QString& p : pfade)
        if (istAnsicht(p)) AnsichtLaden(p);
}

} // namespace kv
