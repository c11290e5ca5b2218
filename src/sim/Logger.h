#pragma once
// One simulated data logger: identity, channels (each a bus module of its own), settings, memory,
// recordings and the recording state machine. Stored values come from a deterministic generator
// per logger and channel, so a memory of any size costs nothing and a test can compute every value
// (erwarteterWert); a scenario may also give the oldest part of a recording explicitly.

#include "Uhr.h"

#include "protocol/Nachricht.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <optional>

namespace sim {

struct Kanal {
    quint32 id = 0;
    quint16 adresse = 0;
    bool hatBezeichner = true;
    QByteArray bezeichner;
    int einheit = 1;          // display unit code
    int messart = 1;          // display measuring type code, -38: none
    int dp = 1;               // decimal places
    double anzeigeMin = -40, anzeigeMax = 70;
    double messMin = -40, messMax = 70;
    int messEinheit = 1, messDp = 1, messArt = 1;   // measuring range; messArt -38: none
    bool hatAlarm = true;
    double alarmMin = -10, alarmMax = 30;
    bool hatVerzoegerung = true;
    int verzoegerung = 0;     // minutes
    bool hatHoehe = false;
    int hoehe = 0;            // metres
    bool hatKorrektur = true; // offset (216) and slope (214) readable
    double offset = 0, steigung = 100;
    int steigungDp = 1;
    double periode = 3600;    // pulse channels: period in seconds
    qint32 pulse = 0;         // pulse channels: pulse count
    int status = 0;           // status bits (command 3); bit 12 is "Fe 7", bit 15 an error
    // generator: basis + amplitude * daily wave + small noise, at dp decimal places
    double basis = 20, amplitude = 5;
    int fehlerAlle = 0;       // every n-th record is a device error report (0: never)
    int fehlerCode = 3;
    std::optional<int> messwertFehler;   // the current value (command 0) is device error k
};

// One recording: records at erster + i * zyklus (logger time, seconds), i = 0 .. anzahl-1.
struct Aufzeichnung {
    double erster = 0;
    int zyklus = 60;
    bool laufend = false;
    qint64 fest = 0;                 // records of a finished recording
    quint64 seed = 1;
    QList<QList<double>> explizit;   // per channel, oldest first: the first records given by a scenario
};

class Logger {
public:
    explicit Logger(Uhr& uhr) : uhr_(uhr) {}

    // ---- configuration (scenario) ----
    QList<Kanal> kanaele;
    bool hatUhr = true;
    bool mehrfach = false;           // keeps several recordings
    qint64 speicher = 16000;         // memory size in records
    int progKennung = 32;
    int progVersion = 72;            // version x 10
    int zyklus = 60;                 // cycle for the next recording
    int zyklusRaster = 1;            // cycles are rounded up to a multiple of this (-44)
    int zyklusMin = 1, zyklusMax = 86400;
    QMap<int, int> flags;            // configuration flags present: 0, 32, 47, 48, 49
    int batterie = 85;               // percent
    bool batterieSchwach = false;    // bit 15 of command 203
    double uhrVersatz = 0;           // logger clock - simulator clock, seconds
    std::optional<qint32> kanalzahlAntwort;   // a different answer to command 208 (0, -1)
    bool alarm = false;              // an alarm is present (start condition 2 waits)
    quint64 seed = 1;

    // ---- state ----
    int zustand = 0;                 // 0 stopped, 1 recording, 2/4/6 waiting, 7 halted
    double startZeit = 0;            // programmed start (logger time, seconds)
    std::optional<double> programmierterStart;   // from command 232, used by the next start
    std::optional<double> externesSignal;        // time of the external start signal
    double alarmZuletzt = -1e300;                // last time a waiting logger saw its alarm
    QList<Aufzeichnung> aufzeichnungen;          // single-recording loggers hold at most one
    int auswahl = -1;                // selected recording (238), -1: the newest
    // read position of the block read (230): absolute record of start index 0, or none
    std::optional<qint64> lesebasis;

    // ---- answers ----
    sentrax::protokoll::BefehlAntwort befehl(int kanal, int code, qint16 kennung, double wert, qint32 zahl);
    sentrax::protokoll::TextAntwort text(int kanal, int modus, const QByteArray& t);
    sentrax::protokoll::BlockAntwort block(int kanal, int code, double start, qint32 anzahl);

    // ---- for tests and scenarios ----
    double jetzt() const { return uhr_.sekunden() + uhrVersatz; }   // logger clock, seconds
    void aktualisieren();            // lets the state machine catch up with the clock
    int familie() const { return int(kanaele.value(0).id >> 20); }
    bool istSchnittstellenLogger() const { return familie() == 0x381 || familie() == 0x981; }
    bool istPulsKanal() const { return ((kanaele.value(0).id >> 20) & 0xFF) == 0x32; }
    // Records written so far in recording i (all of them, also those a ring overwrote).
    qint64 geschrieben(int i) const;
    // Records held in memory for recording i, and the absolute index of the oldest one held.
    qint64 gespeichert(int i) const;
    qint64 aeltester(int i) const { return geschrieben(i) - gespeichert(i); }
    double neuesterZeitpunkt(int i) const;   // logger time of the newest record, seconds
    // The value of channel k (0-based) in record r (absolute index from the recording's first).
    double erwarteterWert(int i, int k, qint64 r) const;
    qint64 belegt() const;            // records held by all recordings
    bool ring() const { return flags.value(49, 1) == 1; }
    // Makes one more record appear at once, as if the logger wrote it between two commands.
    void datensatzEinschieben();
    int aktuelle() const;             // index of the recording commands refer to, -1: none

private:
    sentrax::protokoll::BefehlAntwort schreiben(int kanal, int code, double wert, qint32 zahl);
    qint16 steuern(int aktion, double minuten);
    bool schreibgeschuetzt() const;
    void beginnen(double zeit);
    void anhalten(qint64 anzahl);
    qint64 kapazitaet(int i) const;
    qint64 rohAnzahl(const Aufzeichnung& a) const;
    Uhr& uhr_;
};

} // namespace sim
