#pragma once
// Alarm notifications: the targets a user sets up (e-mail over SMTP, an HTTP(S) webhook, a local
// command) and the delivery of events to them. Delivery is blocking and bounded by a timeout; it
// never drops a notification on its own: the caller keeps what failed and hands it in again at the
// next run (docs/alarms.md, "Notifications").
//
// Passwords of e-mail targets live in the credential store (kv::Passwoerter()) under
// passwordKey(name), never in the settings, and never appear in an error text.

#include "alarms/AlarmEvent.h"
#include "alarms/AlarmText.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kv::alarms {

struct Notification {
    qint64 id = 0; // the queue's row
    Event event;
    Phase phase = Phase::Start;
};

struct Target {
    QString name; // unique (compared without regard to case), the user's word for it
    enum class Type { Email, Webhook, Command } type = Type::Email;
    QString address;        // e-mail: recipient(s), comma-separated; webhook: URL; command: program
    QStringList arguments;  // command
    QString smtpUrl, user, sender; // e-mail (smtp://host:port with STARTTLS, smtps://host:port)
    QString caFile;         // certificates to trust besides the system's (a site's own CA); empty: the system's
    QSet<Kind> kinds;       // empty: every kind
    QStringList loggers;    // 8 hex digit IDs; empty: every logger
    bool startAndEnd = false; // false: start only
    // When it was set up (UTC): a target is told of what was queued from then on, not of the past.
    QDateTime created;
};

QString typeKey(Target::Type t);            // "email", "webhook", "command"
bool typeFromKey(const QString& key, Target::Type& t);

// Whether the target wants to hear of this event in this phase (its kinds, loggers and phases).
// Moments (events without a duration) have a start only.
bool wants(const Target& t, const Event& e, Phase p);

// Checks one target on its own (name, address form, no password inside a URL); the message
// says what is wrong, in the user's language.
bool checkTarget(const Target& t, QString* error);

QList<Target> loadTargets(); // from the program settings
// Checks every target and that no two share a name, then replaces the stored list as one write.
bool saveTargets(const QList<Target>& t, QString* error);
int findTarget(const QList<Target>& t, const QString& name); // -1 when there is none

// The credential store's key of an e-mail target's password.
QString passwordKey(const QString& targetName);

// Settings of the delivery (section "AlarmNotification"): seconds each delivery may take
// (default 30) and the number of messages above which a target gets one digest (default 5).
int deliveryTimeout();
int digestAbove();

// The event as JSON for webhooks and commands, documented field by field in docs/alarms.md.
QJsonObject eventJson(const Event& e, Phase p);

struct DeliveryResult {
    bool ok = false;
    QString error; // in the user's language; never holds a password
};

// Delivers to one target; returns one result per notification, in order. Notifications of the same
// stored event go as one message (its latest phase). More than digestAbove messages at once go as
// one digest (all ok or all failed together). The caller has already chosen what the target wants.
QList<DeliveryResult> deliver(const Target& t, const QList<Notification>& n, int digestAbove = 5);
DeliveryResult sendTest(const Target& t);

} // namespace kv::alarms
