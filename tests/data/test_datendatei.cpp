// Data files: round trips, the exact layout of what we write, older versions, the legacy format,
// damaged files, and the open/save rules.

#include "DatenFixture.h"

#include "data/Binaer.h"
#include "data/DatenDatei.h"
#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "support/Skript.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;
using namespace kv::binaer;

namespace {

// Compares every field the file keeps, one by one; a failed check here returns from this function
// only, so the caller goes on, but the test is marked failed.
void vergleiche(const LoggerDaten& a, const LoggerDaten& b) {
    QCOMPARE(b.ID, a.ID);
    QCOMPARE(b.ProgKennung, a.ProgKennung);
    QCOMPARE(b.ProgVersion, a.ProgVersion);
    QCOMPARE(b.LoggerBezeichner, a.LoggerBezeichner);
    QCOMPARE(b.Kopf().Serien, a.Kopf().Serien);
    QCOMPARE(b.Kopf().Datensaetze, a.Kopf().Datensaetze);
    QCOMPARE(b.Kopf().Reserve, a.Kopf().Reserve);
    QCOMPARE(b.Kopf().Zyklus, a.Kopf().Zyklus);
    QCOMPARE(b.Kopf().Start, a.Kopf().Start);
    QCOMPARE(b.Kopf().Stopp, a.Kopf().Stopp);
    for (int s = 0; s < a.Kopf().Serien; ++s) {
        const KanalDaten &x = a.Kanal[s], &y = b.Kanal[s];
        QCOMPARE(y.Adresse, x.Adresse);
        QCOMPARE(y.EinheitCode, x.EinheitCode);
        QCOMPARE(y.MessartCode, x.MessartCode);
        QCOMPARE(y.DP, x.DP);
        QCOMPARE(y.AnzeigeMin, x.AnzeigeMin);
        QCOMPARE(y.AnzeigeMax, x.AnzeigeMax);
        QCOMPARE(y.Einheit, x.Einheit);
        QCOMPARE(y.Messart, x.Messart);
        QCOMPARE(y.Bezeichner, x.Bezeichner);
        QCOMPARE(y.KanalID, x.KanalID);
        const KanalAlarm &p = a.Alarm[s], &q = b.Alarm[s];
        QCOMPARE(q.MinVorhanden, p.MinVorhanden);
        QCOMPARE(q.VerzoegerungVorhanden, p.VerzoegerungVorhanden);
        QCOMPARE(q.MinGrenze, p.MinGrenze);
        QCOMPARE(q.MaxGrenze, p.MaxGrenze);
        QCOMPARE(q.Verzoegerung, p.Verzoegerung);
        const KanalErweitert &e = a.Erweitert[s], &f = b.Erweitert[s];
        // Every extended record must be valid after reading, whether taken from the file or
        // rebuilt.
        QVERIFY(f.Gueltig);
        QCOMPARE(f.BereichEinheitCode, e.BereichEinheitCode);
        QCOMPARE(f.BereichMessartCode, e.BereichMessartCode);
        QCOMPARE(f.BereichDP, e.BereichDP);
        QCOMPARE(f.BereichMin, e.BereichMin);
        QCOMPARE(f.BereichMax, e.BereichMax);
        QCOMPARE(f.HoeheVorhanden, e.HoeheVorhanden);
        QCOMPARE(f.Hoehe, e.Hoehe);
        QCOMPARE(f.KorrekturVorhanden, e.KorrekturVorhanden);
        QCOMPARE(f.Offset, e.Offset);
        QCOMPARE(f.Steigung, e.Steigung);
        QCOMPARE(f.SteigungFormat, e.SteigungFormat);
        QCOMPARE(f.Pulskanal, e.Pulskanal);
        QCOMPARE(f.Zeitraum, e.Zeitraum);
        QCOMPARE(f.Pulse, e.Pulse);
    }
    QVERIFY(b.Werte() == a.Werte());
    // An empty comment reads back as one blank.
    QCOMPARE(b.Kommentar, a.Kommentar.isEmpty() ? QStringLiteral(" ") : a.Kommentar);
    QCOMPARE(b.MyName(), a.MyName());
}

// Window table stand-in: records what DateiOeffnen asks of the windows.
struct TestFenster : DateiFensterVerwaltung {
    // Paths of the windows made, in order; daten holds one data set per window made.
    QStringList offen;
    std::vector<std::unique_ptr<LoggerDaten>> daten;
    // Counts of discarded, shown and focused windows, checked by the open rules.
    int verworfen = 0, gezeigt = 0, fokussiert = 0;
    // A known path counts as focused and returns true, so DateiOeffnen makes no second window.
    bool FensterMitPfadZeigen(const QString& p) override {
        fokussiert += offen.contains(p);
        return offen.contains(p);
    }
    LoggerDaten* NeuesDateifenster(const QString& p) override {
        offen << p;
        daten.push_back(std::make_unique<LoggerDaten>());
        return daten.back().get();
    }
    void DateiGeladen(LoggerDaten*) override { ++gezeigt; }
    void FensterVerwerfen(LoggerDaten*) override {
        // Only the last opened path is dropped; its data set stays in daten.
        offen.removeLast();
        ++verworfen;
    }
    // Looks for a window with path p other than the one holding ausser, matching daten and offen
    // index for index.
    bool AnderesFensterMitPfad(const QString& p, const LoggerDaten* ausser) override {
        for (size_t i = 0; i < daten.size(); ++i)
            if (daten[i].get() != ausser && offen.value(qsizetype(i)) == p) return true;
        return false;
    }
};

} // namespace

// Checks reading and writing of data files against the fixture: byte layouts, older and legacy
// formats, damaged inputs and the open and save rules, with every message captured by the script
// recorder.
class TestDatenDatei : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<SkriptMeldungen> meldungen;

    QString pfad(const QString& name) const { return dir->filePath(name); }

    // Writes d and returns the bytes on disk.
    QByteArray speichere(const LoggerDaten& d, const QString& name) {
        // An empty result marks a failed save; callers check it with isEmpty.
        if (DateiSpeichern(d, pfad(name), true) != 0) return {};
        return fixture::leseDatei(pfad(name));
    }

private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        // Fixed unit and kind texts, so data read back can be compared with the fixture.
        SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
    }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        dir->setAutoRemove(true);
        // Settings such as the recent-file list go to a folder inside each test's temporary
        // folder.
        Speicher::SetzeVerzeichnis(dir->filePath(QStringLiteral("settings")));
        meldungen = SkriptMeldungen::installieren();
    }
    void cleanup() {
        // The next test starts with the default code page.
        SetzeCodepageVorgabe(0);
        // Keep the files of a failed test for a look.
        if (QTest::currentTestFailed()) dir->setAutoRemove(false);
        Speicher::SetzeVerzeichnis(QString());
    }

    // write -> read gives the same model; writing what was read gives the same bytes.
    void rundreise_data() {
        QTest::addColumn<int>("serien");
        QTest::addColumn<int>("datensaetze");
        QTest::addColumn<bool>("bezeichner");
        QTest::addColumn<QString>("kommentar");
        // Rows cover a CR LF comment, 13 series, no designations with an empty comment, and zero
        // records.
        QTest::newRow("two series") << 2 << 50 << true << "Kühlraum\r\nzweite Zeile";
        QTest::newRow("13 series") << 13 << 7 << true << "x";
        QTest::newRow("no designations, empty comment") << 3 << 4 << false << "";
        QTest::newRow("no records") << 1 << 0 << true << "c";
    }
    void rundreise() {
        QFETCH(int, serien);
        QFETCH(int, datensaetze);
        QFETCH(bool, bezeichner);
        QFETCH(QString, kommentar);
        LoggerDaten a = fixture::beispiel(serien, datensaetze, bezeichner);
        a.Kommentar = kommentar;
        // Without designations the window name is cleared too, along with every channel
        // designation.
        if (!bezeichner) {
            a.SetzeMyName(QString());
            for (KanalDaten& k : a.Kanal)
                k.Bezeichner.clear();
        }
        const QByteArray bytes = speichere(a, QStringLiteral("a.kv1"));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(meldungen->gezeigt.isEmpty());
        // A successful save puts the path on the recent-file list.
        QVERIFY(LetzteDateien().contains(pfad(QStringLiteral("a.kv1"))));

        LoggerDaten b;
        QCOMPARE(DateiTypPruefen(pfad(QStringLiteral("a.kv1"))), int(DateiAktuell));
        QCOMPARE(DateiLaden(pfad(QStringLiteral("a.kv1")), b), 0);
        vergleiche(a, b);
        // The memory-type text read back is text 959, not the fixture's own text.
        QCOMPARE(b.LoggerMemoryType, LeseText(959));
        // P_LoggerStart gives the header's start.
        QCOMPARE(b.P_LoggerStart(), a.Kopf().Start);
        // An empty comment comes back as the stored blank and is written again as the empty comment.
        QCOMPARE(DateiAbbild(b), bytes);
    }

    // An empty comment, also one of blanks only or the blank a file read back holds, is the single
    // blank counted 0; trailing blanks of a comment are not part of it.
    void leererKommentar_data() {
        QTest::addColumn<QString>("kommentar");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("zeichen");
        // Each row: the comment set, the bytes expected at the comment position, and the count
        // expected at offset 103.
        QTest::newRow("empty") << QString() << QByteArray(" ") << 0;
        QTest::newRow("one blank") << QStringLiteral(" ") << QByteArray(" ") << 0;
        QTest::newRow("blanks") << QStringLiteral("    ") << QByteArray(" ") << 0;
        QTest::newRow("trailing blanks") << QStringLiteral("cold  ") << QByteArray("cold") << 4;
        QTest::newRow("leading blank stays") << QStringLiteral(" cold") << QByteArray(" cold") << 5;
        // The bytes that end a comment in the file are written as blanks, and so end up trailing.
        QTest::newRow("ends in NUL") << QStringLiteral("cold") + QChar(0) << QByteArray("cold") << 4;
        QTest::newRow("ends in end byte") << QStringLiteral("cold\x04 ") << QByteArray("cold") << 4;
    }
    void leererKommentar() {
        QFETCH(QString, kommentar);
        QFETCH(QByteArray, text);
        QFETCH(int, zeichen);
        LoggerDaten a = fixture::beispiel(2, 3);
        a.Kommentar = kommentar;
        const QByteArray bytes = speichere(a, QStringLiteral("k.kv1"));
        QVERIFY(!bytes.isEmpty());
        // For 2 series and 3 records the comment starts at 4007 + 48 = 4055.
        const qint32 C = 4007 + 8 * 3 * 2;
        // Offset 99 holds the comment position counted from 1, here 4056; offset 103 holds the
        // typed character count.
        QCOMPARE(i32(bytes.constData() + 99), C + 1);
        QCOMPARE(i32(bytes.constData() + 103), zeichen);
        // The stored text is followed by the end byte 0x04, e.g. " \x04" for an empty comment.
        QCOMPARE(bytes.mid(C, text.size() + 1), text + '\x04');
        // Open -> save writes the same file again.
        LoggerDaten b;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("k.kv1")), b), 0);
        // Reading and saving again gives identical bytes, so the blank stored for an empty comment
        // is written again as an empty comment.
        QCOMPARE(speichere(b, QStringLiteral("k2.kv1")), bytes);
    }

    // Every field sits at its offset, and every byte between the fields is zero.
    void kopfLayout() {
        // 13 series and 2 records: C = 4007 + 8 * 2 * 13 = 4215.
        LoggerDaten d = fixture::beispiel(13, 2);
        d.Kommentar.clear();
        // Longer than 40 characters, so the designation field shows the cut.
        d.Kanal[0].Bezeichner = QStringLiteral("A designation that is longer than forty characters");
        const QByteArray b = DateiAbbild(d);
        QVERIFY(!b.isEmpty());
        const char* p = b.constData();
        // The type text is prefixed by its 16-bit length, 25.
        QCOMPARE(i16(p), qint16(25));
        QCOMPARE(QByteArray(p + 2, 25), kTypTextDaten);
        // Format version 4 sits at offset 50.
        QCOMPARE(i32(p + 50), 4);
        const qint32 C = 4007 + 8 * 2 * 13;
        QCOMPARE(i32(p + 99), C + 1);
        QCOMPARE(i32(p + 103), 0); // empty comment: no characters typed
        // An empty comment is stored as one blank and the end byte.
        QCOMPARE(QByteArray(p + C, 2), QByteArray(" \x04"));
        QCOMPARE(i32(p + 999), 13);
        QCOMPARE(i32(p + 1003), d.ID);
        QCOMPARE(f64(p + 1007), 53.0);
        QCOMPARE(i32(p + 1015), 41);
        QCOMPARE(i16(p + 1023), qint16(-1));
        // Channel record k sits at 1069 + 30 * k, counting k from 1; series 13's starts at 1459
        // with its unit code and holds its address 28 bytes in.
        QCOMPARE(i32(p + 1069 + 30 * 13), d.Kanal[12].EinheitCode);
        QCOMPARE(i16(p + 1069 + 30 * 13 + 28), d.Kanal[12].Adresse);
        // Alarm record k sits at 1469 + 30 * k; its maximum limit is 12 bytes in, at 1511 for
        // series 1, holding 30.125.
        QCOMPARE(f64(p + 1469 + 30 + 12), 30.125);
        // Series and record counts appear again at 1999 and 2003, followed by reserve 7 and cycle
        // 300.
        QCOMPARE(i32(p + 1999), 13);
        QCOMPARE(i32(p + 2003), 2);
        QCOMPARE(i16(p + 2007), qint16(7));
        QCOMPARE(i32(p + 2011), 300);
        // Designation k takes 40 bytes at 2003 + 100 * k, cut at 40 characters or padded with
        // blanks.
        QCOMPARE(QByteArray(p + 2103, 40), QByteArray("A designation that is longer than forty "));
        QCOMPARE(QByteArray(p + 2203, 40), QByteArray("Raum 2").leftJustified(40, ' '));
        QCOMPARE(f64(p + 3999), d.Kopf().Start);
        // Values start at 4007 record by record: series 2 of record 1 is the second double, at
        // 4015.
        QCOMPARE(f64(p + 4007 + 8), d.P_Daten_Y(2, 1));

        // Listed fields; all other header bytes must be 0.
        QList<QPair<int, int>> felder = {{0, 27},   {50, 4},   {99, 8},   {999, 4},  {1003, 4},
                                         {1007, 8}, {1015, 4}, {1023, 2}, {1025, 2}, {1999, 4},
                                         {2003, 4}, {2007, 2}, {2011, 4}, {3999, 8}};
        // Per series: the channel record, the alarm record, a 4-byte field at 1999 + 100 * k and
        // the designation.
        for (int k = 1; k <= 13; ++k) {
            felder << qMakePair(1069 + 30 * k, 30) << qMakePair(1469 + 30 * k, 24);
            felder << qMakePair(1999 + 100 * k, 4) << qMakePair(2003 + 100 * k, 40);
        }
        // The mask marks every listed byte with 'x'; any header byte left unmarked must be 0.
        QByteArray maske(4007, '\0');
        for (const auto& [o, n] : felder)
            maske.replace(o, n, QByteArray(n, 'x'));
        for (int o = 0; o < 4007; ++o)
            if (maske[o] == '\0' && p[o] != '\0')
                QFAIL(qPrintable(QStringLiteral("byte %1 not zero").arg(o)));

        // Tail: name block, then 13 extended records with zeroed spare bytes.
        const int nameAt = C + 2;
        // The name block starts right after " \x04", at 4217: a 16-bit length of 12, then the name
        // and the end byte.
        QCOMPARE(i16(p + nameAt), qint16(12));
        QCOMPARE(QByteArray(p + nameAt + 2, 13), QByteArray("Fenster-Name\x04"));
        // P is 4217 + 2 + 13 = 4232, where the extended records begin.
        const int P = nameAt + 2 + 13;
        // After the name come the 13 extended records of 100 bytes each and nothing more.
        QCOMPARE(b.size(), P + 13 * 100);
        // Series 1's extended record holds height 455, 32 bytes in.
        QCOMPARE(i32(p + P + 32), 455);
        QCOMPARE(i16(p + P + 28), qint16(-1));
        QCOMPARE(i16(p + P + 100 + 36), qint16(-1));
        // The last 28 bytes of each extended record are spare and zero.
        QCOMPARE(QByteArray(p + P + 72, 28), QByteArray(28, '\0'));
    }

    void nameUndKommentarGrenzen() {
        LoggerDaten a = fixture::beispiel(1, 2);
        // A 254-character name is accepted and read back whole.
        QVERIFY(a.SetzeMyName(QString(254, u'n')));
        // The end byte inside a comment is stored as a blank.
        a.Kommentar = QStringLiteral("a\x04"
                                     "b");
        QVERIFY(!speichere(a, QStringLiteral("n.kv1")).isEmpty());
        LoggerDaten b;
        QCOMPARE(DatenDateiLesen(pfad(QStringLiteral("n.kv1")), b), 0);
        QCOMPARE(b.MyName(), QString(254, u'n'));
        QCOMPARE(b.Kommentar, QStringLiteral("a b")); // the end byte cannot be part of a comment
        // Stop is the last record's time: with 2 records, start plus one cycle of 300 s, as a
        // fraction of a day.
        QCOMPARE(b.Kopf().Stopp, b.Kopf().Start + 300 / 86400.0);
    }

    // Older files: no extended records; they are built from the channel records.
    void version3() {
        LoggerDaten a = fixture::beispiel(2, 3);
        QByteArray b = DateiAbbild(a);
        // Marking the file as version 3 and dropping the two 100-byte extended records gives a
        // version-3 file.
        setzeI32(b.data() + 50, 3);
        b.chop(2 * 100);
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("v3.kv1")), b));
        LoggerDaten d;
        QCOMPARE(DatenDateiLesen(pfad(QStringLiteral("v3.kv1")), d), 0);
        for (int s = 0; s < 2; ++s) {
            // Each rebuilt extended record takes its range from the channel's unit, kind, DP and
            // display limits.
            const KanalErweitert& e = d.Erweitert[s];
            QVERIFY(e.Gueltig);
            QCOMPARE(e.BereichEinheitCode, a.Kanal[s].EinheitCode);
            QCOMPARE(e.BereichMessartCode, a.Kanal[s].MessartCode);
            QCOMPARE(e.BereichDP, a.Kanal[s].DP);
            QCOMPARE(e.BereichMin, a.Kanal[s].AnzeigeMin);
            QCOMPARE(e.BereichMax, a.Kanal[s].AnzeigeMax);
            QVERIFY(!e.HoeheVorhanden && !e.KorrekturVorhanden);
        }
        // The correction on series 2's extended record is gone with it, so the data set reports no
        // correction.
        QVERIFY(!d.KorrekturVorhanden);
        QVERIFY(d.Werte() == a.Werte());
    }

    void wertRundung_data() {
        QTest::addColumn<double>("roh");
        QTest::addColumn<double>("gerundet");
        // Values keep 8 decimal places: 1.123456789 becomes 1.12345679.
        QTest::newRow("9 places") << 1.123456789 << 1.12345679;
        QTest::newRow("negative") << -2.000000004 << -2.0;
        QTest::newRow("error value") << 16352.0 << 16352.0;
        // An exact half goes to the even neighbour: 2.5e-8 to 2e-8, 5e-9 to 0.
        QTest::newRow("half down to even") << 2.5e-8 << 2e-8;
        QTest::newRow("negative half") << -2.5e-8 << -2e-8;
        QTest::newRow("half to zero") << 5e-9 << 0.0;
        // Scaled by 1e8 this value passes 2^52, where doubles no longer hold halves, and still
        // rounds to 8 places.
        QTest::newRow("above 2^52 scaled") << 50000000.123456789 << 50000000.12345679;
        // 1e12 + 0.5 has no places to drop and stays as it is.
        QTest::newRow("large") << 1.0e12 + 0.5 << 1.0e12 + 0.5;
        // Infinity passes through unchanged.
        QTest::newRow("infinite") << qInf() << qInf();
        // Rounded to zero is +0: "-0" would show in the table and change at the next save.
        QTest::newRow("tiny negative") << -1e-12 << 0.0;
        QTest::newRow("negative half to zero") << -5e-9 << 0.0;
    }
    void wertRundung() {
        QFETCH(double, roh);
        QFETCH(double, gerundet);
        LoggerDaten a = fixture::beispiel(1, 1);
        a.SetzeY(1, 1, roh);
        // Written with DateiAbbild and read back, so the value seen is the one the file holds.
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("r.kv1")), DateiAbbild(a)));
        LoggerDaten d;
        QCOMPARE(DatenDateiLesen(pfad(QStringLiteral("r.kv1")), d), 0);
        // Exact: a fuzzy comparison would hide a rounding fault.
        QVERIFY2(d.P_Daten_Y(1, 1) == gerundet, qPrintable(QString::number(d.P_Daten_Y(1, 1), 'g', 17)));
        // The sign bit is compared too, since 0.0 == -0.0 passes the line above.
        QCOMPARE(std::signbit(d.P_Daten_Y(1, 1)), std::signbit(gerundet));
    }

    // Damaged files give one clear message and no data, never a crash or a giant allocation.
    void beschaedigt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("text");
        // A good image of 2 series and 5 records; each row damages one thing in a copy.
        const QByteArray gut = DateiAbbild(fixture::beispiel(2, 5));
        // Copies the good image with the 32-bit value v at offset o.
        auto mit32 = [&](int o, qint32 v) {
            QByteArray b = gut;
            setzeI32(b.data() + o, v);
            return b;
        };
        // A version beyond the known one gives 724; version 0 and all other damage give 791.
        QTest::newRow("version 5") << mit32(50, 5) << 724;
        QTest::newRow("version 0") << mit32(50, 0) << 791;
        QTest::newRow("cut in header") << gut.left(3000) << 791;
        // 4047 bytes end inside the values, which run to 4087.
        QTest::newRow("cut in values") << gut.left(4007 + 40) << 791;
        // 13 series is the most a file takes; 14 is refused.
        QTest::newRow("14 series") << mit32(999, 14) << 791;
        QTest::newRow("negative series") << mit32(999, -1) << 791;
        QTest::newRow("negative records") << mit32(2003, -1) << 791;
        QTest::newRow("records without series") << mit32(999, 0) << 791;
        // A huge record count must be refused from the file size, before any allocation.
        QTest::newRow("records beyond the file") << mit32(2003, 0x7FFFFFFF) << 791;
        // The comment position at 99 must lie inside the file.
        QTest::newRow("comment beyond the file") << mit32(99, gut.size() + 10) << 791;
        QTest::newRow("comment position negative") << mit32(99, -100) << 791;
        QTest::newRow("empty file") << QByteArray() << 791;
    }
    void beschaedigt() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, text);
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("x.kv1")), bytes));
        LoggerDaten d;
        QCOMPARE(DatenDateiLesen(pfad(QStringLiteral("x.kv1")), d), text);
        // Exactly one message, with the returned code as its text number and title text 5.
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(text));
        QCOMPARE(meldungen->gezeigt[0].titel, LeseText(5));
        // No records remain in d after a refused read.
        QCOMPARE(d.P_Daten_Datensaetze(), 0);
    }

    // A version-4 file cut short after its values still shows header and values; one message names
    // what is missing, and the file stays untouched.
    void schwanzBeschaedigt_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("fehlt"); // texts of the missing parts
        QTest::addColumn<int>("erweitertGelesen"); // extended records taken from the file
        // The name "Kühlhaus Nord" is 13 characters, one byte each under the western code page.
        LoggerDaten a = fixture::beispiel(2, 5);
        a.SetzeMyName(QStringLiteral("Kühlhaus Nord"));
        const QByteArray gut = DateiAbbild(a);
        // C = 4007 + 8 * 2 * 5 = 4087; the name block begins after the comment's end byte.
        const qint32 C = 4007 + 8 * 10;
        const qsizetype nameAt = gut.indexOf('\x04', C) + 1;
        // P is where the extended records start: after the length's 2 bytes, the 13 name bytes and
        // the end byte.
        const qsizetype P = nameAt + 2 + 13 + 1;
        QTest::newRow("one extended record short")
            << gut.left(gut.size() - 50) << "Kühlhaus Nord" << QList<int>{1256} << 1;
        QTest::newRow("extended records missing") << gut.left(P) << "Kühlhaus Nord" << QList<int>{1256} << 0;
        // The name is read as far as it goes, "Kühlh"; where the name block is damaged text 1255
        // joins 1256, which alone means only extended records are lost.
        QTest::newRow("name cut short") << gut.left(nameAt + 2 + 5) << "Kühlh" << QList<int>{1255, 1256} << 0;
        // Where no name can be read, the window name is built from the designations, "Raum 1 -
        // Raum 2".
        QTest::newRow("name length missing") << gut.left(nameAt + 1) << "Raum 1 - Raum 2" << QList<int>{1255, 1256} << 0;
        QTest::newRow("ends after the comment") << gut.left(nameAt) << "Raum 1 - Raum 2" << QList<int>{1255, 1256} << 0;
        {
            QByteArray b = gut.left(C);
            b.append(QByteArray(300, 'k')); // a comment that never ends
            QTest::newRow("comment without end") << b << "Raum 1 - Raum 2" << QList<int>{1255, 1256} << 0;
        }
        {
            QByteArray b = gut;
            // A name length of 2000 runs past the end of the file.
            setzeI16(b.data() + nameAt, 2000);
            QTest::newRow("name length beyond the file") << b << "Raum 1 - Raum 2" << QList<int>{1255, 1256} << 0;
        }
    }
    void schwanzBeschaedigt() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QList<int>, fehlt);
        QFETCH(int, erweitertGelesen);
        // The western code page stores each name character as one byte, which the offsets in the
        // rows rely on.
        SetzeCodepageVorgabe(kCodepageWesteuropa);
        const LoggerDaten a = fixture::beispiel(2, 5);
        const QString ziel = pfad(QStringLiteral("kurz.kv1"));
        QVERIFY(fixture::schreibeDatei(ziel, bytes));
        // The modification time shows that opening does not write back to the damaged file.
        const QDateTime vorher = QFileInfo(ziel).lastModified();
        LoggerDaten d;
        QCOMPARE(DateiLaden(ziel, d), 0);
        QCOMPARE(d.Kopf().Serien, 2);
        QCOMPARE(d.Kopf().Start, a.Kopf().Start);
        QVERIFY(d.Werte() == a.Werte());
        QCOMPARE(d.MyName(), name);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        // The message is text 1254 with one " - " line per missing part.
        QString text = LeseText(1254);
        QStringList maengel;
        for (int k : fehlt) {
            text += QStringLiteral("\n - ") + LeseText(k);
            maengel << LeseText(k);
        }
        QCOMPARE(meldungen->gezeigt[0].text, text);
        // DateiMaengel lists the same texts in the same order.
        QCOMPARE(d.DateiMaengel, maengel);
        // complete records are the file's; the others come from the channel records
        for (int s = 0; s < 2; ++s)
            QCOMPARE(d.Erweitert[s].BereichMax, s < erweitertGelesen ? a.Erweitert[s].BereichMax : a.Kanal[s].AnzeigeMax);
        QCOMPARE(fixture::leseDatei(ziel), bytes);
        QCOMPARE(QFileInfo(ziel).lastModified(), vorher);
        // saving writes a sound file again
        QCOMPARE(DateiSpeichern(d, ziel, true), 0);
        // Saving rebuilt the missing parts, so reading again lists nothing missing and adds no
        // message.
        LoggerDaten n;
        QCOMPARE(DateiLaden(ziel, n), 0);
        QVERIFY(n.DateiMaengel.isEmpty());
        QCOMPARE(meldungen->gezeigt.size(), 1);
    }

    // Names from other writers: longer than a window takes, or no designation worth showing.
    void fensternamenAusDatei_data() {
        QTest::addColumn<int>("laenge");
        QTest::addColumn<QStringList>("bezeichner");
        QTest::addColumn<QString>("erwartet");
        // 255 characters exceed what a window takes: 253 are kept plus an ellipsis, 254 in all.
        QTest::newRow("255 characters") << 255 << QStringList{"A", "B"} << QString(253, u'n') + QChar(0x2026);
        QTest::newRow("254 characters") << 254 << QStringList{"A", "B"} << QString(254, u'n');
        // Designations of blanks only give no name; a single real designation becomes the name.
        QTest::newRow("no name, no designations") << 0 << QStringList{"", " "} << QString();
        QTest::newRow("no name, one designation") << 0 << QStringList{"", "Keller"} << QStringLiteral("Keller");
    }
    void fensternamenAusDatei() {
        QFETCH(int, laenge);
        QFETCH(QStringList, bezeichner);
        QFETCH(QString, erwartet);
        LoggerDaten a = fixture::beispiel(2, 1);
        a.SetzeMyName(QString());
        for (int s = 0; s < 2; ++s)
            a.Kanal[s].Bezeichner = bezeichner[s];
        QByteArray b = DateiAbbild(a);
        // For 2 series and 1 record the comment starts at 4023; the name block starts after its
        // end byte.
        const qsizetype nameAt = b.indexOf('\x04', 4007 + 16) + 1;
        QByteArray block(2, '\0');
        setzeI16(block.data(), qint16(laenge));
        block += QByteArray(laenge, 'n');
        // The 2-byte length of the empty name is replaced by the new length and its characters;
        // the extended records stay behind them.
        b.replace(nameAt, 2, block); // the empty name's length becomes the long name
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("n.kv1")), b));
        LoggerDaten d;
        QCOMPARE(DatenDateiLesen(pfad(QStringLiteral("n.kv1")), d), 0);
        // A long name is cut without a message.
        QVERIFY(meldungen->gezeigt.isEmpty());
        QCOMPARE(d.MyName(), erwartet);
    }

    // Comment, window name and designation in each language's letters under each code page: what
    // the code page holds survives save and open unchanged, the rest becomes '?' and one message
    // says which characters.
    void sprachenRundreise_data() {
        QTest::addColumn<int>("codepage");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("zurueck");
        QTest::addColumn<QString>("verloren");
        const QString de = QStringLiteral("Größe Ärger Übel Öfen ß");
        const QString cs = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy ŘŠČŽÝÁÍÉ");
        const QString fr = QStringLiteral("Élève à Noël, garçon, œuvre, être, naïf");
        QTest::newRow("German 1252") << 1252 << de << de << "";
        QTest::newRow("German 1250") << 1250 << de << de << "";
        QTest::newRow("Czech 1250") << 1250 << cs << cs << "";
        // Letters missing from 1252 become '?' and are listed in the message in the order they
        // first appear.
        QTest::newRow("Czech 1252") << 1252 << cs
                                    << QStringLiteral("P?íliš žlu?ou?ký k?? úp?l ?ábelské ódy ?Š?ŽÝÁÍÉ")
                                    << QStringLiteral("řťčůňěďŘČ");
        QTest::newRow("French 1252") << 1252 << fr << fr << "";
        // The same for French under 1250: è, à, œ, ê and ï are lost.
        QTest::newRow("French 1250") << 1250 << fr << QStringLiteral("Él?ve ? Noël, garçon, ?uvre, ?tre, na?f")
                                     << QStringLiteral("èàœêï");
    }
    void sprachenRundreise() {
        QFETCH(int, codepage);
        QFETCH(QString, text);
        QFETCH(QString, zurueck);
        QFETCH(QString, verloren);
        SetzeCodepageVorgabe(codepage);
        LoggerDaten a = fixture::beispiel(1, 3);
        a.Kommentar = text;
        QVERIFY(a.SetzeMyName(text));
        // The designation field holds 40 characters, so only the first 40 are set.
        a.Kanal[0].Bezeichner = text.left(40);
        const QByteArray bytes = speichere(a, QStringLiteral("t.kv1"));
        QVERIFY(!bytes.isEmpty());
        if (verloren.isEmpty()) {
            QVERIFY(meldungen->gezeigt.isEmpty());
        } else {
            QCOMPARE(meldungen->gezeigt.size(), 1); // once for the whole file, not per field
            // Text 1257 takes the code page and the lost letters.
            QCOMPARE(meldungen->gezeigt[0].text, LeseText(1257).arg(codepage).arg(verloren));
            QCOMPARE(meldungen->gezeigt[0].titel, LeseText(6));
        }
        LoggerDaten b;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("t.kv1")), b), 0);
        QCOMPARE(b.Kommentar, zurueck);
        QCOMPARE(b.MyName(), zurueck);
        // Designations come back without trailing blanks.
        QCOMPARE(b.Kanal[0].Bezeichner, zurueck.left(40).trimmed());
        // one byte per character, in the code page's own numbering
        const qsizetype c = i32(bytes.constData() + 99) - 1;
        // One byte per character puts the end byte right after the text.
        QCOMPARE(bytes.at(c + text.size()), '\x04');
        if (codepage == 1250 && text.contains(u'ř'))
            QCOMPARE(quint8(bytes.at(c + 1)), quint8(0xF8)); // "ř" of "Příliš"
        if (codepage == 1252 && text.contains(u'œ'))
            QCOMPARE(quint8(bytes.at(c + text.indexOf(u'œ'))), quint8(0x9C));
    }

    // The same file read under the other code page shows other letters: the code page in force
    // decides, also for legacy files.
    void codepageEntscheidetBeimLesen() {
        fixture::AltDatei alt;
        alt.bezeichner = "Sklep \xE8\xED\xF8";   // "číř" in 1250, "èíø" in 1252
        alt.kommentar = "\x8A\x9E";             // "Šž" in both
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("alt.kvf")), alt.abbild()));
        LoggerDaten d;
        SetzeCodepageVorgabe(kCodepageMitteleuropa);
        // The file stays the same throughout; only the code page set before DateiLaden changes.
        QCOMPARE(DateiLaden(pfad(QStringLiteral("alt.kvf")), d), 0);
        QCOMPARE(d.Kanal[0].Bezeichner, QStringLiteral("Sklep číř"));
        QCOMPARE(d.Kommentar, QStringLiteral("Šž"));
        LoggerDaten w;
        SetzeCodepageVorgabe(kCodepageWesteuropa);
        QCOMPARE(DateiLaden(pfad(QStringLiteral("alt.kvf")), w), 0);
        QCOMPARE(w.Kanal[0].Bezeichner, QStringLiteral("Sklep èíø"));
    }

    // Every 16- and 32-bit position of a small file set to extreme values: the reader either loads
    // or refuses with one message, and never reads or allocates beyond what the file holds.
    void extremwerteUeberall() {
        // 2 series and 3 records keep the loop of every offset times four values short.
        const QByteArray gut = DateiAbbild(fixture::beispiel(2, 3));
        const QString ziel = pfad(QStringLiteral("e.kv1"));
        QVERIFY(fixture::schreibeDatei(ziel, gut));
        int geladen = 0, abgelehnt = 0;
        // Every even offset where 4 bytes fit, with the largest value, -1, the smallest value and
        // 65536.
        for (qsizetype o = 0; o + 4 <= gut.size(); o += 2) {
            for (qint32 wert : {qint32(0x7FFFFFFF), qint32(-1), qint32(0x80000000), qint32(0x00010000)}) {
                QByteArray b = gut;
                setzeI32(b.data() + o, wert);
                {
                    // Same size every time: overwrite in place instead of truncating (much faster).
                    QFile f(ziel);
                    QVERIFY(f.open(QIODevice::ReadWrite) && f.write(b) == b.size());
                }
                // Messages are counted per try.
                meldungen->gezeigt.clear();
                LoggerDaten d;
                const int rc = DatenDateiLesen(ziel, d);
                if (rc == 0) {
                    ++geladen;
                    // a tail cut apart loads with one message naming what it lacked
                    QCOMPARE(meldungen->gezeigt.size(), d.DateiMaengel.isEmpty() ? 0 : 1);
                    // A loaded file holds exactly series times records values.
                    QCOMPARE(d.Werte().size(), size_t(d.P_Daten_Serien()) * size_t(d.P_Daten_Datensaetze()));
                } else {
                    ++abgelehnt;
                    // A refusal uses one of the two known codes; on failure the offset is named.
                    QVERIFY2(rc == 791 || rc == 724,
                             qPrintable(QStringLiteral("offset %1: %2").arg(o).arg(rc)));
                    QCOMPARE(meldungen->gezeigt.size(), 1);
                }
            }
        }
        // Both outcomes must occur, or the loop tested nothing.
        QVERIFY(geladen > 0 && abgelehnt > 0);
    }

    void dateiTyp_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("typ");
        QTest::addColumn<int>("art");
        // The type is judged by content: a.dat with the current type text is current (2), while
        // the function-file type is refused like an unknown one (0).
        QTest::newRow("current") << "a.dat" << kTypTextDaten << 2;
        QTest::newRow("function file") << "a.kv1" << kTypTextFunktion << 0;
        // The .kvf extension alone selects the legacy type, also in mixed case.
        QTest::newRow("legacy by extension") << "a.KvF" << QByteArray("KVF V1.0") << 1;
        QTest::newRow("unknown") << "a.kv1" << QByteArray("something else") << 0;
    }
    void dateiTyp() {
        QFETCH(QString, name);
        QFETCH(QByteArray, typ);
        QFETCH(int, art);
        // A 16-bit length, the type text and 100 zero bytes.
        QByteArray b(2, '\0');
        setzeI16(b.data(), qint16(typ.size()));
        b.append(typ).append(QByteArray(100, '\0'));
        QVERIFY(fixture::schreibeDatei(pfad(name), b));
        QCOMPARE(DateiTypPruefen(pfad(name)), art);
        // Only a refused type shows a message, text 724.
        QCOMPARE(meldungen->gezeigt.size(), art == 0 ? 1 : 0);
        if (art == 0) QCOMPARE(meldungen->gezeigt[0].text, LeseText(724));
    }

    void altDatei() {
        fixture::AltDatei alt;
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("alt.kvf")), alt.abbild()));
        LoggerDaten d;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("alt.kvf")), d), 0);
        QVERIFY(meldungen->gezeigt.isEmpty());
        // The ID text "00054321" is read as hexadecimal.
        QCOMPARE(d.ID, qint32(0x00054321));
        // Version text "V2.3" gives version 23 and program 32.
        QCOMPARE(d.ProgVersion, 23.0);
        QCOMPARE(d.ProgKennung, 32);
        QCOMPARE(d.P_Daten_Serien(), 1);
        QCOMPARE(d.P_Daten_Datensaetze(), 3);
        // Values come back without the per-record shift.
        QCOMPARE(d.P_Daten_Y(1, 1), 1.5);
        QCOMPARE(d.P_Daten_Y(1, 2), 2.25);
        QCOMPARE(d.P_Daten_Y(1, 3), -3.125);
        // Record 2 lies one 60-second cycle after the start.
        QCOMPARE(d.P_Daten_T(2), alt.start + 60 / 86400.0);
        QCOMPARE(d.Kanal[0].EinheitCode, 2); // "%rH" after the blanks are gone
        QCOMPARE(d.Kanal[0].Adresse, qint16(3));
        QCOMPARE(d.Kanal[0].DP, 1);
        QCOMPARE(d.Kanal[0].Bezeichner, QStringLiteral("Keller"));
        QVERIFY(d.LoggerBezeichner);
        // The window name is taken from the single designation.
        QCOMPARE(d.MyName(), QStringLiteral("Keller"));
        // The blanks around the comment are gone.
        QCOMPARE(d.Kommentar, QStringLiteral("alter Kommentar"));
        // The memory type keeps its 30-character blank padding.
        QCOMPARE(d.LoggerMemoryType, QStringLiteral("Ringspeicher").leftJustified(30, u' '));
        QVERIFY(d.Alarm[0].MinVorhanden && d.Alarm[0].VerzoegerungVorhanden);
        QCOMPARE(d.Alarm[0].MaxGrenze, 25.0);
        QCOMPARE(d.Alarm[0].Verzoegerung, 5);
        QVERIFY(d.Erweitert[0].Gueltig);
        // The rebuilt extended range takes the display maximum, 100.
        QCOMPARE(d.Erweitert[0].BereichMax, 100.0);

        // Converted through the current writer it reads back the same.
        QCOMPARE(DateiSpeichern(d, pfad(QStringLiteral("neu.kv1")), true), 0);
        LoggerDaten n;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("neu.kv1")), n), 0);
        // Saving in the current format and reading back keeps every compared field.
        vergleiche(d, n);
    }

    // Older writers end a text field with a NUL and leave memory garbage behind it: the text ends
    // there, and the file converted to the current format reads back with the same texts.
    void altDateiTextBisNul() {
        fixture::AltDatei alt;
        alt.kommentar = QByteArray("  Kommentar") + QByteArray(3, '\0') + "Speicherrest.";
        alt.bezeichner = QByteArray("Keller") + QByteArray(1, '\0') + "xyz";
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("nul.kvf")), alt.abbild()));
        LoggerDaten d;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("nul.kvf")), d), 0);
        QCOMPARE(d.Kommentar, QStringLiteral("Kommentar"));
        QCOMPARE(d.Kanal[0].Bezeichner, QStringLiteral("Keller"));
        QCOMPARE(DateiSpeichern(d, pfad(QStringLiteral("nul.kv1")), true), 0);
        LoggerDaten n;
        QCOMPARE(DateiLaden(pfad(QStringLiteral("nul.kv1")), n), 0);
        QCOMPARE(n.Kommentar, d.Kommentar);
        QCOMPARE(DateiAbbild(n), DateiAbbild(d));
    }

    void altDateiUngueltig_data() {
        QTest::addColumn<QByteArray>("bytes");
        fixture::AltDatei a;
        fixture::AltDatei b = a;
        b.pruefwortFalsch = true;
        fixture::AltDatei c = a;
        // Each row spoils one thing the legacy check rejects.
        c.id = "00000000";
        fixture::AltDatei e = a;
        e.id = "zz12";
        QByteArray zuviele = a.abbild();
        // 48001 is one record more than the format allows.
        setzeI32(zuviele.data() + 196, 48001);
        QByteArray kurz = a.abbild();
        // 4 bytes short of the last value.
        kurz.chop(4);
        QTest::newRow("check word") << b.abbild();
        QTest::newRow("zero ID") << c.abbild();
        QTest::newRow("ID not hexadecimal") << e.abbild();
        QTest::newRow("more than 48000 records") << zuviele;
        QTest::newRow("values cut") << kurz;
        // The current format in a .kvf file is still read as legacy and refused.
        QTest::newRow("current format named .kvf") << DateiAbbild(fixture::beispiel(1, 2));
    }
    void altDateiUngueltig() {
        QFETCH(QByteArray, bytes);
        QVERIFY(fixture::schreibeDatei(pfad(QStringLiteral("b.kvf")), bytes));
        LoggerDaten d;
        // Every row gives 791 and one message with that text.
        QCOMPARE(DateiLaden(pfad(QStringLiteral("b.kvf")), d), 791);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(791));
    }

    void versionstext_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("version");
        QTest::addColumn<int>("kennung");
        // The point is dropped from the version: "5.1 - 41 x" gives 51 and program 41, a text
        // without numbers gives 0 and 0.
        QTest::newRow("V form") << "V 2.3" << 23.0 << 32;
        QTest::newRow("plain form") << "5.1 - 41 x" << 51.0 << 41;
        QTest::newRow("not numeric") << "abc   xy" << 0.0 << 0;
    }
    void versionstext() {
        QFETCH(QString, text);
        QFETCH(double, version);
        QFETCH(int, kennung);
        // Starting both outputs at -1 shows that the function sets them, also to 0.
        double v = -1;
        qint32 k = -1;
        VersionstextAuswerten(text, v, k);
        QCOMPARE(v, version);
        QCOMPARE(k, kennung);
    }

    // Saving never destroys the old file: refused data and failed writes leave it as it was.
    void speichernVerliertNichts() {
        const QString ziel = pfad(QStringLiteral("alt.kv1"));
        QVERIFY(fixture::schreibeDatei(ziel, QByteArray("old content")));
        // One series more than MaxSerien is refused before anything is written.
        LoggerDaten zuviele = fixture::beispiel(MaxSerien + 1, 2);
        QCOMPARE(DateiSpeichern(zuviele, ziel, true), 791);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].titel, LeseText(6));
        // Text 415 under title 6.
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(415));
        QCOMPARE(fixture::leseDatei(ziel), QByteArray("old content"));

        // The folder fehlt does not exist, so the write fails.
        const int rc = DateiSpeichern(fixture::beispiel(1, 2), pfad(QStringLiteral("fehlt/x.kv1")), true);
        QVERIFY(rc != 0);
        QCOMPARE(meldungen->gezeigt.size(), 2);
        // The message is text 702, a blank, the code and a colon.
        QVERIFY(meldungen->gezeigt[1].text.startsWith(LeseText(702) + u' ' + QString::number(rc) + u':'));
        // A failed save is not added to the recent files.
        QVERIFY(!LetzteDateien().contains(pfad(QStringLiteral("fehlt/x.kv1"))));
    }

    void oeffnenRegeln() {
        TestFenster fenster;

        const QString fehlt = pfad(QStringLiteral("weg.kv1"));
        // The missing file is first put on the recent-file list so its removal can be seen.
        LetzteDateiMerken(fehlt);
        // A missing file gives -1 with text 719 under title 310.
        QCOMPARE(DateiOeffnen(fehlt, fenster), -1);
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(719));
        QCOMPARE(meldungen->gezeigt.last().titel, LeseText(310));
        QVERIFY(!LetzteDateien().contains(fehlt));

        const QString gut = pfad(QStringLiteral("gut.kv1"));
        QCOMPARE(DateiSpeichern(fixture::beispiel(2, 3), gut, true), 0);
        QCOMPARE(DateiOeffnen(gut, fenster), 0);
        QCOMPARE(fenster.gezeigt, 1);
        QCOMPARE(fenster.daten.back()->Filename, gut);
        // A window made from a file gets the file window base address.
        QCOMPARE(fenster.daten.back()->P_Basisadresse(), BasisadresseDateifenster);
        QCOMPARE(DateiOeffnen(gut, fenster), 0); // already shown: only focused
        QCOMPARE(fenster.fokussiert, 1);
        QCOMPARE(fenster.daten.size(), size_t(1));

        QByteArray kaputt = DateiAbbild(fixture::beispiel(2, 3));
        // 40 series make the file unreadable.
        setzeI32(kaputt.data() + 999, 40);
        const QString schlecht = pfad(QStringLiteral("schlecht.kv1"));
        QVERIFY(fixture::schreibeDatei(schlecht, kaputt));
        // The window made for it is discarded and the path kept off the recent list, while the
        // good file stays on it.
        QCOMPARE(DateiOeffnen(schlecht, fenster), 791);
        QCOMPARE(fenster.verworfen, 1);
        QVERIFY(!LetzteDateien().contains(schlecht));
        QVERIFY(LetzteDateien().contains(gut));
    }

    void dialoge() {
        // Dialog answers come from queues; an empty queue answers as cancel, so the first open
        // shows no message.
        auto dialoge = SkriptDateiDialoge::installieren();
        TestFenster fenster;
        QCOMPARE(DateiOeffnenDialog(fenster), kDialogAbbruch);
        QVERIFY(meldungen->gezeigt.isEmpty());

        const QString a = pfad(QStringLiteral("a.KV1")), b = pfad(QStringLiteral("b.kv1"));
        QCOMPARE(DateiSpeichern(fixture::beispiel(1, 3), a, true), 0);
        QCOMPARE(DateiSpeichern(fixture::beispiel(2, 3), b, true), 0);
        dialoge->oeffnenAntworten.enqueue({a, b});
        QCOMPARE(DateiOeffnenDialog(fenster), 0);
        // Both chosen files open, in the chosen order.
        QCOMPARE(fenster.offen, QStringList({a, b}));
        QCOMPARE(dialoge->aufrufe[0].filter, LeseText(403));
        // The data folder becomes the folder of the chosen files.
        QCOMPARE(AktuelleVerzeichnisse().data, dir->path());

        // Save as from window a: b is shown by another window (refused, asked again), then a new name.
        LoggerDaten& da = *fenster.daten[0];
        const QString c = pfad(QStringLiteral("c.kv1"));
        // b is shown by the second window, so that answer is refused with text 728 and the dialog
        // asked again.
        dialoge->speichernAntworten.enqueue(b);
        dialoge->speichernAntworten.enqueue(c);
        QString gewaehlt;
        QCOMPARE(DateiSpeichernUnter(da, a, fenster, &gewaehlt), 0);
        QCOMPARE(gewaehlt, c);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(728));
        // the data's own name with the right extension
        QCOMPARE(dialoge->aufrufe[2].verzeichnisOderVorschlag, pfad(QStringLiteral("a.kv1")));
        // Call 2 is the first save dialog, after the cancelled and the answered open dialog;
        // "a.KV1" is proposed as "a.kv1".
        QCOMPARE(dialoge->aufrufe[2].filter, LeseText(404));
        // Saving under c writes the same bytes as a.
        QCOMPARE(fixture::leseDatei(c), fixture::leseDatei(a));
        // With the queue empty the save dialog cancels, giving 2.
        QCOMPARE(DateiSpeichernUnter(da, a, fenster), 2); // cancelled

        const QString csv = pfad(QStringLiteral("a.csv"));
        dialoge->speichernAntworten.enqueue(csv);
        // Exports window a's data to a.csv.
        QCOMPARE(DateiExportierenUnter(da, a), 0);
        QVERIFY(QFile::exists(csv));
        QCOMPARE(dialoge->aufrufe.last().filter, LeseText(1959));
        QCOMPARE(DateiExportierenUnter(da, a), 0); // cancelled: nothing happens
        // The refused name's message is still the only one shown.
        QCOMPARE(meldungen->gezeigt.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatenDatei)
#include "test_datendatei.moc"
