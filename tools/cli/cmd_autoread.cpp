// korvedat-cli autoread: lists the stored autoread operations and runs them without a display,
// with the same run as the program (for a system timer).

#include "CliBefehl.h"

#include <QFileInfo>

#include "alarms/AlarmStore.h"
#include "alarms/notify/Pending.h"
#include "autoread/AutoreadOperation.h"
#include "autoread/AutoreadRun.h"
#include "autoread/AutoreadSchedule.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvcli {

namespace {

using namespace kv::autoread;

// A clock time (the schedule's nominal times are clock times) in ISO 8601 with its UTC offset.
QJsonValue isoOrtszeit(double ort) { return ort > 0 ? QJsonValue(kv::IsoMitVersatz(kv::OrtszeitZuNormalzeit(ort))) : QJsonValue(); }

// Writes the --json form of list and returns ExitOk. The caller passes jetzt so that every due
// flag is judged against one instant. next is the pending nominal time as ISO 8601 text, or null
// when it is zero or below.
int listeJson(const QList<Operation>& ops, double jetzt) {
    QJsonArray liste;
    for (const Operation& op : ops) {
        QJsonArray logger;
        // Logger addresses stay JSON numbers here, while the text form joins them with commas.
        for (const LoggerRef& l : op.loggers) logger.append(l.address);
        liste.append(QJsonObject{{QStringLiteral("name"), op.name},
                                 {QStringLiteral("active"), op.active},
                                 {QStringLiteral("connection"), op.connection},
                                 {QStringLiteral("addresses"), logger},
                                 {QStringLiteral("schedule"), scheduleText(op)},
                                 {QStringLiteral("next"), isoOrtszeit(pendingNominal(op))},
                                 {QStringLiteral("due"), isDue(op, jetzt)}});
    }
    // With no operations this still writes an object with an empty operations array, unlike the
    // text form, which reports on stderr.
    out() << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("time_zone"), kv::ZeitzonenName()},
                                                         {QStringLiteral("operations"), liste}})
                                   .toJson(QJsonDocument::Indented));
    return ExitOk;
}

// Accepts either no argument or exactly --json. Example: "list --json x" leaves json false, and
// since args.first() is "--json", the message reads "unknown argument --json".
int liste(const QStringList& args) {
    const bool json = args.size() == 1 && args.first() == u"--json";
    if (!args.isEmpty() && !json) {
        err() << "unknown argument " << args.first() << Qt::endl;
        return ExitAufruf;
    }
    const QList<Operation> ops = loadOperations();
    if (json) return listeJson(ops, kv::Jetzt());
    // Having no operation is reported on stderr, but the exit code stays ExitOk.
    if (ops.isEmpty()) {
        err() << "no autoread operation is set up" << Qt::endl;
        return ExitOk;
    }
    const double jetzt = kv::Jetzt();
    // The header columns are texts from the program's text table, in the same order as the fields
    // of each row below.
    out() << kv::LeseText(934) << '\t' << kv::LeseText(1719) << '\t' << kv::LeseText(1716) << '\t' << kv::LeseText(1717) << '\t'
          << kv::LeseText(1718) << '\t' << kv::LeseText(1715) << '\n';
    for (const Operation& op : ops) {
        QStringList logger;
        for (const LoggerRef& l : op.loggers) logger << QString::number(l.address);
        // The next nominal time prints through DatumZeitText, and a trailing " *" marks an
        // operation that is due at jetzt.
        const double naechste = pendingNominal(op);
        out() << op.name << '\t' << kv::LeseText(op.active ? 1729 : 1730) << '\t' << op.connection << '\t' << logger.join(u',')
              << '\t' << scheduleText(op) << '\t' << kv::DatumZeitText(naechste) << (isDue(op, jetzt) ? " *" : "") << '\n';
    }
    return ExitOk;
}

// Delivers the alarm notifications the queue holds (the runs' new events and what failed before);
// false when something stays undelivered, which is said on stderr.
bool alarmeZustellen() {
    // The first open is read-only. If it fails, the function returns whatever missing() reports,
    // without printing anything. Only when it succeeds does the default open follow, which
    // delivery needs; its error is printed.
    kv::alarms::AlarmStore st;
    if (!st.open({}, kv::archive::Archive::Access::Read)) return st.missing();
    if (!st.open()) {
        err() << st.error() << Qt::endl;
        return false;
    }
    // Every delivery error is printed on its own line. r.ok alone decides the result.
    const kv::alarms::PendingOutcome r = kv::alarms::deliverPending(st);
    for (const QString& f : r.errors) err() << f << Qt::endl;
    return r.ok;
}

// Parses the options by hand. --operation and --lock-wait take the next argument, which the loop
// skips through ++i. sperreWarten defaults to 900 seconds, the default given in the help text.
int ausfuehren(const QStringList& args) {
    QString name;
    bool alle = false, faellig = false, fortschritt = false;
    int sperreWarten = 900;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--operation" || a == u"--lock-wait") {
            if (i + 1 >= args.size()) {
                err() << "option " << a << " needs a value" << Qt::endl;
                return ExitAufruf;
            }
            const QString v = args[++i];
            if (a == u"--operation") {
                name = v;
            } else {
                bool ok = false;
                // The value must parse as an integer of zero or more. "--lock-wait 0" is accepted;
                // "-5" and "abc" are argument errors.
                sperreWarten = v.toInt(&ok);
                if (!ok || sperreWarten < 0) {
                    err() << "--lock-wait needs a number of seconds, not " << v << Qt::endl;
                    return ExitAufruf;
                }
            }
        } else if (a == u"--all") {
            alle = true;
        } else if (a == u"--due") {
            faellig = true;
        } else if (a == u"--progress") {
            fortschritt = true;
        } else {
            err() << "unknown argument " << a << Qt::endl;
            return ExitAufruf;
        }
    }
    // --operation and --all exclude each other. --due combines with either, or stands alone as
    // "every active one".
    if (!name.isEmpty() && alle) {
        err() << "--operation and --all exclude each other" << Qt::endl;
        return ExitAufruf;
    }
    if (name.isEmpty() && !alle && !faellig) {
        err() << "say which: --operation NAME, --all or --due" << Qt::endl;
        return ExitAufruf;
    }
    QList<Operation> ops = loadOperations();
    QList<int> auswahl;
    // A named operation is taken even when it is inactive. Otherwise only active operations are
    // chosen.
    if (!name.isEmpty()) {
        const int i = findOperation(ops, name);
        if (i < 0) {
            err() << "no autoread operation is called " << name << Qt::endl;
            return ExitAufruf;
        }
        auswahl << i;
    } else {
        for (int i = 0; i < ops.size(); ++i)
            if (ops[i].active) auswahl << i;
    }
    const double jetzt = kv::Jetzt();
    // The --due filter judges every operation against the same jetzt. Example: "--operation X
    // --due" with X not due leaves the selection empty.
    if (faellig) auswahl.removeIf([&](int i) { return !isDue(ops[i], jetzt); });
    // When nothing is to run, the exit code depends on the delivery of queued alarms alone.
    if (auswahl.isEmpty()) {
        err() << "no autoread operation is due" << Qt::endl;
        // What an earlier run could not deliver is tried again at every call.
        return alarmeZustellen() ? ExitOk : ExitFehler;
    }
    bool ok = true;
    for (int i : auswahl) {
        RunOptions o;
        o.lockWaitSeconds = sperreWarten;
        // skipIfDone is set only with --due, matching the help text's "remembered as done".
        o.skipIfDone = faellig;
        o.reportLine = [](const QString& z) { out() << z << Qt::endl; };
        if (fortschritt) {
            // Each operation gets its own counter, starting at -1. Because -1/10 truncates to 0 in
            // C++, values 0 to 9 return early and the first line comes at 10. After that, one line
            // is printed per change of the tens digit, so 10, 15 and 19 print once, at 10.
            auto letzter = std::make_shared<int>(-1);
            o.progress = [letzter](int p, const QString& text) {
                if (p / 10 == *letzter / 10) return;
                *letzter = p;
                err() << p << " % " << text << Qt::endl;
            };
        }
        // Each run is given the nominal time latestNominalUpTo yields for jetzt.
        const RunResult r = runOperation(ops[i], latestNominalUpTo(ops[i], jetzt), o);
        // A failed operation makes the whole run fail, but the remaining operations still run.
        ok = ok && r.ok;
    }
    // Delivery is tried after the runs even when one failed. ExitOk needs both the runs and the
    // delivery to succeed.
    const bool zugestellt = alarmeZustellen();
    return ok && zugestellt ? ExitOk : ExitFehler;
}

// --settings-dir may appear anywhere. It is removed together with its value before dispatch, so
// the list and run parsers never see it. SetzeVerzeichnis has to come before loadOperations for
// the operations to be read from that folder.
int autoread(const QStringList& argsMitOrdner) {
    // The program keeps its settings (and so its operations) in a folder of its own when it was
    // started with --settings-dir; the same option here reads and updates that folder.
    QStringList args = argsMitOrdner;
    const qsizetype o = args.indexOf(QStringLiteral("--settings-dir"));
    if (o >= 0) {
        const QString ordner = args.value(o + 1);
        // Example: "--settings-dir" as the last argument gives an empty ordner, and the message
        // then omits the ", not" part.
        if (ordner.isEmpty() || !QFileInfo(ordner).isDir()) {
            err() << "--settings-dir needs an existing folder" << (ordner.isEmpty() ? QString() : QStringLiteral(", not ") + ordner)
                  << Qt::endl;
            return ExitAufruf;
        }
        kv::Speicher::SetzeVerzeichnis(QFileInfo(ordner).absoluteFilePath());
        // The folder is stored as an absolute path, so a relative argument resolves against the
        // current directory.
        args.remove(o, 2);
    }
    const QString was = args.value(0);
    if (was == u"list") return liste(args.mid(1));
    if (was == u"run") return ausfuehren(args.mid(1));
    err() << (was.isEmpty() ? QStringLiteral("autoread needs list or run") : QStringLiteral("unknown autoread command ") + was)
          << "; see korvedat-cli help autoread" << Qt::endl;
    return ExitAufruf;
}

// Ties the name "autoread" to its synopsis, its help text and autoread.
const CliBefehl befehl(
    "autoread", "autoread list [--json] | run [--operation NAME | --all] [--due] [--lock-wait SECONDS] [--progress] [--settings-dir DIR]",
    "Lists the autoread operations set up in the program (Configuration > Autoread Function) and runs\n"
    "them without a display, with the same readout and the same saving as the program: for a system\n"
    "timer that calls 'korvedat-cli autoread run --due' every few minutes (docs/autoread.md).\n"
    "\n"
    "  list               every operation: name, active, connection, logger addresses, schedule, and\n"
    "                     the next nominal time (marked * when it is due now); --json: one JSON\n"
    "                     object (time_zone, operations[] with name, active, connection, addresses,\n"
    "                     schedule, next in ISO 8601 with UTC offset, due)\n"
    "  run                runs operations; each writes its report lines to standard output (and to\n"
    "                     its report file, when it has one)\n"
    "  --operation NAME   the operation of that name (also when it is deactivated)\n"
    "  --all              every active operation\n"
    "  --due              only those whose nominal time has come (alone: every active one that is\n"
    "                     due); it is then remembered as done, as in the program\n"
    "  --lock-wait S      how long to wait for another run on the same line (default 900 seconds)\n"
    "  --progress         show the progress of each readout on stderr\n"
    "  --settings-dir DIR the settings folder of a program started with --settings-dir DIR\n"
    "\n"
    "Questions a logger window would ask (clock deviation, system error) are answered No.\n"
    "Dial-up connections log in with the password stored for the connection; under systemd (or\n"
    "with CREDENTIALS_DIRECTORY set) a file korvedat.dialup.NAME there, readable by the user alone,\n"
    "gives it first: a server without a desktop session has no credential store.\n"
    "\n"
    "Exit status: 0 every logger of the run was read and saved (also: nothing was due); 1 a logger\n"
    "could not be read or saved, a connection could not be opened, or the report file or the settings\n"
    "(what the run remembers) could not be written; 2 wrong arguments.",
    autoread);

} // namespace
} // namespace kvcli
