#pragma once
// The byte pipe under the frame link: a serial port, or one registered from outside (the in-process
// simulator, see TransportRegister.h).

#include <QByteArray>

namespace sentrax {

class Transport {
public:
    virtual ~Transport() = default;
    virtual int oeffnen() = 0;                       // 0 or a port status (-2, -3, -4)
    virtual void schliessen() = 0;
    virtual bool schreiben(const QByteArray& bytes) = 0;
    // What arrived within ms milliseconds (empty: nothing).
    virtual QByteArray lesen(int ms) = 0;
    // True when every answer is complete the moment the request is written (nothing comes later).
    virtual bool synchron() const { return false; }
    // True once the device under the port has gone (adapter unplugged, the far side of a
    // pseudo-terminal closed): nothing will ever come again, so waiting for an answer is pointless.
    virtual bool verschwunden() const { return false; }
    // The caller dials out through an already open port for this converter type. A real line has
    // its converter at the far end; a simulated one plays it.
    virtual void umsetzerGewaehlt(int) {}
};

} // namespace sentrax
