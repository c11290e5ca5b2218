/*
 * Lets one running program take activation requests from later starts over a named local socket. A
 * later start connects and sends "activate"; the listener emits aktivieren.
 */
#include "EinzelInstanz.h"

#include <QLocalServer>
#include <QLocalSocket>

namespace kv {

EinzelInstanz::EinzelInstanz(const QString& name, QObject* eltern) : QObject(eltern), name_(name) {}

bool EinzelInstanz::andereLaeuftUndGeweckt() {
    QLocalSocket s;
    s.connectToServer(name_);
    // No answer within 500 ms means no other instance is listening, so the caller carries on as
    // the first one.
    if (!s.waitForConnected(500)) return false;
    s.write("activate\n");
    s.waitForBytesWritten(500);
    s.disconnectFromServer();
    return true;
}

void EinzelInstanz::lauschen() {
    server_ = new QLocalServer(this);
    // Only the same user may connect.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name_)) {
        // A server left behind by a crashed instance blocks the name; nobody answered, so take it over.
        QLocalServer::removeServer(name_);
        server_->listen(name_);
    }
    connect(server_, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection; each socket is read once, then closed.
        while (QLocalSocket* c = server_->nextPendingConnection()) {
            connect(c, &QLocalSocket::readyRead, this, [this, c] {
                if (c->readAll().startsWith("activate")) emit aktivieren();
                c->disconnectFromServer();
            });
            // A closed connection deletes its socket later in the event loop.
            connect(c, &QLocalSocket::disconnected, c, &QObject::deleteLater);
        }
    });
}

} // namespace kv
