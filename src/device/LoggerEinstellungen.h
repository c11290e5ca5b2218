#pragma once
// Reading and changing the settings a logger lets the user change: designations, alarm limits and
// delay, altitude, interface-logger corrections, the configuration flags (alarm hold, sea-level
// correction, key lock) and the alarm reset; and reading the measuring ranges and corrections for
// the about page. Each setting is read together with whether the logger accepts it now (it is
// written back as it was: the answer tells). Qt Core only: the settings page, the tests and the
// command-line tool share it; messages go through Meldung.

#include "device/Geraet.h"
#include "device/GeraeteAnzeige.h"

#include <QString>
#include <functional>

namespace kv {

// Commands of the settings.
namespace befehl {
enum : int {
    AlarmMinSetzen = 102, AlarmMaxSetzen = 103, AlarmVerzoegerungSetzen = 104,
    MessartSetzen = 191, AnzeigeMinSetzen = 192, AnzeigeMaxSetzen = 193, EinheitSetzen = 194,
    DezimalpunktSetzen = 195,
    BereichMin = 176, BereichMax = 177, BereichEinheit = 178, BereichDP = 179, BereichMessart = 180,
    Steigung = 214, SteigungSetzen = 215, Offset = 216, OffsetSetzen = 217, Pulse = 218,
    Hoehe = 220, HoeheSetzen = 221
};
}

// Configuration flags the settings page shows.
namespace flag {
enum : int { AlarmHalten = 0, Hoehenkorrektur = 32, Tastensperre = 47 };
}

// Rows of the settings grid (row 0 is the first channel row; the grid's column 0 holds captions).
enum EinstellungsZeile : int {
    ZeileBezeichner = 0, ZeileAlarmMin, ZeileAlarmMax, ZeileVerzoegerung, ZeileHoehe, ZeileOffset, ZeileSteigung
};

// What the window knows of the logger's configuration flags.
struct EinstellungsFlags {
    bool alarmHaltenMoeglich = false, alarmHalten = false;
    bool tastensperreMoeglich = false, tastensperre = false;
    bool hoehenkorrekturMoeglich = false, hoehenkorrektur = false;
    int hoehenkanal = 0; // bus address of the channel that has the altitude
};

// The period of a pulse channel: the logger counts it from 2048 s on.
constexpr double kPulsPeriodeBasis = 2048.0;

// A number typed in a settings cell: the regional decimal separator or a point, spaces around.
bool ZahlAusEingabe(const QString& text, double& wert);
// A value entry with an optional unit text after it ("12.5 °C" or "12.5" for unit "°C").
bool WertMitEinheit(const QString& text, const QString& einheit, double& wert);
// An altitude or slope entry: a number, optionally followed by one more character ("m", "%").
bool ZahlMitZeichen(const QString& text, double& wert);

class LoggerEinstellungen {
public:
    LoggerEinstellungen(Geraet& g, GeraeteAnzeige& a) : g_(g), a_(a) {}

    // Reads every editable setting with its editability; false after a failing step (told).
    bool Register_EinstellungenLesen();
    // Reads measuring ranges and corrections of every channel; false after a failing step (told).
    bool Register_InfoErweitertLesen();
    // Asks to stop and/or clear the logger when it may not be changed now; true when it may be.
    bool PruefeAenderungErlaubt();

    // The write procedures of one cell (kanal 1-based) with what the user typed.
    void BezeichnerSchreiben(int kanal, const QString& eingabe);
    void AlarmMinSchreiben(int kanal, const QString& eingabe);
    void AlarmMaxSchreiben(int kanal, const QString& eingabe);
    void AlarmVerzoegerungSchreiben(int kanal, const QString& eingabe);
    void HoeheSchreiben(int kanal, const QString& eingabe);
    void OffsetSchreiben(int kanal, const QString& eingabe);
    void SteigungSchreiben(int kanal, const QString& eingabe);
    // The write procedure of a grid row.
    void Schreiben(EinstellungsZeile zeile, int kanal, const QString& eingabe);

    // A check box was clicked: writes the flag when it differs from what the logger has.
    // false when the box must be put back (refused or failed).
    bool FlagSchreiben(int flagNummer, bool an);
    // Clears the alarm of every channel; stops at the first failure (told).
    void AlarmZuruecksetzen();

    EinstellungsFlags flags;

    // Called after a stop or clear of PruefeAenderungErlaubt (menus follow the logger's state) and
    // after a designation was written (the window shows its properties again).
    std::function<void()> ZustandGeaendert;
    std::function<void()> BezeichnerGeaendert;

private:
    bool lesenWennNoetig();
    bool fehler(int status, const QString& schritt);
    // A write's answer: -44 told and kept, another negative told (exclamation). true: take the value.
    bool schreibAntwort(int status, const QString& titelZusatz);
    // Shared path of the value settings written with Wert (limits, offset, slope).
    enum class Wertart { Min, Max, Offset, Steigung };
    void wertSchreiben(Wertart art, int kanal, double eingabe);
    double& gespeichert(Wertart art, int kanal);
    bool aenderbar(Wertart art, int kanal) const;

    Geraet& g_;
    GeraeteAnzeige& a_;
};

} // namespace kv
