#pragma once
// The device procedures of one connected logger: identification, properties and state, the
// recording directory, the block read, live values and clock, and the memory readout. They work on
// the logger's data (LoggerDaten) and report through a GeraeteAnzeige, so the logger window, the
// command-line tool and the tests run the same code.

#include "data/LoggerDaten.h"
#include "device/GeraeteAnzeige.h"

#include <QString>
#include <vector>

namespace kv {

// Commands of the logger command set used here.
namespace befehl {
enum : int {
    Messwert = 0, Bezeichner = 1, Systemstatus = 3, IdLesen = 12, AdresseLesen = 14, Flag = 32,
    StatusSchreiben = 100, Dezimalpunkt = 204, AnzeigeMin = 200, AnzeigeMax = 201, AnzeigeEinheit = 202,
    Anzeigemessart = 199, Batterie = 203, AlarmMin = 22, AlarmMax = 23, AlarmVerzoegerung = 24, Kanalzahl = 208, Blocklesen = 224, Zyklus = 225, Datensaetze = 228,
    Zustand = 229, Leseoffset = 230, Zustandszeit = 231, UhrLesen = 233, UhrSetzen = 234, Speicher = 236,
    Mehrfach = 237, Auswahl = 238, Beschreibung = 239, Programmkennung = 254, Frei = 262, SpeicherMehrfach = 264
};
}

// Statuses that mean the connection to the logger is gone: the line dropped or fell silent. A port
// that failed under a command (adapter unplugged) reaches here as -37 from the transaction layer;
// -5 and -2 are still taken as lost should a caller ask the library itself.
inline bool VerbindungVerloren(int r) { return r == -22 || r == -23 || r == -37 || r == -5 || r == -6 || r == -2; }
// The message for a failed step of a readout: a lost line is said as such, not as an error number.
QString LesefehlerText(int r);

// The block read of stored values with up to four attempts. 0 when n values came back; else the
// last status (0 when every attempt brought a different number of values: the caller takes it).
int BlockLesen(int adresse, qint32 start, qint32 n, std::vector<double>& werte);

// A value the block read delivered as it is stored: device error k (100000000 + k) becomes
// 16352 + k, every other value stays.
double GespeicherterWert(double geliefert);

// Values per block read for the open connection's converter, and the read window (the largest
// multiple of the block size not above 65535).
qint32 BlockgroesseFuer(int umsetzertyp, bool fernverbindung);
qint32 Lesefenster(qint32 blockgroesse);

// Values (records x channels) still to be read by the whole readout; feeds the time estimate.
extern qint32 LeseRestwerte;

class Geraet {
public:
    Geraet(LoggerDaten& d, GeraeteAnzeige& a) : d_(d), a_(a) {}

    LoggerDaten& Daten() { return d_; }
    const LoggerDaten& Daten() const { return d_; }

    // ---- connecting ----
    // The steps of a window that opens for a bus address: identity, properties, state, values.
    bool Verbinden();
    bool LeseKennung();
    bool LeseEigenschaften();
    // false when the connection to the logger was found lost (VerbindungWeg).
    bool LeseLoggerZustand();
    QString ZustandsText(int zustand, double zeit);
    void ZeigeLoggerName();
    void AufzeichnungenDarstellen();
    int LLS_SetzeFileZeiger();

    // ---- live values and clock ----
    bool LeseEchtzeit();
    bool ZeigeMesswerte();
    // The clock button: the logger clock to the PC's time (nothing while a readout runs).
    void UhrStellen();
    // Asked after connecting when the logger clock is 10 minutes or more off.
    void UhrAbweichungPruefen();

    // ---- memory readout ----
    // Reads the records between start and stop (logger time); stop returns the last record read.
    // bisNeuester ("All data"): the readout runs to the newest record the logger holds when it starts.
    void LLS_LeseLoggerspeicher(double& start, double& stop, bool bisNeuester = false);
    bool LLS_CalcReadStartTime();
    qint32 LLS_CalcNrOfValuesWanted(double start, double stop);
    qint32 LLS_CalcDataOffset();
    // Start and stop of the selected recording (the whole range offered for reading).
    double LeseStart() const { return d_.P_LoggerStart(); }
    double LeseStopp() const { return d_.P_LoggerStopp(); }
    // The alarm limits and delay of every channel, which colour the data table. Channels without
    // alarm keep 0 for both limits.
    void AlarmgrenzenLesen();
    // A finished recording of a several-recordings logger is selected (not the running one).
    bool FertigeAufzeichnungGewaehlt() const;

    // ---- state the procedures keep between calls ----
    // A step found the connection to the logger lost. Every procedure then ends without making up
    // values; the loss is told once (text 703). Cleared when the logger is connected anew.
    bool VerbindungWeg = false;
    // For the procedures around the device's own (settings, start, stop): true when the status says
    // the connection is gone; the loss is then noted and told once.
    bool VerlustMelden(int status) {
        if (!verloren(status)) return false;
        verlorenMelden();
        return true;
    }
    // The clock could not be read when the logger was connected: the deviation question waits for
    // the next clock read of the poll.
    bool UhrFrageOffen = false;
    int Zustand = 0;                    // last state code
    bool StartLaeuft = false;           // a start dialog is at work: no clock question
    int BatterieAnfrage = 0;            // 10: read the battery at the next state read
    qint32 VorherigeDatensaetze = 0;
    int PollZaehler = 0;
    double UhrBezugPc = 0, UhrBezugLogger = 0;   // last real clock read (both local time), 0: none
    bool NormsignalKnopfSichtbar = false;
    int AufzeichnungenGelistet = -1;    // last recording listed, -1: none yet
    QString Lesezeit;                   // state text's time of the last rebuild
    qint64 LesezeitSchluessel = -1;

private:
    bool fehler(int status, const QString& schritt);
    // True (and the loss noted) when the status says the connection is gone.
    bool verloren(int status);
    // Tells the loss once per connection.
    void verlorenMelden();
    bool verlorenGemeldet_ = false;
    // The logger has answered in this connection: silence from it now means the line is gone,
    // while silence from an address that never answered means nobody is there.
    bool geantwortet_ = true;
    void fehlerHinweis(int status);
    QString titel() const;
    QString fe7Frage() const;
    bool auslesenSynchronisieren(double& start, double& stop, bool bisNeuester, qint32& zyklus, bool& abbruch,
                                 bool& weiter);
    void auslesenAbbrechen();
    void leseoffsetZuruecksetzen();
    void neuesteAufzeichnungWaehlen();

    LoggerDaten& d_;
    GeraeteAnzeige& a_;
    // The recording being read: its records, first and newest time and cycle. Kept apart from the
    // logger's own state, which the device page shows.
    struct Lesestand {
        qint32 anzahl = 0;
        double start = 0, stopp = 0;
        qint32 zyklus = 0;
    };
    Lesestand lesen_;
};

} // namespace kv
