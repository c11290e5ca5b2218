#pragma once
// The texts and bodies of notifications (used by the delivery; Notify.h has the public part).

#include "alarms/notify/Notify.h"

#include <QByteArray>

namespace kv::alarms {

QString programVersion();
QJsonObject digestJson(const QList<Notification>& n);   // {"type": "digest", "count", "events": [...]}
QJsonObject testJson(const QString& targetName);        // {"type": "test", ...}

// E-mail texts in the user's language.
QString subject(const Notification& n);
QString digestSubject(int count);
QString body(const Notification& n);
QString signature();
// A complete RFC 5322 message: UTF-8 subject as encoded words, the body in base64.
QByteArray mailMessage(const QString& from, const QStringList& to, const QString& subjectText, const QString& bodyText);

} // namespace kv::alarms
