#include "shell/ui/EinzelInstanz.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QLocalServer>
#include <QLocalSocket>

namespace kv {

namespace {
// First field of every request, so a stray client of the same name cannot pass for a later start.
constexpr char kKennung[] = "KORVEDAT-OPEN-1";
// Generous: a running program that is busy (a file opening, a loaded machine) still answers.
constexpr int kWarteMs = 10000;
} // namespace

EinzelInstanz::EinzelInstanz(const QString& name, QObject* eltern) : QObject(eltern), name_(name) {}

EinzelInstanz::~EinzelInstanz() {
    if (server_) server_->close();
}

QString EinzelInstanz::NameFuer(const QString& benutzer, const QString& einstellungsOrt) {
    const QByteArray h = QCryptographicHash::hash((benutzer + u'\n' + einstellungsOrt).toUtf8(),
                                                  QCryptographicHash::Sha256);
    return QStringLiteral("KORVEDAT-") + QString::fromLatin1(h.toHex().left(24));
}

bool EinzelInstanz::anLaufendeUebergeben(const QStringList& dateien) {
    QLocalSocket s;
    s.connectToServer(name_);
    if (!s.waitForConnected(500)) return false;
    QByteArray paket;
    QDataStream out(&paket, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_0);
    out << QByteArray(kKennung) << dateien;
    s.write(paket);
    if (!s.waitForBytesWritten(kWarteMs)) return false;
    // The first instance answers once it has the whole request; only then may this one end.
    if (!s.waitForReadyRead(kWarteMs)) return false;
    const bool angenommen = s.readAll().startsWith("ok");
    s.disconnectFromServer();
    return angenommen;
}

bool EinzelInstanz::lauschen() {
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A socket left behind by a crashed instance blocks the name: take it over, but only when
        // nobody is listening on it any more.
        QLocalSocket probe;
        probe.connectToServer(name_);
        if (probe.waitForConnected(500)) return false;
        QLocalServer::removeServer(name_);
        if (!server_->listen(name_)) return false;
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* c = server_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] { lesen(c); });
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
    return true;
}

void EinzelInstanz::lesen(QLocalSocket* s) {
    QDataStream in(s);
    in.setVersion(QDataStream::Qt_6_0);
    in.startTransaction();
    QByteArray kennung;
    QStringList dateien;
    in >> kennung >> dateien;
    if (!in.commitTransaction()) {
        // Not complete yet, unless it cannot be read at all; an unfinished request goes when the
        // client does.
        if (in.status() == QDataStream::ReadCorruptData || s->bytesAvailable() > (1 << 20)) s->abort();
        return;
    }
    if (kennung != kKennung) {
        s->abort();
        return;
    }
    s->write("ok\n");
    s->flush();
    // Opening files runs event loops of its own (progress, questions); the socket must be out of its
    // signal by then, or it could be deleted under its own feet.
    QMetaObject::invokeMethod(this, [this, dateien] { emit aktivieren(dateien); }, Qt::QueuedConnection);
}

} // namespace kv
