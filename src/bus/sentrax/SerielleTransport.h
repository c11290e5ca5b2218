#pragma once
// A real serial port, used synchronously with timeouts: 8 data bits, no parity, one stop bit.

#include "Transport.h"

#include <QSerialPort>

namespace sentrax {

class SerielleTransport : public Transport {
public:
    SerielleTransport(const QString& geraet, int baud) : geraet_(geraet), baud_(baud) {}
    int oeffnen() override;
    void schliessen() override;
    bool schreiben(const QByteArray& bytes) override;
    QByteArray lesen(int ms) override;
    bool verschwunden() const override;

private:
    QString geraet_;
    int baud_;
    QSerialPort port_;
};

} // namespace sentrax
