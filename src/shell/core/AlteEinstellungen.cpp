#include "shell/core/AlteEinstellungen.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"

#include <QSettings>

namespace kv {

namespace {

// Sections are one level below the application; a section name holding "/" arrives as nested
// groups and is put back together.
int abschnittUebernehmen(QSettings& alt, const QString& app, const QString& abschnitt) {
    int n = 0;
    for (const QString& schluessel : alt.childKeys()) {
        const QVariant v = alt.value(schluessel);
        if (!v.isValid()) continue;
        if (Speicher::Schreiben(app, abschnitt, schluessel, v.toString())) ++n;
    }
    for (const QString& gruppe : alt.childGroups()) {
        alt.beginGroup(gruppe);
        n += abschnittUebernehmen(alt, app, abschnitt + u'/' + gruppe);
        alt.endGroup();
    }
    return n;
}

} // namespace

int AlteEinstellungenUebernehmen(QSettings& alt, const QString& app) {
    if (!Speicher::Leer(app)) return 0; // our own values always win
    // One write of the whole store at the end instead of one per value.
    Speicher::Buendel b;
    int n = 0;
    for (const QString& abschnitt : alt.childGroups()) {
        alt.beginGroup(abschnitt);
        n += abschnittUebernehmen(alt, app, abschnitt);
        alt.endGroup();
    }
    b.abschliessen();
    return n;
}

QString AlterSpeicherPfad(const QString& app) {
    return QStringLiteral("HKEY_CURRENT_USER\\Software\\VB and VBA Program Settings\\") + app;
}

void AlteEinstellungenPruefen() {
#ifdef Q_OS_WIN
    for (const QString& app : {kApp, kAppVerbindungen}) {
        QSettings alt(AlterSpeicherPfad(app), QSettings::NativeFormat);
        AlteEinstellungenUebernehmen(alt, app);
    }
#endif
}

} // namespace kv
