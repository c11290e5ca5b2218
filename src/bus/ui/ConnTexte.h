#pragma once
// Texts of the connection list widgets and their editor, by name; they stand in the string table
// from number 420 on.

#include <QString>

namespace kv {

enum ConnText : int {
    CT_Waehlverbindung = 1,   // group box: dial-up connection
    CT_InitString,            // modem init string
    CT_Rufnummer,             // phone number
    CT_Zusatzverzoegerung,    // extra delay
    CT_ComPort,               // kind of interface: COM port
    CT_Geraetedatei,          // kind of interface: device node
    CT_DemoBus,               // kind of interface: built-in demo bus
    CT_Simulator,             // kind of interface: simulator scenario
    CT_Einzellogger,          // converter type 9
    CT_UmsetzerTyp,           // unknown converter type, %1 = number
    CT_NameDoppelt,           // %1 = name
    CT_PortUngueltig,         // %1 = highest COM number
    CT_MinutenUngueltig,      // %1, %2 = limits
    CT_VerzoegerungUngueltig, // %1 = limit in ms
    CT_RufnummerFehlt,
    CT_LoeschenFrage,        // %1 = name
    CT_NeueVerbindung,       // editor title for a new connection
    CT_VerbindungBearbeiten, // editor title for an existing one
    CT_KeinPasswortSpeicher, // no credential store: password not kept
    CT_UmsetzerUngueltig,
    CT_PasswortNichtGespeichert,  // the credential store refused
    CT_PasswortNichtVerschoben,   // rename: password could not follow
    CT_Millisekunden,             // unit suffix
    CT_VersionsText,              // %1 = version
    CT_Letzter = CT_VersionsText, // keep pointing at the last one
};

// Text of the given language block (SprachBasis values); unknown blocks give English.
QString ConnTextIn(int sprachBasis, ConnText t);

} // namespace kv
