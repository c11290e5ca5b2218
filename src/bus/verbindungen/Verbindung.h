#pragma once
// One configured connection from the PC to the sensor bus, and the rules a valid one follows.

#include <QList>
#include <QString>
#include <QStringList>

namespace kv {

// Converter types the program knows by name; other numbers are kept and searched generically.
enum UmsetzerTyp : int { UmsetzerSX2000 = 0, UmsetzerSX3000 = 1, UmsetzerSXW2 = 6, UmsetzerEinzellogger = 9 };

struct Verbindung {
    QString Name;
    QString Port = QStringLiteral("1"); // "n" = COM n, "/dev/..." = device node, "DEMO", "SIM:<path>"
    int Umsetzer = UmsetzerSX2000;
    bool IstModem = false;
    QString InitString;
    QString Rufnummer;
    int Zusatzverzoegerung = 0; // ms
    bool AutomatischTrennen = false;
    int TrennMinuten = 10;
    bool operator==(const Verbindung&) const = default;
};

// ---- port texts ----
inline const QString kDemoPort = QStringLiteral("DEMO");
inline const QString kSimPraefix = QStringLiteral("SIM:");
inline constexpr int kMinCom = 1;
inline constexpr int kMaxCom = 255;

enum class PortArt { ComNummer, Geraetedatei, Demo, Simulator, Ungueltig };
PortArt PortArtVon(const QString& port);
// The COM number of a "n" port, 0 for any other kind.
int ComNummer(const QString& port);
// Trims and brings a port text into its stored form ("03" -> "3", "demo" -> "DEMO"); texts of no
// known kind come back trimmed but otherwise unchanged so that the check can name them.
QString PortNormalisieren(const QString& port);

// ---- converter types ----
QList<int> BekannteUmsetzer(); // in the order the editor offers them
bool UmsetzerBekannt(int typ);

// ---- limits ----
inline constexpr int kMinTrennMinuten = 1;
inline constexpr int kMaxTrennMinuten = 999;
inline constexpr int kMaxZusatzverzoegerung = 60000; // ms

enum class VerbindungsFehler {
    Keiner,
    NameLeer,
    NameDoppelt,
    PortUngueltig,
    UmsetzerUngueltig,
    RufnummerFehlt,
    VerzoegerungUngueltig,
    MinutenUngueltig,
};

// Names compare without regard to case: they also name settings sections, and the Windows
// registry does not tell "Lab" from "lab".
bool NamenGleich(const QString& a, const QString& b);

// Checks a record (already normalised) against the names of all *other* connections.
VerbindungsFehler VerbindungPruefen(const Verbindung& v, const QStringList& andereNamen);

// Trims the name and the dial-up texts and normalises the port.
Verbindung VerbindungNormalisieren(Verbindung v);

} // namespace kv
