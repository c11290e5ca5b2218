#pragma once
// The per-user settings store: values addressed by application, section and key, held as texts.
// On Linux one INI file per application under the user's configuration directory, on Windows the
// registry. Section and key texts are kept exactly as given (a "/" in a connection name included).

#include <QString>
#include <QStringList>

namespace kv {

struct SpeicherFehler {
    int nummer = 0;
    QString beschreibung;
};

namespace Speicher {

QString Lesen(const QString& app, const QString& abschnitt, const QString& schluessel,
              const QString& standard = QString());
bool Vorhanden(const QString& app, const QString& abschnitt, const QString& schluessel);
QStringList Schluessel(const QString& app, const QString& abschnitt);
QStringList Abschnitte(const QString& app); // every section that holds a key
bool Leer(const QString& app); // nothing at all is stored for the application
// Writers return false and fill the error when the store could not be written.
bool Schreiben(const QString& app, const QString& abschnitt, const QString& schluessel, const QString& wert,
               SpeicherFehler* fehler = nullptr);
bool SchluesselLoeschen(const QString& app, const QString& abschnitt, const QString& schluessel,
                        SpeicherFehler* fehler = nullptr);
bool AbschnittLoeschen(const QString& app, const QString& abschnitt, SpeicherFehler* fehler = nullptr);

// Typed reads: numbers in plain decimal; truth values "-1"/"0", read as true for any non-zero number or "True".
int LeseZahl(const QString& app, const QString& abschnitt, const QString& schluessel, int standard);
double LeseGleitzahl(const QString& app, const QString& abschnitt, const QString& schluessel, double standard);
bool LeseWahr(const QString& app, const QString& abschnitt, const QString& schluessel, bool standard);
QString WahrText(bool b);

// While a Buendel exists, writes to the store are collected and reach the file once, when it ends
// (abschliessen or its destructor). Reads in between see the collected values. Nesting is allowed;
// the outermost one writes.
class Buendel {
public:
    Buendel();
    ~Buendel();
    Buendel(const Buendel&) = delete;
    Buendel& operator=(const Buendel&) = delete;
    // Writes what was collected; false (and the error) when a file could not be written.
    bool abschliessen(SpeicherFehler* fehler = nullptr);

private:
    bool offen_ = true;
};

// Puts every application's file into the given folder (tests, portable use); empty restores the default.
void SetzeVerzeichnis(const QString& verzeichnis);
QString Dateipfad(const QString& app);

} // namespace Speicher
} // namespace kv
