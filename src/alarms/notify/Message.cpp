// What a notification says: the JSON of webhooks and commands, and the e-mail text in the
// user's language.

#include "alarms/notify/Message.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QDateTime>
#include <QJsonArray>
#include <QSysInfo>
#include <QUuid>

namespace kv::alarms {

namespace {

// A time of 0 or less means "not set" and becomes JSON null.
QJsonValue iso(double t) { return t > 0 ? QJsonValue(IsoMitVersatz(t)) : QJsonValue(); }
QJsonValue isoUtc(double t) { return t > 0 ? QJsonValue(IsoUtc(t)) : QJsonValue(); }
QString lesbar(double t) { return IsoMitVersatz(t).replace(u'T', u' '); }
// Twelve significant digits hide binary noise: 0.30000000000000004 is written as 0.3.
QString zahl(double v) { return QString::number(v, 'g', 12); }

bool istExkursion(Kind k) { return k == Kind::Above || k == Kind::Below; }

// Fields shared by every JSON kind: type, program, version and host.
QJsonObject kopf(const QString& type) {
    return QJsonObject{{QStringLiteral("type"), type},
                       {QStringLiteral("program"), QStringLiteral("KORVEDAT")},
                       {QStringLiteral("version"), programVersion()},
                       {QStringLiteral("host"), QSysInfo::machineHostName()}};
}

// Appends one "label: value" line, taking the label from the text table.
void zeile(QString& s, int key, const QString& wert) { s += LeseText(key) + QStringLiteral(": ") + wert + u'\n'; }

// RFC 2047: a header word in UTF-8, base64-encoded, so neither non-ASCII letters nor line breaks
// reach the header raw.
QByteArray kodiertesWort(const QString& text) {
    QByteArray r;
    const QByteArray utf8 = text.toUtf8();
    // Encoded words stay below 76 characters: 45 bytes give 60 base64 characters.
    for (qsizetype i = 0; i < utf8.size();) {
        qsizetype n = std::min<qsizetype>(45, utf8.size() - i);
        // Never split a UTF-8 sequence between two words.
        while (n > 1 && i + n < utf8.size() && (quint8(utf8[i + n]) & 0xC0) == 0x80) --n;
        if (!r.isEmpty()) r += "\r\n ";
        r += "=?UTF-8?B?" + utf8.mid(i, n).toBase64() + "?=";
        i += n;
    }
    return r;
}

} // namespace

QString programVersion() { return QStringLiteral(KV_VERSION); }

// Every key is always present and is null where it does not apply, so receivers see one fixed
// shape. The end fields are filled only for kinds with a duration. durationSeconds appears only
// once the event has an end, rounded to whole seconds.
QJsonObject eventJson(const Event& e, Phase p) {
    QJsonObject o = kopf(QStringLiteral("alarm"));
    const bool mitDauer = hasDuration(e.kind);
    o.insert(QStringLiteral("id"), e.id);
    o.insert(QStringLiteral("logger"), e.logger.toUpper());
    o.insert(QStringLiteral("channel"), e.channel);
    o.insert(QStringLiteral("kind"), kindKey(e.kind));
    o.insert(QStringLiteral("kindText"), kindText(e.kind));
    o.insert(QStringLiteral("phase"), p == Phase::End ? QStringLiteral("end") : QStringLiteral("start"));
    o.insert(QStringLiteral("start"), iso(e.start));
    o.insert(QStringLiteral("startUtc"), isoUtc(e.start));
    o.insert(QStringLiteral("end"), mitDauer ? iso(e.end) : QJsonValue());
    o.insert(QStringLiteral("endUtc"), mitDauer ? isoUtc(e.end) : QJsonValue());
    o.insert(QStringLiteral("durationSeconds"),
             mitDauer && e.end > 0 ? QJsonValue(qint64(qRound64(e.durationSeconds()))) : QJsonValue());
    QJsonValue wert, grenze, extrem, extremZeit, extremZeitUtc, code;
    if (istExkursion(e.kind)) {
        // For an excursion, value repeats the extreme; for a sensor fault it repeats the code.
        wert = extrem = e.extreme;
        grenze = e.limit;
        extremZeit = iso(e.extremeTime);
        extremZeitUtc = isoUtc(e.extremeTime);
    } else if (e.kind == Kind::SensorError) {
        wert = code = e.code;
    }
    o.insert(QStringLiteral("value"), wert);
    o.insert(QStringLiteral("limit"), grenze);
    o.insert(QStringLiteral("extreme"), extrem);
    o.insert(QStringLiteral("extremeTime"), extremZeit);
    o.insert(QStringLiteral("extremeTimeUtc"), extremZeitUtc);
    o.insert(QStringLiteral("code"), code);
    o.insert(QStringLiteral("detail"), e.detail);
    o.insert(QStringLiteral("timeZone"), ZeitzonenName());
    return o;
}

// count always equals the length of the events array.
QJsonObject digestJson(const QList<Notification>& n) {
    QJsonObject o = kopf(QStringLiteral("digest"));
    QJsonArray a;
    for (const Notification& x : n) a.append(eventJson(x.event, x.phase));
    o.insert(QStringLiteral("count"), int(n.size()));
    o.insert(QStringLiteral("events"), a);
    return o;
}

QJsonObject testJson(const QString& targetName) {
    QJsonObject o = kopf(QStringLiteral("test"));
    // The current local time is converted to normal time so that iso and isoUtc get the same kind
    // of time as event times do.
    const double jetzt = OrtszeitZuNormalzeit(Jetzt());
    o.insert(QStringLiteral("target"), targetName);
    o.insert(QStringLiteral("time"), iso(jetzt));
    o.insert(QStringLiteral("timeUtc"), isoUtc(jetzt));
    o.insert(QStringLiteral("text"), LeseText(2104).arg(targetName));
    return o;
}

QString subject(const Notification& n) {
    // Text 2101 is for an end and 2100 for a start, each filled with the kind text and the
    // upper-cased logger.
    return LeseText(n.phase == Phase::End ? 2101 : 2100).arg(kindText(n.event.kind), n.event.logger.toUpper());
}

QString digestSubject(int count) { return LeseTextZahl(2102, count); }

QString body(const Notification& n) {
    const Event& e = n.event;
    QString s = kindText(e.kind) + u'\n';
    zeile(s, 1432, e.logger.toUpper());
    if (e.channel > 0) zeile(s, 2117, QString::number(e.channel));
    zeile(s, 2118, lesbar(e.start));
    // An open event gets the placeholder text 2120 as its end and no duration line.
    if (hasDuration(e.kind)) {
        if (e.end > 0) {
            zeile(s, 2119, lesbar(e.end));
            zeile(s, 2121, DauerText(e.durationSeconds()));
        } else {
            zeile(s, 2119, LeseText(2120));
        }
    }
    if (istExkursion(e.kind)) {
        zeile(s, 2122, zahl(e.limit));
        // The time of the extreme is added in parentheses only when it is known.
        zeile(s, 2123, zahl(e.extreme) + (e.extremeTime > 0 ? QStringLiteral(" (") + lesbar(e.extremeTime) + u')' : QString()));
    }
    if (e.kind == Kind::SensorError) zeile(s, 2124, QString::number(e.code));
    if (!e.detail.isEmpty()) zeile(s, 2125, e.detail);
    return s;
}

QString signature() { return LeseText(2126).arg(programVersion(), QSysInfo::machineHostName()) + u'\n'; }

// Headers end in CRLF. The Message-ID uses the sender's domain, or the fixed fallback domain when
// the sender has no @.
QByteArray mailMessage(const QString& from, const QStringList& to, const QString& subjectText, const QString& bodyText) {
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: " + from.toUtf8() + "\r\n";
    m += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    const QString domain = from.section(u'@', 1);
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' +
         (domain.isEmpty() ? QByteArray("korvedat.invalid") : domain.toUtf8()) + ">\r\n";
    m += "Subject: " + kodiertesWort(subjectText) + "\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: base64\r\n";
    m += "Auto-Submitted: auto-generated\r\n";
    m += "\r\n";
    QString text = bodyText;
    // CRLF is first collapsed to LF and every LF then becomes CRLF, so existing CRLF pairs do not
    // turn into CR CR LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    const QByteArray b64 = text.toUtf8().toBase64();
    // The base64 body is split into 76-character lines. No line can start with a dot, since dots
    // are not part of the base64 alphabet.
    for (qsizetype i = 0; i < b64.size(); i += 76) m += b64.mid(i, 76) + "\r\n";
    return m;
}

} // namespace kv::alarms
