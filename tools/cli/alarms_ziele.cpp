// korvedat-cli alarms target|test: sets up the notification targets and sends a test message.

#include "alarms_ziele.h"

#include "CliBefehl.h"

#include "alarms/notify/Notify.h"
#include "bus/verbindungen/PasswortSpeicher.h"
#include "shell/core/Texte.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace kvcli {

using namespace kv::alarms;

// Help for the target and test sub-commands; every option named here is parsed by hinzufuegen
// below.
const char* const kAlarmZieleHilfe =
    "  alarms target list [--json]\n"
    "      Lists the notification targets: name, type, address, and the events each wants.\n"
    "  alarms target add [OPTIONS] email ADDRESS[,ADDRESS...] --smtp URL [--user NAME] [--from ADDRESS]\n"
    "  alarms target add [OPTIONS] webhook URL\n"
    "  alarms target add [OPTIONS] command PROGRAM [ARG...]\n"
    "      Adds a target. E-mail goes over SMTP: --smtp smtps://HOST:PORT (TLS) or smtp://HOST:PORT\n"
    "      (STARTTLS; required when logging in). With --user the password is read from standard\n"
    "      input and kept in the credential store, never in the settings. A webhook gets an HTTP\n"
    "      POST with the event as JSON; a command is run without a shell with the event as JSON\n"
    "      on its standard input (everything after PROGRAM is its arguments).\n"
    "      OPTIONS: --name NAME (default: the address or program)\n"
    "               --kinds KIND[,KIND...] (default: every kind; above, below, sensor-error, ...)\n"
    "               --loggers ID[,ID...] (8 hex digits; default: every logger)\n"
    "               --end (also when an event ends; default: when it begins only)\n"
    "               --ca-file FILE (certificates to trust besides the system's)\n"
    "  alarms target remove NAME\n"
    "      Removes a target and its kept password.\n"
    "  alarms test TARGET\n"
    "      Sends a test message to the target. Exit status 0 only when it was delivered.\n";

namespace {

// Builds one tab-separated line: name, type, address, wanted kinds, loggers and phases, where "*"
// stands for an empty list meaning every kind or every logger.
QString einzeilig(const Target& t) {
    QString adresse = t.address;
    if (t.type == Target::Type::Email) {
        // The password is stripped from the SMTP URL before it is shown.
        adresse += QStringLiteral(" via ") + QUrl(t.smtpUrl).toDisplayString(QUrl::RemovePassword);
        if (!t.user.isEmpty()) adresse += QStringLiteral(" user ") + t.user;
    } else if (t.type == Target::Type::Command && !t.arguments.isEmpty()) {
        adresse += u' ' + t.arguments.join(u' ');
    }
    QStringList kinds;
    for (Kind k : t.kinds) kinds << kindKey(k);
    // Sorting makes the output the same however the set orders its kinds.
    kinds.sort();
    return t.name + u'\t' + typeKey(t.type) + u'\t' + adresse + QStringLiteral("\tkinds=") +
           (kinds.isEmpty() ? QStringLiteral("*") : kinds.join(u',')) + QStringLiteral("\tloggers=") +
           (t.loggers.isEmpty() ? QStringLiteral("*") : t.loggers.join(u',')) + QStringLiteral("\tphases=") +
           (t.startAndEnd ? QStringLiteral("start,end") : QStringLiteral("start"));
}

// Holds the same fields as einzeilig, but empty kind and logger lists stay empty arrays instead of
// "*"; type-specific fields appear only for their type.
QJsonObject alsJson(const Target& t) {
    QJsonArray kinds;
    QStringList k;
    for (Kind x : t.kinds) k << kindKey(x);
    k.sort();
    for (const QString& s : k) kinds.append(s);
    QJsonObject o{{QStringLiteral("name"), t.name},
                  {QStringLiteral("type"), typeKey(t.type)},
                  {QStringLiteral("address"), t.address},
                  {QStringLiteral("kinds"), kinds},
                  {QStringLiteral("loggers"), QJsonArray::fromStringList(t.loggers)},
                  {QStringLiteral("startAndEnd"), t.startAndEnd}};
    // The SMTP URL is shown without its password here as well.
    if (t.type == Target::Type::Email) {
        o.insert(QStringLiteral("smtp"), QUrl(t.smtpUrl).toDisplayString(QUrl::RemovePassword));
        o.insert(QStringLiteral("user"), t.user);
        o.insert(QStringLiteral("from"), t.sender);
    }
    if (t.type == Target::Type::Command) o.insert(QStringLiteral("arguments"), QJsonArray::fromStringList(t.arguments));
    if (!t.caFile.isEmpty()) o.insert(QStringLiteral("caFile"), t.caFile);
    return o;
}

int liste(const QStringList& args) {
    // Only the single argument "--json" is accepted; anything else, or more, is a usage error with
    // exit status 2.
    const bool json = args == QStringList{QStringLiteral("--json")};
    if (!args.isEmpty() && !json) {
        err() << "unknown argument " << args.first() << Qt::endl;
        return ExitAufruf;
    }
    const QList<Target> ziele = loadTargets();
    if (json) {
        QJsonArray a;
        for (const Target& t : ziele) a.append(alsJson(t));
        out() << QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("targets"), a}}).toJson(QJsonDocument::Indented));
        return ExitOk;
    }
    // With no targets the note goes to standard error, so standard output stays empty and the
    // status is still 0.
    if (ziele.isEmpty()) err() << "no notification target is set up" << Qt::endl;
    for (const Target& t : ziele) out() << einzeilig(t) << '\n';
    return ExitOk;
}

// The password, from standard input only (a command line is visible to other users of the
// machine). The line end is not part of it.
bool passwortLesen(QString& pw) {
    QFile ein;
    if (!ein.open(stdin, QIODevice::ReadOnly)) return false;
    QByteArray zeile = ein.readLine();
    // An empty result means standard input ended without a line; a bare line end is not empty and
    // yields an empty password.
    if (zeile.isEmpty()) return false;
    while (zeile.endsWith('\n') || zeile.endsWith('\r')) zeile.chop(1);
    pw = QString::fromLocal8Bit(zeile);
    return true;
}

// Options may stand anywhere before the program; the first other word is the type, the second the
// address, and a third is an error unless the type is command.
int hinzufuegen(const QStringList& args) {
    Target t;
    bool typGesetzt = false, adresseGesetzt = false;
    QString name;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // A command's arguments are its own, whatever they look like.
        if (typGesetzt && adresseGesetzt && t.type == Target::Type::Command) {
            t.arguments = args.mid(i);
            break;
        }
        if (a.startsWith(QStringLiteral("--"))) {
            // --end is the only option without a value.
            if (a == u"--end") {
                t.startAndEnd = true;
                continue;
            }
            static const QStringList mitWert{"--name", "--kinds", "--loggers", "--ca-file", "--smtp", "--user", "--from"};
            if (!mitWert.contains(a)) {
                err() << "unknown option " << a << Qt::endl;
                return ExitAufruf;
            }
            if (i + 1 >= args.size()) {
                err() << "option " << a << " needs a value" << Qt::endl;
                return ExitAufruf;
            }
            // The increment consumes the value so it is not taken as the type or address.
            const QString v = args[++i];
            if (a == u"--name") {
                name = v;
            } else if (a == u"--kinds") {
                // Empty parts between commas are skipped; one unknown kind aborts the whole
                // command, and a repeated --kinds adds to the set.
                for (const QString& s : v.split(u',', Qt::SkipEmptyParts)) {
                    Kind k;
                    if (!kindFromKey(s.trimmed(), k)) {
                        err() << "unknown kind " << s << Qt::endl;
                        return ExitAufruf;
                    }
                    t.kinds.insert(k);
                }
            } else if (a == u"--loggers") {
                // Logger IDs are trimmed and upper-cased; a repeated --loggers appends.
                for (const QString& s : v.split(u',', Qt::SkipEmptyParts)) t.loggers << s.trimmed().toUpper();
            } else if (a == u"--ca-file") {
                // Made absolute so the file is found later whatever the working directory is then.
                t.caFile = QFileInfo(v).absoluteFilePath();
            } else if (a == u"--smtp") {
                t.smtpUrl = v;
            } else if (a == u"--user") {
                t.user = v;
            } else {
                t.sender = v;
            }
            continue;
        }
        if (!typGesetzt) {
            if (!typeFromKey(a, t.type)) {
                err() << "the type is email, webhook or command, not " << a << Qt::endl;
                return ExitAufruf;
            }
            typGesetzt = true;
        } else if (!adresseGesetzt) {
            t.address = a;
            adresseGesetzt = true;
        } else {
            err() << "unknown argument " << a << Qt::endl;
            return ExitAufruf;
        }
    }
    if (!typGesetzt || !adresseGesetzt) {
        err() << "say what to add: email ADDRESS --smtp URL, webhook URL or command PROGRAM" << Qt::endl;
        return ExitAufruf;
    }
    // SMTP, user and sender options on a webhook or command target are a usage error rather than
    // silently kept.
    if (t.type != Target::Type::Email && (!t.smtpUrl.isEmpty() || !t.user.isEmpty() || !t.sender.isEmpty())) {
        err() << "--smtp, --user and --from belong to an email target" << Qt::endl;
        return ExitAufruf;
    }
    if (t.type == Target::Type::Email && t.smtpUrl.isEmpty()) {
        err() << "an email target needs --smtp URL" << Qt::endl;
        return ExitAufruf;
    }
    // Without --name the address is the name; a given name is trimmed, the address is not.
    t.name = name.isEmpty() ? t.address : name.trimmed();
    QString fehler;
    // A target that fails the check is an error with status 1, not a usage error.
    if (!checkTarget(t, &fehler)) {
        err() << fehler << Qt::endl;
        return ExitFehler;
    }
    QList<Target> ziele = loadTargets();
    // A second target with an existing name is refused before any password is stored.
    if (findTarget(ziele, t.name) >= 0) {
        err() << kv::LeseText(2135).arg(t.name) << Qt::endl;
        return ExitFehler;
    }
    ziele << t;
    const QString schluessel = passwordKey(t.name);
    // The password is stored before the list is saved, so a failed save can remove it again below.
    if (!t.user.isEmpty()) {
        QString pw;
        if (!passwortLesen(pw)) {
            err() << "--user NAME reads the password from standard input, which gave none" << Qt::endl;
            // A missing password is a usage error because --user asked for one.
            return ExitAufruf;
        }
        const auto s = kv::Passwoerter().speichern(schluessel, pw);
        if (s != kv::PasswortSpeicher::Status::Ok) {
            // A credential store that is not available gets its own message, apart from other
            // failures.
            err() << kv::LeseText(s == kv::PasswortSpeicher::Status::NichtVerfuegbar ? 1302 : 1447) << Qt::endl;
            return ExitFehler;
        }
    }
    if (!saveTargets(ziele, &fehler)) {
        // Removes the password just stored so no kept password is left without its target.
        if (!t.user.isEmpty()) kv::Passwoerter().loeschen(schluessel);
        err() << fehler << Qt::endl;
        return ExitFehler;
    }
    // Echoes the new target in list form as confirmation.
    out() << einzeilig(t) << '\n';
    return ExitOk;
}

// The list is saved before the password is removed, so a failed save leaves target and password
// both in place.
int entfernen(const QStringList& args) {
    if (args.size() != 1) {
        err() << "say which target: alarms target remove NAME" << Qt::endl;
        return ExitAufruf;
    }
    QList<Target> ziele = loadTargets();
    const int i = findTarget(ziele, args[0]);
    if (i < 0) {
        err() << kv::LeseText(2139).arg(args[0]) << Qt::endl;
        return ExitFehler;
    }
    const Target t = ziele.takeAt(i);
    QString fehler;
    if (!saveTargets(ziele, &fehler)) {
        err() << fehler << Qt::endl;
        return ExitFehler;
    }
    if (!t.user.isEmpty()) {
        const auto s = kv::Passwoerter().loeschen(passwordKey(t.name));
        // A store that is not available is ignored; other failures only warn, and the status stays
        // 0.
        if (s != kv::PasswortSpeicher::Status::Ok && s != kv::PasswortSpeicher::Status::NichtVerfuegbar)
            err() << kv::LeseText(1447) << Qt::endl;
    }
    return ExitOk;
}

} // namespace

// Passes everything after the sub-command word to list, add or remove.
int AlarmZiele(const QStringList& args) {
    const QString was = args.value(0);
    if (was == u"list") return liste(args.mid(1));
    if (was == u"add") return hinzufuegen(args.mid(1));
    if (was == u"remove") return entfernen(args.mid(1));
    err() << (was.isEmpty() ? QStringLiteral("alarms target needs list, add or remove")
                            : QStringLiteral("unknown alarms target command ") + was)
          << Qt::endl;
    return ExitAufruf;
}

// Exit status 0 only when sendTest reports delivery; on failure its error text goes to standard
// error.
int AlarmTest(const QStringList& args) {
    if (args.size() != 1) {
        err() << "say which target: alarms test TARGET" << Qt::endl;
        return ExitAufruf;
    }
    const QList<Target> ziele = loadTargets();
    const int i = findTarget(ziele, args[0]);
    if (i < 0) {
        err() << kv::LeseText(2139).arg(args[0]) << Qt::endl;
        return ExitFehler;
    }
    const DeliveryResult r = sendTest(ziele[i]);
    if (!r.ok) {
        err() << r.error << Qt::endl;
        return ExitFehler;
    }
    // Prints the target's name and "ok", tab-separated.
    out() << ziele[i].name << "\tok\n";
    return ExitOk;
}

} // namespace kvcli
