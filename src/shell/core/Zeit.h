#pragma once
// Date serials, the program clock, and the daylight-saving conversion between logger time
// (local standard time, never daylight saving) and the PC's clock time.
//
// A date serial counts days since 30 December 1899; its fraction is the time of day. Serials are
// wall-clock values without a zone: QDateTimes exchanged with these routines are "naive" and
// carry Qt::UTC only so that Qt applies no daylight-saving shift of its own.

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <functional>

namespace kv {

constexpr double SekundenProTag = 86400.0;

double SerialAusDatumZeit(const QDateTime& naiv);
QDateTime DatumZeitAusSerial(double serial);   // rounded to the nearest second
double SerialAusDatum(int jahr, int monat, int tag, int stunde = 0, int minute = 0, int sekunde = 0);
// Whole seconds since 30.12.1899 00:00, rounded; the exact form used in comparisons.
qint64 SerialSekunden(double serial);

// The program's "now": the PC's clock time (with daylight saving) as a serial. Tests replace it.
double Jetzt();
void SetzeJetztFunktion(std::function<double()> f);  // empty function restores the system clock

// ---- time zone ----
struct ZeitRegel {
    int monat = 0;       // 1..12, 0 = no rule
    int wochentag = 0;   // 0 = Sunday .. 6
    int vorkommen = 0;   // 1..4, 5 = last; anything else means no rule
    int stunde = 0, minute = 0, sekunde = 0;
};

struct ZeitzonenInfo {
    ZeitRegel StandardDate;   // change back to standard time (time given in daylight time)
    ZeitRegel DaylightDate;   // change to daylight time (time given in standard time)
    int StandardBias = 0;     // minutes
    int DaylightBias = 0;     // minutes, e.g. -60
    bool sommerzeitJetzt = false;
    // The zone itself when the operating system's database describes it: conversions then use the
    // daylight-saving rules in force on the date converted; the rules above are the fallback.
    QTimeZone zone;
    // The zone's name in the time zone database ("Europe/Berlin"), empty when unknown, and the offset
    // of its standard time from UTC in seconds: what exports state as their time base.
    QString name;
    int normalVersatz = 0;
};

// Reads the operating system's rules (its daylight-saving part only).
ZeitzonenInfo SystemZeitzone();
// This year's rules of a zone of the database, together with the zone for conversions of any date.
ZeitzonenInfo ZeitzoneAusDatenbank(const QTimeZone& zone);
// Replaces where ZeitzoneLesen takes the rules from; empty restores the operating system.
void SetzeZeitzonenQuelle(std::function<ZeitzonenInfo()> quelle);

void ZeitzoneLesen();
void UmstellungenBerechnen(double t);
double UmstellungsDatum(const ZeitRegel& regel, int jahr);
double NormalzeitZuOrtszeit(double t);   // logger time -> PC clock time
double OrtszeitZuNormalzeit(double t);   // PC clock time -> logger time
double AktuellerZeitversatz();           // days
double SommerzeitBeginn();
double SommerzeitEnde();
const ZeitzonenInfo& Zeitzone();

// ---- regional formats (from the operating system at start) ----
struct RegionaleFormate {
    bool Zeitformat24 = true;
    int Datumsfolge = 1;               // 0 M-D-Y, 1 D-M-Y, 2 Y-M-D
    QString Zeittrenner = QStringLiteral(":");
    QString Datumstrenner = QStringLiteral(".");
    QString Dezimaltrenner = QStringLiteral(",");
};
RegionaleFormate& Region();
RegionaleFormate RegionAusSystem();

// ---- texts ----
QString SekundenText(qint32 s);
QString DauerText(double s);
QString MinutenText(qint16 m);
QString WertText(double x, int stellen);
QString DatumText(double d);
QString ZeitText(double d);            // hh:mm:ss with the regional separator
QString DatumZeitText(double d);       // DatumText + " " + ZeitText
qint32 ZeitspanneAusText(const QString& text);

// Entry parsing in the regional formats. The date gives the whole days, the time the fraction.
bool DatumAusText(const QString& text, double& serial);
bool ZeitAusText(const QString& text, double& tagesbruchteil);

// Check of a time/date entry pair; the result is a text number (715, 716, 717), 0 when valid, -1 when
// either field holds "---". fokus tells which field should get the focus: 0 none, 1 time, 2 date.
// The time field may carry a UTC offset ("02:30+01:00", "00:30Z"), and the date field may hold a
// whole ISO 8601 time ("2026-10-25T02:30:00+01:00"; the time field is not read then). A clock time the
// change to daylight saving time skipped gives 1950.
struct DatumZeitPruefung {
    int code = 0;
    int fokus = 0;
    double wert = 0;      // date + time when valid: the clock time
    double normal = 0;    // the same moment as logger time (a repeated hour: its first pass)
    bool doppelt = false; // the clock showed this time twice and no offset said which pass
    double zweiter = 0;   // logger time of the second pass when doppelt
};
DatumZeitPruefung PruefeDatumZeitTexte(const QString& zeit, const QString& datum);
// As above plus the lower limit: 718 when date + time lies more than 0.00001 day before minimum.
int PruefeStartzeitTexte(const QString& zeit, const QString& datum, double minimum);

} // namespace kv
