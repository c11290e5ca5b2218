#include "BusBibliothek.h"

#include "bus/sentrax/Sentrax.h"

#include <QElapsedTimer>
#include <QThread>

namespace kv {

namespace {

BusBibliothek echteBibliothek() {
    BusBibliothek b;
    b.SXOpenCom = sentrax::SXOpenCom;
    b.SXModemInitString = sentrax::SXModemInitString;
    b.SXModemOpenCom = sentrax::SXModemOpenCom;
    b.SXModemEnterPassword = sentrax::SXModemEnterPassword;
    b.SXModemCheckLine = sentrax::SXModemCheckLine;
    b.SXCloseCom = sentrax::SXCloseCom;
    b.SXSearchAddresses = sentrax::SXSearchAddresses;
    b.SXSysinit = sentrax::SXSysinit;
    b.SXReadID = sentrax::SXReadID;
    b.SXReadAddress = sentrax::SXReadAddress;
    b.SXTransmit = [](int a, int c, qint16& k, double& w, qint32& z) {
        return sentrax::SXTransmit(a, c, k, w, z);
    };
    b.SXTransmitString = sentrax::SXTransmitString;
    b.GetVersionNumber = sentrax::GetVersionNumber;
    b.SetAdditionalDelay = sentrax::SetAdditionalDelay;
    return b;
}

BusUhr& uhr() {
    static BusUhr u;
    return u;
}

qint64 systemMs() {
    static QElapsedTimer t = [] {
        QElapsedTimer e;
        e.start();
        return e;
    }();
    return t.elapsed();
}

} // namespace

BusBibliothek& Bibliothek() {
    static BusBibliothek b = echteBibliothek();
    return b;
}

void BibliothekZuruecksetzen() {
    Bibliothek() = echteBibliothek();
}

void SetzeBusUhr(BusUhr u) {
    uhr() = std::move(u);
}

qint64 TickMs() {
    return uhr().ms ? uhr().ms() : systemMs();
}

// Declared with the other transaction functions; defined here next to the clock it uses.
void Warten(float sekunden) {
    if (uhr().warten) {
        uhr().warten(double(sekunden));
        return;
    }
    const qint64 ende = TickMs() + qint64(double(sekunden) * 1000.0);
    // Waits without processing window events, as the callers rely on; a short sleep per round
    // keeps the processor free meanwhile.
    while (TickMs() < ende)
        QThread::msleep(1);
}

} // namespace kv
