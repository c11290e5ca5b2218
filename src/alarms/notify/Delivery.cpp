// Delivery of notifications: SMTP and HTTP through libcurl, a command through QProcess (no shell).
// Every delivery is bounded by the timeout setting; whatever fails is reported, never dropped.

#include "alarms/notify/Message.h"
#include "alarms/notify/Notify.h"

#include "bus/verbindungen/PasswortSpeicher.h"
#include "shell/core/Texte.h"

#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <memory>

namespace kv::alarms {

namespace {

// The function-local static runs curl_global_init once, before the first handle, and
// curl_global_cleanup at program exit.
void curlBereit() {
    struct Global {
        Global() { curl_global_init(CURL_GLOBAL_DEFAULT); }
        ~Global() { curl_global_cleanup(); }
    };
    static Global g;
}

// The message being uploaded and how many of its bytes libcurl has taken so far.
struct Quelle {
    QByteArray daten;
    qsizetype pos = 0;
};

// Upload read callback: copies up to size*count bytes from the current position. It returns 0 once
// everything has been handed over, which tells libcurl the upload is complete.
size_t lesen(char* puffer, size_t groesse, size_t anzahl, void* p) {
    auto* q = static_cast<Quelle*>(p);
    const qsizetype n = std::min<qsizetype>(qsizetype(groesse * anzahl), q->daten.size() - q->pos);
    memcpy(puffer, q->daten.constData() + q->pos, size_t(n));
    q->pos += n;
    return size_t(n);
}

// Response bodies are swallowed. Returning the full count keeps libcurl from treating the write as
// failed, and without a callback it would write them to stdout.
size_t verwerfen(char*, size_t groesse, size_t anzahl, void*) { return groesse * anzahl; }

// The server a message went to, for the error: scheme, host and port only (no login, and no path,
// where a webhook's secret token often sits).
QString server(const QString& url) {
    // QUrl gives a port of -1 when the URL names none, so the port appears only when one was given
    // explicitly.
    const QUrl u(url.trimmed());
    return u.port() > 0 ? QStringLiteral("%1://%2:%3").arg(u.scheme(), u.host()).arg(u.port())
                        : QStringLiteral("%1://%2").arg(u.scheme(), u.host());
}

// Every failure text names the target, wrapped by text 2127.
DeliveryResult fehlschlag(const Target& t, const QString& grund) {
    return DeliveryResult{false, LeseText(2127).arg(t.name, grund)};
}

// A password must never reach a message, even if a server or library echoed it.
QString ohne(QString text, const QString& geheim) {
    if (!geheim.isEmpty()) text.replace(geheim, QStringLiteral("***"));
    return text;
}

// Owns one easy handle and its string list, freeing both when it goes out of scope. h stays null
// if curl_easy_init fails, and every caller checks for that. The error buffer is a member because
// libcurl keeps writing into it for the handle's whole life.
struct Curl {
    CURL* h = nullptr;
    curl_slist* liste = nullptr;
    char fehler[CURL_ERROR_SIZE] = {};
    Curl() {
        curlBereit();
        h = curl_easy_init();
    }
    ~Curl() {
        curl_slist_free_all(liste);
        if (h) curl_easy_cleanup(h);
    }
    // Limits the handle to the given protocols, so the URL cannot switch to another scheme. The
    // whole transfer and the connect phase get the same timeout.
    void grundeinstellungen(const Target& t, const char* protokolle) {
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, fehler);
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protokolle);
        const long ms = long(deliveryTimeout()) * 1000;
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, ms);
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, ms);
        if (!t.caFile.isEmpty()) curl_easy_setopt(h, CURLOPT_CAINFO, t.caFile.toLocal8Bit().constData());
    }
    // The detailed buffer text wins; when libcurl left it empty, the generic text for the code is
    // used.
    QString fehlertext(CURLcode rc) const {
        return fehler[0] ? QString::fromLocal8Bit(fehler).trimmed() : QString::fromUtf8(curl_easy_strerror(rc));
    }
};

// The sender is, in order: the configured sender, then the login if it contains an @, then an
// address at the host name. A host name that is empty or has characters other than letters,
// digits, dots and hyphens becomes localhost.
QString absender(const Target& t) {
    if (!t.sender.isEmpty()) return t.sender;
    if (t.user.contains(u'@')) return t.user;
    QString host = QSysInfo::machineHostName();
    if (!QRegularExpression(QStringLiteral("^[A-Za-z0-9.-]+$")).match(host).hasMatch()) host = QStringLiteral("localhost");
    return QStringLiteral("korvedat@") + host;
}

// The password is read only when a login user is set. A missing entry and any other store failure
// give different reasons, and the send stops before libcurl is touched.
DeliveryResult mailSenden(const Target& t, const QString& betreff, const QString& text) {
    QString passwort;
    if (!t.user.isEmpty()) {
        switch (Passwoerter().lesen(passwordKey(t.name), passwort)) {
        case PasswortSpeicher::Status::Ok: break;
        case PasswortSpeicher::Status::NichtGefunden: return fehlschlag(t, LeseText(2128).arg(t.name));
        default: return fehlschlag(t, LeseText(2129).arg(t.name));
        }
    }
    // Recipients are split on commas and trimmed, and empty entries are dropped.
    QStringList an;
    for (const QString& a : t.address.split(u',', Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty()) an << a.trimmed();
    const QString von = absender(t);
    Curl c;
    if (!c.h) return fehlschlag(t, QStringLiteral("libcurl"));
    c.grundeinstellungen(t, "smtp,smtps");
    const QByteArray url = t.smtpUrl.trimmed().toUtf8();
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    // A login never crosses the line in the clear: with a user, smtp:// must switch to TLS
    // (STARTTLS); without one, TLS is used where the server offers it. smtps:// is TLS throughout.
    curl_easy_setopt(c.h, CURLOPT_USE_SSL, long(t.user.isEmpty() ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    const QByteArray user = t.user.toUtf8(), pw = passwort.toUtf8();
    if (!t.user.isEmpty()) {
        curl_easy_setopt(c.h, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(c.h, CURLOPT_PASSWORD, pw.constData());
    }
    const QByteArray fromArg = '<' + von.toUtf8() + '>';
    curl_easy_setopt(c.h, CURLOPT_MAIL_FROM, fromArg.constData());
    // Each recipient goes into the handle's list in angle brackets, and the Curl destructor frees
    // that list.
    for (const QString& a : an) c.liste = curl_slist_append(c.liste, ('<' + a.toUtf8() + '>').constData());
    curl_easy_setopt(c.h, CURLOPT_MAIL_RCPT, c.liste);
    // q must outlive curl_easy_perform, since READDATA holds only its address.
    Quelle q{mailMessage(von, an, betreff, text)};
    curl_easy_setopt(c.h, CURLOPT_READFUNCTION, lesen);
    curl_easy_setopt(c.h, CURLOPT_READDATA, &q);
    curl_easy_setopt(c.h, CURLOPT_UPLOAD, 1L);
    const CURLcode rc = curl_easy_perform(c.h);
    // The error text is cleared of the password and names the server only, without any path.
    if (rc != CURLE_OK) return fehlschlag(t, ohne(c.fehlertext(rc), passwort) + QStringLiteral(" (") + server(t.smtpUrl) + u')');
    return DeliveryResult{true, {}};
}

// Posts the compact JSON to the target address. A transfer that succeeds still fails if the status
// lies outside 200–299: 204 counts as delivered, while 302 (not followed) or 404 is a failure.
DeliveryResult jsonSenden(const Target& t, const QJsonObject& o) {
    Curl c;
    if (!c.h) return fehlschlag(t, QStringLiteral("libcurl"));
    c.grundeinstellungen(t, "http,https");
    const QByteArray url = t.address.trimmed().toUtf8();
    const QByteArray json = QJsonDocument(o).toJson(QJsonDocument::Compact);
    curl_easy_setopt(c.h, CURLOPT_URL, url.constData());
    c.liste = curl_slist_append(c.liste, "Content-Type: application/json; charset=utf-8");
    c.liste = curl_slist_append(c.liste, ("User-Agent: KORVEDAT/" + programVersion().toUtf8()).constData());
    curl_easy_setopt(c.h, CURLOPT_HTTPHEADER, c.liste);
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(json.size()));
    curl_easy_setopt(c.h, CURLOPT_POSTFIELDS, json.constData());
    // A redirect is not followed: the receiver is the address the user gave.
    curl_easy_setopt(c.h, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(c.h, CURLOPT_WRITEFUNCTION, verwerfen);
    const CURLcode rc = curl_easy_perform(c.h);
    if (rc != CURLE_OK) return fehlschlag(t, c.fehlertext(rc) + QStringLiteral(" (") + server(t.address) + u')');
    long status = 0;
    curl_easy_getinfo(c.h, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299)
        return fehlschlag(t, LeseText(2130).arg(status) + QStringLiteral(" (") + server(t.address) + u')');
    return DeliveryResult{true, {}};
}

// Runs the program directly with the target's arguments and the JSON on its standard input.
// Starting and finishing share one time budget.
DeliveryResult befehlAusfuehren(const Target& t, const QJsonObject& o) {
    const int ms = deliveryTimeout() * 1000;
    QElapsedTimer uhr;
    uhr.start();
    QProcess p;
    p.setProgram(t.address);
    p.setArguments(t.arguments);
    // Standard output is thrown away, while standard error is kept for the failure text.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(ms)) return fehlschlag(t, LeseText(2133).arg(t.address, p.errorString()));
    p.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
    // Closing the write channel gives the program end of input, so a program reading until EOF can
    // finish.
    p.closeWriteChannel();
    // What is left of the budget, but never below 1 ms: a negative value such as -1 would make
    // waitForFinished wait without limit.
    if (!p.waitForFinished(int(std::max<qint64>(1, ms - uhr.elapsed())))) {
        p.kill();
        // After the kill, up to 5 s are allowed for the process to be reaped.
        p.waitForFinished(5000);
        return fehlschlag(t, LeseText(2132).arg(t.address).arg(deliveryTimeout()));
    }
    // A crash reports the process error text, and a non-zero exit reports its code.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        QString grund = LeseText(2131).arg(t.address, p.exitStatus() == QProcess::NormalExit
                                                          ? QString::number(p.exitCode())
                                                          : p.errorString());
        // The end of what it said on stderr tells the user why.
        const QString fehler = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        // Only the last 300 characters of standard error are kept, so a long output cannot swamp
        // the message.
        if (!fehler.isEmpty()) grund += QStringLiteral(" — ") + fehler.right(300);
        return fehlschlag(t, grund);
    }
    return DeliveryResult{true, {}};
}

// Only e-mail gets the signature appended. The return after the switch handles a type value
// outside the enum.
DeliveryResult senden(const Target& t, const QString& betreff, const QString& text, const QJsonObject& json) {
    switch (t.type) {
    case Target::Type::Email: return mailSenden(t, betreff, text + u'\n' + signature());
    case Target::Type::Webhook: return jsonSenden(t, json);
    case Target::Type::Command: return befehlAusfuehren(t, json);
    }
    return fehlschlag(t, typeKey(t.type));
}

} // namespace

// Notifications with a non-zero event id are grouped by that id, and each id of 0 forms its own
// group. Example: [id 7 start, id 0, id 7 end] gives the groups {0,2} and {1}, so two messages go
// out: event 7 as its end, and the id 0 one. Each result is then copied back to every index of its
// group.
QList<DeliveryResult> deliver(const Target& t, const QList<Notification>& n, int digestAbove) {
    QList<DeliveryResult> r(n.size());
    if (n.isEmpty()) return r;
    // One message per stored event: its end says all its start would have said.
    QList<QList<int>> gruppen;
    QHash<qint64, int> gruppeVon;
    for (int i = 0; i < n.size(); ++i) {
        const qint64 id = n[i].event.id;
        if (id != 0 && gruppeVon.contains(id)) {
            gruppen[gruppeVon[id]] << i;
        } else {
            if (id != 0) gruppeVon.insert(id, int(gruppen.size()));
            gruppen.append(QList<int>{i});
        }
    }
    QList<Notification> nachrichten;
    for (const QList<int>& g : gruppen) {
        // The group's last notification stands for all of it, but its phase becomes End if any
        // member ended.
        Notification rep = n[g.last()];
        for (int i : g)
            if (n[i].phase == Phase::End) rep.phase = Phase::End;
        nachrichten << rep;
    }
    // A digest needs at least two messages and more than digestAbove. With digestAbove 5, six
    // messages go as one digest, and its single result fills every slot.
    if (nachrichten.size() > 1 && nachrichten.size() > digestAbove) {
        QString text;
        for (const Notification& x : nachrichten) text += body(x) + u'\n';
        const DeliveryResult d = senden(t, digestSubject(int(nachrichten.size())), text, digestJson(nachrichten));
        r.fill(d);
        return r;
    }
    for (int g = 0; g < gruppen.size(); ++g) {
        const Notification& x = nachrichten[g];
        const DeliveryResult d = senden(t, subject(x), body(x), eventJson(x.event, x.phase));
        for (int i : gruppen[g]) r[i] = d;
    }
    return r;
}

DeliveryResult sendTest(const Target& t) {
    QString fehler;
    // A target that fails the check returns the check's own message, without the target wrapper.
    if (!checkTarget(t, &fehler)) return DeliveryResult{false, fehler};
    return senden(t, LeseText(2103), LeseText(2104).arg(t.name) + u'\n', testJson(t.name));
}

} // namespace kv::alarms
