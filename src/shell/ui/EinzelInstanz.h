#pragma once
// One running program per user and settings folder: a second start hands its files to the first,
// which comes to the front and opens them; the second one then ends.

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace kv {

class EinzelInstanz : public QObject {
    Q_OBJECT
public:
    explicit EinzelInstanz(const QString& name, QObject* eltern = nullptr);
    ~EinzelInstanz() override;

    // The name that one user's programs working on the settings at `einstellungsOrt` share. Hashed,
    // so it is a valid socket or pipe name whatever the folder is called.
    static QString NameFuer(const QString& benutzer, const QString& einstellungsOrt);

    // True when another instance answered and took the files; it has been asked to come to the front.
    bool anLaufendeUebergeben(const QStringList& dateien);
    // Start serving later starts. False when the name could not be taken.
    bool lauschen();

signals:
    // A later start asked to come to the front and to open these files (absolute paths; may be empty).
    void aktivieren(const QStringList& dateien);

private:
    void lesen(QLocalSocket* s);

    QString name_;
    QLocalServer* server_ = nullptr;
};

} // namespace kv
