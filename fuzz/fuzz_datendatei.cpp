// Data files (.kv1, and the legacy .kvf with KV_FUZZ_ENDUNG=".kvf"): whatever the reader accepts
// must be writable, and the written file must read back to the very same file image.

#include "FuzzGemeinsam.h"

#include "data/DatenDatei.h"
#include "data/LoggerDaten.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    kvfuzz::Einrichten();
    const QString pfad = kvfuzz::Arbeitsdatei(QStringLiteral("eingabe" KV_FUZZ_ENDUNG));
    kvfuzz::Schreiben(pfad, kvfuzz::Eingabe(daten, groesse));

    kv::DateiTypErmitteln(pfad);
    kv::LoggerDaten d;
    if (kv::DateiLaden(pfad, d) != 0) return 0;

    const qint32 S = d.P_Daten_Serien(), N = d.P_Daten_Datensaetze();
    kvfuzz::Pruefen(S >= 0 && N >= 0 && d.Werte().size() == size_t(S) * size_t(N), "value array and header disagree");
    // What a window shows of the data: every value and time stamp can be asked for.
    for (qint64 i = 1; i <= N; i += std::max<qint64>(1, N / 16))
        for (int s = 1; s <= S; ++s) (void)d.P_Daten_Y(s, qint32(i));

    const QByteArray bild = kv::DateiAbbild(d);
    kvfuzz::Pruefen(!bild.isEmpty(), "a file that was read cannot be written");
    const QString zweit = kvfuzz::Arbeitsdatei(QStringLiteral("zurueck.kv1"));
    kvfuzz::Schreiben(zweit, bild);
    kv::LoggerDaten d2;
    kvfuzz::Pruefen(kv::DateiLaden(zweit, d2) == 0, "the written file cannot be read");
    QByteArray wieder = kv::DateiAbbild(d2);
    // An empty comment is stored as one blank with the typed count 0, and reads back as that blank
    // (whose count is 1): the only place where a second save may differ.
    constexpr qsizetype kKommentarZeichen = 103;
    if (d.Kommentar.isEmpty()) {
        kvfuzz::Pruefen(d2.Kommentar == u" ", "an empty comment does not read back as one blank");
        wieder.replace(kKommentarZeichen, 4, bild.mid(kKommentarZeichen, 4));
    }
    kvfuzz::PruefenGleich(bild, wieder, "the written file reads back differently");
    // The writer stores the bytes that end a comment (0x04, NUL) as blanks and leaves out the
    // trailing blanks (as the window shows it); an all-blank comment reads back as one blank.
    QString kommentar = d.Kommentar;
    kommentar.replace(QChar(4), u' ').replace(QChar(0), u' ');
    while (kommentar.endsWith(u' ')) kommentar.chop(1);
    if (kommentar.isEmpty()) kommentar = QStringLiteral(" ");
    kvfuzz::Pruefen(d2.Kommentar == kommentar || d.Kommentar.isEmpty(), "the comment changed");
    kvfuzz::Pruefen(d2.MyName() == d.MyName().left(kv::MaxNamenLaenge), "the name changed");
    return 0;
}
