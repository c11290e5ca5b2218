#pragma once
// Logger times placed on the time line: the UTC offset of each clock time, ISO 8601 texts with that
// offset or in UTC, the zone's name, and typed clock times at the changes (a skipped time, a repeated
// hour, an offset written with the time).
//
// Logger time is local standard time; the PC's clock time adds the daylight part. Where the time zone
// database knows the zone, both offsets come from the rules in force on the date itself.

#include "shell/core/Zeit.h"

#include <QString>
#include <QVector>

namespace kv {

// One logger time as the clock showed it.
struct Zeitpunkt {
    double ort = 0;     // the clock time (serial)
    double utc = 0;     // the same moment in UTC (serial)
    int versatz = 0;    // ort - utc in seconds (e.g. 7200 for +02:00)
};
Zeitpunkt NormalzeitEinordnen(double normal);

// The zone's name in the time zone database ("Europe/Berlin"); when it is unknown, its standard
// offset as "UTC+01:00".
QString ZeitzonenName();

// "+02:00", "-05:00", "+05:30".
QString VersatzText(int sekunden);
// "2026-10-25T02:30:00+02:00" / "2026-10-25T00:30:00Z" for a logger time.
QString IsoMitVersatz(double normal);
QString IsoUtc(double normal);
// Appends the ISO text for a serial and an offset to s without going through QString (export).
void IsoAnhaengen(std::string& s, double ort, int versatz, bool utc);

// A UTC instant (serial) as logger time.
double UtcZuNormalzeit(double utc);

// How a typed clock time maps to logger time: the passes, earliest first. Empty: the clock skipped
// it (spring); two: the clock showed it twice (autumn).
QVector<double> OrtszeitDurchgaenge(double ort);
// True when the clock showed this logger time's clock time twice (the repeated hour at the autumn
// change): tables and reports mark such times with their offset.
bool OrtszeitDoppelt(double normal);

// True when the clock was turned back somewhere between two logger times, so some clock times in
// between were shown twice (tables then leave room for the offset).
bool UhrZurueckgestellt(double von, double bis);
// The clock time of a logger time as ZeitText shows it, followed by its UTC offset when the clock
// showed that time twice ("02:30:00 +02:00", then "02:30:00 +01:00").
QString ZeitTextEindeutig(double normal);

// Splits a UTC offset written at the end of a typed time ("+01:00", "+0100", "-05", "Z") from it.
// gegeben tells whether there was one; false when the text ends in something that looks like an
// offset but is none (e.g. "+25:00").
bool VersatzAbtrennen(QString& text, int& sekunden, bool& gegeben);

// A whole ISO 8601 time "YYYY-MM-DDTHH:MM[:SS][.fff][offset]" (also with a blank for the "T").
// Returns false when the text has not that form; else code 0 and the clock time and offset parts.
bool IsoZeitZerlegen(const QString& text, double& ort, int& versatz, bool& versatzGegeben, int& code);

// The message for a typed time the clock skipped: the time, text 1950 and the zone.
QString ZeitLueckeText(double ort);

// A typed time the clock showed twice, without an offset: asks which pass is meant (Yes the first,
// No the second) and sets p.normal accordingly. Nothing is asked for any other time.
void DurchgangWaehlen(DatumZeitPruefung& p, const QString& titel);

} // namespace kv
