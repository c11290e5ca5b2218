#pragma once
// A private PostgreSQL server for the archive tests: Debian's own binaries, a cluster in a
// temporary folder, a free port on the loopback interface, password login (the password sits
// in a PGPASSFILE, as a site would keep it), stopped again when the object goes. PostgreSQL
// refuses to run as root, so under root the cluster belongs to the unprivileged user "nobody".
// With tls() before starting it serves TLS only (ssl=on, hostssl lines only) on 127.0.0.1 and
// 127.0.0.2, the second standing for a server on another PC.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <unistd.h>

class PgServer {
public:
    static QString binOrdner() {
        QDir basis(QStringLiteral("/usr/lib/postgresql"));
        QStringList versionen = basis.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        std::sort(versionen.begin(), versionen.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
        for (const QString& v : versionen)
            if (QFile::exists(basis.filePath(v + QStringLiteral("/bin/pg_ctl")))) return basis.filePath(v + QStringLiteral("/bin"));
        return {};
    }

    // Serve TLS with this certificate and key (PEM files; copied for the server's own user).
    void tls(const QString& zertifikat, const QString& schluessel) {
        tlsZert_ = zertifikat;
        tlsSchluessel_ = schluessel;
    }

    // Starts the server; false with the reason. binaryMissing tells the caller that the binaries
    // are not installed at all (the only reason a test may skip).
    bool starten(QString& grund, bool& binaryMissing) {
        binaryMissing = false;
        bin_ = binOrdner();
        if (bin_.isEmpty()) {
            binaryMissing = true;
            grund = QStringLiteral("PostgreSQL server binaries not installed (/usr/lib/postgresql/*/bin/pg_ctl)");
            return false;
        }
        if (!dir_.isValid()) return fehler(grund, QStringLiteral("no temporary folder"));
        QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                               QFileDevice::ReadOther | QFileDevice::ExeOther |
                                               QFileDevice::ReadGroup | QFileDevice::ExeGroup);
        daten_ = dir_.filePath(QStringLiteral("cluster"));
        QDir().mkpath(daten_);
        const QString pwDatei = dir_.filePath(QStringLiteral("pw"));
        QFile pw(pwDatei);
        if (!pw.open(QIODevice::WriteOnly)) return fehler(grund, QStringLiteral("cannot write the password file"));
        pw.write(password().toUtf8() + '\n');
        pw.close();
        if (::geteuid() == 0) {
            QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("nobody"), daten_, pwDatei});
        }
        QTcpServer frei;
        frei.listen(QHostAddress::LocalHost, 0);
        port_ = frei.serverPort();
        frei.close();
        QString aus;
        if (!lauf(QStringLiteral("initdb"),
                  {QStringLiteral("-D"), daten_, QStringLiteral("-U"), user(), QStringLiteral("--pwfile=") + pwDatei,
                   QStringLiteral("--auth-local=scram-sha-256"), QStringLiteral("--auth-host=scram-sha-256"),
                   QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-sync")},
                  aus))
            return fehler(grund, QStringLiteral("initdb failed: ") + aus);
        QString optionen = QStringLiteral("-p %1 -k %2 -c fsync=off -c max_connections=40")
                               .arg(port_)
                               .arg(daten_);
        if (tlsZert_.isEmpty()) {
            optionen += QStringLiteral(" -c listen_addresses=127.0.0.1");
        } else {
            // The key must belong to the server's user and be readable by it alone.
            const QString zert = daten_ + QStringLiteral("/server.crt"), schl = daten_ + QStringLiteral("/server.key");
            if (!QFile::copy(tlsZert_, zert) || !QFile::copy(tlsSchluessel_, schl))
                return fehler(grund, QStringLiteral("cannot copy the TLS files"));
            QFile::setPermissions(schl, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            QFile hba(daten_ + QStringLiteral("/pg_hba.conf"));
            if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return fehler(grund, QStringLiteral("cannot write pg_hba.conf"));
            hba.write("local all all scram-sha-256\nhostssl all all 127.0.0.0/8 scram-sha-256\n");
            hba.close();
            if (::geteuid() == 0)
                QProcess::execute(QStringLiteral("chown"), {QStringLiteral("nobody"), zert, schl, hba.fileName()});
            optionen += QStringLiteral(" -c listen_addresses=127.0.0.1,127.0.0.2 -c ssl=on -c ssl_cert_file=%1 "
                                       "-c ssl_key_file=%2")
                            .arg(zert, schl);
        }
        if (!lauf(QStringLiteral("pg_ctl"),
                  {QStringLiteral("-D"), daten_, QStringLiteral("-o"), optionen, QStringLiteral("-l"),
                   daten_ + QStringLiteral("/log"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("60"),
                   QStringLiteral("start")},
                  aus))
            return fehler(grund, QStringLiteral("pg_ctl start failed: ") + aus);
        laeuft_ = true;
        // The client finds the password where libpq looks for it: PGPASSFILE (mode 0600).
        pgpass_ = dir_.filePath(QStringLiteral("pgpass"));
        QFile p(pgpass_);
        if (!p.open(QIODevice::WriteOnly)) return fehler(grund, QStringLiteral("cannot write the pgpass file"));
        // Any host and port: a test may run a second server (the same login) beside the first.
        p.write(QStringLiteral("*:*:*:%1:%2\n").arg(user(), password()).toUtf8());
        p.close();
        p.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        qputenv("PGPASSFILE", pgpass_.toUtf8());
        return true;
    }

    ~PgServer() {
        if (!laeuft_) return;
        QString aus;
        lauf(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), daten_, QStringLiteral("-m"), QStringLiteral("fast"),
                                        QStringLiteral("-w"), QStringLiteral("stop")},
             aus);
    }

    static QString user() { return QStringLiteral("kvtest"); }
    static QString password() { return QStringLiteral("s3cret-kv"); }
    int port() const { return port_; }
    QString url(const QString& datenbank) const {
        return QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user()).arg(port_).arg(datenbank);
    }
    QString pgpass() const { return pgpass_; }
    QString bin() const { return bin_; }

private:
    static bool fehler(QString& grund, const QString& t) {
        grund = t;
        return false;
    }
    bool lauf(const QString& programm, QStringList args, QString& aus) const {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.setWorkingDirectory(dir_.path());
        QString pfad = bin_ + u'/' + programm;
        if (::geteuid() == 0) {
            args.prepend(pfad);
            args = QStringList{QStringLiteral("-u"), QStringLiteral("nobody"), QStringLiteral("--")} + args;
            pfad = QStringLiteral("runuser");
        }
        p.start(pfad, args);
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            aus = QStringLiteral("timeout");
            return false;
        }
        aus = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QTemporaryDir dir_;
    QString bin_, daten_, pgpass_, tlsZert_, tlsSchluessel_;
    int port_ = 0;
    bool laeuft_ = false;
};
