// View files (.tvw): the INI reader under Open View. What it reads, written and read again, must
// give the same text; the readers' accessors must cope with every value.

#include "FuzzGemeinsam.h"

#include "views/IniDatei.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    kvfuzz::Einrichten();
    const QByteArray eingabe = kvfuzz::Eingabe(daten, groesse);
    const QString pfad = kvfuzz::Arbeitsdatei(QStringLiteral("eingabe.tvw"));
    kvfuzz::Schreiben(pfad, eingabe);

    kv::IniDatei ini;
    kvfuzz::Pruefen(ini.laden(pfad), "a readable file was refused");
    // What Open View asks first, and a value as every numeric field reads it.
    (void)ini.text(QStringLiteral("MDI"), QStringLiteral("Program"));
    (void)ini.zahl(QStringLiteral("MDI"), QStringLiteral("WindowState"), 0);
    (void)kv::IniDatei::fuehrendeZahl(QString::fromLatin1(eingabe.left(64)));

    const QString text = ini.alsText();
    const QString zweit = kvfuzz::Arbeitsdatei(QStringLiteral("zurueck.tvw"));
    kvfuzz::Pruefen(ini.speichern(zweit), "the file read cannot be written");
    kv::IniDatei wieder;
    kvfuzz::Pruefen(wieder.laden(zweit), "the written file cannot be read");
    kvfuzz::Pruefen(wieder.alsText() == text, "the written file reads back differently");

    // A value set by the program comes back as it was set (one line, at most the length kept).
    const QString wert = QString::fromUtf8(eingabe.left(300));
    wieder.setzen(QStringLiteral("Fuzz"), QStringLiteral("Wert"), wert);
    QString erwartet = wert;
    erwartet.replace(u'\r', u' ').replace(u'\n', u' ');
    kvfuzz::Pruefen(wieder.text(QStringLiteral("Fuzz"), QStringLiteral("Wert")) == erwartet.left(kv::IniDatei::kWertLaenge),
                    "a value set does not read back");
    return 0;
}
