// The file dialogs around opening, saving and exporting data files.

#include "data/DatenDatei.h"
#include "data/Export.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"

#include <QDir>

namespace kv {

int DateiOeffnenDialog(DateiFensterVerwaltung& fenster) {
    const QStringList dateien =
        DateiOeffnenDialog(LeseText(5), AktuelleVerzeichnisse().data, LeseText(403), true);
    if (dateien.isEmpty()) return kDialogAbbruch;
    int rc = 0;
    for (const QString& pfad : dateien) {
        AktuelleVerzeichnisse().data = VerzeichnisAusPfad(pfad);
        rc = DateiOeffnen(pfad, fenster);
    }
    return rc;
}

int DateiSpeichernUnter(const LoggerDaten& d, const QString& fensterTitel, DateiFensterVerwaltung& fenster,
                        QString* gewaehlt) {
    QString vorschlag = fensterTitel;
    if (d.P_DatenDatei()) {
        const QString ende = vorschlag.right(4).toUpper();
        if (ende == u".KVF" || ende == u".KV1") vorschlag.chop(4);
    }
    const QString ordner = AktuelleVerzeichnisse().data;
    if (!ordner.isEmpty() && VerzeichnisAusPfad(vorschlag).isEmpty())
        vorschlag = QDir(ordner).filePath(vorschlag);

    QString pfad;
    for (;;) {
        pfad =
            DateiSpeichernDialog(fensterTitel + QStringLiteral(": ") + LeseText(6), vorschlag, LeseText(404));
        if (pfad.isEmpty()) return 2;
        AktuelleVerzeichnisse().data = VerzeichnisAusPfad(pfad);
        if (!fenster.AnderesFensterMitPfad(pfad, &d)) break;
        Meldung(LeseText(728), MB_OK + MB_ICONWARNING, fensterTitel);
        vorschlag = pfad;
    }
    const int rc = DateiSpeichern(d, pfad, true);
    if (gewaehlt) *gewaehlt = pfad;
    return rc;
}

int DateiExportierenUnter(const LoggerDaten& d, const QString& fensterTitel, const Fortschritt& f) {
    const QString pfad = DateiSpeichernDialog(fensterTitel, QString(), LeseText(402));
    if (pfad.isEmpty()) return 0;
    DateiExport(d, fensterTitel, pfad, ExportFormatAus(ExportEinstellungenLesen()), f);
    return 0;
}

} // namespace kv
