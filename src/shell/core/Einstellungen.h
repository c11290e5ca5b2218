#pragma once
// Everything the program remembers between runs, by section and key of the application "KORVEDAT".

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kv {

inline const QString kApp = QStringLiteral("KORVEDAT");
inline const QString kAppVerbindungen = QStringLiteral("T_Connections");

// Shows the "settings could not be saved" message for a writer's section tag.
void SpeicherfehlerMelden(const QString& tag, int nummer, const QString& beschreibung);

// ---- main window ----
struct FensterEinstellungen {
    int State = 2;       // 0 normal, 1 minimised, 2 maximised
    double SizeX = 9000, SizeY = 6000, Top = 0, Left = 0;   // twips
};
FensterEinstellungen FensterEinstellungenLesen();
// Sizes are written only in the normal state.
bool FensterEinstellungenSpeichern(const FensterEinstellungen& f);
quint32 HintergrundNurLesen();   // colour 0xBBGGRR as stored

// ---- general settings read at start ----
// The folder last used for each kind of file the person picks.
struct Verzeichnisse {
    QString view, data, ausgabe /* export */, druck /* PDF prints */, bild /* report pictures */;
};
Verzeichnisse& AktuelleVerzeichnisse();
// Where a file dialog opens: the folder given when it still exists, else the folder last used for
// any data file, else the user's documents folder (never the program's working folder).
QString DialogVerzeichnis(const QString& zuletzt);
// A file name made of a data set's name: characters no file system takes become "_".
QString DateinameAus(const QString& name);
Verzeichnisse VerzeichnisseLesen();
bool VerzeichnisseSpeichern();   // writes the non-blank ones
bool OptionenSpeichern();        // "Legends" and "AutoRealTimeSync" from the global state
void OptionenLesen();
QString GespeicherteSprache();   // "NONE" when none chosen yet
bool SpracheSpeichern(int sprachBasis);
int AnzahlVerbindungen();        // configured connections of the connection list

// ---- search option ----
int SuchOptionLesen();
bool SuchOptionSpeichern(int fast);

// ---- comment template ----
struct KommentarOptionen {
    bool automatisch = false;
    bool ueberschreiben = false;
    QString dateiname;
};
KommentarOptionen KommentarOptionenLesen();
bool KommentarOptionenSpeichern(const KommentarOptionen& k);

// ---- export ----
struct ExportEinstellungen {
    int Spaltentrenner = 2;
    int Dezimalpunkt = 2;     // 1 comma, 2 point
    int Zeilenende = 3;
    int Datumsformat = 1;
    int DatumsformatUnix = 0;
    int BOM = -1;             // -1: the file starts with the UTF-8 byte-order mark
    int DatumsformatIso = 0;  // 1 ISO 8601 with each time's UTC offset, 2 ISO 8601 in UTC; 0 the flags above
};
ExportEinstellungen ExportEinstellungenLesen();
bool ExportEinstellungenSpeichern(const ExportEinstellungen& e);

// ---- print ----
struct DruckEinstellungen {
    QString RandOben = QStringLiteral("5"), RandUnten = QStringLiteral("5");
    QString RandLinks = QStringLiteral("15"), RandRechts = QStringLiteral("5");
    int Ausrichtung = 1;      // 1 portrait, 2 landscape
    int Papiergroesse = 9;    // 9 = A4
    int OptionDruckdatum = 1, OptionTitel = 1, OptionInfo = 0, OptionEinstellungen = 0, OptionBemerkung = 1;
    int KopfBild = 1, FussBild = 1;
    QString KopfBildDatei, FussBildDatei;
};
DruckEinstellungen DruckEinstellungenLesen();
bool DruckEinstellungenSpeichern(const DruckEinstellungen& d);

// ---- recent files ----
QStringList LetzteDateien();                 // up to four, newest first
void LetzteDateiMerken(const QString& pfad);
void LetzteDateiEntfernen(const QString& pfad);

// Tells every window to refresh its recent-file items.
class LetzteDateienSignal : public QObject {
    Q_OBJECT
public:
    static LetzteDateienSignal& instanz();
signals:
    void geaendert();
};

// ---- recent loggers per connection ----
struct LetzterLogger {
    int Adresse = 0;
    QString Typ;
    qint32 ID = 0;
    bool Checked = false;
    QStringList Labels;   // at least one
};
QString LoggerAbschnitt(const QString& verbindungsName);
// Number of entries read, -1 when none is stored.
int LetzteLoggerLesen(const QString& verbindungsName, QList<LetzterLogger>& liste);
bool LetzteLoggerSpeichern(const QList<LetzterLogger>& liste, const QString& verbindungsName);
bool LetzteLoggerLoeschen(const QString& verbindungsName);
bool LetzteLoggerUmbenennen(const QString& alt, const QString& neu);
// A designation written to channel kanal (from 1) of a logger: every stored search list that holds
// the logger shows it from now on.
bool LoggerBezeichnerMerken(qint32 id, const QString& text, int kanal = 1);

} // namespace kv
