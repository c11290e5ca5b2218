#pragma once
// Starting, stopping and clearing recordings on connected loggers. The procedures run on the
// device procedures of each logger (Geraet) and talk to the user only through Meldung, so the
// dialogs, the tests and the command-line tool share them.

#include "device/Geraet.h"

#include <QList>
#include <QString>
#include <functional>

namespace kv {

// Latest start of a logger without clock: its start delay is counted in whole minutes up to this.
constexpr int kMaxStartverzoegerungMinuten = 8191;
// Latest start a logger with clock takes: 31.12.2130.
constexpr double kLetzterStartMitUhr = 84372.0;
// Cycles up to this many seconds cost battery life: the user is told.
constexpr qint32 kKurzerZyklus = 60;

// Start conditions, sent as the action of the recording control command.
namespace aktion {
enum : int { Stopp = 0, OhneAlarm = 2, Extern = 4, Zeitpunkt = 6, Loeschen = 7 };
}
// Further commands of the start.
namespace befehl {
enum : int { FlagSetzen = 160, ZyklusSetzen = 226, Steuerung = 227, StartzeitSetzen = 232 };
}

// Stops the recording (action 0), then reads the state again. The settings count as unread, since a
// stopped logger may allow other settings. Returns the command's status.
int LoggerStop(Geraet& g, const QString& titel);
// Clears the memory when there is something to clear (action 7) and reads the state again; the
// window no longer knows which recording its held data came from. Returns the status (0 when there
// was nothing to clear).
int LoggerClear(Geraet& g, const QString& titel);

// The cycle entry in seconds, -1 when it is no valid cycle (see ZeitspanneAusText). A cycle of
// 0 seconds is refused as well: no logger records without a cycle.
qint32 ZyklusAusText(const QString& text);

// One logger taking part in a start, in list order.
struct StartLogger {
    Geraet* geraet = nullptr;
    QString titel;          // window caption, the title of its messages
    bool markiert = true;   // false: unticked, takes no part
    bool geaendert = false; // the window holds unsaved data
};

struct StartEingabe {
    double start = 0; // entered start, PC clock time (date serial)
    // The same moment as logger time, where the clock time alone does not say it (the hour the clock
    // shows twice in autumn: the pass the person chose); 0: taken from start.
    double startNormal = 0;
    int aktion = aktion::Zeitpunkt;
    qint32 zyklus = 900; // seconds
    bool ring = true;
};

enum class StartErgebnis {
    Gestartet, // every step ran (single start commands may have failed)
    Abgelehnt, // the user said No to stopping the running recordings
    Angehalten // a step failed: the dialog stays open for another try
};

// What the start needs from the window side.
struct StartRueckrufe {
    // Asked for a ticked logger with unsaved data (the window saves it under a new name on Yes).
    std::function<void(StartLogger&)> ungespeichert;
};

// The start sequence on the ticked loggers: untick those that cannot be restarted, ask about
// unsaved data and running recordings, stop and clear, set clocks, memory mode and cycle, program
// the start and read the loggers again.
StartErgebnis LoggerStarten(QList<StartLogger>& logger, const StartEingabe& e, const StartRueckrufe& r = {});

// Start delay in minutes for a start at `start` (PC clock time) seen at `jetzt`: 0 within the
// current minute or earlier, else the minutes to go, rounded.
qint32 StartverzoegerungMinuten(double start, double jetzt);

} // namespace kv
