// Ending a recording and emptying a logger's memory. Both leave the data already read into the
// window alone: they change only the logger, then read its state again so the window shows it.

#include "device/StartStopp.h"

#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"

namespace kv {

namespace {
// A logger that keeps several recordings shares its memory between them: the size left may change.
void speichergroesseNachlesen(LoggerDaten& d) {
    if (!d.Info_LoggerMehrfach) return;
    qint16 k = 0;
    double w = 0;
    qint32 z = 0;
    if (BusBefehl(d.P_Basisadresse(), befehl::SpeicherMehrfach, k, w, z) == 0) d.LoggerMaxDatensaetze = z;
}
} // namespace

int LoggerStop(Geraet& g, const QString& titel) {
    LoggerDaten& d = g.Daten();
    const int r = BusBefehl(d.P_Basisadresse(), befehl::Steuerung, aktion::Stopp, 0);
    if (r < 0) Meldung(BusFehlertext(r), MB_ICONWARNING, titel);
    speichergroesseNachlesen(d);
    g.LeseLoggerZustand();
    d.EinstellungenGeladen = false;
    return r;
}

int LoggerClear(Geraet& g, const QString& titel) {
    LoggerDaten& d = g.Daten();
    const int adresse = d.P_Basisadresse();
    if (d.Info_LoggerMehrfach) BusBefehl(adresse, befehl::Auswahl, -1);
    // The held data no longer belong to a recording the logger still has.
    d.DatenAusAufzeichnung = false;
    d.DatenAufzeichnungsIndex = -1;
    d.LMA_Start.clear();
    d.LMA_Stopp.clear();
    d.LMA_Zyklus.clear();
    d.LMA_Datensaetze.clear();
    d.Info_LMA_InfosGeladen = false;
    d.Info_LMA_AufzeichnungsIndex = 0;
    g.AufzeichnungenGelistet = -1;
    int r = 0;
    if (d.P_Datensaetze > 0 || d.SpeicherDatensaetze > 0 || (d.Info_LoggerMehrfach && d.Info_LMA_Anzahl > 0)) {
        r = BusBefehl(adresse, befehl::Steuerung, aktion::Loeschen, 0);
        if (r < 0) Meldung(BusFehlertext(r), MB_ICONINFORMATION, titel + QStringLiteral(": ") + LeseText(14));
    }
    speichergroesseNachlesen(d);
    g.LeseLoggerZustand();
    return r;
}

} // namespace kv
