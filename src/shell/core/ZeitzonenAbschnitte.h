#pragma once
// The offsets of one time zone over a year, taken from the operating system's time zone database,
// for converting logger time (local standard time) to clock time and back with the rules that were
// in force on the date converted rather than this year's.

#include <QTimeZone>
#include <QVector>

namespace kv {

class ZeitzonenAbschnitte {
public:
    ZeitzonenAbschnitte() = default;
    explicit ZeitzonenAbschnitte(const QTimeZone& zone);

    // False when the database knows no transitions for the zone; the rule calculation applies then.
    bool gueltig() const { return gueltig_; }

    double normalZuOrt(double t);   // logger time -> clock time; at a change the clock after it
    double ortZuNormal(double t);   // clock time -> logger time; a repeated hour counts as its first pass

    // The offset of standard time from UTC (seconds) in force at this logger time.
    int normalVersatz(double t);
    // A UTC instant (serial) as logger time.
    double utcZuNormal(double utc);
    // The daylight parts (seconds) a clock at this time may be showing, each once: the candidates
    // from which a typed clock time is traced back.
    QVector<int> sommerAnteile(double t);

    // The year's change to daylight time (standard time) and back (clock time before the change);
    // 0 when the zone has no daylight saving that year. bias: the year's daylight part in minutes (< 0).
    void umstellungenImJahr(int jahr, double& beginn, double& ende, int& bias);

private:
    struct Abschnitt {
        qint64 abUtc;     // seconds since 30.12.1899 (UTC) from which these offsets hold
        int gesamt;       // offset from UTC, seconds
        int normal;       // standard part, seconds
        int sommer() const { return gesamt - normal; }
    };
    const QVector<Abschnitt>& abschnitteFuer(qint64 sekunden);
    void jahrLaden(int jahr);

    QTimeZone zone_;
    bool gueltig_ = false;
    int jahr_ = 0;
    qint64 von_ = 1, bis_ = 0;   // local seconds this year's table answers for
    QVector<Abschnitt> abschnitte_;
};

// The database's stretches of the zone in use; nullptr when the rule calculation applies.
ZeitzonenAbschnitte* ZeitzonenDatenbank();

} // namespace kv
