#pragma once
// A receiver of notifications on the loopback (notify_receiver.py: a real SMTP server or an HTTP
// server), started by the test and stopped with it. Every accepted message is one JSON object.

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

class NotifyReceiver {
public:
    QTemporaryDir dir;
    int port = 0;
    QString error;

    // Why the receivers cannot run on this machine (empty: they can).
    static QString missing() {
        if (!QFile::exists(QStringLiteral("/usr/bin/python3"))) return QStringLiteral("/usr/bin/python3 is not installed");
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")});
        if (!p.waitForFinished(30000) || p.exitCode() != 0)
            return QStringLiteral("python3-aiosmtpd is not installed (scripts/deps.sh installs it)");
        return {};
    }

    // A certificate for the loopback (127.0.0.1 and localhost), trusted by targets that name it
    // as their CA file. Empty when made, else why not.
    static QString makeCertificate(const QString& cert, const QString& key) {
        const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
        if (openssl.isEmpty()) return QStringLiteral("openssl is not installed (scripts/deps.sh installs it)");
        QProcess p;
        p.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                          "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", key, "-out", cert});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) return QString::fromUtf8(p.readAllStandardError());
        return {};
    }

    // mode "smtp" or "http", then the script's options.
    bool start(const QString& mode, const QStringList& options = {}) {
        p_.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral(NOTIFY_RECEIVER), mode, QStringLiteral("--dir"), dir.path()} + options);
        while (!p_.canReadLine()) {
            if (!p_.waitForReadyRead(30000)) {
                error = QString::fromUtf8(p_.readAllStandardError());
                return false;
            }
        }
        port = p_.readLine().trimmed().toInt();
        return port > 0;
    }
    void stop() {
        if (p_.state() == QProcess::NotRunning) return;
        p_.terminate();
        if (!p_.waitForFinished(10000)) {
            p_.kill();
            p_.waitForFinished(10000);
        }
    }
    ~NotifyReceiver() { stop(); }

    QList<QJsonObject> messages() const {
        QList<QJsonObject> r;
        const QDir d(dir.path());
        for (const QString& f : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
            QFile file(d.filePath(f));
            if (file.open(QIODevice::ReadOnly)) r << QJsonDocument::fromJson(file.readAll()).object();
        }
        return r;
    }

private:
    QProcess p_;
};
