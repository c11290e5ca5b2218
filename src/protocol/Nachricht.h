#pragma once
// Payloads of our wire protocol. Every request payload starts with a sequence number and an
// operation code; the answer repeats the sequence number and carries the operation code with
// bit 7 set. A converter that sees the same sequence number twice in a row sends its stored
// answer again instead of running the command twice, so a retry after a lost answer is safe even
// for commands that change a logger (start, clear, address changes).

#include <QByteArray>
#include <QList>
#include <optional>

namespace sentrax::protokoll {

enum class Op : quint8 {
    Befehl = 0x01,     // numeric command: address, code, Kennung, Wert, Zahl
    Text = 0x02,       // designation read (mode 1) or write (mode 2)
    Block = 0x03,      // value block: command 224 (stored values) or 239 (recording description)
    Suche = 0x04,      // the converter's address search (fast or all addresses)
    Sysinit = 0x05,    // system initialisation: modules get addresses 1..n
    Ping = 0x06,       // is the far end there (line check of dial-up connections)
    Passwort = 0x07,   // password of a dial-up connection
    Hallo = 0x08,      // first frame after a dial-up connect: does the far end want a password
};
constexpr quint8 kAntwortBit = 0x80;

struct Kopf {
    quint8 seq = 0;
    quint8 op = 0;
};

struct BefehlAnfrage {
    quint16 adresse = 0;
    quint16 befehl = 0;
    qint16 kennung = 0;
    double wert = 0;
    qint32 zahl = 0;
};
struct BefehlAntwort {
    qint16 status = 0;
    qint16 kennung = 0;
    double wert = 0;
    qint32 zahl = 0;
};

struct TextAnfrage {
    quint16 adresse = 0;
    quint8 modus = 1;
    qint16 kennung = 0;
    qint16 zusatz = 0;
    QByteArray text;   // mode 2 only
};
struct TextAntwort {
    qint16 status = 0;
    qint16 kennung = 0;
    qint16 zusatz = 0;
    QByteArray text;
};

struct BlockAnfrage {
    quint16 adresse = 0;
    quint16 befehl = 224;
    double start = 0;      // first element of the value buffer on the way in
    qint32 anzahl = 0;     // values wanted
};
struct BlockAntwort {
    qint16 status = 0;
    QList<double> werte;   // the number delivered is werte.size()
};

struct Modul {
    quint32 id = 0;
    quint16 adresse = 0;
};
struct SucheAnfrage {
    quint8 modus = 1;      // Suche: 1 fast, 0 all addresses; Sysinit: the argument (255)
};
struct SucheAntwort {
    qint16 status = 0;     // 0, or a negative error; the list is empty then
    QList<Modul> module;
};

struct TextNachricht {     // Passwort request and Hallo/Ping/Passwort answers
    qint16 status = 0;
    QByteArray text;
};

// Encoding (payload including the two head bytes) and decoding (payload after the head bytes).
QByteArray Kodieren(Kopf k, const BefehlAnfrage& a);
QByteArray Kodieren(Kopf k, const BefehlAntwort& a);
QByteArray Kodieren(Kopf k, const TextAnfrage& a);
QByteArray Kodieren(Kopf k, const TextAntwort& a);
QByteArray Kodieren(Kopf k, const BlockAnfrage& a);
// dp: decimal places of the channel; values with at most that many places travel compactly.
QByteArray Kodieren(Kopf k, const BlockAntwort& a, int dp);
QByteArray Kodieren(Kopf k, const SucheAnfrage& a);
QByteArray Kodieren(Kopf k, const SucheAntwort& a);
QByteArray Kodieren(Kopf k, const TextNachricht& a);

bool KopfLesen(const QByteArray& nutzlast, Kopf& k);
std::optional<BefehlAnfrage> BefehlAnfrageLesen(const QByteArray& nutzlast);
std::optional<BefehlAntwort> BefehlAntwortLesen(const QByteArray& nutzlast);
std::optional<TextAnfrage> TextAnfrageLesen(const QByteArray& nutzlast);
std::optional<TextAntwort> TextAntwortLesen(const QByteArray& nutzlast);
std::optional<BlockAnfrage> BlockAnfrageLesen(const QByteArray& nutzlast);
std::optional<BlockAntwort> BlockAntwortLesen(const QByteArray& nutzlast);
std::optional<SucheAnfrage> SucheAnfrageLesen(const QByteArray& nutzlast);
std::optional<SucheAntwort> SucheAntwortLesen(const QByteArray& nutzlast);
std::optional<TextNachricht> TextNachrichtLesen(const QByteArray& nutzlast);

// The compact value coding on its own (used by the block answer, exposed for tests and docs).
QByteArray WerteKodieren(const QList<double>& werte, int dp);
bool WerteDekodieren(const QByteArray& d, qsizetype& pos, int anzahl, int dp, QList<double>& werte);

// A logger reports device error k in place of a value as 100000000 + k.
constexpr double kFehlerwertBasis = 100000000.0;

} // namespace sentrax::protokoll
