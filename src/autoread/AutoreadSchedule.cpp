#include "autoread/AutoreadSchedule.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace kv::autoread {

namespace {

double amTag(const QDate& d, int minute) {
    return SerialAusDatum(d.year(), d.month(), d.day(), minute / 60, minute % 60, 0);
}

QDate datumVon(double serial) {
    // Whole days since 30.12.1899; the fraction is the clock time.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(serial + 1e-9)));
}

// The run day of the operation in the month of d.
QDate monatsTag(const Operation& op, const QDate& d) {
    const QDate erster(d.year(), d.month(), 1);
    return erster.addDays(std::min(op.dayOfMonth, erster.daysInMonth()) - 1);
}

bool spaeter(double a, double b) { return SerialSekunden(a) > SerialSekunden(b); }

} // namespace

double nextNominal(const Operation& op, double nach) {
    const QDate tag = datumVon(nach);
    const int minute = std::clamp(op.minuteOfDay, 0, 1439);
    switch (op.interval) {
    case Interval::Daily:
        for (int i = 0; i <= 1; ++i)
            if (const double t = amTag(tag.addDays(i), minute); spaeter(t, nach)) return t;
        break;
    case Interval::Weekly:
        for (int i = 0; i <= 7; ++i) {
            const QDate d = tag.addDays(i);
            if (d.dayOfWeek() != op.weekday) continue;
            if (const double t = amTag(d, minute); spaeter(t, nach)) return t;
        }
        break;
    case Interval::Monthly:
        for (int i = 0; i <= 1; ++i)
            if (const double t = amTag(monatsTag(op, tag.addMonths(i)), minute); spaeter(t, nach)) return t;
        break;
    }
    return amTag(tag.addDays(1), minute);
}

double pendingNominal(const Operation& op) {
    // An operation without a creation time (written by hand into the settings) waits for its next
    // nominal time from now rather than for one decades ago.
    double basis = op.lastNominal > 0 ? op.lastNominal : op.created > 0 ? op.created : Jetzt();
    // Activated again: it waits for its next nominal time after that, not for those it skipped.
    basis = std::max(basis, op.activated);
    return nextNominal(op, basis);
}

bool isDue(const Operation& op, double jetzt) {
    return op.active && !op.loggers.isEmpty() && !spaeter(pendingNominal(op), jetzt);
}

double latestNominalUpTo(const Operation& op, double jetzt) {
    double t = pendingNominal(op);
    if (spaeter(t, jetzt)) return jetzt;   // a run by hand: it stands for now
    for (int schritt = 0; schritt < 100000; ++schritt) {
        const double n = nextNominal(op, t);
        if (spaeter(n, jetzt)) break;
        t = n;
    }
    return t;
}

double secondsUntil(double nominal, double jetzt) {
    return (OrtszeitZuNormalzeit(nominal) - OrtszeitZuNormalzeit(jetzt)) * SekundenProTag;
}

} // namespace kv::autoread

namespace kv::autoread {

QString weekdayName(int tag) { return LeseText(1700 + std::clamp(tag, 1, 7) - 1); }

QString scheduleText(const Operation& op) {
    const QString uhr = QStringLiteral("%1%2%3").arg(op.minuteOfDay / 60, 2, 10, QLatin1Char('0')).arg(Region().Zeittrenner)
                            .arg(op.minuteOfDay % 60, 2, 10, QLatin1Char('0'));
    switch (op.interval) {
    case Interval::Daily: return LeseText(993) + u' ' + uhr;
    case Interval::Weekly: return LeseText(992) + QStringLiteral(", ") + weekdayName(op.weekday) + u' ' + uhr;
    case Interval::Monthly:
        return LeseText(991) + QStringLiteral(", ") + LeseText(984) + u' ' + QString::number(op.dayOfMonth) + QStringLiteral(". ") +
               LeseText(985) + u' ' + uhr;
    }
    return {};
}

} // namespace kv::autoread
