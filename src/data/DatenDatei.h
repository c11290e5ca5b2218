#pragma once
// Logger data files: the current binary format (.kv1, read and written, version 4) and the legacy
// single-series format (.kvf, read only). docs/data-files.md describes both layouts.
//
// Readers trust nothing in a file: every count, length and position is checked against the file's
// size before anything is allocated or read. Every routine shows its own message through Meldung
// and reports failure through its result.

#include "data/LoggerDaten.h"

#include <QString>
#include <functional>

namespace kv {

enum DateiArt : int { DateiUnbekannt = 0, DateiAlt = 1, DateiAktuell = 2 };

inline const QByteArray kTypTextDaten = QByteArrayLiteral("Tremlin KalvoFormat-Datei");
inline const QByteArray kTypTextFunktion = QByteArrayLiteral("Tremlin KalvoFormat-Funktion-Datei");
inline const QByteArray kAltMagie = QByteArrayLiteral("KVF V1.0");
constexpr qint32 kAktuelleVersion = 4;
constexpr qint32 kAltMaxDatensaetze = 48000;

// Percent done (0..100); called about every hundredth of the work.
using Fortschritt = std::function<void(int)>;

// What a reader gathers before anything is committed into a window.
struct DateiStaging {
    qint32 Version = 0;
    qint32 ID = 0;
    qint32 ProgKennung = 0;
    double ProgVersion = 0;
    bool LoggerBezeichner = false;
    QString LoggerMemoryType;
    DatenKopf Kopf;
    QString Kommentar;
    QString Name;
    QList<KanalDaten> Kanal;
    QList<KanalErweitert> Erweitert;
    QList<KanalAlarm> Alarm;
    QStringList Maengel; // what a damaged file lacked, as texts for the message
    int Codepage = 1252; // of the file's texts
};

// Identity and header of the staging copy into the window's data; dimensions its values (all zero
// unless nullen is false: the readers fill every value at once).
void DateiKopfUebernehmen(LoggerDaten& d, const DateiStaging& s, bool nullen = true);
// The channel, extended and alarm records and the name of the staging copy (after the values).
void DateiKanaeleUebernehmen(LoggerDaten& d, const DateiStaging& s);

// 0 unknown (text 724 shown), 1 legacy file, 2 current file. A read error is shown and gives 0.
int DateiTypPruefen(const QString& pfad);
// The same without any message, for callers that decide themselves.
int DateiTypErmitteln(const QString& pfad, QString* fehler = nullptr);

// Readers: fill d (a window's fresh data) from the file. The comment read goes into d.Kommentar,
// the name into MyName. Result 0 when loaded; else the message was shown and the result is the
// run-time error number or the number of the text shown (724 unknown format, 791 invalid data).
int DatenDateiLesen(const QString& pfad, LoggerDaten& d, const Fortschritt& f = {});
int AltDateiLesen(const QString& pfad, LoggerDaten& d, const Fortschritt& f = {});
// Picks the reader by the extension (".KVF" legacy, anything else current), as the program does.
// A file that no longer exists gives 53 without a message.
int DateiLaden(const QString& pfad, LoggerDaten& d, const Fortschritt& f = {});

// Writes d as a current-format file, version 4. The old file stays untouched until the new one is
// complete. Returns 0 or the error number; shows the message (title text 6) when meldungBeiFehler.
// On success the path joins the recent files.
int DateiSpeichern(const LoggerDaten& d, const QString& pfad, bool meldungBeiFehler,
                   const Fortschritt& f = {});
// The same without touching the recent files (for tools working on many files).
int DateiSchreiben(const LoggerDaten& d, const QString& pfad, bool meldungBeiFehler,
                   const Fortschritt& f = {});

// The file image the writer produces (for tests and tools that need the bytes without a file).
QByteArray DateiAbbild(const LoggerDaten& d);

// Rounds to 8 decimal places, halves to even, as the reader stores every value. Pure arithmetic
// without branches or library calls, so the reader's loop over millions of values vectorises:
// adding and subtracting 2^52 rounds a non-negative double below 2^52 to an integer (halves to
// even in the default rounding mode); at 2^52 and above a double is an integer already. From 9e7
// on a double carries fewer than 8 decimal places, and the value is kept as it is. A value that
// rounds to zero is +0 (adding +0 turns -0 into +0 and changes nothing else), so a tiny negative
// value neither shows as "-0" nor reads differently after the next save.
inline double AufAchtStellen(double x) {
    const double y = x * 1.0e8;
    const double a = y < 0 ? -y : y;
    const double t = (a + 0x1p52) - 0x1p52;
    const double g = a < 0x1p52 ? t : a;
    const double r = (y < 0 ? -g : g) / 1.0e8 + 0.0;
    const double b = x < 0 ? -x : x;
    return b < 9.0e7 ? r : x;
}

// "Error <n>: <description>" of a run-time failure.
QString Laufzeitfehlertext(int nummer, const QString& beschreibung);

// ---- legacy format constants (our own; the older software's values are not known) ----
// Each stored value carries record number x this offset; the check word is the XOR of these terms.
constexpr double kAltWertVersatz = 1.0 / 8192.0;
struct AltPruefwortDaten {
    double idWert = 0; // the ID as a number
    double wert208 = 0;
    double zyklus = 0;
    double startTag = 0; // whole days of the start date
};
quint32 AltPruefwortKopf(const AltPruefwortDaten& k);
quint32 AltPruefwortWert(double gespeichert, qint32 datensatz);
// Version text of a legacy file: version (23 for "2.3") and program identifier.
void VersionstextAuswerten(const QString& text, double& version, qint32& kennung);
// Unit code of a legacy unit text: the first code 1..200 whose English or German text matches.
qint32 EinheitSuchen(const QString& text);

// Hooks of the window that opens files (slots, captions, showing): DateiOeffnen follows the
// program's rules and leaves the windows to the caller.
class DateiFensterVerwaltung {
public:
    virtual ~DateiFensterVerwaltung() = default;
    // Gives the window whose caption is pfad the focus; false when there is none.
    virtual bool FensterMitPfadZeigen(const QString& pfad) = 0;
    // A new file window titled pfad with address 256; its data to fill, or nullptr when none is free.
    virtual LoggerDaten* NeuesDateifenster(const QString& pfad) = 0;
    // The data are in: show them (FILE_ZeigeDaten and the menus).
    virtual void DateiGeladen(LoggerDaten* d) = 0;
    // Loading failed: remove the window again.
    virtual void FensterVerwerfen(LoggerDaten* d) = 0;
    virtual Fortschritt FortschrittFuer(const QString& /*pfad*/) { return {}; }
    // True when an open file window other than the one holding ausser has pfad as its caption.
    virtual bool AnderesFensterMitPfad(const QString& /*pfad*/, const LoggerDaten* /*ausser*/) {
        return false;
    }
};

// Result of a file dialog that was cancelled.
constexpr int kDialogAbbruch = 32755;

// Opens one data file: 0 on success or when an open window already shows it, -1 when the file
// does not exist (text 719; it leaves the recent files), else the number of the error or of the
// text that was shown.
int DateiOeffnen(const QString& pfad, DateiFensterVerwaltung& fenster);

// The name and path a Save As, an export or a print proposes for these data: the data's own name
// with the given extension (".kv1", ".csv") in the folder last used for that kind of file.
QString VorschlagsName(const LoggerDaten& d, const QString& fensterTitel);
QString VorschlagsPfad(const LoggerDaten& d, const QString& fensterTitel, const QString& zuletzt,
                       const QString& endung);

// The open dialog (several files, starting in the last data folder); opens each chosen file with
// DateiOeffnen. Returns the last result, or kDialogAbbruch when cancelled.
int DateiOeffnenDialog(DateiFensterVerwaltung& fenster);

// Save as: proposes the data's name (VorschlagsPfad), refuses a path another file window shows
// (text 728, asks again), saves with messages. Returns the save's result, or 2 when cancelled;
// gewaehlt receives the path saved to (a file window takes it as its caption).
int DateiSpeichernUnter(const LoggerDaten& d, const QString& fensterTitel, DateiFensterVerwaltung& fenster,
                        QString* gewaehlt = nullptr);

// Export as: asks for the target file and exports with the stored settings (utcSpalte adds the
// column of UTC times, as the archive's export has). Always 0.
int DateiExportierenUnter(const LoggerDaten& d, const QString& fensterTitel, const Fortschritt& f = {},
                          bool utcSpalte = false);

} // namespace kv
