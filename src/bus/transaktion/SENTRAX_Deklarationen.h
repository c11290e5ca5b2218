#pragma once
// The transaction layer: one numeric and one text command (repeated on dial-up lines, never on
// direct ones), the opening and closing of direct and dial-up connections, and the bus library's
// codes as texts in the current language. Every device operation of the program goes through here.
// The state of the open connection is kept in kv::G (SchnittstelleBelegt, FernverbindungOffen, ...).

#include <QByteArray>
#include <QString>
#include <span>

namespace kv {

// ---- state of the dial-up code ----
extern QString BusMeldung;       // last modem answer or error text of the dial-up code
extern QString LetzteVerbindung; // "Last connection " + the modem's answer of the last dial attempt
extern QString ModemInitString;  // init string of the connection being opened
extern bool BusTrace;            // trace every numeric command while set
extern qint32 Blockgroesse;      // records per read block of the current readout (0: unknown)

// Result codes the layer treats specially.
constexpr int kKeineAntwort = -23;
constexpr int kNichtAngeboten = -38;
constexpr int kWertAusserBereich = -36;
constexpr int kVerbindungVerloren = -37;
constexpr int kAngepasst = -44;
constexpr int kModemInitAbgelehnt = -51;
constexpr int kPasswortVerlangt = -57;

// ---- commands ----
int BusBefehl(int adresse, int befehl, qint16& kennung, double& wert, qint32& zahl);
// Convenience form for commands whose values the caller does not need back.
int BusBefehl(int adresse, int befehl, qint32 zahl = 0, double wert = 0);
// Modus 2 sends Text, modus 1 reads it into Text.
int BusTextBefehl(int adresse, int modus, qint16& kennung, QString& text, qint16& zusatz);
int BusTextBefehl(int adresse, int modus, QString& text);
// Commands that fill a value buffer (224 block read, 239 recording description), straight to the
// library without repetition; werte[0] carries the start index in, zahl the values wanted/delivered.
int BusBlockBefehl(int adresse, int befehl, qint16& kennung, std::span<double> werte, qint32& zahl);

// The port itself failed under a command (writing or reading it: the adapter was unplugged, the
// device node vanished). The layer hands such a result on as a lost connection (-37), since that is
// what it means to every caller; the port codes themselves never leave it.
bool PortVerloren(int code);

// ---- texts ----
QString BusFehlertext(int code);
QString BusStatusText(qint32 status, bool& warnung, bool& fehler);
QString MesswertFehlertext(double wert);
QString EinheitText(int code);
QString MessartText(int code);
QString GeraetetypText(qint32 id);
// Estimated readout time of n values on our line for the readout's block size ("-" for n <= 0).
QString LadezeitText(qint32 datensaetze);
QString BusDllVersion();
int BusVersion(); // high byte major, low byte minor

bool Kollisionsfehler(int code);

// ---- connections ----
// A port is the connection's port text ("3" = COM3, a device node, "DEMO", "SIM:<file>").
int SchnittstelleOeffnen(const QString& port, int umsetzer);
// Rufnummer comes back with "ATDT" in front, as it was dialled.
int VerbindungOeffnen(const QString& port, int umsetzer, QString& rufnummer, const QString& name,
                      bool autoTrennen, int minuten);
void SchnittstelleSchliessen();
void VerbindungTrennen();
// Wakes a sleeping SXW2 converter with presence checks until it answers (or reports a collision,
// or the time is up: a second on a direct line, longer over a telephone line). Returns the last result.
int UmsetzerWecken();
// "COM3" for COM port 3, the port text itself for every other kind.
QString PortAnzeige(const QString& port);

// ---- helpers ----
void BusProtokoll(const QString& zeile);
QString BytesZuText(const QByteArray& puffer);
QString BytesZuText(const QString& puffer);
void Warten(float sekunden);

} // namespace kv
