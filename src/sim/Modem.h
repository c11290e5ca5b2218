#pragma once
// A Hayes-style modem in front of the converter. In command mode it answers AT lines ("OK",
// "ERROR"); "ATDT<number>" gives "CONNECT 9600", "BUSY" or "NO CARRIER"; once connected the line is
// transparent and the far end may want a password before it serves the bus. Hanging up (the
// program closes its port) or a dropped line ("NO CARRIER") returns it to command mode.

#include <QByteArray>

namespace sim {

struct ModemKonfig {
    bool aktiv = false;
    QByteArray rufnummer;        // digits that connect; empty: any number connects
    QByteArray passwort;         // empty: no password wanted
    bool initAblehnen = false;   // answer ERROR to every init string
    bool besetzt = false;
    // Wakes up only when the program talks AT to it; frames alone reach the converter directly.
    // Lets one bus serve direct and dial-up connections alike (the demo bus).
    bool beiBedarf = false;
};

class Modem {
public:
    ModemKonfig konfig;
    bool verbunden() const { return verbunden_; }
    bool angemeldet() const { return angemeldet_ || konfig.passwort.isEmpty(); }
    // Bytes of command mode; returns the modem's answer. Bytes after CONNECT in the same chunk are
    // left in rest for the data path.
    QByteArray befehlsmodus(const QByteArray& bytes, QByteArray& rest);
    void auflegen();
    QByteArray traegerVerloren();   // the line dropped: the text the modem sends
    // Password check of the far end: 0 accepted, else the status.
    int anmelden(const QByteArray& passwort);
    int fehlversuche() const { return fehlversuche_; }

private:
    QByteArray zeile_;
    bool verbunden_ = false;
    bool angemeldet_ = false;
    int fehlversuche_ = 0;
};

} // namespace sim
