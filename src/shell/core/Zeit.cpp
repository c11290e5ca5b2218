/*
 * Turns dates and times into serial day numbers counted from 30 December 1899, with the fraction
 * as the time of day, and back again. It converts clock times between local and standard time
 * through the zone database when that is valid, and otherwise through yearly transition rules of
 * the kind the operating system states. ZeitzoneLesen fills one static state with the zone, the
 * current offset and this year's daylight begin and end. The conversions read that state and
 * refresh it when a queried year differs. The rest formats durations, numbers, dates and times by
 * the regional settings and parses typed entries.
 */
#include "shell/core/Zeit.h"

#include "shell/core/Texte.h"
#include "shell/core/ZeitBasis.h"
#include "shell/core/ZeitzonenAbschnitte.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>
#include <cmath>

namespace kv {
namespace {

// Serial day 0; for example, 2 January 1900 is serial 3.
const QDate kNullDatum(1899, 12, 30);

// When set, Jetzt returns its value instead of reading the clock; the zone source below serves
// ZeitzoneLesen in the same way.
std::function<double()>& jetztFunktion() {
    static std::function<double()> f;
    return f;
}
std::function<ZeitzonenInfo()>& zeitzonenQuelle() {
    static std::function<ZeitzonenInfo()> f;
    return f;
}

// versatz is added to a local clock time to reach standard time, in days (e.g. -60/1440 in
// daylight time with a bias of -60 minutes). beginn and ende are this year's transitions as
// serials; jahr -1 forces them to be computed again.
struct ZeitzonenZustand {
    ZeitzonenInfo info;
    double versatz = 0;
    double beginn = 0;
    double ende = 0;
    int jahr = -1;
    ZeitzonenAbschnitte datenbank;
};
ZeitzonenZustand& zz() {
    static ZeitzonenZustand z;
    return z;
}

int jahrAusSerial(double t) { return DatumZeitAusSerial(t).date().year(); }

// Rule of a transition as the operating system would state it: month, weekday, occurrence (5 = last)
// and the local wall-clock time just before the change.
ZeitRegel regelAusUebergang(const QDateTime& lokalVorher) {
    const QDate d = lokalVorher.date();
    ZeitRegel r;
    r.monat = d.month();
    // Qt counts Monday 1 to Sunday 7; the remainder makes Sunday 0.
    r.wochentag = d.dayOfWeek() % 7;
    // With no same weekday a week later in this month, this is the last one (5). The 26th of a
    // 31-day month gives 5; the 10th gives 9 / 7 + 1 = 2.
    r.vorkommen = d.day() + 7 > d.daysInMonth() ? 5 : (d.day() - 1) / 7 + 1;
    r.stunde = lokalVorher.time().hour();
    r.minute = lokalVorher.time().minute();
    r.sekunde = lokalVorher.time().second();
    return r;
}

} // namespace

double SerialAusDatumZeit(const QDateTime& naiv) {
    const qint64 tage = kNullDatum.daysTo(naiv.date());
    const int sek = naiv.time().msecsSinceStartOfDay();
    // The fields of naiv are taken as they read, whatever its time zone.
    return double(tage) + sek / (SekundenProTag * 1000.0);
}

// Rounded half away from zero to whole seconds, so sums of day fractions land on exact seconds.
qint64 SerialSekunden(double serial) { return qint64(std::llround(serial * SekundenProTag)); }

QDateTime DatumZeitAusSerial(double serial) {
    const qint64 sekunden = SerialSekunden(serial);
    qint64 tage = sekunden / 86400;
    qint64 rest = sekunden % 86400;
    // Division truncates toward zero, so a negative serial needs this borrow. For example, -1
    // second gives 0 days and -1, which is corrected to day -1 at 23:59:59, 29 December 1899. The
    // UTC tag keeps any zone conversion from shifting the fields.
    if (rest < 0) rest += 86400, --tage;
    return QDateTime(kNullDatum.addDays(tage), QTime(0, 0).addSecs(int(rest)), Qt::UTC);
}

double SerialAusDatum(int jahr, int monat, int tag, int stunde, int minute, int sekunde) {
    return double(kNullDatum.daysTo(QDate(jahr, monat, tag))) +
           (stunde * 3600 + minute * 60 + sekunde) / SekundenProTag;
}

double Jetzt() {
    if (jetztFunktion()) return jetztFunktion()();
    const QDateTime lokal = QDateTime::currentDateTime();
    // The local wall-clock fields are relabelled as UTC so that they pass through unchanged: Jetzt
    // is the PC's local clock time.
    return SerialAusDatumZeit(QDateTime(lokal.date(), lokal.time(), Qt::UTC));
}

void SetzeJetztFunktion(std::function<double()> f) { jetztFunktion() = std::move(f); }

ZeitzonenInfo ZeitzoneAusDatenbank(const QTimeZone& tz) {
    ZeitzonenInfo info;
    const QDateTime jetzt = QDateTime::currentDateTimeUtc();
    info.sommerzeitJetzt = tz.isDaylightTime(jetzt);
    if (tz.isValid()) {
        info.name = QString::fromUtf8(tz.id());
        info.normalVersatz = tz.standardTimeOffset(jetzt);
    }
    if (!tz.hasTransitions()) return info;
    info.zone = tz;
    // Only the transitions of the zone's current year are read, bounded by New Year in UTC.
    const int jahr = jetzt.toTimeZone(tz).date().year();
    const QDateTime von(QDate(jahr, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime bis(QDate(jahr + 1, 1, 1), QTime(0, 0), Qt::UTC);
    const auto uebergaenge = tz.transitions(von, bis);
    for (const auto& u : uebergaenge) {
        const QDateTime davor = u.atUtc.addSecs(-1);
        const int offsetVorher = tz.offsetFromUtc(davor);
        // The wall-clock time at which the change happens, as read on the clock before it.
        const QDateTime lokalVorher = QDateTime(u.atUtc.date(), u.atUtc.time(), Qt::UTC).addSecs(offsetVorher);
        if (u.daylightTimeOffset > 0) {
            info.DaylightDate = regelAusUebergang(lokalVorher);
            // The daylight offset is in seconds; 3600 becomes a bias of -60 minutes.
            info.DaylightBias = -u.daylightTimeOffset / 60;
        } else {
            info.StandardDate = regelAusUebergang(lokalVorher);
        }
    }
    // A year with only one kind of change, or none, clears both rules and the bias, so the rule
    // path treats the zone as having no daylight time.
    if (info.DaylightDate.monat == 0 || info.StandardDate.monat == 0) {
        info.DaylightDate = info.StandardDate = ZeitRegel{};
        info.DaylightBias = 0;
    }
    return info;
}

ZeitzonenInfo SystemZeitzone() { return ZeitzoneAusDatenbank(QTimeZone::systemTimeZone()); }

void SetzeZeitzonenQuelle(std::function<ZeitzonenInfo()> quelle) { zeitzonenQuelle() = std::move(quelle); }

void ZeitzoneLesen() {
    auto& z = zz();
    // The hook, when set, replaces the system zone. jahr is reset so that UmstellungenBerechnen
    // below computes the current year anew.
    z.info = zeitzonenQuelle() ? zeitzonenQuelle()() : SystemZeitzone();
    z.datenbank = ZeitzonenAbschnitte(z.info.zone);
    z.jahr = -1;
    if (z.datenbank.gueltig()) {
        // The daylight part in force at this moment on the PC's clock.
        const double jetzt = Jetzt();
        z.versatz = z.datenbank.ortZuNormal(jetzt) - jetzt;
    } else {
        // Without a database, the offset follows the bias in force now, in minutes over 1440: -60
        // gives about -0.041667 days.
        z.versatz = (z.info.sommerzeitJetzt ? z.info.DaylightBias : z.info.StandardBias) / 1440.0;
    }
    UmstellungenBerechnen(Jetzt());
}

double UmstellungsDatum(const ZeitRegel& r, int jahr) {
    double datum = 0;
    // An empty or invalid rule leaves day 0, so only its time of day remains as the serial.
    if (r.monat >= 1 && r.monat <= 12 && r.vorkommen >= 1 && r.vorkommen <= 5) {
        const QDate erster(jahr, r.monat, 1);
        int tag;
        if (r.vorkommen <= 4) {
            const int w1 = erster.dayOfWeek() % 7;
            // Example: the second Sunday (0) in a month whose 1st is a Wednesday (3) gives (0 - 3
            // + 7) % 7 = 4. The first Sunday is then day 5, and the second is day 12.
            tag = 1 + ((r.wochentag - w1 + 7) % 7) + 7 * (r.vorkommen - 1);
        } else {
            const QDate letzter(jahr, r.monat, erster.daysInMonth());
            // The last occurrence steps back from the month's last day: a Thursday 31st with a
            // Sunday rule gives 31 - 4 = 27.
            tag = letzter.day() - ((letzter.dayOfWeek() % 7 - r.wochentag + 7) % 7);
        }
        datum = double(kNullDatum.daysTo(QDate(jahr, r.monat, tag)));
    }
    return datum + (r.stunde * 3600 + r.minute * 60 + r.sekunde) / SekundenProTag;
}

void UmstellungenBerechnen(double t) {
    auto& z = zz();
    const int jahr = jahrAusSerial(t);
    // Computed once per year, so a query in the same year returns at once. With the database,
    // begin and end come from it, and its bias is not kept.
    if (jahr == z.jahr) return;
    z.jahr = jahr;
    if (z.datenbank.gueltig()) {
        int bias = 0;
        z.datenbank.umstellungenImJahr(jahr, z.beginn, z.ende, bias);
        return;
    }
    z.beginn = UmstellungsDatum(z.info.DaylightDate, jahr);
    z.ende = UmstellungsDatum(z.info.StandardDate, jahr);
}

// The rule calculation, for zones the database cannot describe. At the instant of a change the clock
// already shows the new time (spring: 03:00; autumn: the repeated hour's second pass begins), and a
// typed clock time in the repeated hour counts as its first pass; both directions agree on that.
double NormalzeitZuOrtszeit(double t) {
    auto& z = zz();
    if (z.datenbank.gueltig()) return z.datenbank.normalZuOrt(t);
    UmstellungenBerechnen(t);
    const double B = z.beginn, E = z.ende;
    const double S = z.info.StandardBias / 1440.0, D = z.info.DaylightBias / 1440.0;
    const qint64 ts = SerialSekunden(t);
    // In standard time, daylight time begins at B + S and ends at E + D. Example with S = 0, D =
    // -1/24, B = 31 March 02:00 and E = 27 October 03:00: standard 02:00 on 31 March gives local
    // 03:00. Standard 02:00 on 27 October reaches the end and gives local 02:00 again.
    const qint64 anfang = SerialSekunden(B + S), schluss = SerialSekunden(E + D);
    double versatz;
    // B < E means daylight time lies inside the year's interval; otherwise it lies outside the
    // stretch from the end to the beginning.
    if (B < E) versatz = (ts < anfang || ts >= schluss) ? S : D;
    else versatz = (ts >= anfang || ts < schluss) ? D : S;
    return t - versatz;
}

double OrtszeitZuNormalzeit(double t) {
    auto& z = zz();
    if (z.datenbank.gueltig()) return z.datenbank.ortZuNormal(t);
    UmstellungenBerechnen(t);
    const double B = z.beginn, E = z.ende;
    const double S = z.info.StandardBias / 1440.0, D = z.info.DaylightBias / 1440.0;
    const qint64 ts = SerialSekunden(t);
    // The clock reads B - S when daylight time begins and E when it ends (read on the daylight clock).
    const qint64 anfang = SerialSekunden(B - S), schluss = SerialSekunden(E);
    double versatz;
    // Same example: local 02:30 on 31 March, a time the clock skips, is read as daylight time and
    // gives standard 01:30. Local 02:30 on 27 October lies before E and also gives 01:30, the
    // first pass.
    if (B < E) versatz = (ts < anfang || ts >= schluss) ? S : D;
    else versatz = (ts >= anfang || ts < schluss) ? D : S;
    return t + versatz;
}

ZeitzonenAbschnitte* ZeitzonenDatenbank() {
    auto& z = zz();
    return z.datenbank.gueltig() ? &z.datenbank : nullptr;
}

double AktuellerZeitversatz() { return zz().versatz; }
double SommerzeitBeginn() { return zz().beginn; }
double SommerzeitEnde() { return zz().ende; }
const ZeitzonenInfo& Zeitzone() { return zz().info; }

// ---- regional formats ----

RegionaleFormate& Region() {
    static RegionaleFormate r;
    return r;
}

RegionaleFormate RegionAusSystem() {
    RegionaleFormate r;
    const QLocale loc = QLocale::system();
    const QString zeit = loc.timeFormat(QLocale::ShortFormat);
    // Qt marks a 12-hour format with "AP" or "ap", so any 'a' means a 12-hour clock.
    r.Zeitformat24 = !zeit.contains(u'a', Qt::CaseInsensitive);
    const QString datum = loc.dateFormat(QLocale::ShortFormat);
    const int y = datum.indexOf(u'y'), m = datum.indexOf(u'M'), d = datum.indexOf(u'd');
    // 0 is month-day-year, 1 day-month-year and 2 year-month-day. "dd.MM.yyyy" gives 1 and
    // "M/d/yy" gives 0. Without all three letters, the default stays.
    if (y >= 0 && m >= 0 && d >= 0) r.Datumsfolge = (y < m && m < d) ? 2 : (m < d ? 0 : 1);
    static const QRegularExpression trennerZeit(QStringLiteral("[hH]+([^hHm]+)m"));
    const auto tz = trennerZeit.match(zeit);
    // The text between the hour run and the minutes, e.g. ":" from "HH:mm".
    if (tz.hasMatch()) r.Zeittrenner = tz.captured(1).left(100);
    static const QRegularExpression trennerDatum(QStringLiteral("[dMy]+([^dMy]+)[dMy]"));
    const auto td = trennerDatum.match(datum);
    // Blanks are trimmed, so "d. M. yyyy" gives "."; an empty result falls back to ".".
    if (td.hasMatch()) r.Datumstrenner = td.captured(1).trimmed().left(100);
    if (r.Datumstrenner.isEmpty()) r.Datumstrenner = QStringLiteral(".");
    r.Dezimaltrenner = loc.decimalPoint().left(100);
    return r;
}

// ---- duration and value texts ----

namespace {

// Hours (days counted as hours), minutes and seconds, each only when present.
QString stundenMinutenSekunden(qint64 s) {
    QString t;
    // Hours are not split into days, so 90000 s gives 25 hours. A result without seconds keeps a
    // trailing blank, e.g. 3660 s ends after the minutes.
    if (s >= 3600) {
        t += QString::number(s / 3600) + u' ' + LeseText(872) + u' ';
        s %= 3600;
    }
    if (s >= 60) {
        t += QString::number(s / 60) + u' ' + LeseText(871) + u' ';
        s %= 60;
    }
    if (s > 0) t += QString::number(s) + u' ' + LeseText(870);
    return t;
}

// Zero or negative input leaves the text empty, and it becomes "0" with the seconds word.
QString oderNullSekunden(const QString& t) { return t.isEmpty() ? QStringLiteral("0 ") + LeseText(870) : t; }

} // namespace

QString SekundenText(qint32 s) { return oderNullSekunden(stundenMinutenSekunden(s)); }

QString DauerText(double s) {
    QString t;
    qint64 rest = qint64(std::floor(s));
    // Fractions are cut off. Example: 90061.7 gives 1 day, then 3661 s as 1 hour, 1 minute and 1
    // second; text 873 serves exactly one day and 874 any other count.
    const qint64 d = rest >= 3600 ? rest / 86400 : 0;
    if (d > 0) {
        t += QString::number(d) + u' ' + LeseText(d == 1 ? 873 : 874) + u' ';
        rest -= d * 86400;
    }
    return oderNullSekunden(t + stundenMinutenSekunden(rest));
}

QString MinutenText(qint16 m) {
    QString t;
    int rest = m;
    if (rest >= 60) {
        t += QString::number(rest / 60) + u' ' + LeseText(872) + u' ';
        rest %= 60;
    }
    if (rest > 0) t += QString::number(rest) + u' ' + LeseText(871);
    if (t.isEmpty()) t = QStringLiteral("0 ") + LeseText(871);
    return t;
}

QString WertText(double x, int stellen) {
    // Digit counts outside 0 to 3 fall back to 1.
    if (stellen < 0 || stellen > 3) stellen = 1;
    // Round half away from zero, as a formatted number would be read by a person.
    const double faktor = std::pow(10.0, stellen);
    double gerundet = std::round(x * faktor) / faktor;
    // -0.0 compares equal to 0, and assigning 0 drops the sign.
    if (gerundet == 0) gerundet = 0;  // no "-0.0"
    QString t = QString::number(gerundet, 'f', stellen);
    // Only the decimal point is replaced; the 'f' format adds no digit grouping.
    if (stellen > 0) t.replace(u'.', Region().Dezimaltrenner);
    return t;
}

QString DatumText(double d) {
    const QDate dt = DatumZeitAusSerial(d).date();
    // Zero-padded: day 5 gives "05" and year 999 gives "0999".
    const QString tag = QStringLiteral("%1").arg(dt.day(), 2, 10, QChar(u'0'));
    const QString monat = QStringLiteral("%1").arg(dt.month(), 2, 10, QChar(u'0'));
    const QString jahr = QStringLiteral("%1").arg(dt.year(), 4, 10, QChar(u'0'));
    const QString& s = Region().Datumstrenner;
    switch (Region().Datumsfolge) {
    case 0: return monat + s + tag + s + jahr;
    case 1: return tag + s + monat + s + jahr;
    default: return jahr + s + monat + s + tag;
    }
}

QString ZeitText(double d) {
    const QTime t = DatumZeitAusSerial(d).time();
    const QString& s = Region().Zeittrenner;
    auto zwei = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QChar(u'0')); };
    // Always 24 hours with seconds; Zeitformat24 is not consulted here.
    return zwei(t.hour()) + s + zwei(t.minute()) + s + zwei(t.second());
}

QString DatumZeitText(double d) { return DatumText(d) + u' ' + ZeitText(d); }

// ---- entry parsing ----

namespace {

// A number as a person types it: blanks around it, either decimal separator.
bool zahlAusText(const QString& text, double& wert) {
    QString t = text.trimmed();
    if (t.isEmpty()) return false;
    // A comma counts as the decimal point, so "1,5" gives 1.5. Infinite or NaN results are
    // refused.
    t.replace(u',', u'.');
    bool ok = false;
    wert = t.toDouble(&ok);
    return ok && std::isfinite(wert);
}

} // namespace

qint32 ZeitspanneAusText(const QString& text) {
    QString rest = text.toUpper();
    qint64 teile[3] = {0, 0, 0};
    bool gefunden = false;
    const QChar buchstaben[3] = {u'H', u'M', u'S'};
    for (int i = 0; i < 3; ++i) {
        // Units are searched in the order H, M, S, each in the text after the previous one.
        // Example: "1h 30min" gives 1 hour and then 30 minutes, 5400 s in all. Fractions are cut
        // off, so "2.7h" counts 2 hours.
        const int pos = rest.indexOf(buchstaben[i]);
        if (pos < 0) continue;
        gefunden = true;
        double wert = 0;
        if (!zahlAusText(rest.left(pos), wert)) return -1;
        const double ganz = std::trunc(wert);
        // A negative duration is no duration; refuse it like any other unreadable entry.
        if (ganz >= 32767 || wert < 0) return -1;
        teile[i] = qint64(ganz);
        rest = rest.mid(pos + 1);
        // Skipping the "IN" of "MIN" keeps it out of the number before a following S; "5min 3s"
        // would otherwise read "IN 3" and fail.
        if (i == 1 && rest.startsWith(QStringLiteral("IN"))) rest = rest.mid(2);
        if (i == 2) {
            if (rest.startsWith(QStringLiteral("EK")) || rest.startsWith(QStringLiteral("EC"))) rest = rest.mid(2);
            else if (rest.startsWith(QStringLiteral("TD"))) return -1;
        }
    }
    if (!gefunden) return -1;
    // Each part is below 32767, so the sum fits in qint32.
    return qint32(teile[0] * 3600 + teile[1] * 60 + teile[2]);
}

bool DatumAusText(const QString& text, double& serial) {
    static const QRegularExpression muster(
        QStringLiteral("^\\s*(\\d{1,4})\\s*[./\\- ]\\s*(\\d{1,2})\\s*[./\\- ]\\s*(\\d{1,4})\\s*$"));
    const auto m = muster.match(text);
    if (!m.hasMatch()) return false;
    int a = m.captured(1).toInt(), b = m.captured(2).toInt(), c = m.captured(3).toInt();
    int jahr, monat, tag;
    // Three or four digits in the first group fix year-month-day whatever the region: "2024-3-5"
    // is 5 March 2024.
    if (m.captured(1).size() >= 3) {  // written year first, whatever the regional order
        jahr = a, monat = b, tag = c;
    } else {
        switch (Region().Datumsfolge) {
        case 0: monat = a, tag = b, jahr = c; break;
        case 1: tag = a, monat = b, jahr = c; break;
        default: jahr = a, monat = b, tag = c; break;
        }
    }
    if (jahr < 100 && (m.captured(Region().Datumsfolge >= 2 ? 1 : 3).size() <= 2))
        jahr += jahr < 30 ? 2000 : 1900;
    const QDate d(jahr, monat, tag);
    if (!d.isValid()) return false;
    serial = double(kNullDatum.daysTo(d));
    return true;
}

bool ZeitAusText(const QString& text, double& bruchteil) {
    static const QRegularExpression muster(QStringLiteral(
        "^\\s*(\\d{1,2})\\s*[:.]\\s*(\\d{1,2})(?:\\s*[:.]\\s*(\\d{1,2}))?\\s*(AM|PM|am|pm)?\\s*$"));
    QString t = text;
    // The regional separator is turned into ':' first; ':' and '.' are always accepted.
    if (Region().Zeittrenner != u":" && !Region().Zeittrenner.isEmpty()) t.replace(Region().Zeittrenner, QStringLiteral(":"));
    const auto m = muster.match(t);
    if (!m.hasMatch()) return false;
    int h = m.captured(1).toInt();
    const int mi = m.captured(2).toInt();
    const int s = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
    const QString ampm = m.captured(4).toUpper();
    if (!ampm.isEmpty()) {
        if (h < 1 || h > 12) return false;
        if (ampm == u"PM" && h < 12) h += 12;
        // With AM/PM the hour must be 1 to 12: "12:30 AM" gives 00:30 and "1:05 pm" gives 13:05.
        if (ampm == u"AM" && h == 12) h = 0;
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    bruchteil = (h * 3600 + mi * 60 + s) / SekundenProTag;
    return true;
}

DatumZeitPruefung PruefeDatumZeitTexte(const QString& zeit, const QString& datum) {
    DatumZeitPruefung p;
    // A "---" in either field returns code -1 with nothing else checked.
    if (zeit.trimmed() == u"---" || datum.trimmed() == u"---") {
        p.code = -1;
        return p;
    }
    double ort = 0;
    int versatz = 0, code = 0;
    bool versatzGegeben = false;
    if (!IsoZeitZerlegen(datum, ort, versatz, versatzGegeben, code)) {
        // Separate fields; the time may end in an offset.
        QString zeitText = zeit;
        if (!VersatzAbtrennen(zeitText, versatz, versatzGegeben)) return {716, 1};
        double t = 0;
        if (!ZeitAusText(zeitText, t)) return {716, 1};
        double d = 0;
        if (!DatumAusText(datum, d)) return {715, 2};
        if (t >= 1) return {716, 1};
        ort = d + t;
    } else if (code != 0) {
        return {code, 2};
    }
    if (ort < 1) return {715, 2};
    if (ort < 32874) return {717, 2};
    if (versatzGegeben) {
        // An offset names the moment itself, whichever pass of the clock it was.
        p.normal = UtcZuNormalzeit(ort - versatz / SekundenProTag);
        p.wert = NormalzeitZuOrtszeit(p.normal);
        return p;
    }
    const QVector<double> durchgaenge = OrtszeitDurchgaenge(ort);
    // No standard time maps to this clock time, as in a skipped hour, so code 1950 is set with
    // fokus 1 and the typed value is kept.
    if (durchgaenge.isEmpty()) {
        p.code = 1950;
        p.fokus = 1;
        p.wert = ort;
        return p;
    }
    p.wert = ort;
    p.normal = durchgaenge.first();
    // Two passes mean a repeated hour: the first is taken and the second is kept in zweiter.
    p.doppelt = durchgaenge.size() > 1;
    if (p.doppelt) p.zweiter = durchgaenge.at(1);
    return p;
}

int PruefeStartzeitTexte(const QString& zeit, const QString& datum, double minimum) {
    const DatumZeitPruefung p = PruefeDatumZeitTexte(zeit, datum);
    if (p.code != 0) return p.code;
    // A tolerance of 0.00001 day, under one second, keeps a start equal to the minimum after
    // rounding from being refused.
    if (p.wert < minimum - 0.00001) return 718;
    return 0;
}

} // namespace kv
