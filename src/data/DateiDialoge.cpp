// The file dialogs around opening, saving and exporting data files.

#include "data/DatenDatei.h"
#include "data/Export.h"
#include "data/ExportXlsx.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

QString VorschlagsName(const LoggerDaten& d, const QString& fensterTitel) {
    // A file window's data keep their file's name; read data are called by their display name.
    QString name = d.P_DatenDatei() ? QFileInfo(d.Filename).completeBaseName() : d.MyName();
    if (name.trimmed().isEmpty()) name = d.P_DatenDatei() ? QString() : fensterTitel;
    return DateinameAus(name);
}

QString VorschlagsPfad(const LoggerDaten& d, const QString& fensterTitel, const QString& zuletzt,
                       const QString& endung) {
    // The data's own folder comes first for a file window; else the folder last used for the kind.
    const QString ordner = d.P_DatenDatei() && zuletzt.isEmpty() ? QFileInfo(d.Filename).absolutePath()
                                                                  : DialogVerzeichnis(zuletzt);
    const QString name = VorschlagsName(d, fensterTitel);
    return name.isEmpty() ? ordner + u'/' : QDir(ordner).filePath(name + endung);
}

int DateiOeffnenDialog(DateiFensterVerwaltung& fenster) {
    const QStringList dateien =
        DateiOeffnenDialog(LeseText(5), DialogVerzeichnis(AktuelleVerzeichnisse().data), LeseText(403), true);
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
    QString vorschlag = VorschlagsPfad(d, fensterTitel, AktuelleVerzeichnisse().data, QStringLiteral(".kv1"));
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

int DateiExportierenUnter(const LoggerDaten& d, const QString& fensterTitel, const Fortschritt& f, bool utcSpalte) {
    const QString pfad = DateiSpeichernDialog(
        fensterTitel, VorschlagsPfad(d, fensterTitel, AktuelleVerzeichnisse().ausgabe, QStringLiteral(".csv")),
        LeseText(1959));
    if (pfad.isEmpty()) return 0;
    AktuelleVerzeichnisse().ausgabe = VerzeichnisAusPfad(pfad);
    VerzeichnisseSpeichern();
    // The file type chosen (its ending) decides: delimited text or a workbook.
    ExportFormat format = ExportFormatAus(ExportEinstellungenLesen());
    format.utcSpalte = format.utcSpalte || utcSpalte;
    DateiExportNachEndung(d, fensterTitel, pfad, format, f);
    return 0;
}

} // namespace kv
