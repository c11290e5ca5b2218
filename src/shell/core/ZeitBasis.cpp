/*
 * Places logger times (local standard time) on the time line and reads typed clock times back.
 * When ZeitzonenDatenbank() returns a database, offsets come from its transitions for the date
 * itself; otherwise the fixed biases and standard offset of Zeitzone() are used.
 * NormalzeitEinordnen gives each logger time its clock time, UTC and offset, which the ISO texts
 * build on. OrtszeitDurchgaenge inverts the clock by testing candidates through
 * NormalzeitZuOrtszeit, and the repeated-hour checks, ZeitTextEindeutig and DurchgangWaehlen all
 * rest on its count of passes. VersatzAbtrennen and IsoZeitZerlegen split typed offsets and ISO
 * texts into a clock time and an offset.
 */
#include "shell/core/ZeitBasis.h"

#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitzonenAbschnitte.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace kv {

namespace {

// Offset of standard time from UTC at this logger time, seconds.
int normalVersatzBei(double normal) {
    // The database answers per date, so a zone whose standard offset changed over the years gets
    // the right one; the fixed value applies to every date.
    if (ZeitzonenAbschnitte* db = ZeitzonenDatenbank()) return db->normalVersatz(normal);
    return Zeitzone().normalVersatz;
}

// Days since 1970-01-01 to year, month, day (proleptic Gregorian).
void zivilAusTagen(qint64 z, int& j, int& m, int& t) {
    // Years are counted from March in 400-year eras, so the leap day falls at the end of a year;
    // the result is shifted back to January-based years below.
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    t = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    // January and February belong to the next calendar year in the March-based count.
    j = int(yoe + era * 400 + (m <= 2));
}

} // namespace

Zeitpunkt NormalzeitEinordnen(double normal) {
    Zeitpunkt p;
    p.ort = NormalzeitZuOrtszeit(normal);
    // The daylight part in seconds; adding it to the standard offset gives the full offset, e.g.
    // 3600 + 3600 = 7200 for a Central European summer time.
    const qint64 sommer = SerialSekunden(p.ort) - SerialSekunden(normal);
    p.versatz = normalVersatzBei(normal) + int(sommer);
    // Logger time never includes daylight saving, so only the standard offset separates it from
    // UTC.
    p.utc = normal - normalVersatzBei(normal) / SekundenProTag;
    return p;
}

QString ZeitzonenName() {
    const ZeitzonenInfo& z = Zeitzone();
    if (!z.name.isEmpty()) return z.name;
    return QStringLiteral("UTC") + VersatzText(z.normalVersatz);
}

QString VersatzText(int sekunden) {
    const QChar vorzeichen = sekunden < 0 ? u'-' : u'+';
    // Whole minutes of the offset; leftover seconds are dropped. Example: -19800 gives '-' and a =
    // 330, so "-05:30".
    const int a = std::abs(sekunden) / 60;
    return vorzeichen + QStringLiteral("%1:%2").arg(a / 60, 2, 10, QChar(u'0')).arg(a % 60, 2, 10, QChar(u'0'));
}

void IsoAnhaengen(std::string& s, double ort, int versatz, bool utc) {
    const qint64 sek = SerialSekunden(ort);
    qint64 tag = sek / 86400, rest = sek % 86400;
    // Floor division for times before the serial zero: sek = -1 gives tag -1 and rest 86399, i.e.
    // 23:59:59 of the previous day.
    if (rest < 0) rest += 86400, --tag;
    int j, m, t;
    // Serial days count from 30.12.1899; zivilAusTagen expects days since 1970-01-01.
    zivilAusTagen(tag - 25569, j, m, t);
    char b[48];
    int n;
    if (utc) {
        n = std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02dZ", j, m, t, int(rest / 3600), int(rest / 60 % 60),
                          int(rest % 60));
    } else {
        const int a = std::abs(versatz) / 60;
        n = std::snprintf(b, sizeof b, "%04d-%02d-%02dT%02d:%02d:%02d%c%02d:%02d", j, m, t, int(rest / 3600),
                          int(rest / 60 % 60), int(rest % 60), versatz < 0 ? '-' : '+', a / 60, a % 60);
    }
    // A negative snprintf result appends nothing.
    s.append(b, size_t(std::max(n, 0)));
}

QString IsoMitVersatz(double normal) {
    const Zeitpunkt p = NormalzeitEinordnen(normal);
    std::string s;
    IsoAnhaengen(s, p.ort, p.versatz, false);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString IsoUtc(double normal) {
    std::string s;
    IsoAnhaengen(s, NormalzeitEinordnen(normal).utc, 0, true);
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

// Without the database, one fixed standard offset is applied to every date.
double UtcZuNormalzeit(double utc) {
    if (ZeitzonenAbschnitte* db = ZeitzonenDatenbank()) return db->utcZuNormal(utc);
    return utc + Zeitzone().normalVersatz / SekundenProTag;
}

QVector<double> OrtszeitDurchgaenge(double ort) {
    // Candidates: the clock time less each daylight part the zone uses around it; a candidate counts
    // when the clock at that logger time really showed the typed time.
    QVector<int> anteile;
    if (ZeitzonenAbschnitte* db = ZeitzonenDatenbank()) {
        anteile = db->sommerAnteile(ort);
    } else {
        const ZeitzonenInfo& z = Zeitzone();
        // Fallback daylight parts in seconds from the biases. Example: StandardBias 0,
        // DaylightBias -60 gives candidates 0 and 3600.
        anteile = {-z.StandardBias * 60};
        if (z.DaylightBias != z.StandardBias) anteile.append(-z.DaylightBias * 60);
    }
    const qint64 ziel = SerialSekunden(ort);
    QVector<double> passend;
    for (int a : anteile) {
        const double normal = (ziel - a) / SekundenProTag;
        // Keeps a candidate only if the clock really showed the typed time then. Autumn 02:30 with
        // parts 0 and 3600: logger 02:30 and 01:30 both map to clock 02:30, two passes. Spring
        // 02:30: 02:30 maps to 03:30 and 01:30 to 01:30, so none remains.
        if (SerialSekunden(NormalzeitZuOrtszeit(normal)) != ziel) continue;
        bool schon = false;
        // Two parts can yield the same logger second; each pass is listed once.
        for (double p : passend) schon = schon || SerialSekunden(p) == SerialSekunden(normal);
        if (!schon) passend.append(normal);
    }
    std::sort(passend.begin(), passend.end());
    return passend;
}

bool OrtszeitDoppelt(double normal) {
    return OrtszeitDurchgaenge(NormalzeitZuOrtszeit(normal)).size() > 1;
}

bool UhrZurueckgestellt(double von, double bis) {
    // The daylight part at a few points a day: a change lasts hours, never less than a quarter day.
    const double schritt = 0.25;
    // An empty or reversed range, or one of more than 50 years, answers false without scanning.
    if (!(bis > von) || bis - von > 366.0 * 50) return false;
    qint64 vorher = SerialSekunden(NormalzeitZuOrtszeit(von)) - SerialSekunden(von);
    for (double t = von + schritt;; t += schritt) {
        // The last step is clamped so that bis itself is checked.
        const double x = std::min(t, bis);
        const qint64 jetzt = SerialSekunden(NormalzeitZuOrtszeit(x)) - SerialSekunden(x);
        // A shrinking daylight part means the clock was turned back between the two sampled
        // points.
        if (jetzt < vorher) return true;
        vorher = jetzt;
        if (x >= bis) return false;
    }
}

QString ZeitTextEindeutig(double normal) {
    const double ort = NormalzeitZuOrtszeit(normal);
    // Unique or skipped clock times are shown without an offset; only a repeated one gets it.
    if (OrtszeitDurchgaenge(ort).size() < 2) return ZeitText(ort);
    return ZeitText(ort) + u' ' + VersatzText(NormalzeitEinordnen(normal).versatz);
}

bool VersatzAbtrennen(QString& text, int& sekunden, bool& gegeben) {
    gegeben = false;
    sekunden = 0;
    static const QRegularExpression muster(QStringLiteral("\\s*(?:([zZ])|(?:UTC|GMT)?([+-])(\\d{2})(?::?(\\d{2}))?)\\s*$"));
    const auto m = muster.match(text);
    // No trailing offset is not an error: true with gegeben false and text unchanged.
    if (!m.hasMatch()) return true;
    // A bare "-05" after a time such as "10.10.2026-05" is no offset; an offset follows a time.
    const QString davor = text.left(m.capturedStart()).trimmed();
    if (davor.isEmpty() || !davor.back().isDigit() || (!davor.contains(u':') && !davor.contains(u'.'))) return true;
    if (!m.captured(1).isEmpty()) {
        gegeben = true;
    } else {
        const int h = m.captured(3).toInt(), mi = m.captured(4).isEmpty() ? 0 : m.captured(4).toInt();
        // Hours above 14 or minutes above 59 make the text invalid. Example "+05:30" gives 19800
        // seconds; "Z" gives 0 with gegeben true.
        if (h > 14 || mi > 59) return false;
        sekunden = (h * 3600 + mi * 60) * (m.captured(2) == u"-" ? -1 : 1);
        gegeben = true;
    }
    // On success the offset and the blanks before it are removed from text.
    text = davor;
    return true;
}

bool IsoZeitZerlegen(const QString& text, double& ort, int& versatz, bool& versatzGegeben, int& code) {
    static const QRegularExpression muster(QStringLiteral(
        "^\\s*(\\d{4})-(\\d{2})-(\\d{2})[Tt ](\\d{2}):(\\d{2})(?::(\\d{2})(?:[.,]\\d+)?)?(\\s*(?:[zZ]|[+-]\\d{2}(?::?\\d{2})?))?\\s*$"));
    const auto m = muster.match(text);
    if (!m.hasMatch()) return false;
    code = 0;
    versatz = 0;
    versatzGegeben = false;
    QString zeit = m.captured(4) + u':' + m.captured(5) + u':' + (m.captured(6).isEmpty() ? QStringLiteral("00") : m.captured(6));
    if (!m.captured(7).isEmpty()) {
        // The offset is tested behind the rebuilt "hh:mm:ss", so the text before it ends in a
        // digit and contains ':', as VersatzAbtrennen requires.
        QString mit = zeit + m.captured(7).trimmed();
        if (!VersatzAbtrennen(mit, versatz, versatzGegeben) || !versatzGegeben) {
            code = 716;
            return true;
        }
    }
    // Checks run offset, date, then time; ort is left unchanged whenever code is set. An
    // impossible day such as 2026-02-30 gives an invalid QDate and 715.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
    if (!d.isValid()) {
        code = 715;
        return true;
    }
    if (h > 23 || mi > 59 || s > 59) {
        code = 716;
        return true;
    }
    ort = SerialAusDatum(d.year(), d.month(), d.day(), h, mi, s);
    return true;
}

QString ZeitLueckeText(double ort) {
    return DatumZeitText(ort) + QStringLiteral(": ") + LeseText(1950) + QStringLiteral(" (") + ZeitzonenName() + u')';
}

void DurchgangWaehlen(DatumZeitPruefung& p, const QString& titel) {
    // Nothing is asked after an error or for a time the clock showed once.
    if (p.code != 0 || !p.doppelt) return;
    const QString text = LeseText(1951).arg(DatumZeitText(p.wert), IsoMitVersatz(p.normal), IsoMitVersatz(p.zweiter));
    // Yes keeps the first pass; doppelt is cleared so the question is not repeated.
    if (Meldung(text, MB_YESNO + MB_ICONQUESTION, titel) == ID_NO) p.normal = p.zweiter;
    p.doppelt = false;
}

} // namespace kv
