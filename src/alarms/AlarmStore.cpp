/*
 * Keeps alarm events, per-channel judging state, unattended-run counters and a notification outbox
 * in archive tables reached through the Archive member a_. judge loads each channel's saved
 * ChannelState from JSON and lets judgeSeries produce events. It stores each event through store,
 * which finds duplicates and queues Start and End phases into alarm_outbox, then writes the
 * advanced state back. All of this runs in one write transaction that aufgeben rolls back on any
 * failure. Times are stored as integer seconds converted from date serials. Notification targets
 * read the outbox through pending and settle entries in alarm_deliveries with delivered, failed or
 * notWanted.
 */
#include "alarms/AlarmStore.h"

#include "alarms/ExcursionJudge.h"
#include "archive/ArchiveSettings.h"
#include "data/LoggerDaten.h"
#include "statistics/LoggerSeries.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <cmath>

namespace kv::alarms {

namespace {

constexpr qint64 kEpoche = 25569LL * 86400LL; // date serial 0 as seconds before 1970

// A serial of 0 means no time and maps to 0 seconds; other serials round to whole seconds, e.g.
// 25569.5 × 86400 − kEpoche = 2209204800 − 2209161600 = 43200.
qint64 sekunden(double serial) {
    return serial == 0 ? 0 : qint64(std::llround(serial * 86400.0)) - kEpoche;
}
// Inverse of sekunden without its zero case (0 seconds gives serial 25569), so readers test NULL
// columns first, as ereignisAusZeile does.
double serial(qint64 s) {
    return double(s + kEpoche) / 86400.0;
}

QString jetztUtc() {
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// An event of no logger (a run) has the device id 0.
bool geraet(const QString& logger, qint64& id) {
    // Empty text or eight zeros both mean a run-level event and map to device id 0 without
    // parsing.
    if (logger.isEmpty() || logger == u"00000000") {
        id = 0;
        return true;
    }
    qint32 i = 0;
    if (!archive::idFromText(logger, i)) return false;
    // Widened as unsigned so an ID with the top bit set stays positive in device_id, e.g.
    // 0x80000000 becomes 2147483648.
    id = qint64(quint32(i));
    return true;
}

// Writes every ChannelState field under a short key that zustandAusJson must read back; the event
// ids are written as doubles.
QJsonObject zustandJson(const ChannelState& s) {
    return {{QStringLiteral("until"), s.judgedUntil}, {QStringLiteral("side"), s.side},
            {QStringLiteral("runStart"), s.runStart}, {QStringLiteral("runSeconds"), s.runSeconds},
            {QStringLiteral("extreme"), s.extreme}, {QStringLiteral("extremeTime"), s.extremeTime},
            {QStringLiteral("raised"), s.raised}, {QStringLiteral("event"), double(s.eventId)},
            {QStringLiteral("inError"), s.inError}, {QStringLiteral("errorStart"), s.errorStart},
            {QStringLiteral("errorCode"), s.errorCode}, {QStringLiteral("errorEvent"), double(s.errorEventId)}};
}

// Missing keys read as 0 or false, so an empty object gives a state with judgedUntil 0 and nothing
// raised.
ChannelState zustandAusJson(const QJsonObject& o) {
    ChannelState s;
    s.judgedUntil = o.value(QStringLiteral("until")).toDouble();
    s.side = o.value(QStringLiteral("side")).toInt();
    s.runStart = o.value(QStringLiteral("runStart")).toDouble();
    s.runSeconds = o.value(QStringLiteral("runSeconds")).toDouble();
    s.extreme = o.value(QStringLiteral("extreme")).toDouble();
    s.extremeTime = o.value(QStringLiteral("extremeTime")).toDouble();
    s.raised = o.value(QStringLiteral("raised")).toBool();
    s.eventId = qint64(o.value(QStringLiteral("event")).toDouble());
    s.inError = o.value(QStringLiteral("inError")).toBool();
    s.errorStart = o.value(QStringLiteral("errorStart")).toDouble();
    s.errorCode = o.value(QStringLiteral("errorCode")).toInt();
    s.errorEventId = qint64(o.value(QStringLiteral("errorEvent")).toDouble());
    return s;
}

// Shared by list, event and pending; ereignisAusZeile reads these columns by position, so both
// must keep the same order.
const char* const kSpalten = "id, device_id, channel, kind, start_std, end_std, extreme, extreme_std, limit_value, code, "
                             "detail, ack_user, ack_utc, ack_comment";

// The event's columns in the order of kSpalten, from column `ab` of the row on.
Event ereignisAusZeile(const QSqlQuery& q, int ab = 0) {
    // Reads relative to ab so pending can put three outbox columns before the event columns.
    const auto v = [&q, ab](int i) { return q.value(ab + i); };
    Event e;
    e.id = v(0).toLongLong();
    // Narrowing through quint32 undoes the unsigned widening done on storage, restoring the signed
    // ID that IDText formats.
    e.logger = IDText(qint32(quint32(v(1).toLongLong())));
    e.channel = v(2).toInt();
    kindFromKey(v(3).toString(), e.kind);
    e.start = serial(v(4).toLongLong());
    // NULL end means the event is still open, held as 0 in Event; extreme_std is treated the same
    // way.
    e.end = v(5).isNull() ? 0 : serial(v(5).toLongLong());
    e.extreme = v(6).toDouble();
    e.extremeTime = v(7).isNull() ? 0 : serial(v(7).toLongLong());
    e.limit = v(8).toDouble();
    e.code = v(9).toInt();
    e.detail = v(10).toString();
    e.ackUser = v(11).toString();
    // ack_utc NULL leaves ackTime invalid, which is what acknowledged() tests.
    if (!v(12).isNull()) e.ackTime = QDateTime::fromString(v(12).toString(), Qt::ISODateWithMs);
    e.ackComment = v(13).toString();
    return e;
}

// Binds values in order to the ? placeholders; any prepare or exec failure returns false with the
// reason in q.lastError().
bool binden(QSqlQuery& q, const QString& sql, const QVariantList& werte) {
    if (!q.prepare(sql)) return false;
    for (int i = 0; i < werte.size(); ++i) q.bindValue(i, werte[i]);
    return q.exec();
}

// A text column that is NOT NULL: Qt binds a null QString as NULL.
QString text(const QString& t) {
    // NOT NULL columns get '' instead of NULL, which also lets the detail comparison in store
    // match stored empty details.
    return t.isNull() ? QStringLiteral("") : t;
}

QVariant oderNull(bool da, const QVariant& v) {
    // When da is false this is a typed null of v's metatype, so an absent end or extreme time is
    // stored as SQL NULL, not 0.
    return da ? v : QVariant(v.metaType());
}

} // namespace

QString phaseKey(Phase p) {
    // The text stored in alarm_outbox.phase; pending and undelivered read any text but end back as
    // Start.
    return p == Phase::Start ? QStringLiteral("start") : QStringLiteral("end");
}

QString currentUser() {
    // Tries USER, then USERNAME, then LOGNAME; an empty result means none is set.
    QString u = qEnvironmentVariable("USER");
    if (u.isEmpty()) u = qEnvironmentVariable("USERNAME");
    if (u.isEmpty()) u = qEnvironmentVariable("LOGNAME");
    return u;
}

JudgeResult judgeIntoArchive(const LoggerDaten& d, const QString& url) {
    AlarmStore st;
    if (!st.open(url)) {
        JudgeResult r;
        r.error = st.error();
        return r;
    }
    return st.judge(d);
}

bool AlarmStore::open(const QString& url, archive::Archive::Access access) {
    // An empty url falls back to the configured archive URL.
    return a_.open(url.isEmpty() ? archive::configuredArchiveUrl() : url, access);
}

QString AlarmStore::error() const {
    return a_.error();
}

bool AlarmStore::missing() const {
    return a_.missing();
}

QString AlarmStore::url() const {
    return a_.url().text();
}

// Stores a new event or brings a stored one up to date. A new event whose logger, channel, kind
// and start are stored already is that event (a second program judged the same records).
bool AlarmStore::store(Event& e, bool& neu, bool& beendet) {
    // Cleared first so every early return reports nothing raised or ended.
    neu = beendet = false;
    qint64 geraetId = 0;
    if (!geraet(e.logger, geraetId)) return a_.fail(QStringLiteral("logger ID: ") + e.logger);
    QSqlQuery q(a_.database());
    const qint64 start = sekunden(e.start);
    // Without an id, look for the same device, channel, kind, start second and detail already
    // stored, so judging the same records twice reuses that row.
    if (e.id == 0) {
        if (!binden(q, QStringLiteral("SELECT id FROM alarm_events WHERE device_id = ? AND channel = ? AND kind = ? "
                                      "AND start_std = ? AND detail = ?"),
                    {geraetId, e.channel, kindKey(e.kind), start, text(e.detail)}))
            return a_.fail(q.lastError().text());
        if (q.next()) e.id = q.value(0).toLongLong();
    }
    // True for a new row; for a known row it tells whether end_std was still NULL, so End is
    // queued only when an event closes.
    bool warOffen = true;
    if (e.id != 0) {
        if (!binden(q, QStringLiteral("SELECT end_std FROM alarm_events WHERE id = ?"), {e.id}))
            return a_.fail(q.lastError().text());
        if (!q.next()) e.id = 0;   // removed meanwhile: stored anew
        else warOffen = q.value(0).isNull();
    }
    const QVariant ende = oderNull(e.end != 0, sekunden(e.end));
    const QVariant extremZeit = oderNull(e.extremeTime != 0, sekunden(e.extremeTime));
    if (e.id == 0) {
        const QString sql = QStringLiteral(
            "INSERT INTO alarm_events (device_id, channel, kind, start_std, end_std, extreme, extreme_std, limit_value, "
            "code, detail, raised_utc, computer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)%1")
                                .arg(a_.isPostgres() ? QStringLiteral(" RETURNING id") : QString());
        if (!binden(q, sql, {geraetId, e.channel, kindKey(e.kind), start, ende, e.extreme, extremZeit, e.limit, e.code,
                             text(e.detail), jetztUtc(), text(QSysInfo::machineHostName())}))
            return a_.fail(q.lastError().text());
        // Postgres returns the new id through RETURNING; other drivers report it through
        // lastInsertId.
        e.id = a_.isPostgres() ? (q.next() ? q.value(0).toLongLong() : 0) : q.lastInsertId().toLongLong();
        neu = true;
        // A duration-kind event stored with a nonzero end gets both Start and End queued; moment
        // kinds never get End.
        beendet = e.end != 0 && hasDuration(e.kind);
        if (!queue(e.id, Phase::Start)) return false;
    } else {
        // An existing row only takes the new end and extreme; start, kind, limit, detail and
        // acknowledgement stay as first stored.
        if (!binden(q, QStringLiteral("UPDATE alarm_events SET end_std = ?, extreme = ?, extreme_std = ? WHERE id = ?"),
                    {ende, e.extreme, extremZeit, e.id}))
            return a_.fail(q.lastError().text());
        beendet = warOffen && e.end != 0;
    }
    if (beendet && !queue(e.id, Phase::End)) return false;
    return true;
}

bool AlarmStore::queue(qint64 eventId, Phase p) {
    QSqlQuery q(a_.database());
    // ON CONFLICT keeps each event to at most one Start and one End entry, however often store
    // runs.
    if (!binden(q, QStringLiteral("INSERT INTO alarm_outbox (event_id, phase, created_utc) VALUES (?, ?, ?) "
                                  "ON CONFLICT (event_id, phase) DO NOTHING"),
                {eventId, phaseKey(p), jetztUtc()}))
        return a_.fail(q.lastError().text());
    return true;
}

// Gives up the write transaction: nothing of it stays, and the result says why.
JudgeResult AlarmStore::aufgeben() {
    // Captures the error before rolling back, so the result names the step that failed.
    const JudgeResult r = JudgeResult::failure(a_.error());
    a_.rollbackWrite();
    return r;
}

JudgeResult AlarmStore::judge(const LoggerDaten& d) {
    JudgeResult r;
    const qint32 n = d.P_Daten_Datensaetze();
    // No ID or no records counts as success with no events.
    if (d.ID == 0 || n <= 0) {
        r.ok = true;
        return r;
    }
    const qint64 geraetId = qint64(quint32(d.ID));
    const QString logger = IDText(d.ID);
    // Everything below runs in one write transaction. On Postgres this includes an advisory lock
    // keyed by a fixed tag in the high 32 bits and the device id in the low 32, released when the
    // transaction ends.
    if (!a_.beginWrite()) {
        r.error = a_.error();
        return r;
    }
    // Every failure after beginWrite must go through this so the transaction is rolled back.
    auto scheitern = [this] { return aufgeben(); };
    QSqlQuery q(a_.database());
    // Two programs judging the same logger take turns (SQLite's write lock does this by itself).
    if (a_.isPostgres() && !binden(q, QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {(qint64(0x4B56) << 32) | geraetId})) {
        a_.fail(q.lastError().text());
        return scheitern();
    }
    for (int s = 1; s <= d.P_Daten_Serien(); ++s) {
        ChannelState st;
        if (!binden(q, QStringLiteral("SELECT state FROM alarm_judged WHERE device_id = ? AND channel = ?"), {geraetId, s})) {
            a_.fail(q.lastError().text());
            return scheitern();
        }
        // A channel without a state row starts from a default ChannelState and always gets a row
        // written below.
        const bool bekannt = q.next();
        if (bekannt) st = zustandAusJson(QJsonDocument::fromJson(q.value(0).toString().toUtf8()).object());
        // Releases the SELECT's result before q is reused for the state upsert.
        q.finish();
        const SeriesView v = LoggerSeries(d, s);
        // Alarm settings are indexed from 0; value() gives a default KanalAlarm for a channel
        // without one.
        const KanalAlarm al = d.Alarm.value(s - 1);
        const int verzoegerung = al.VerzoegerungVorhanden ? al.Verzoegerung : 0;
        const double vorher = st.judgedUntil;
        // judgeSeries advances st in place and returns the events to store.
        QList<Event> ereignisse = judgeSeries(v, logger, s, verzoegerung, st);
        for (Event& e : ereignisse) {
            bool neu = false, beendet = false;
            if (!store(e, neu, beendet)) return scheitern();
            // The stored id goes back into st so the state saved below refers to this row.
            setStoredId(st, e, e.id);
            r.raised += neu ? 1 : 0;
            r.ended += beendet ? 1 : 0;
            r.events << e;
        }
        // A known channel with nothing newly judged needs no write.
        if (st.judgedUntil == vorher && bekannt) continue;
        const QString json = QString::fromUtf8(QJsonDocument(zustandJson(st)).toJson(QJsonDocument::Compact));
        if (!binden(q, QStringLiteral("INSERT INTO alarm_judged (device_id, channel, state) VALUES (?, ?, ?) "
                                      "ON CONFLICT (device_id, channel) DO UPDATE SET state = excluded.state"),
                    {geraetId, s, json})) {
            a_.fail(q.lastError().text());
            return scheitern();
        }
    }
    // A failed commit also goes through aufgeben, so nothing partial is reported as ok.
    if (!a_.commitWrite()) return scheitern();
    r.ok = true;
    return r;
}

JudgeResult AlarmStore::raise(const Event& e) {
    JudgeResult r;
    if (!a_.beginWrite()) {
        r.error = a_.error();
        return r;
    }
    // store fills in the id, so it works on a copy of the caller's event.
    Event f = e;
    bool neu = false, beendet = false;
    if (!store(f, neu, beendet) || !a_.commitWrite()) return aufgeben();
    r.ok = true;
    r.raised = neu ? 1 : 0;
    r.ended = beendet ? 1 : 0;
    // An event already stored and unchanged is not returned, so callers see only what newly
    // happened.
    if (neu || beendet) r.events << f;
    return r;
}

JudgeResult AlarmStore::runOutcome(const QString& logger, bool read, int silentAfter, const QString& detail) {
    JudgeResult r;
    qint64 geraetId = 0;
    if (!geraet(logger, geraetId)) {
        r.error = QStringLiteral("logger ID: ") + logger;
        return r;
    }
    if (!a_.beginWrite()) {
        r.error = a_.error();
        return r;
    }
    auto scheitern = [this] { return aufgeben(); };
    QSqlQuery q(a_.database());
    // Per device: failed attempts in a row and the silent-logger event raised for the current
    // streak.
    if (!binden(q, QStringLiteral("SELECT failed_in_row, silent_event_id FROM alarm_runs WHERE device_id = ?"), {geraetId})) {
        a_.fail(q.lastError().text());
        return scheitern();
    }
    int fehlversuche = 0;
    qint64 stummId = 0;
    if (q.next()) {
        fehlversuche = q.value(0).toInt();
        stummId = q.value(1).toLongLong();
    }
    q.finish();
    // A successful read clears both, so a later streak of failures can raise a fresh event.
    if (read) {
        fehlversuche = 0;
        stummId = 0;
    } else {
        ++fehlversuche;
        // Raised once per streak: with silentAfter 2, the second failure raises the event and the
        // third only counts because stummId is set; silentAfter below 1 acts as 1.
        if (stummId == 0 && fehlversuche >= qMax(1, silentAfter)) {
            Event e;
            e.logger = IDText(qint32(quint32(geraetId)));
            e.kind = Kind::SilentLogger;
            const qint64 utc = QDateTime::currentSecsSinceEpoch();
            // The current UTC second shifted by the archive's standard-time offset, turned into a
            // logger-time serial.
            e.start = serial(utc + archive::standardOffsetAt(utc));
            // The code carries the number of failures in a row so far.
            e.code = fehlversuche;
            e.detail = detail;
            bool neu = false, beendet = false;
            if (!store(e, neu, beendet)) return scheitern();
            stummId = e.id;
            r.raised = neu ? 1 : 0;
            r.events << e;
        }
    }
    // An unset silent event id is stored as a typed NULL.
    if (!binden(q, QStringLiteral("INSERT INTO alarm_runs (device_id, failed_in_row, silent_event_id) VALUES (?, ?, ?) "
                                  "ON CONFLICT (device_id) DO UPDATE SET failed_in_row = excluded.failed_in_row, "
                                  "silent_event_id = excluded.silent_event_id"),
                {geraetId, fehlversuche, stummId == 0 ? QVariant(QMetaType::fromType<qint64>()) : QVariant(stummId)})) {
        a_.fail(q.lastError().text());
        return scheitern();
    }
    if (!a_.commitWrite()) return scheitern();
    r.ok = true;
    return r;
}

bool AlarmStore::list(const EventFilter& f, QList<Event>& out) {
    out.clear();
    // WHERE 1 = 1 lets each filter below append with AND.
    QString sql = QStringLiteral("SELECT %1 FROM alarm_events WHERE 1 = 1").arg(QLatin1String(kSpalten));
    QVariantList werte;
    if (!f.logger.isEmpty()) {
        qint64 id = 0;
        if (!geraet(f.logger, id)) return a_.fail(QStringLiteral("logger ID: ") + f.logger);
        sql += QStringLiteral(" AND device_id = ?");
        werte << id;
    }
    if (!f.kinds.isEmpty()) {
        QStringList platz;
        // One placeholder per kind, with the keys bound in the same order.
        for (Kind k : f.kinds) {
            platz << QStringLiteral("?");
            werte << kindKey(k);
        }
        sql += QStringLiteral(" AND kind IN (%1)").arg(platz.join(u", "));
    }
    // openOnly selects unacknowledged events, not events without an end.
    if (f.openOnly) sql += QStringLiteral(" AND ack_utc IS NULL");
    // Both bounds are inclusive and compare the start in stored seconds; 0 leaves that side open.
    if (f.from != 0) {
        sql += QStringLiteral(" AND start_std >= ?");
        werte << sekunden(f.from);
    }
    if (f.to != 0) {
        sql += QStringLiteral(" AND start_std <= ?");
        werte << sekunden(f.to);
    }
    // id breaks ties between events that start in the same second.
    sql += QStringLiteral(" ORDER BY start_std DESC, id DESC");
    if (f.limit > 0) sql += QStringLiteral(" LIMIT %1").arg(f.limit);
    QSqlQuery q(a_.database());
    q.setForwardOnly(true);
    if (!binden(q, sql, werte)) return a_.fail(q.lastError().text());
    while (q.next()) out << ereignisAusZeile(q);
    return true;
}

bool AlarmStore::event(qint64 id, Event& e) {
    QSqlQuery q(a_.database());
    if (!binden(q, QStringLiteral("SELECT %1 FROM alarm_events WHERE id = ?").arg(QLatin1String(kSpalten)), {id}))
        return a_.fail(q.lastError().text());
    // Returns false with no error recorded when no row has that id.
    if (!q.next()) return false;
    e = ereignisAusZeile(q);
    return true;
}

bool AlarmStore::acknowledge(const QList<qint64>& ids, const QString& user, const QString& comment, int* count) {
    // count stays 0 on every failure path.
    if (count) *count = 0;
    if (!a_.beginWrite()) return false;
    QSqlQuery q(a_.database());
    const QString jetzt = jetztUtc();
    int n = 0;
    for (qint64 id : ids) {
        // ack_utc IS NULL keeps the first acknowledgement; ids already acknowledged change nothing
        // and are not counted.
        if (!binden(q, QStringLiteral("UPDATE alarm_events SET ack_user = ?, ack_utc = ?, ack_comment = ? "
                                      "WHERE id = ? AND ack_utc IS NULL"),
                    {text(user), jetzt, text(comment), id})) {
            a_.fail(q.lastError().text());
            a_.rollbackWrite();
            return false;
        }
        n += q.numRowsAffected() > 0 ? 1 : 0;
    }
    // On a failed commit the transaction is rolled back and count stays 0.
    if (!a_.commitWrite()) {
        a_.rollbackWrite();
        return false;
    }
    if (count) *count = n;
    return true;
}

int AlarmStore::unacknowledged() {
    QSqlQuery q(a_.database());
    // -1 signals a failed query, distinct from a count of 0.
    if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM alarm_events WHERE ack_utc IS NULL")) || !q.next()) return -1;
    return q.value(0).toInt();
}

bool AlarmStore::pending(const QString& target, const QDateTime& since, QList<Queued>& out) {
    out.clear();
    // Event columns get an e. prefix to avoid clashing with outbox columns. An entry stays pending
    // for a target until a delivery row with delivered_utc set exists, so failed tries keep it
    // pending.
    QString sql = QStringLiteral(
        "SELECT o.id, o.phase, o.created_utc, %1 "
        "FROM alarm_outbox o JOIN alarm_events e ON e.id = o.event_id "
        "WHERE NOT EXISTS (SELECT 1 FROM alarm_deliveries d WHERE d.outbox_id = o.id AND d.target = ? "
        "AND d.delivered_utc IS NOT NULL)")
                      .arg(QStringLiteral("e.") + QString::fromLatin1(kSpalten).split(QStringLiteral(", ")).join(QStringLiteral(", e.")));
    QVariantList werte{target};
    if (since.isValid()) {
        // ISO texts of UTC times sort as the times do.
        sql += QStringLiteral(" AND o.created_utc >= ?");
        werte << since.toUTC().toString(Qt::ISODateWithMs);
    }
    sql += QStringLiteral(" ORDER BY o.id");
    QSqlQuery q(a_.database());
    q.setForwardOnly(true);
    if (!binden(q, sql, werte)) return a_.fail(q.lastError().text());
    while (q.next()) {
        Queued w;
        w.id = q.value(0).toLongLong();
        // Any phase text other than end reads as Start.
        w.phase = q.value(1).toString() == u"end" ? Phase::End : Phase::Start;
        w.created = QDateTime::fromString(q.value(2).toString(), Qt::ISODateWithMs);
        w.event = ereignisAusZeile(q, 3);
        out << w;
    }
    return true;
}

bool AlarmStore::delivered(qint64 queueId, const QString& target) {
    QSqlQuery q(a_.database());
    const QString jetzt = jetztUtc();
    // Sets delivered_utc, which removes the entry from pending for this target; attempts adds this
    // try to any earlier failed ones.
    if (!binden(q, QStringLiteral("INSERT INTO alarm_deliveries (outbox_id, target, attempts, last_error, last_try_utc, delivered_utc) "
                                  "VALUES (?, ?, 1, '', ?, ?) ON CONFLICT (outbox_id, target) DO UPDATE SET "
                                  "attempts = alarm_deliveries.attempts + 1, last_error = '', last_try_utc = excluded.last_try_utc, "
                                  "delivered_utc = excluded.delivered_utc"),
                {queueId, target, jetzt, jetzt}))
        return a_.fail(q.lastError().text());
    return true;
}

bool AlarmStore::notWanted(qint64 queueId, const QString& target) {
    QSqlQuery q(a_.database());
    const QString jetzt = jetztUtc();
    // attempts 0 with delivered_utc set settles the entry without a message; DO NOTHING leaves any
    // existing row, such as one from a failed try, unchanged.
    if (!binden(q, QStringLiteral("INSERT INTO alarm_deliveries (outbox_id, target, attempts, last_error, last_try_utc, delivered_utc) "
                                  "VALUES (?, ?, 0, '', ?, ?) ON CONFLICT (outbox_id, target) DO NOTHING"),
                {queueId, target, jetzt, jetzt}))
        return a_.fail(q.lastError().text());
    return true;
}

bool AlarmStore::failed(qint64 queueId, const QString& target, const QString& error) {
    QSqlQuery q(a_.database());
    // Leaves delivered_utc unset so the entry stays pending and shows in undelivered; last_error
    // keeps the latest reason.
    if (!binden(q, QStringLiteral("INSERT INTO alarm_deliveries (outbox_id, target, attempts, last_error, last_try_utc) "
                                  "VALUES (?, ?, 1, ?, ?) ON CONFLICT (outbox_id, target) DO UPDATE SET "
                                  "attempts = alarm_deliveries.attempts + 1, last_error = excluded.last_error, "
                                  "last_try_utc = excluded.last_try_utc"),
                {queueId, target, text(error), jetztUtc()}))
        return a_.fail(q.lastError().text());
    return true;
}

bool AlarmStore::undelivered(QList<Undelivered>& out) {
    out.clear();
    QSqlQuery q(a_.database());
    q.setForwardOnly(true);
    // Only entries a target has tried appear; entries never tried have no delivery row.
    if (!q.exec(QStringLiteral("SELECT d.outbox_id, d.target, d.last_error, d.attempts, o.phase, o.event_id "
                               "FROM alarm_deliveries d JOIN alarm_outbox o ON o.id = d.outbox_id "
                               "WHERE d.delivered_utc IS NULL ORDER BY d.outbox_id, d.target")))
        return a_.fail(q.lastError().text());
    QList<qint64> ereignisse;
    while (q.next()) {
        Undelivered u;
        u.entry.id = q.value(0).toLongLong();
        u.target = q.value(1).toString();
        u.error = q.value(2).toString();
        u.attempts = q.value(3).toInt();
        u.entry.phase = q.value(4).toString() == u"end" ? Phase::End : Phase::Start;
        ereignisse << q.value(5).toLongLong();
        out << u;
    }
    // Events are loaded after the cursor is drained, one lookup per collected id, in the same
    // order as out.
    for (int i = 0; i < out.size(); ++i) event(ereignisse[i], out[i].entry.event);
    return true;
}

} // namespace kv::alarms
