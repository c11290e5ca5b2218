#pragma once
// State shared by the main window, its timer, the bus layer and the child windows.

#include <QString>

namespace kv {

struct GlobalerZustand {
    // Connection
    bool SchnittstelleBelegt = false;  // a connection is open and in use
    bool FernverbindungOffen = false;  // the open connection is a dial-up one
    QString SchnittstellenText;        // status text of the open connection; empty when closed
    QString VerbindungsName;           // name of the dial-up connection
    double VerbindungsBeginn = 0;      // date serial: start of the dial-up connection
    bool AutoTrennen = false;
    qint32 AutoTrennenSekunden = 0;
    double LetzteAktivitaet = 0;       // date serial: last user action
    int Umsetzertyp = 0;               // converter type of the open connection

    // Busy state and polling pauses
    bool LeseVorgangAktiv = false;     // a memory readout runs
    bool PauseFormLaden = false;
    bool PauseLesenStoppen = false;
    bool PauseVerbinden = false;
    bool PauseAnsichtOeffnen = false;
    bool MeldungOffen = false;
    bool PauseAnsichtLaden = false;

    bool DruckerVorhanden = false;
    QString ProgrammKennung = QStringLiteral("KORVEDAT");
    QString ProgrammVersion;           // "V" + major + "." + minor + revision
    QString FehlerPraefix;             // text 702 + " "

    // Options read at start-up
    bool Legends = true;
    bool AutoRealTimeSync = false;

    bool PollingPausiert() const {
        return PauseFormLaden || PauseLesenStoppen || PauseVerbinden || PauseAnsichtOeffnen;
    }
};

extern GlobalerZustand G;

// The product name, used as the default message title and in files and reports.
inline const QString& Produktname() { return G.ProgrammKennung; }

// "V" + major + "." + minor + revision, e.g. 7, 24, 0 -> "V7.240".
QString ProgrammVersionText(int major, int minor, int revision);

// Marks a user action now (for the automatic disconnect of dial-up lines).
void AktivitaetMerken();

} // namespace kv
