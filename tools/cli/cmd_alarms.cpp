// korvedat-cli alarms: the alarm events kept in the archive: list them, judge data files, and
// acknowledge them.

#include "CliBefehl.h"
#include "alarms_ziele.h"
#include "cli_data_gemeinsam.h"

#include "alarms/AlarmStore.h"
#include "alarms/AlarmText.h"
#include "alarms/notify/Pending.h"
#include "shell/core/Texte.h"
#include "shell/core/ZeitBasis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <string>

namespace kvcli {
namespace {

using namespace kv::alarms;

// A serial of 0 or less becomes JSON null instead of a time.
QJsonValue iso(double serial) { return serial > 0 ? QJsonValue(kv::IsoMitVersatz(serial)) : QJsonValue(); }

// The fields every event has come first. Extreme, limit, duration, code, detail and
// acknowledgement are added only where they apply, so a reader of the JSON must treat them as
// optional.
QJsonObject ereignisJson(const Event& e) {
    QJsonObject o{{QStringLiteral("id"), double(e.id)},
                  {QStringLiteral("logger"), e.logger},
                  {QStringLiteral("channel"), e.channel},
                  {QStringLiteral("kind"), kindKey(e.kind)},
                  {QStringLiteral("start"), iso(e.start)},
                  {QStringLiteral("end"), iso(e.end)},
                  {QStringLiteral("open"), e.open()},
                  {QStringLiteral("text"), describe(e)}};
    if (e.kind == Kind::Above || e.kind == Kind::Below) {
        o.insert(QStringLiteral("extreme"), e.extreme);
        o.insert(QStringLiteral("extreme_time"), iso(e.extremeTime));
        o.insert(QStringLiteral("limit"), e.limit);
    }
    if (hasDuration(e.kind)) o.insert(QStringLiteral("duration_seconds"), e.durationSeconds());
    if (e.code != 0) o.insert(QStringLiteral("code"), e.code);
    if (!e.detail.isEmpty()) o.insert(QStringLiteral("detail"), e.detail);
    // The acknowledgement time is given in ISO 8601 with the local UTC offset in force at that
    // moment.
    if (e.acknowledged())
        o.insert(QStringLiteral("acknowledged"),
                 QJsonObject{{QStringLiteral("user"), e.ackUser},
                             {QStringLiteral("time"), e.ackTime.toOffsetFromUtc(e.ackTime.toLocalTime().offsetFromUtc())
                                                          .toString(Qt::ISODate)},
                             {QStringLiteral("comment"), e.ackComment}});
    return o;
}

// One plain line per event: the id comes first so it can be passed to "alarms ack", then the text,
// and the user and comment if the event was acknowledged.
void zeile(const Event& e) {
    out() << e.id << "  " << describe(e);
    if (e.acknowledged()) out() << "  [" << e.ackUser << ": " << e.ackComment << "]";
    out() << "\n";
}

// Opens the store and prints its error on failure; used where a missing archive is an error too.
bool oeffnen(AlarmStore& st, const QString& url, kv::archive::Archive::Access zugriff) {
    if (st.open(url, zugriff)) return true;
    err() << st.error() << Qt::endl;
    return false;
}

// Builds an EventFilter from the options and opens the archive read-only. It prints the matches as
// JSON, or as lines followed by the count of those not acknowledged.
int auflisten(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db"), QStringLiteral("--logger"), QStringLiteral("--kind"),
                                           QStringLiteral("--from"), QStringLiteral("--to")},
                                    {QStringLiteral("--open"), QStringLiteral("--json")});
    // The comma operator prints the help and then returns ExitOk.
    if (a.hilfe) return BefehlsHilfe("alarms"), ExitOk;
    // list takes no file arguments, so any stray word is a usage error.
    if (!a.ok || !a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli alarms list [--open] [--logger ID] [--kind KIND] [--from TIME] [--to TIME] "
                 "[--json] [--db URL]"
              << Qt::endl;
        return ExitAufruf;
    }
    EventFilter f;
    f.openOnly = a.hat(QStringLiteral("--open"));
    // The logger ID is trimmed and upper-cased, checked by idFromText, then rewritten by
    // kv::IDText. The filter therefore holds the program's own ID form whatever the user typed.
    f.logger = a.wert(QStringLiteral("--logger")).trimmed().toUpper();
    qint32 id = 0;
    if (!f.logger.isEmpty() && !kv::archive::idFromText(f.logger, id)) {
        err() << "--logger: a logger ID is 8 hexadecimal digits, not \"" << f.logger << "\"" << Qt::endl;
        return ExitAufruf;
    }
    if (!f.logger.isEmpty()) f.logger = kv::IDText(id);
    // A comma-separated list; empty entries are skipped and any unknown kind ends the call.
    for (const QString& k : a.wert(QStringLiteral("--kind")).split(u',', Qt::SkipEmptyParts)) {
        Kind kind;
        if (!kindFromKey(k.trimmed(), kind)) {
            err() << "--kind: unknown kind \"" << k << "\"" << Qt::endl;
            return ExitAufruf;
        }
        f.kinds << kind;
    }
    if (!ZeitraumAusOptionen(a, f.from, f.to)) return ExitAufruf;
    AlarmStore st;
    QList<Event> liste;
    // A missing archive leaves the list empty and still prints normally: no lines and a count of
    // 0, or JSON with an empty events array.
    if (!st.open(a.wert(QStringLiteral("--db")), kv::archive::Archive::Access::Read)) {
        // No archive yet: nothing was judged, so there is nothing to list.
        if (!st.missing()) {
            err() << st.error() << Qt::endl;
            return ExitFehler;
        }
    } else if (!st.list(f, liste)) {
        err() << st.error() << Qt::endl;
        return ExitFehler;
    }
    if (a.hat(QStringLiteral("--json"))) {
        QJsonArray arr;
        for (const Event& e : liste) arr.append(ereignisJson(e));
        out() << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("archive"), st.url()},
                                                             {QStringLiteral("time_zone"), kv::ZeitzonenName()},
                                                             {QStringLiteral("events"), arr}})
                                       .toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // The count covers only the listed events, so it follows the filter.
    int offen = 0;
    for (const Event& e : liste) {
        zeile(e);
        offen += e.acknowledged() ? 0 : 1;
    }
    out() << kv::LeseTextZahl(2166, offen) << Qt::endl;
    return ExitOk;
}

// Opens the archive read-write because judging stores the new events. Each file is loaded and
// judged on its own.
int pruefen(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")});
    if (a.hilfe) return BefehlsHilfe("alarms"), ExitOk;
    if (!a.ok || a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli alarms check [--db URL] FILE..." << Qt::endl;
        return ExitAufruf;
    }
    AlarmStore st;
    if (!oeffnen(st, a.wert(QStringLiteral("--db")), kv::archive::Archive::Access::ReadWrite)) return ExitFehler;
    int rc = ExitOk;
    for (const QString& pfad : a.dateien) {
        kv::LoggerDaten d;
        // A failing file sets the exit status to ExitFehler but does not stop the remaining files.
        if (!DatenDateiLaden(pfad, d)) {
            rc = ExitFehler;
            continue;
        }
        const JudgeResult r = st.judge(d);
        if (!r.ok) {
            err() << pfad << ": " << kv::LeseText(2168).arg(r.error) << Qt::endl;
            rc = ExitFehler;
            continue;
        }
        out() << pfad << ": " << kv::LeseTextZahl(2167, r.raised) << "\n";
        for (const Event& e : r.events) zeile(e);
    }
    // Lines end in "\n" rather than Qt::endl, so the stream is flushed once here.
    out().flush();
    return rc;
}

int quittieren(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db"), QStringLiteral("--comment"), QStringLiteral("--user")});
    if (a.hilfe) return BefehlsHilfe("alarms"), ExitOk;
    QList<qint64> ids;
    bool zahlen = true;
    // The free arguments are the ids. One that is no number or is not positive turns the whole
    // call into a usage error, as does a missing --comment.
    for (const QString& t : a.dateien) {
        bool ok = false;
        const qint64 id = t.toLongLong(&ok);
        zahlen = zahlen && ok && id > 0;
        ids << id;
    }
    if (!a.ok || ids.isEmpty() || !zahlen || !a.hat(QStringLiteral("--comment"))) {
        err() << "usage: korvedat-cli alarms ack ID... --comment TEXT [--user NAME] [--db URL]" << Qt::endl;
        return ExitAufruf;
    }
    AlarmStore st;
    if (!oeffnen(st, a.wert(QStringLiteral("--db")), kv::archive::Archive::Access::ReadWrite)) return ExitFehler;
    int rc = ExitOk;
    // Unknown ids are only reported here: the acknowledgement still runs for the whole list, and
    // the exit status becomes ExitFehler.
    for (qint64 id : ids) {
        Event e;
        if (!st.event(id, e)) {
            err() << "no alarm " << id << Qt::endl;
            rc = ExitFehler;
        }
    }
    // Without --user, currentUser() supplies the name.
    const QString user = a.hat(QStringLiteral("--user")) ? a.wert(QStringLiteral("--user")) : currentUser();
    int n = 0;
    if (!st.acknowledge(ids, user, a.wert(QStringLiteral("--comment")), &n)) {
        err() << st.error() << Qt::endl;
        return ExitFehler;
    }
    // Reports n from acknowledge and the archive-wide number still unacknowledged.
    out() << n << " acknowledged; " << kv::LeseTextZahl(2166, st.unacknowledged()) << Qt::endl;
    return rc;
}

// Delivers the queued notifications and lists what stays undelivered.
int benachrichtigen(const QStringList& args) {
    const Aufruf a = AufrufZerlegen(args, {QStringLiteral("--db")});
    if (a.hilfe) return BefehlsHilfe("alarms"), ExitOk;
    if (!a.ok || !a.dateien.isEmpty()) {
        err() << "usage: korvedat-cli alarms notify [--db URL]" << Qt::endl;
        return ExitAufruf;
    }
    AlarmStore st;
    // The read-only open comes first so that a missing archive ends here with ExitOk before any
    // read-write open.
    if (!st.open(a.wert(QStringLiteral("--db")), kv::archive::Archive::Access::Read)) {
        if (st.missing()) return ExitOk;   // no archive: nothing was ever queued
        err() << st.error() << Qt::endl;
        return ExitFehler;
    }
    // Delivering writes what was delivered: the archive is opened for writing only now.
    if (!oeffnen(st, a.wert(QStringLiteral("--db")), kv::archive::Archive::Access::ReadWrite)) return ExitFehler;
    // The counts go to stdout and r.errors go to stderr.
    const PendingOutcome r = deliverPending(st);
    out() << r.delivered << " delivered, " << r.failed << " undelivered" << Qt::endl;
    for (const QString& f : r.errors) err() << f << Qt::endl;
    QList<AlarmStore::Undelivered> offen;
    // The undelivered list is printed only when the query succeeds. A failing query adds no
    // message and leaves the exit status alone, which rests on r.ok only.
    if (st.undelivered(offen))
        for (const auto& u : offen)
            out() << "undelivered: " << u.target << "  " << describe(u.entry.event) << "  (" << u.attempts << "x: "
                  << u.error << ")\n";
    out().flush();
    return r.ok ? ExitOk : ExitFehler;
}

// Dispatches on the first argument and passes the rest on. An empty or unknown subcommand gives
// the usage line and ExitAufruf.
int alarme(const QStringList& args) {
    const QString unter = args.value(0);
    const QStringList rest = args.mid(1);
    if (unter == u"list") return auflisten(rest);
    if (unter == u"check") return pruefen(rest);
    if (unter == u"ack") return quittieren(rest);
    if (unter == u"notify") return benachrichtigen(rest);
    if (unter == u"target") return AlarmZiele(rest);
    if (unter == u"test") return AlarmTest(rest);
    if (unter == u"--help" || unter == u"-h" || unter == u"help") return BefehlsHilfe("alarms"), ExitOk;
    err() << "usage: korvedat-cli alarms list|check|ack|notify|target|test ... (korvedat-cli help alarms)" << Qt::endl;
    return ExitAufruf;
}

// The help of the target commands lives beside them; put together once at start-up.
const std::string hilfe = std::string(
    "The alarm events kept in the record archive: limit excursions and sensor faults judged from the\n"
    "records (with each channel's alarm limits and delay), the logger's own state and the unattended runs.\n"
    "Every readout, import and autoread judges the records it brings in, once: records that come in again\n"
    "raise nothing twice. Each event is queued for the notification targets that want it.\n"
    "  alarms list    the events, newest first; --open only those not acknowledged, --logger one logger,\n"
    "          --kind the kinds (above, below, sensor-error, device-alarm, low-battery, system-error,\n"
    "          memory-nearly-full, clock-off, silent-logger, run-failed, keep-alive), --from/--to the\n"
    "          period of their start; --json as JSON with ISO 8601 times and their UTC offsets\n"
    "  alarms check FILE...    judges data files and stores the new events (a file read again raises\n"
    "          nothing twice)\n"
    "  alarms ack ID... --comment TEXT    acknowledges events; the user is the login name unless\n"
    "          --user is given\n"
    "  alarms notify    delivers what is queued to every target; what cannot be delivered stays queued\n"
    "          for the next time and is listed as undelivered (a system timer can run it after\n"
    "          \"korvedat-cli autoread run --due\", which delivers by itself too)\n") +
    kAlarmZieleHilfe +
    "URL: the archive as for \"korvedat-cli archive\"; without --db the configured one.\n"
    "Exit status: 0 done (notify, test: everything due was delivered); 1 the archive, a file or a\n"
    "delivery failed, or an ID is not there; 2 wrong arguments.";

// Registers the command with its synopsis, help and handler. hilfe is defined above this in the
// same file, so it is built first. Since hilfe is never changed, the pointer from c_str stays
// valid for the program's life.
const CliBefehl befehl(
    "alarms",
    "alarms list [--open] [--logger ID] [--kind KIND[,KIND]] [--from TIME] [--to TIME] [--json] [--db URL]\n"
    "       alarms check [--db URL] FILE...\n"
    "       alarms ack ID... --comment TEXT [--user NAME] [--db URL]\n"
    "       alarms notify [--db URL]\n"
    "       alarms target list|add|remove ...\n"
    "       alarms test TARGET",
    hilfe.c_str(), alarme);

} // namespace
} // namespace kvcli
