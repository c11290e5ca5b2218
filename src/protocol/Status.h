#pragma once
// Result codes of the bus: 0 done, negative an error. The converter and the loggers put them into
// their answers; the library adds its own for the port and the line. Callers rely on the meaning of
// -2/-3 (port), -14/-24/-25/-26 (several modules answering), -22/-23/-37 (connection lost),
// -36/-38/-44 (not repeated), -51..-54 (modem line gone), -57 (password wanted).

namespace sentrax {

enum Status : int {
    OK = 0,
    NichtOffen = -1,            // no connection is open
    PortFehlt = -2,             // the serial port does not exist / wrong port
    PortBelegt = -3,            // the serial port is in use by something else
    PortEinstellung = -4,       // baud rate or format could not be set
    PortSchreiben = -5,         // writing to the port failed
    PortLesen = -6,             // reading from the port failed (the device under it is gone)
    UngueltigeAdresse = -10,
    UngueltigesArgument = -11,
    PufferZuKlein = -12,
    KollisionPruefsumme = -14,  // several modules answered: the answer's check sum is wrong
    UmsetzerAntwortetNicht = -20,
    AntwortBeschaedigt = -21,
    VerbindungGestoert = -22,   // only damaged answers arrived, also after the retries
    KeineAntwort = -23,         // no module answers at this address (or nothing on the line at all)
    KollisionStart = -24,       // several modules answered at once
    KollisionDaten = -25,       // several modules answered: the data are garbled
    KollisionAdresse = -26,     // two modules share one address
    SucheNichtMoeglich = -29,   // the converter cannot search for addresses
    UmsetzerUnbekannt = -32,
    UmsetzerBefehlFehlt = -34,  // the converter does not know this command
    WertAusserBereich = -36,
    VerbindungVerloren = -37,   // the line dropped during the conversation
    NichtAngeboten = -38,       // not offered, or refused in the present recording state
    Angepasst = -44,            // taken, but changed to the nearest value the device can hold
    ZuVieleModule = -47,
    ModemInitAbgelehnt = -51,
    ModemAntwortetNicht = -52,
    KeinTraeger = -53,          // the modem reports NO CARRIER / the line is gone
    LeitungGetrennt = -54,
    Besetzt = -55,
    KeinAnschluss = -56,        // no answer from the number dialled / no dial tone
    PasswortVerlangt = -57,
    PasswortFalsch = -58,
    SystemInitLaeuft = -60,     // the converter's system initialisation is still running
};

} // namespace sentrax
