// Delimited-text export: the number text, the whole file for one setting, the date formats, line
// ends, dividers, and replacing an older file.

#include "DatenFixture.h"

#include "data/Export.h"
#include "data/LoggerGitter.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

// Two designated series, two records, the second holding a device error value.
LoggerDaten kleineDaten(qint32 datensaetze = 2, qint32 zyklus = 60, double start = SerialAusDatum(2024, 3, 30, 12, 0, 0)) {
    // With the defaults the start is serial 45381.5 (30 March 2024, 12:00), and the 60 s cycle
    // puts record 2 at 45381.5 + 60/86400 = 45381.500694. These are the "First" and "Last" values
    // that ganzeDatei expects.
    LoggerDaten d;
    d.ID = 0x00012345;
    d.ProgVersion = 53;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.Serien = 2;
    k.Datensaetze = datensaetze;
    k.Zyklus = zyklus;
    k.Start = start;
    // The header with its series and record counts goes in before the resize, and values are set
    // only after both. liestZurueck keeps the same order when it changes the series count.
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    KanalDaten a;
    a.Adresse = 11;
    a.EinheitCode = 1;
    a.MessartCode = 5;
    a.DP = 1;
    a.AnzeigeMin = -20;
    a.AnzeigeMax = 70;
    a.Bezeichner = QStringLiteral("Innen");
    // Series 1 gets the logger's own number "00012345" and series 2 gets "00012346", as the
    // Sentrax ID line in ganzeDatei shows.
    a.KanalID = KanalIDText(d.ID, 1);
    KanalDaten b = a;
    b.Adresse = 12;
    b.EinheitCode = 2;
    // Without a measuring kind the Display Source cell becomes "'---", with the apostrophe
    // guarding the leading minus.
    b.MessartCode = KeineMessart;
    b.DP = 0;
    b.AnzeigeMin = 0;
    b.AnzeigeMax = 100;
    b.Bezeichner = QStringLiteral("Feuchte");
    b.KanalID = KanalIDText(d.ID, 2);
    d.FILE_SetKanal(1, a, ErweitertAusKanal(a));
    d.FILE_SetKanal(2, b, ErweitertAusKanal(b));
    // These become the Alarm Min, Max and Delay lines: -5,0 °C, 30,0 °C and 15 min for series 1,
    // and 10 %rH, 90 %rH and 0 min for series 2, each with its series' decimals.
    d.FILE_SetAlarm(1, KanalAlarm{true, false, -5, 30, true, false, 15});
    d.FILE_SetAlarm(2, KanalAlarm{true, false, 10, 90, false, false, 0});
    // Called once both channels are set; liestZurueck overwrites a unit only after this call.
    d.KanalTexteAktualisieren();
    // The export writes 21,25 although the series has DP 1, so record cells are not rounded to the
    // channel's decimals.
    d.SetzeY(1, 1, 21.25);
    d.SetzeY(2, 1, 55);
    // A value above Fehlerwertgrenze is a device error; with the fixed device texts this one is
    // written as the quoted text "E2".
    d.SetzeY(1, 2, Fehlerwertgrenze + 2);
    d.SetzeY(2, 2, -0.5);
    // The CR LF splits the comment into two quoted header lines.
    d.Kommentar = QStringLiteral("Zeile 1\r\nZeile 2");
    return d;
}

// Writes into memory; the path only feeds the "data from" line. A failed write returns an empty
// array, which no expected text matches.
QByteArray exportiere(const LoggerDaten& d, const ExportFormat& f) {
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    if (!ExportSchreiben(puffer, d, QStringLiteral("C:\\daten\\a.kv1"), f)) return {};
    return b;
}

// Argument codes as these tests use them: divider 0 comma, 1 tab, 2 semicolon, 3 blank; decimal 1
// comma, 2 point; line end 0 none, 1 CR, 2 LF, 3 CR LF; date 0 number, -1 text; ymd -1
// year-month-day.
ExportFormat format(int trenner, int dezimal, int ende, int datum, int ymd) {
    return ExportFormatAus(ExportEinstellungen{trenner, dezimal, ende, datum, ymd});
}

// Error texts with a divider, a quote and a leading minus.
class SchwierigeTexte : public fixture::FesteTexte {
public:
    // In liestZurueck the error value Fehlerwertgrenze + 2 reads back as the text with divider and
    // quotes. Fehlerwertgrenze + 7 reads back as "-overflow", which must get an apostrophe in
    // front.
    QString FehlerText(int k) const override {
        return k == 2 ? QStringLiteral("Sensor \"B\"; broken, open") : QStringLiteral("-overflow");
    }
};

// The cells a real CSV reader (Python's csv module) finds in the file, one list per line.
QList<QStringList> csvZellen(const QString& datei, char trenner) {
    // An empty result, from a missing python3 or a failing script, makes liestZurueck fail rather
    // than skip.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) return {};
    // utf-8-sig drops the byte order mark, and newline='' leaves quoted line breaks and CR line
    // ends to the csv reader. The rows come back as a JSON array of string arrays.
    const QString skript = QStringLiteral(
        "import csv, json, sys\n"
        "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
        "    print(json.dumps(list(csv.reader(f, delimiter=sys.argv[2], quotechar='\"'))))\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), skript, datei, QString(QLatin1Char(trenner))});
    // Waits up to 30 seconds; a non-zero exit also counts as failure.
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    QList<QStringList> zeilen;
    for (const QJsonValue& z : QJsonDocument::fromJson(p.readAllStandardOutput()).array())
        zeilen << z.toVariant().toStringList();
    return zeilen;
}

} // namespace

// Each test gets a fresh temporary directory for the stored settings and a fresh message recorder,
// both set up in init.
class TestExport : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Records the message boxes shown, with title and buttons, so a test can check whether an
    // export warned.
    std::shared_ptr<SkriptMeldungen> meldungen;

private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        // Fixed device texts make the error cells predictable, such as "E2" in ganzeDatei.
        SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
        // Fixed clock rules without daylight saving, so logger time and clock time agree.
        SetzeZeitzonenQuelle([] { return ZeitzonenInfo{}; });
        // Reads the zone again so the rule just set takes effect; zeitzonenDerDatenbank repeats
        // this pair before and after its export.
        ZeitzoneLesen();
        // Day-first order with these dividers gives the text dates "30.03.2024" and "12:00:00" in
        // datumsformate.
        Region().Datumsfolge = 1;
        Region().Datumstrenner = QStringLiteral(".");
        Region().Zeittrenner = QStringLiteral(":");
        // The version ends the first line of every export.
        G.ProgrammVersion = QStringLiteral("V1.000");
    }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // Stored export settings land in the per-test directory, so ohneBom's saved choice cannot
        // reach another test; cleanup clears the directory again.
        Speicher::SetzeVerzeichnis(dir->filePath(QStringLiteral("settings")));
        meldungen = SkriptMeldungen::installieren();
    }
    void cleanup() { Speicher::SetzeVerzeichnis(QString()); }

    // The number text puts a blank where a minus would stand, keeps at most six decimals rounded
    // half to even, and drops trailing zeros. So 1.5e-6 and 2.5e-6 both give 0,000002, 9.9999999
    // carries to 10, and 45381.996527777777 ends in 996528.
    void zahlText_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<QString>("komma");
        QTest::newRow("12.25") << 12.25 << " 12,25";
        QTest::newRow("-0.5") << -0.5 << "-0,5";
        QTest::newRow("3") << 3.0 << " 3";
        QTest::newRow("0") << 0.0 << " 0";
        QTest::newRow("7 places") << 0.1234565 << " 0,123456"; // half to even
        QTest::newRow("half up to even") << 1.5e-6 << " 0,000002";
        QTest::newRow("half down to even") << 2.5e-6 << " 0,000002";
        QTest::newRow("rounds to integer") << 2.0000005 << " 2";
        QTest::newRow("carry") << 9.9999999 << " 10";
        QTest::newRow("negative small") << -0.000001 << "-0,000001";
        QTest::newRow("large") << 12345678901.5 << " 12345678901,5";
        QTest::newRow("date serial") << 45381.996527777777 << " 45381,996528";
    }
    void zahlText() {
        QFETCH(double, x);
        QFETCH(QString, komma);
        QCOMPARE(ExportZahlText(x, ','), komma);
        // Decimal point and decimal comma differ only in that one character.
        QCOMPARE(ExportZahlText(x, '.'), QString(komma).replace(u',', u'.'));
    }

    // The complete text for one setting: every line, quote, divider and empty line in its place.
    void ganzeDatei() {
        // Semicolon, decimal comma, CR LF and the date as a number. The text starts with the UTF-8
        // byte order mark; texts are quoted and numbers are not. Settings lines end with a
        // divider, program version 53 reads "5.3", and record lines keep the sign blank before
        // each number.
        const QByteArray ist = exportiere(kleineDaten(), format(2, 1, 3, 0, 0));
        const QByteArray soll = QByteArrayLiteral("\xEF\xBB\xBF\"File generated by KORVEDAT V1.000\"\r\n"
                                                  "\"data from C:\\daten\\a.kv1\"\r\n\r\n"
                                                  "\"Zeile 1\"\r\n\"Zeile 2\"\r\n\r\n"
                                                  "\"Serial no.\";\"00012345\"\r\n"
                                                  "\"Type\";\"QT-2\"\r\n"
                                                  "\"Version\";\"5.3\"\r\n\r\n"
                                                  "\"Data Sets\";2\r\n"
                                                  "\"First\"; 45381,5\r\n"
                                                  "\"Last\"; 45381,500694\r\n"
                                                  ";\"Identification\";\"Innen\";\"Feuchte\";\r\n"
                                                  ";\"Alarm Min\";\"-5,0 \xC2\xB0"
                                                  "C\";\"10 %rH\";\r\n"
                                                  ";\"Alarm Max\";\"30,0 \xC2\xB0"
                                                  "C\";\"90 %rH\";\r\n"
                                                  ";\"Alarm Delay\";\"15 min\";\"0 min\";\r\n"
                                                  "\r\n"
                                                  ";\"Sentrax\";\"Address\";\"11\";\"12\";\r\n"
                                                  ";\"Sentrax\";\"ID\";\"00012345\";\"00012346\";\r\n"
                                                  ";\"Display\";\"Range\";\"-20,0...70,0 \xC2\xB0"
                                                  "C\";\"0...100 %rH\";\r\n"
                                                  ";\"Display\";\"Source\";\"Temperature\";\"'---\";\r\n"
                                                  "\r\n"
                                                  "\"No\";\"Date\";\"Innen\";\"Feuchte\"\r\n"
                                                  ";;\"[\xC2\xB0"
                                                  "C]\";\"[%rH]\"\r\n"
                                                  "1; 45381,5; 21,25; 55\r\n"
                                                  "2; 45381,500694;\"E2\";-0,5\r\n");
        QCOMPARE(QString::fromUtf8(ist), QString::fromUtf8(soll));
    }

    void datumsformate_data() {
        QTest::addColumn<int>("datum");
        QTest::addColumn<int>("ymd");
        QTest::addColumn<QByteArray>("erster");
        QTest::addColumn<QByteArray>("zeile1");
        QTest::addColumn<bool>("leerzeileNachLast");
        // Only the date settings change: "First" takes one number cell, two text cells, or one
        // year-month-day cell, and the record lines follow the same layout.
        QTest::newRow("number") << 0 << 0 << QByteArray("\"First\", 45381.5")
                                << QByteArray("1, 45381.5, 21.25, 55") << false;
        // A stored 1 is read like 0, so the date stays a number.
        QTest::newRow("stored 1 is no text flag")
            << 1 << 0 << QByteArray("\"First\", 45381.5") << QByteArray("1, 45381.5, 21.25, 55") << false;
        // Only this layout leaves an empty line right after "Last".
        QTest::newRow("two columns") << -1 << 0 << QByteArray("\"First\",\"30.03.2024\",\"12:00:00\"")
                                     << QByteArray("1,\"30.03.2024\",\"12:00:00\", 21.25, 55") << true;
        QTest::newRow("year-month-day") << -1 << -1 << QByteArray("\"First\",\"2024-03-30 12:00:00\"")
                                        << QByteArray("1,\"2024-03-30 12:00:00\", 21.25, 55") << false;
    }
    void datumsformate() {
        QFETCH(int, datum);
        QFETCH(int, ymd);
        QFETCH(QByteArray, erster);
        QFETCH(QByteArray, zeile1);
        QFETCH(bool, leerzeileNachLast);
        // Comma divider, decimal point and LF only, so splitting at '\n' yields whole lines
        // without a trailing CR.
        const QList<QByteArray> zeilen = exportiere(kleineDaten(), format(0, 2, 2, datum, ymd)).split('\n');
        const qsizetype first = zeilen.indexOf(erster);
        // Index 0 is the "File generated" line, so "First" must come later; on failure every line
        // is printed, joined by "|".
        QVERIFY2(first > 0, qPrintable(zeilen.join('|')));
        QVERIFY(zeilen[first + 1].startsWith("\"Last\""));
        QCOMPARE(zeilen[first + 2].isEmpty(), leerzeileNachLast);
        QVERIFY(zeilen.contains(zeile1));
        // The two-column layout adds a "Time" heading and one more empty leading cell in the unit
        // line.
        const QByteArray kopf = datum == -1 && ymd == 0
                                    ? QByteArray("\"No\",\"Date\",\"Time\",\"Innen\",\"Feuchte\"")
                                    : QByteArray("\"No\",\"Date\",\"Innen\",\"Feuchte\"");
        QVERIFY(zeilen.contains(kopf));
        QVERIFY(zeilen.contains(datum == -1 && ymd == 0 ? QByteArray(",,,\"[\xC2\xB0"
                                                                     "C]\",\"[%rH]\"")
                                                        : QByteArray(",,\"[\xC2\xB0"
                                                                     "C]\",\"[%rH]\"")));
    }

    // Exported clock times follow the time zone database of each record's date: hourly records
    // across the changes, in a year whose rules differ from today's, in both hemispheres.
    void zeitzonenDerDatenbank_data() {
        // Logger times are standard time, and the clock adds daylight saving from the zone
        // database. In Berlin on 27 October 2024, logger 00:00 is 01:00 summer time, then 02:00
        // summer time, 02:00 standard time again, and 03:00, so one clock time repeats.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<double>("start");   // logger time of record 1
        QTest::addColumn<QList<QByteArray>>("zeiten");
        QTest::newRow("Berlin autumn 2024") << QByteArray("Europe/Berlin") << SerialAusDatum(2024, 10, 27, 0, 0, 0)
                                            << QList<QByteArray>{"2024-10-27 01:00:00", "2024-10-27 02:00:00",
                                                                 "2024-10-27 02:00:00", "2024-10-27 03:00:00"};
        // In spring the clock skips from 01:00 to 03:00 while the logger keeps its hourly steps.
        QTest::newRow("Berlin spring 2024") << QByteArray("Europe/Berlin") << SerialAusDatum(2024, 3, 31, 0, 0, 0)
                                            << QList<QByteArray>{"2024-03-31 00:00:00", "2024-03-31 01:00:00",
                                                                 "2024-03-31 03:00:00", "2024-03-31 04:00:00"};
        // In 2006 New York still changed in April, so 12 March runs without a jump; a year later
        // the change came on 11 March.
        QTest::newRow("New York 2006, before its April change") << QByteArray("America/New_York")
                                            << SerialAusDatum(2006, 3, 12, 1, 0, 0)
                                            << QList<QByteArray>{"2006-03-12 01:00:00", "2006-03-12 02:00:00",
                                                                 "2006-03-12 03:00:00", "2006-03-12 04:00:00"};
        QTest::newRow("New York 2007, March change") << QByteArray("America/New_York") << SerialAusDatum(2007, 3, 11, 0, 0, 0)
                                            << QList<QByteArray>{"2007-03-11 00:00:00", "2007-03-11 01:00:00",
                                                                 "2007-03-11 03:00:00", "2007-03-11 04:00:00"};
        // Moscow's summer of 2010 adds one hour to every record.
        QTest::newRow("Moscow summer 2010") << QByteArray("Europe/Moscow") << SerialAusDatum(2010, 7, 1, 12, 0, 0)
                                            << QList<QByteArray>{"2010-07-01 13:00:00", "2010-07-01 14:00:00",
                                                                 "2010-07-01 15:00:00", "2010-07-01 16:00:00"};
        // Sydney's autumn repeats 02:00 just as Berlin's does.
        QTest::newRow("Sydney autumn 2024") << QByteArray("Australia/Sydney") << SerialAusDatum(2024, 4, 7, 0, 0, 0)
                                            << QList<QByteArray>{"2024-04-07 01:00:00", "2024-04-07 02:00:00",
                                                                 "2024-04-07 02:00:00", "2024-04-07 03:00:00"};
    }
    void zeitzonenDerDatenbank() {
        QFETCH(QByteArray, tz);
        QFETCH(double, start);
        QFETCH(QList<QByteArray>, zeiten);
        const QTimeZone zone(tz);
        // QTimeZone needs the system's zone data; without it the row is skipped.
        if (!zone.isValid()) QSKIP("time zone data not installed");
        SetzeZeitzonenQuelle([zone] { return ZeitzoneAusDatenbank(zone); });
        ZeitzoneLesen();
        // Four records one hour apart, starting at the row's start.
        const LoggerDaten d = kleineDaten(4, 3600, start);
        // Year-month-day text dates put each record's clock time into one quoted cell.
        const QList<QByteArray> zeilen = exportiere(d, format(0, 2, 2, -1, -1)).split('\n');
        // The fixed rules come back before any check, so a failing comparison cannot leave the
        // database zone in place for later tests.
        SetzeZeitzonenQuelle([] { return ZeitzonenInfo{}; });
        ZeitzoneLesen();
        QList<QByteArray> gefunden;
        // A record line starts with its number, a comma and the quote of its date cell; the 19
        // characters after that quote are the date and time.
        for (int i = 1; i <= 4; ++i)
            for (const QByteArray& z : zeilen)
                if (z.startsWith(QByteArray::number(i) + ",\"")) gefunden << z.mid(z.indexOf('"') + 1, 19);
        QCOMPARE(gefunden, zeiten);
    }

    void zeilenendenUndTrenner_data() {
        QTest::addColumn<int>("trenner");
        QTest::addColumn<int>("ende");
        QTest::addColumn<QByteArray>("zeile1");
        // With line end 0 the whole file is one line; the row only checks that the record's cells
        // follow one another.
        QTest::newRow("no line end") << 2 << 0 << QByteArray("1; 45381.5; 21.25; 55");
        QTest::newRow("CR") << 2 << 1 << QByteArray("1; 45381.5; 21.25; 55\r");
        QTest::newRow("tab") << 1 << 3 << QByteArray("1\t 45381.5\t 21.25\t 55\r\n");
        // The blank divider quotes numbers: their sign position is a blank too.
        QTest::newRow("blank") << 3 << 2 << QByteArray("1 \" 45381.5\" \" 21.25\" \" 55\"\n");
    }
    void zeilenendenUndTrenner() {
        QFETCH(int, trenner);
        QFETCH(int, ende);
        QFETCH(QByteArray, zeile1);
        LoggerDaten d = kleineDaten();
        // A one-line comment, so at line end 0 any CR or LF found must come from the export
        // itself.
        d.Kommentar = QStringLiteral("one line");
        const QByteArray text = exportiere(d, format(trenner, 2, ende, 0, 0));
        QVERIFY(text.contains(zeile1));
        if (ende == 0) QVERIFY(!text.contains('\n') && !text.contains('\r'));
    }

    // Without designations the heading has no series names, the unit line still one cell per series.
    void ohneBezeichner() {
        LoggerDaten d = kleineDaten();
        d.LoggerBezeichner = false;
        const QList<QByteArray> z = exportiere(d, format(2, 1, 2, 0, 0)).split('\n');
        QVERIFY(z.contains(QByteArray("\"No\";\"Date\"")));
        QVERIFY(z.contains(QByteArray(";;\"[\xC2\xB0"
                                      "C]\";\"[%rH]\"")));
    }

    // Values above 13056 are error values, written as quoted text; 13056 itself is a number.
    void fehlerwerteGrenze() {
        LoggerDaten d = kleineDaten();
        // Both values sit in record 1, so one line shows the boundary: series 1 as the number "
        // 13056", series 2 as error text.
        d.SetzeY(1, 1, 13056);
        d.SetzeY(2, 1, 13056.5);
        const QByteArray t = exportiere(d, format(2, 2, 2, 0, 0));
        QVERIFY(t.contains("1; 45381.5; 13056;\"E-3295\"\n"));
    }

    void ersetztLaengereDatei() {
        const QString ziel = dir->filePath(QStringLiteral("x.csv"));
        // 100000 bytes of filler: if the export only overwrote the start, the leftover tail would
        // break the byte comparison below.
        QVERIFY(fixture::schreibeDatei(ziel, QByteArray(100000, 'z')));
        const LoggerDaten d = kleineDaten();
        const ExportFormat f = format(2, 1, 3, 0, 0);
        // The second argument names the source in the "data from" line; in the failing call below
        // it is also the title of the warning.
        QVERIFY(DateiExport(d, QStringLiteral("C:\\daten\\a.kv1"), ziel, f));
        // The file on disk must match the in-memory export byte for byte, with no message shown.
        QCOMPARE(fixture::leseDatei(ziel), exportiere(d, f));
        QVERIFY(meldungen->gezeigt.isEmpty());

        // The "fehlt" directory is never created, so the export fails and must show exactly one
        // warning, with OK and the warning icon.
        QVERIFY(!DateiExport(d, QStringLiteral("Fenster"), dir->filePath(QStringLiteral("fehlt/x.csv")), f));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].titel, QStringLiteral("Fenster"));
        QCOMPARE(meldungen->gezeigt[0].knoepfe, MB_OK + MB_ICONWARNING);
    }

    // Names, units, comment lines and error texts with dividers, quotes and formula starts: a CSV
    // reader gets every one back as one cell with its text (formulas behind an apostrophe), and
    // every number cell exactly as the number text, for each divider and decimal character.
    void liestZurueck_data() {
        // Eight rows: four dividers times two decimal characters. Line end is 1 + (t + dz) % 3,
        // and the date layout follows (t + dz) % 3: 0 number, 1 two text columns, 2
        // year-month-day. Comma with decimal comma (t 0, dz 1) thus gets LF and two columns; tab
        // with decimal point (t 1, dz 2) gets CR and a number date.
        QTest::addColumn<int>("trenner");
        QTest::addColumn<int>("dezimal");
        QTest::addColumn<int>("ende");
        QTest::addColumn<int>("datum");
        QTest::addColumn<int>("ymd");
        const char* namen[4] = {"comma", "tab", "semicolon", "blank"};
        for (int t = 0; t < 4; ++t)
            for (int dz = 1; dz <= 2; ++dz) {
                // Line ends and date formats rotate through the rows.
                const int ende = 1 + (t + dz) % 3, datum = (t + dz) % 3;
                QTest::addRow("%s, decimal %s", namen[t], dz == 1 ? "comma" : "point")
                    << t << dz << ende << (datum == 1 ? -1 : 0) << (datum == 2 ? -1 : 0);
            }
    }
    void liestZurueck() {
        QFETCH(int, trenner);
        QFETCH(int, dezimal);
        QFETCH(int, ende);
        QFETCH(int, datum);
        QFETCH(int, ymd);
        // The difficult error texts apply only while the file is written; the previous source
        // comes back right after.
        auto vorher = SetzeGeraeteTextQuelle(std::make_shared<SchwierigeTexte>());
        LoggerDaten d = kleineDaten();
        // Dividers, quotes, the formula starts =, -, +, @ and tab, and a lone quote. The expected
        // heading puts an apostrophe before each formula start except "-5 m", and leaves the lone
        // quote as it is.
        const QStringList namen{QStringLiteral("Tank \"A\"; Süd, Nord"), QStringLiteral("=SUM(A1:A9)"),
                                QStringLiteral("-x"), QStringLiteral("+1"), QStringLiteral("@home"),
                                QStringLiteral("\tTab"), QStringLiteral("-5 m"), QStringLiteral("\"")};
        const int S = int(namen.size());
        // The two-series data grow to eight series: header first, then resize, then the channels.
        DatenKopf k = d.Kopf();
        k.Serien = S;
        d.FILE_SetDaten(k);
        d.FILE_DatenRedimensionieren();
        for (int s = 1; s <= S; ++s) {
            KanalDaten kd;
            kd.Adresse = qint16(10 + s);
            kd.EinheitCode = 1;
            kd.MessartCode = 5;
            kd.Bezeichner = namen[s - 1];
            kd.DP = 2;
            d.FILE_SetKanal(s, kd, ErweitertAusKanal(kd));
            // Empty alarms for every series.
            d.FILE_SetAlarm(s, KanalAlarm{});
        }
        d.KanalTexteAktualisieren();
        // Kanal[1] is series 2. Its unit is set after KanalTexteAktualisieren so that the divider
        // and quotes in it reach the file.
        d.Kanal[1].Einheit = QStringLiteral("%rH; \"rel\"");
        // Record i, series s takes werte[i-1][s % 2] * s. So in record 1, series 1 is 1013.25 and
        // series 2 is -25; in record 2, series 2 is 0.000002.
        const double werte[2][2] = {{-12.5, 1013.25}, {0.000001, -0.75}};
        for (int i = 1; i <= 2; ++i)
            for (int s = 1; s <= S; ++s) d.SetzeY(s, i, werte[i - 1][s % 2] * s);
        // Two error values in record 2, which SchwierigeTexte turns into its two texts.
        d.SetzeY(3, 2, Fehlerwertgrenze + 2);
        d.SetzeY(4, 2, Fehlerwertgrenze + 7);
        // A divider and quotes, a formula start, an empty line, a leading tab and a trailing CR
        // LF.
        d.Kommentar = QStringLiteral("Line 1; with \"quotes\", commas\r\n=1+1\r\n\r\n\tlast\r\n");

        const ExportFormat f = format(trenner, dezimal, ende, datum, ymd);
        const QString ziel = dir->filePath(QStringLiteral("r.csv"));
        QVERIFY(DateiExport(d, QStringLiteral("C:\\daten\\a.kv1"), ziel, f));
        SetzeGeraeteTextQuelle(vorher);
        // The byte order mark is written by default.
        QVERIFY(fixture::leseDatei(ziel).startsWith("\xEF\xBB\xBF"));
        const QList<QStringList> z = csvZellen(ziel, f.trenner);
        QVERIFY2(!z.isEmpty(), "python3 did not read the file");

        const QStringList kommentar{QStringLiteral("Line 1; with \"quotes\", commas"), QStringLiteral("'=1+1"),
                                    QString(), QStringLiteral("'\tlast")};
        QCOMPARE(z.mid(3, 4), (QList<QStringList>{{kommentar[0]}, {kommentar[1]}, {kommentar[2]}, {kommentar[3]}}));
        QCOMPARE(z.value(8), (QStringList{LeseText(919), QStringLiteral("00012345")}));

        const bool zweiSpalten = datum == -1 && ymd == 0;
        // The heading is found by its content, since the two-column layout adds a "Time" cell.
        const qsizetype kopf = z.indexOf(QStringList{LeseText(908), LeseText(909)} +
                                         (zweiSpalten ? QStringList{LeseText(910)} : QStringList{}) +
                                         QStringList{QStringLiteral("Tank \"A\"; Süd, Nord"),
                                                     QStringLiteral("'=SUM(A1:A9)"), QStringLiteral("'-x"),
                                                     QStringLiteral("'+1"), QStringLiteral("'@home"),
                                                     QStringLiteral("'\tTab"), QStringLiteral("-5 m"),
                                                     QStringLiteral("\"")});
        // On failure this shows the fourth line from the end, where the heading belongs: heading,
        // unit line and two records close the file.
        QVERIFY2(kopf > 0, qPrintable(QJsonDocument(QJsonArray::fromStringList(z.value(z.size() - 4))).toJson()));
        // Leading columns before the first series: number and date, plus time in the two-column
        // layout.
        const int vorne = zweiSpalten ? 3 : 2;
        const QStringList einheiten = z.value(kopf + 1);
        QCOMPARE(einheiten.size(), vorne + S);
        QCOMPARE(einheiten.mid(0, vorne), QStringList(vorne, QString()));
        QCOMPARE(einheiten[vorne], QStringLiteral("[°C]"));
        // The unit of series 2, with its divider and quotes, comes back as one cell inside the
        // brackets.
        QCOMPARE(einheiten[vorne + 1], QStringLiteral("[%rH; \"rel\"]"));

        for (int i = 1; i <= 2; ++i) {
            const QStringList zeile = z.value(kopf + 1 + i);
            QCOMPARE(zeile.size(), vorne + S);
            QCOMPARE(zeile[0], QString::number(i));
            for (int s = 1; s <= S; ++s) {
                // Each number cell must equal the number text exactly, including its sign blank,
                // since the reader keeps blanks after dividers.
                QString soll = ExportZahlText(d.P_Daten_Y(s, i), f.dezimal);
                if (i == 2 && s == 3) soll = QStringLiteral("Sensor \"B\"; broken, open");
                if (i == 2 && s == 4) soll = QStringLiteral("'-overflow");
                QCOMPARE(zeile[vorne + s - 1], soll);
            }
        }
        // Nothing follows the second record, and no warning was shown.
        QCOMPARE(z.size(), kopf + 4);
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    // The mark can be turned off; the settings keep the choice.
    void ohneBom() {
        ExportEinstellungen e;
        // Default settings write the mark.
        QCOMPARE(ExportFormatAus(e).bom, true);
        e.BOM = 0;
        // Saved into the per-test settings directory and read back from there.
        QVERIFY(ExportEinstellungenSpeichern(e));
        QCOMPARE(ExportEinstellungenLesen().BOM, 0);
        const QByteArray ohne = exportiere(kleineDaten(), ExportFormatAus(ExportEinstellungenLesen()));
        QVERIFY(ohne.startsWith("\"File generated by "));
        // The stored defaults thus export like semicolon, decimal point, CR LF and a number date,
        // and the mark adds exactly its three bytes at the front.
        QCOMPARE(exportiere(kleineDaten(), format(2, 2, 3, 0, 0)), "\xEF\xBB\xBF" + ohne);
    }

    // Rows that the grids hide are left out of the export.
    void gitterSichtbarkeit() {
        LoggerDaten d = kleineDaten();
        QList<GitterZeile> e = EinstellungsZeilen(d);
        // Rows 4 to 6 of the settings grid are hidden for this logger as built.
        QVERIFY(!e[4].sichtbar && !e[5].sichtbar && !e[6].sichtbar);
        // Series 2 gets a height, which row 4 shows as "320 m".
        d.Erweitert[1].HoeheVorhanden = true;
        d.Erweitert[1].Hoehe = 320;
        d.ID = qint32(0x38100001); // an interface logger shows offset and slope
        e = EinstellungsZeilen(d);
        QVERIFY(e[4].sichtbar && e[5].sichtbar && e[6].sichtbar);
        QCOMPARE(e[4].zellen, QStringList({LeseText(858), QString(), QStringLiteral("320 m")}));

        // In the info grid, row 4 stays hidden while the display and measuring ranges agree.
        QList<GitterZeile> info = InfoZeilen(d);
        QCOMPARE(info[0].zellen[0], LeseText(932));
        QVERIFY(!info[4].sichtbar);
        d.Erweitert[0].BereichMax = 125; // measuring range differs from the display range
        d.Erweitert[0].KorrekturVorhanden = true;
        d.KorrekturVorhanden = true;
        d.Erweitert[0].Offset = 0.5;
        d.Erweitert[0].Steigung = 2;
        d.Erweitert[0].SteigungFormat = 1;
        info = InfoZeilen(d);
        QVERIFY(info[4].sichtbar && info[5].sichtbar && info[6].sichtbar && info[7].sichtbar);
        // The range cell pairs the display minimum -20 with the measuring maximum 125, with two
        // dots between them.
        QCOMPARE(info[4].zellen[2], QStringLiteral("-20,0..125,0 °C"));
        QCOMPARE(info[6].zellen[2], QStringLiteral("0,5 °C"));
        // Slope 2 with SteigungFormat 1 reads "2,0 %".
        QCOMPARE(info[7].zellen[2], QStringLiteral("2,0 %"));
        d.Erweitert[0].OffsetAenderbar = true; // editable corrections live in the settings grid
        // Once the offset is editable, the info grid hides its offset row.
        QVERIFY(!InfoZeilen(d)[6].sichtbar);
    }
};

QTEST_GUILESS_MAIN(TestExport)
#include "test_export.moc"
