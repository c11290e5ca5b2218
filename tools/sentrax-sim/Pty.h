#pragma once
// The pseudo-terminal the simulated bus listens on. The only platform code of the tool.

#include <QByteArray>
#include <QString>

class Pty {
public:
    Pty() = default;
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty();
    bool oeffnen(QString& fehler);
    QString name() const { return name_; }
    // > 0: bytes read into daten; 0: nothing within timeoutMs; -1: no program has the device open
    int lesen(QByteArray& daten, int timeoutMs);
    bool schreiben(const QByteArray& daten);

private:
    int fd_ = -1;
    QString name_;
};
