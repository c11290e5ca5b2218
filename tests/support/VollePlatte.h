#pragma once
// A real full file system for the writers' tests: a small tmpfs mounted by the test into a temporary
// folder and filled with a filler file until only a chosen number of bytes is free. Mounting needs
// root (or the mount privilege); without it bereit() is false and grund() says why, so the test can
// skip with that reason. The destructor unmounts.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>

class VollePlatte {
public:
    explicit VollePlatte(qint64 groesse = 1024 * 1024) {
        if (!ordner_.isValid()) {
            grund_ = QStringLiteral("no temporary folder");
            return;
        }
        punkt_ = ordner_.filePath(QStringLiteral("voll"));
        QDir().mkpath(punkt_);
        QProcess p;
        p.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=%1").arg(groesse), QStringLiteral("tmpfs"), punkt_});
        if (!p.waitForFinished(20000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            grund_ = QStringLiteral("cannot mount a tmpfs (needs root or the mount privilege): ") +
                     QString::fromLocal8Bit(p.readAllStandardError()).trimmed() + p.errorString();
            return;
        }
        gemountet_ = true;
    }
    ~VollePlatte() {
        if (!gemountet_) return;
        QProcess p;
        p.start(QStringLiteral("umount"), {punkt_});
        p.waitForFinished(20000);
    }
    VollePlatte(const VollePlatte&) = delete;
    VollePlatte& operator=(const VollePlatte&) = delete;

    bool bereit() const { return gemountet_; }
    QString grund() const { return grund_; }
    QString pfad(const QString& name) const { return punkt_ + u'/' + name; }
    qint64 frei() const { return QStorageInfo(punkt_).bytesAvailable(); }

    // Grows (or shrinks) the filler until about `bytes` are free (tmpfs counts whole pages).
    bool fuellen(qint64 bytes) {
        QFile f(pfad(QStringLiteral(".fueller")));
        const qint64 soll = std::max<qint64>(0, (f.exists() ? f.size() : 0) + frei() - bytes);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        const QByteArray block(64 * 1024, 'F');
        for (qint64 n = 0; n < soll;) {
            const qint64 k = std::min<qint64>(block.size(), soll - n);
            if (f.write(block.constData(), k) != k || !f.flush()) break; // full before the aim: fine
            n += k;
        }
        f.close();
        return frei() <= bytes;
    }
    // Frees everything but the given files' space again.
    void leeren() { QFile::remove(pfad(QStringLiteral(".fueller"))); }

private:
    QTemporaryDir ordner_;
    QString punkt_, grund_;
    bool gemountet_ = false;
};
