// Notification targets: what each wants, their check, and their place in the program settings.

#include "alarms/notify/Notify.h"

#include "bus/verbindungen/Verbindung.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

namespace kv::alarms {

namespace {

const QString kListe = QStringLiteral("AlarmTargets");
const QString kOptionen = QStringLiteral("AlarmNotification");

QString k(const char* name, int i) { return QLatin1String(name) + QString::number(i); }

bool emailGueltig(const QString& a) {
    // One plain address; no display name, no blanks or line breaks (they would reach the headers).
    static const QRegularExpression re(QStringLiteral(R"(^[^@\s<>,;:"()\[\]\\]+@[A-Za-z0-9.\-\[\]:]+$)"));
    return re.match(a).hasMatch();
}

bool loggerGueltig(const QString& id) {
    static const QRegularExpression re(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    return re.match(id).hasMatch();
}

// An URL of one of the schemes, with a host, and without a password in it.
bool urlPruefen(const QString& text, const QStringList& schemata, QString* error) {
    const QUrl u(text, QUrl::StrictMode);
    if (!u.isValid() || !schemata.contains(u.scheme().toLower()) || u.host().isEmpty() ||
        text.contains(QRegularExpression(QStringLiteral("\\s")))) {
        QStringList erwartet;
        for (const QString& s : schemata) erwartet << s + QStringLiteral("://…");
        if (error) *error = LeseText(2137).arg(text, erwartet.join(QStringLiteral(", ")));
        return false;
    }
    if (!u.password().isEmpty()) {
        // Shown without the password, which must not reach a message either.
        if (error) *error = LeseText(2138).arg(u.toDisplayString(QUrl::RemovePassword));
        return false;
    }
    return true;
}

QStringList liste(const QString& text) {
    QStringList r;
    for (const QString& t : text.split(u',', Qt::SkipEmptyParts))
        if (!t.trimmed().isEmpty()) r << t.trimmed();
    return r;
}

} // namespace

QString typeKey(Target::Type t) {
    switch (t) {
    case Target::Type::Email: return QStringLiteral("email");
    case Target::Type::Webhook: return QStringLiteral("webhook");
    case Target::Type::Command: return QStringLiteral("command");
    }
    return {};
}

bool typeFromKey(const QString& key, Target::Type& t) {
    for (Target::Type x : {Target::Type::Email, Target::Type::Webhook, Target::Type::Command})
        if (key == typeKey(x)) {
            t = x;
            return true;
        }
    return false;
}

bool wants(const Target& t, const Event& e, Phase p) {
    if (!t.kinds.isEmpty() && !t.kinds.contains(e.kind)) return false;
    if (!t.loggers.isEmpty() &&
        std::none_of(t.loggers.begin(), t.loggers.end(),
                     [&](const QString& l) { return l.compare(e.logger, Qt::CaseInsensitive) == 0; }))
        return false;
    if (p == Phase::End) return t.startAndEnd && hasDuration(e.kind);
    return true;
}

bool checkTarget(const Target& t, QString* error) {
    if (t.name.trimmed().isEmpty() || t.name.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")))) {
        if (error) *error = LeseText(2134);
        return false;
    }
    for (const QString& l : t.loggers)
        if (!loggerGueltig(l)) {
            if (error) *error = LeseText(2116).arg(l);
            return false;
        }
    switch (t.type) {
    case Target::Type::Email: {
        const QStringList an = liste(t.address);
        if (an.isEmpty()) {
            if (error) *error = LeseText(2136).arg(t.address);
            return false;
        }
        for (const QString& a : an + (t.sender.isEmpty() ? QStringList() : QStringList{t.sender}))
            if (!emailGueltig(a)) {
                if (error) *error = LeseText(2136).arg(a);
                return false;
            }
        if (t.user.contains(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")))) {
            if (error) *error = LeseText(2137).arg(t.user, QStringLiteral("user"));
            return false;
        }
        return urlPruefen(t.smtpUrl, {QStringLiteral("smtp"), QStringLiteral("smtps")}, error);
    }
    case Target::Type::Webhook:
        return urlPruefen(t.address, {QStringLiteral("http"), QStringLiteral("https")}, error);
    case Target::Type::Command:
        if (t.address.trimmed().isEmpty()) {
            if (error) *error = LeseText(2137).arg(t.address, QStringLiteral("/path/to/program"));
            return false;
        }
        return true;
    }
    return false;
}

QString passwordKey(const QString& targetName) { return QStringLiteral("alarm-target:") + targetName.trimmed(); }

int findTarget(const QList<Target>& t, const QString& name) {
    for (int i = 0; i < t.size(); ++i)
        if (NamenGleich(t[i].name.trimmed(), name.trimmed())) return i;
    return -1;
}

QList<Target> loadTargets() {
    QList<Target> r;
    const int n = Speicher::LeseZahl(kApp, kListe, QStringLiteral("Count"), 0);
    for (int i = 1; i <= n && i <= 1000; ++i) {
        auto lesen = [&](const char* name) { return Speicher::Lesen(kApp, kListe, k(name, i)); };
        Target t;
        t.name = lesen("Name");
        if (t.name.isEmpty() || !typeFromKey(lesen("Type"), t.type)) continue;
        t.address = lesen("Address");
        for (const QJsonValue& v : QJsonDocument::fromJson(lesen("Arguments").toUtf8()).array())
            t.arguments << v.toString();
        t.smtpUrl = lesen("SmtpUrl");
        t.user = lesen("User");
        t.sender = lesen("Sender");
        t.caFile = lesen("CaFile");
        for (const QString& key : liste(lesen("Kinds"))) {
            Kind kind;
            if (kindFromKey(key, kind)) t.kinds.insert(kind);
        }
        t.loggers = liste(lesen("Loggers"));
        t.startAndEnd = Speicher::LeseWahr(kApp, kListe, k("StartAndEnd", i), false);
        t.created = QDateTime::fromString(lesen("Created"), Qt::ISODateWithMs);
        r << t;
    }
    return r;
}

bool saveTargets(const QList<Target>& targets, QString* error) {
    for (int i = 0; i < targets.size(); ++i) {
        if (!checkTarget(targets[i], error)) return false;
        if (findTarget(targets, targets[i].name) != i) {
            if (error) *error = LeseText(2135).arg(targets[i].name.trimmed());
            return false;
        }
    }
    Speicher::Buendel buendel;
    SpeicherFehler f;
    bool ok = Speicher::AbschnittLoeschen(kApp, kListe, &f);
    for (int i = 1; ok && i <= targets.size(); ++i) {
        const Target& t = targets[i - 1];
        auto w = [&](const char* name, const QString& v) {
            if (ok) ok = Speicher::Schreiben(kApp, kListe, k(name, i), v, &f);
        };
        QStringList kinds;
        for (Kind kind : t.kinds) kinds << kindKey(kind);
        kinds.sort();
        QStringList loggers;
        for (const QString& l : t.loggers) loggers << l.toUpper();
        w("Name", t.name.trimmed());
        w("Type", typeKey(t.type));
        w("Address", t.address.trimmed());
        w("Arguments", QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(t.arguments)).toJson(QJsonDocument::Compact)));
        w("SmtpUrl", t.smtpUrl.trimmed());
        w("User", t.user);
        w("Sender", t.sender.trimmed());
        w("CaFile", t.caFile);
        w("Kinds", kinds.join(u','));
        w("Loggers", loggers.join(u','));
        w("StartAndEnd", Speicher::WahrText(t.startAndEnd));
        // A target saved without a time (made by a program before this one) counts from now.
        w("Created", (t.created.isValid() ? t.created : QDateTime::currentDateTimeUtc()).toUTC().toString(Qt::ISODateWithMs));
    }
    if (ok) ok = Speicher::Schreiben(kApp, kListe, QStringLiteral("Count"), QString::number(targets.size()), &f);
    if (ok) ok = buendel.abschliessen(&f);
    if (!ok && error) *error = LeseText(784) + u' ' + QString::number(f.nummer) + QStringLiteral(": ") + f.beschreibung;
    return ok;
}

int deliveryTimeout() {
    const int s = Speicher::LeseZahl(kApp, kOptionen, QStringLiteral("Timeout"), 30);
    return s > 0 ? std::min(s, 3600) : 30;
}

int digestAbove() {
    const int n = Speicher::LeseZahl(kApp, kOptionen, QStringLiteral("DigestAbove"), 5);
    return n >= 0 ? n : 5;
}

} // namespace kv::alarms
