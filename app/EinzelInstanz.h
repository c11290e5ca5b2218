#pragma once
// One running program per user: a second start brings the first one to the front and ends.

#include <QObject>

class QLocalServer;

namespace kv {

class EinzelInstanz : public QObject {
    Q_OBJECT
public:
    explicit EinzelInstanz(const QString& name, QObject* eltern = nullptr);
    // True when another instance answered; it has been asked to come to the front.
    bool andereLaeuftUndGeweckt();
    // Start serving activation requests for later starts.
    void lauschen();

signals:
    void aktivieren();

private:
    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace kv
