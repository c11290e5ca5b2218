#include "SerielleTransport.h"

#include "protocol/Status.h"

namespace sentrax {

int SerielleTransport::oeffnen() {
    port_.setPortName(geraet_);
    if (!port_.open(QIODevice::ReadWrite)) {
        switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError: return PortFehlt;
        case QSerialPort::PermissionError:
        case QSerialPort::OpenError: return PortBelegt;
        default: return PortFehlt;
        }
    }
    if (!port_.setBaudRate(baud_) || !port_.setDataBits(QSerialPort::Data8) ||
        !port_.setParity(QSerialPort::NoParity) || !port_.setStopBits(QSerialPort::OneStop) ||
        !port_.setFlowControl(QSerialPort::NoFlowControl)) {
        port_.close();
        return PortEinstellung;
    }
    port_.clear();
    return OK;
}

void SerielleTransport::schliessen() {
    if (port_.isOpen()) port_.close();
}

bool SerielleTransport::schreiben(const QByteArray& bytes) {
    if (!port_.isOpen() || port_.write(bytes) != bytes.size()) return false;
    // 4800 baud moves 480 bytes a second; allow for that plus a margin
    return port_.waitForBytesWritten(1000 + int(bytes.size() * 10000LL / std::max(baud_, 300)));
}

QByteArray SerielleTransport::lesen(int ms) {
    if (!port_.isOpen()) return {};
    if (port_.bytesAvailable() == 0 && !port_.waitForReadyRead(std::max(ms, 1))) return {};
    return port_.readAll();
}

bool SerielleTransport::verschwunden() const {
    // Qt reports a device that went away under an open port as a resource error; reads and
    // writes fail from then on.
    return port_.isOpen() && port_.error() == QSerialPort::ResourceError;
}

} // namespace sentrax
