// The library's operations on the one open connection.

#include "Sentrax.h"

#include "BusLog.h"

#include "Leitung.h"
#include "Port.h"
#include "SentraxTest.h"
#include "SerielleTransport.h"
#include "protocol/Status.h"

#include <QDebug>
#include <memory>

namespace sentrax {

using namespace protokoll;

namespace {

// Keeps one connection in a static session and runs the library operations on it. portOeffnen
// builds the transport, either a serial port or a registered factory for DEMO and SIM:, and wraps
// it in a Leitung. Every bus call then hands an encoder lambda to Leitung::anfrage and passes the
// raw answer through auswerten, which yields a typed answer or a negative code. The modem calls go
// in order: init string, dialling, then the password if one is asked for, then line checks. A
// search fills the module list that SXReadID and SXReadAddress index.
constexpr int kVersion = 0x0301;          // 3.01
constexpr int kSucheWartenMs = 10000;     // a search or system initialisation takes a while
constexpr int kModemAntwortMs = 5000;     // init string
constexpr int kWaehlenMs = 120000;        // dialling may take up to two minutes
constexpr int kFernErstesByteMs = 2500;   // answers over a telephone line come later

// Lives as long as the program; SXCloseCom leaves umsetzer and zusatzMs as they are, so a later
// open still sees them.
struct Sitzung {
    std::unique_ptr<Leitung> leitung;
    QString port;
    int umsetzer = 0;
    bool modem = false;        // the port leads to a modem (init string or dialling happened)
    bool verbunden = false;    // the modem reported CONNECT
    QList<Modul> gefunden;
    int zusatzMs = 0;
};

Sitzung& S() {
    static Sitzung s;
    return s;
}

// Opens the transport the port text names, without any conversation.
int portOeffnen(const QString& port, int baud, int umsetzer) {
    // Any earlier connection is closed first, so a failed open leaves none open.
    SXCloseCom();
    const PortAngabe p = PortZerlegen(port);
    std::unique_ptr<Transport> t;
    switch (p.art) {
    case PortArt::Ungueltig: return PortFehlt;
    case PortArt::Com:
    case PortArt::Geraet: t = std::make_unique<SerielleTransport>(p.geraet, baud); break;
    case PortArt::Demo:
    case PortArt::Szenario: {
        QString rest, fehler;
        // The registry is given the full port text; rest receives what follows the matched prefix,
        // such as the scenario path after "SIM:".
        const TransportFabrik fabrik = RegistrierteFabrik(port, rest);
        if (!fabrik) {
            qCWarning(lcBus).noquote() << "open" << port << "failed: no transport registered for this port";
            return PortFehlt;
        }
        t = fabrik(rest, umsetzer, fehler);
        if (!t) {
            qCWarning(lcBus).noquote() << "open" << port << "failed:" << fehler;
            return PortFehlt;
        }
        break;
    }
    }
    if (const int r = t->oeffnen(); r < 0) {
        qCDebug(lcBus).noquote() << "open" << port << "failed:" << r;
        return r;
    }
    qCDebug(lcBus).noquote() << "open" << port << "converter" << umsetzer;
    Sitzung& s = S();
    s.leitung = std::make_unique<Leitung>(std::move(t));
    // A delay set earlier with SetAdditionalDelay carries over to the new link.
    s.leitung->zusatzMs = s.zusatzMs;
    s.port = port;
    s.umsetzer = umsetzer;
    return OK;
}

template <typename Antwort>
int auswerten(int r, const QByteArray& antwort, std::optional<Antwort> (*lesen)(const QByteArray&), Antwort& aus) {
    if (r < 0) return r;
    if (auto a = lesen(antwort)) {
        aus = *a;
        return OK;
    }
    qint16 status = 0;
    if (NurStatus(antwort, status) && status < 0) return status;
    return VerbindungGestoert;
}

} // namespace

Transport* TestTransport() {
    return S().leitung ? &S().leitung->transport() : nullptr;
}

LeitungsBytes TestLeitungsBytes() {
    if (!S().leitung) return {};
    return {S().leitung->gesendeteBytes(), S().leitung->empfangeneBytes(), S().leitung->gesendeteRahmen()};
}

int SXOpenCom(const QString& port, int baud, int umsetzer) {
    return portOeffnen(port, baud, umsetzer);
}

int SXModemInitString(const QString& port, QString& puffer) {
    Sitzung& s = S();
    // The port is reopened at 4800 baud when nothing is open, a different port is named, or a call
    // is up, so the init string never goes out over a connected line; the previous converter type
    // is kept.
    if (!s.leitung || s.port != port || s.verbunden) {
        if (const int r = portOeffnen(port, 4800, s.umsetzer); r < 0) return r;
    }
    s.modem = true;
    QByteArray text;
    // The command is cut to 255 single-byte characters. An empty final line means neither OK nor
    // ERROR arrived within kModemAntwortMs.
    const QByteArray ende = s.leitung->modemZeile(puffer.toLatin1().left(255), {"OK", "ERROR"}, kModemAntwortMs, text);
    puffer = QString::fromLatin1(text.trimmed());
    if (ende.isEmpty()) return ModemAntwortetNicht;
    return ende == "OK" ? OK : ModemInitAbgelehnt;
}

int SXModemOpenCom(const QString& port, int umsetzer, QString& puffer) {
    Sitzung& s = S();
    if (!s.leitung || s.port != port || s.verbunden) {
        if (const int r = portOeffnen(port, 4800, umsetzer); r < 0) return r;
    }
    s.umsetzer = umsetzer;
    s.modem = true;
    s.leitung->transport().umsetzerGewaehlt(umsetzer);
    QByteArray text;
    const QByteArray ende = s.leitung->modemZeile(
        puffer.toLatin1().left(255), {"CONNECT", "BUSY", "NO CARRIER", "NO ANSWER", "NO DIALTONE", "ERROR"}, kWaehlenMs, text);
    // On timeout the caller gets all the text the modem sent; otherwise only the final line, such
    // as "BUSY".
    puffer = QString::fromLatin1(ende.isEmpty() ? text.trimmed() : ende);
    if (ende.isEmpty()) return ModemAntwortetNicht;
    if (ende.startsWith("BUSY")) return Besetzt;
    if (ende.startsWith("ERROR")) return ModemAntwortetNicht;
    // NO CARRIER, NO ANSWER and NO DIALTONE all end here.
    if (!ende.startsWith("CONNECT")) return KeinAnschluss;
    s.verbunden = true;
    // From here on answers travel over the telephone line, so the first-byte wait stays raised for
    // the rest of this connection.
    s.leitung->grenzen.erstesByteMs = kFernErstesByteMs;
    // Does the far end want a password before it serves the bus?
    QByteArray antwort;
    TextNachricht t;
    // The Hallo status is returned as it is, so the caller learns from it whether a password is
    // wanted.
    const int r = auswerten(s.leitung->anfrage(Op::Hallo, [](Kopf k) { return Kodieren(k, TextNachricht{}); }, antwort),
                            antwort, TextNachrichtLesen, t);
    if (r < 0) return r;
    return t.status;
}

int SXModemEnterPassword(const QString& passwort) {
    Sitzung& s = S();
    // Only after a CONNECT; a port opened directly has no password step.
    if (!s.leitung || !s.verbunden) return NichtOffen;
    TextNachricht anfrage;
    anfrage.text = passwort.toLatin1().left(255);
    QByteArray antwort;
    TextNachricht t;
    const int r = auswerten(s.leitung->anfrage(Op::Passwort, [&](Kopf k) { return Kodieren(k, anfrage); }, antwort),
                            antwort, TextNachrichtLesen, t);
    // The password itself never reaches a log, not even its length.
    qCDebug(lcBus) << "modem password sent, result" << (r < 0 ? r : t.status);
    return r < 0 ? r : t.status;
}

int SXModemCheckLine() {
    Sitzung& s = S();
    // Once the link has seen NO CARRIER, the line is reported gone without sending anything.
    if (!s.leitung || !s.verbunden || s.leitung->traegerVerloren()) return KeinTraeger;
    QByteArray antwort;
    const int r = s.leitung->anfrage(Op::Ping, [](Kopf k) { return Kodieren(k, TextNachricht{}); }, antwort);
    if (r == OK) return OK;
    // Only a lost line clears the connected flag. Other failures report the line as cut but leave
    // the flag set, so a later check can succeed again.
    if (r == VerbindungVerloren) {
        s.verbunden = false;
        return KeinTraeger;
    }
    return LeitungGetrennt;
}

void SXCloseCom() {
    Sitzung& s = S();
    // The transport is closed before the link that owns it is destroyed.
    if (s.leitung) s.leitung->transport().schliessen();
    s.leitung.reset();
    s.port.clear();
    s.modem = false;
    s.verbunden = false;
    s.gefunden.clear();
}

namespace {
int suchen(Op op, int arg) {
    Sitzung& s = S();
    // Cleared before anything else, so after a failed search SXReadID gives 0 for every index.
    s.gefunden.clear();
    if (!s.leitung) return NichtOffen;
    SucheAnfrage a;
    a.modus = quint8(arg);
    QByteArray antwort;
    SucheAntwort sa;
    // kSucheWartenMs is passed as extra waiting time for this answer only.
    const int r = auswerten(s.leitung->anfrage(op, [&](Kopf k) { return Kodieren(k, a); }, antwort, kSucheWartenMs),
                            antwort, SucheAntwortLesen, sa);
    if (r < 0) return r;
    if (sa.status < 0) return sa.status;
    s.gefunden = sa.module;
    // Returns the module count; indices 0 up to count - 1 are then valid for SXReadID and
    // SXReadAddress.
    return int(sa.module.size());
}
} // namespace

int SXSearchAddresses(int schnell) { return suchen(Op::Suche, schnell ? 1 : 0); }
int SXSysinit(int wert) { return suchen(Op::Sysinit, wert); }

qint32 SXReadID(int index) {
    const auto& g = S().gefunden;
    return index >= 0 && index < g.size() ? qint32(g[index].id) : 0;
}

int SXReadAddress(int index) {
    const auto& g = S().gefunden;
    return index >= 0 && index < g.size() ? g[index].adresse : int(UngueltigesArgument);
}

int SXTransmit(int adresse, int befehl, qint16& kennung, double& wert, qint32& zahl) {
    // Block read 224 goes through the buffer overload with a one-element buffer, so zahl may then
    // ask for at most one value.
    if (befehl == 224) return SXTransmit(adresse, befehl, kennung, std::span<double>(&wert, 1), zahl);
    Sitzung& s = S();
    if (!s.leitung) return NichtOffen;
    // Both must fit the request's 16-bit fields. The caller's kennung, wert and zahl are sent,
    // then replaced by the answer's values.
    if (adresse < 0 || adresse > 0xFFFF || befehl < 0 || befehl > 0xFFFF) return UngueltigesArgument;
    BefehlAnfrage a{quint16(adresse), quint16(befehl), kennung, wert, zahl};
    QByteArray antwort;
    BefehlAntwort b;
    const int r = auswerten(s.leitung->anfrage(Op::Befehl, [&](Kopf k) { return Kodieren(k, a); }, antwort), antwort,
                            BefehlAntwortLesen, b);
    if (r < 0) return r;
    kennung = b.kennung;
    wert = b.wert;
    zahl = b.zahl;
    return b.status;
}

int SXTransmit(int adresse, int befehl, qint16& kennung, std::span<double> werte, qint32& zahl) {
    if (werte.empty()) return PufferZuKlein;
    // Other commands need only one value and take the scalar path with werte[0]. The scalar path
    // sends only 224 back here, so the two overloads never call each other in a loop.
    if (befehl != 224 && befehl != 239) return SXTransmit(adresse, befehl, kennung, werte[0], zahl);
    Sitzung& s = S();
    if (!s.leitung) return NichtOffen;
    if (adresse < 0 || adresse > 0xFFFF) return UngueltigesArgument;
    // For 239 the count is the buffer size capped at 3, and zahl's input is ignored: a buffer of
    // 10 asks for 3, a buffer of 2 asks for 2. For 224 the count is zahl as given.
    const qint32 gewollt = befehl == 239 ? qint32(std::min<size_t>(werte.size(), 3)) : zahl;
    if (gewollt < 0) return UngueltigesArgument;
    if (size_t(gewollt) > werte.size()) return PufferZuKlein;
    BlockAnfrage a{quint16(adresse), quint16(befehl), werte[0], gewollt};
    QByteArray antwort;
    BlockAntwort b;
    const int r = auswerten(s.leitung->anfrage(Op::Block, [&](Kopf k) { return Kodieren(k, a); }, antwort), antwort,
                            BlockAntwortLesen, b);
    if (r < 0) return r;
    // never more than the caller's buffer holds, whatever the far end sends
    const qsizetype n = std::min<qsizetype>(b.werte.size(), qsizetype(werte.size()));
    for (qsizetype i = 0; i < n; ++i) werte[size_t(i)] = b.werte[i];
    zahl = qint32(n);
    return b.status;
}

int SXTransmitString(int adresse, int modus, qint16& kennung, QString& puffer, qint16& zusatz) {
    Sitzung& s = S();
    if (!s.leitung) return NichtOffen;
    if (modus != 1 && modus != 2) return UngueltigesArgument;
    if (adresse < 0 || adresse > 0xFFFF) return UngueltigesArgument;
    // Only mode 2 carries text; mode 1 sends an empty one.
    TextAnfrage a{quint16(adresse), quint8(modus), kennung, zusatz, modus == 2 ? puffer.toLatin1().left(255) : QByteArray()};
    QByteArray antwort;
    TextAntwort t;
    const int r = auswerten(s.leitung->anfrage(Op::Text, [&](Kopf k) { return Kodieren(k, a); }, antwort), antwort,
                            TextAntwortLesen, t);
    if (r < 0) return r;
    kennung = t.kennung;
    zusatz = t.zusatz;
    // In mode 2 puffer is left alone unless the answer status is Angepasst, in which case the
    // answer's text replaces it.
    if (modus == 1 || t.status == Angepasst) puffer = QString::fromLatin1(t.text);
    return t.status;
}

int GetVersionNumber() { return kVersion; }

void SetAdditionalDelay(qint32 ms) {
    // A negative delay becomes 0. The value is stored for later connections and applied to the
    // open one at once.
    S().zusatzMs = std::max(0, ms);
    if (S().leitung) S().leitung->zusatzMs = S().zusatzMs;
}

} // namespace sentrax
