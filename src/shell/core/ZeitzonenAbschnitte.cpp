/*
 * Converts between logger time (standard time), clock time and UTC from the transitions of one
 * QTimeZone, cached for one year at a time. All times are whole seconds since the serial zero;
 * each entry of abschnitte_ holds the UTC second its stretch starts and that stretch's total and
 * standard offsets. Every lookup goes through abschnitteFuer, which reloads the cache when the
 * second asked for lies outside the loaded year plus one day on each side. jahr_, von_, bis_ and
 * abschnitte_ are therefore shared by all methods and may be replaced by any call.
 */
#include "shell/core/ZeitzonenAbschnitte.h"

#include "shell/core/Zeit.h"

#include <limits>

namespace kv {
namespace {

// The serial zero as a UTC QDateTime; offsets from it in seconds are the unit of every entry.
const QDateTime kNullUtc(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC);

qint64 sekundenAusUtc(const QDateTime& utc) { return kNullUtc.secsTo(utc); }

} // namespace

ZeitzonenAbschnitte::ZeitzonenAbschnitte(const QTimeZone& zone) : zone_(zone) {
    gueltig_ = zone_.isValid() && zone_.hasTransitions();
}

void ZeitzonenAbschnitte::jahrLaden(int jahr) {
    jahr_ = jahr;
    const qint64 tag = 86400;
    const qint64 jahresBeginn = SerialSekunden(SerialAusDatum(jahr, 1, 1));
    const qint64 jahresEnde = SerialSekunden(SerialAusDatum(jahr + 1, 1, 1));
    // One day of margin each side answers for any offset; three days of transitions cover that margin.
    von_ = jahresBeginn - tag;
    bis_ = jahresEnde + tag;
    const QDateTime ab = kNullUtc.addSecs(jahresBeginn - 3 * tag);
    const QDateTime bis = kNullUtc.addSecs(jahresEnde + 3 * tag);
    abschnitte_.clear();
    const QTimeZone::OffsetData anfang = zone_.offsetData(ab);
    // The first entry carries the offsets in force three days before the year and counts as begun
    // before any time asked for.
    abschnitte_.append({std::numeric_limits<qint64>::min() / 2, anfang.offsetFromUtc, anfang.standardTimeOffset});
    for (const auto& u : zone_.transitions(ab, bis))
        abschnitte_.append({sekundenAusUtc(u.atUtc), u.offsetFromUtc, u.standardTimeOffset});
}

const QVector<ZeitzonenAbschnitte::Abschnitt>& ZeitzonenAbschnitte::abschnitteFuer(qint64 sekunden) {
    // The year is taken from the requested second, which may be logger time, clock time or UTC;
    // the one-day margin absorbs the difference.
    if (sekunden < von_ || sekunden >= bis_) jahrLaden(DatumZeitAusSerial(sekunden / SekundenProTag).date().year());
    return abschnitte_;
}

double ZeitzonenAbschnitte::normalZuOrt(double t) {
    const qint64 s = SerialSekunden(t);
    const auto& a = abschnitteFuer(s);
    // The last stretch that has begun at this instant: at a change, the clock already shows the new time.
    for (qsizetype i = a.size() - 1; i > 0; --i)
        if (s - a[i].normal >= a[i].abUtc) return t + a[i].sommer() / SekundenProTag;
    return t + a[0].sommer() / SekundenProTag;
}

double ZeitzonenAbschnitte::ortZuNormal(double t) {
    const qint64 s = SerialSekunden(t);
    const auto& a = abschnitteFuer(s);
    const auto passt = [&](qsizetype i) {
        const qint64 utc = s - a[i].gesamt;
        return utc >= a[i].abUtc && (i + 1 == a.size() || utc < a[i + 1].abUtc);
    };
    // The first stretch whose clock shows this time: in a repeated hour, its first pass.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (passt(i)) return t - a[i].sommer() / SekundenProTag;
    // A clock time skipped by a change forward is read on the clock as it ran before the change.
    for (qsizetype i = 1; i < a.size(); ++i)
        if (s >= a[i].abUtc + a[i - 1].gesamt && s < a[i].abUtc + a[i].gesamt)
            return t - a[i - 1].sommer() / SekundenProTag;
    return t - a.back().sommer() / SekundenProTag;
}

int ZeitzonenAbschnitte::normalVersatz(double t) {
    const qint64 s = SerialSekunden(t);
    const auto& a = abschnitteFuer(s);
    for (qsizetype i = a.size() - 1; i > 0; --i)
        if (s - a[i].normal >= a[i].abUtc) return a[i].normal;
    return a[0].normal;
}

double ZeitzonenAbschnitte::utcZuNormal(double utc) {
    const qint64 u = SerialSekunden(utc);
    const auto& a = abschnitteFuer(u);
    // UTC needs no offset subtracted before comparing with the stretch starts.
    for (qsizetype i = a.size() - 1; i > 0; --i)
        if (u >= a[i].abUtc) return utc + a[i].normal / SekundenProTag;
    return utc + a[0].normal / SekundenProTag;
}

QVector<int> ZeitzonenAbschnitte::sommerAnteile(double t) {
    QVector<int> anteile;
    for (const Abschnitt& x : abschnitteFuer(SerialSekunden(t)))
        if (!anteile.contains(x.sommer())) anteile.append(x.sommer());
    return anteile;
}

void ZeitzonenAbschnitte::umstellungenImJahr(int jahr, double& beginn, double& ende, int& bias) {
    beginn = ende = 0;
    bias = 0;
    if (!gueltig_) return;
    // Loads the requested year even if the current cache already covers it from the margin.
    if (jahr != jahr_) jahrLaden(jahr);
    const qint64 jahresBeginn = SerialSekunden(SerialAusDatum(jahr, 1, 1));
    const qint64 jahresEnde = SerialSekunden(SerialAusDatum(jahr + 1, 1, 1));
    for (qsizetype i = 1; i < abschnitte_.size(); ++i) {
        const Abschnitt& vor = abschnitte_[i - 1];
        const Abschnitt& nach = abschnitte_[i];
        const qint64 uhrVorher = nach.abUtc + vor.gesamt;
        // A change belongs to the year by the clock time shown just before it.
        if (uhrVorher < jahresBeginn || uhrVorher >= jahresEnde) continue;
        if (vor.sommer() == 0 && nach.sommer() > 0 && beginn == 0) {
            // Start of daylight saving in standard time and end in daylight time, as ZeitRegel
            // expects; bias is negative minutes, e.g. -60. Only the first change of each kind in
            // the year is kept.
            beginn = (nach.abUtc + vor.normal) / SekundenProTag;
            bias = -nach.sommer() / 60;
        } else if (vor.sommer() > 0 && nach.sommer() == 0 && ende == 0) {
            ende = uhrVorher / SekundenProTag;
        }
    }
}

} // namespace kv
