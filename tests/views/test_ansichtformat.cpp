// The INI text of view files: case, order, repeated keys, integers read as their leading digits,
// the length of values read back, and values that would break the line structure.

#include "views/AnsichtGemeinsam.h"
#include "views/IniDatei.h"
#include "shell/core/Zeit.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

// The temporary folder lives as long as the test object, so every file written by schreiben stays
// readable for the whole test and is removed when the object goes.
class TestAnsichtformat : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Every call overwrites the same a.tvw, so a test reads only the content it just wrote; the
    // file is closed when f leaves scope, before the path is returned.
    QString schreiben(const QByteArray& inhalt) {
        const QString p = dir.filePath(QStringLiteral("a.tvw"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(inhalt);
        return p;
    }

private slots:
    // Every row is checked against the one fixed file written in lesen; the text column is
    // compared with wert, the zahl column with zahl using the default -7.
    void lesen_data() {
        QTest::addColumn<QString>("abschnitt");
        QTest::addColumn<QString>("schluessel");
        QTest::addColumn<QString>("text");     // "<none>": the key is absent
        QTest::addColumn<int>("zahl");         // with default -7
        // Section "mdi" finds [MDI] and key "PROGRAM" finds Program, so lookup ignores case;
        // TRMVIEW32 has no leading digits, so zahl gives the default -7.
        QTest::newRow("case of section and key") << "mdi" << "PROGRAM" << "TRMVIEW32" << -7;
        // "Top = 12.7" comes back as "12.7", so blanks around the equals sign are dropped; zahl
        // takes the leading digits, 12, and ignores ".7".
        QTest::newRow("leading integer of a fraction") << "MDI" << "Top" << "12.7" << 12;
        QTest::newRow("negative") << "MDI" << "Left" << "-9999" << -9999;
        QTest::newRow("not numeric keeps default") << "MDI" << "Width" << "abc" << -7;
        // Index=1 and INDEX=2 are the same key in the same section; the first one read is kept.
        QTest::newRow("first of a repeated key") << "Logger1" << "Index" << "1" << 1;
        // [Logger1] and [LOGGER1] are one section even with [Other] between them, so Tab from the
        // second block is found under Logger1.
        QTest::newRow("section written twice merges") << "Logger1" << "Tab" << "3" << 3;
        QTest::newRow("missing key") << "Logger1" << "Pfad" << "<none>" << -7;
        QTest::newRow("missing section") << "Logger2" << "Index" << "<none>" << -7;
        // Frei=1 stands before any header and belongs to no section, not even one named by the
        // empty string.
        QTest::newRow("key outside any section ignored") << "" << "Frei" << "<none>" << -7;
    }
    void lesen() {
        QFETCH(QString, abschnitt);
        QFETCH(QString, schluessel);
        QFETCH(QString, text);
        QFETCH(int, zahl);
        // The lines end in CRLF and include a comment line starting with a semicolon, which must
        // not turn into a key.
        const QString p = schreiben("Frei=1\r\n[MDI]\r\nProgram=TRMVIEW32\r\nTop = 12.7\r\nLeft=-9999\r\nWidth=abc\r\n"
                                    "; comment\r\n[Logger1]\r\nIndex=1\r\nINDEX=2\r\n[Other]\r\n[LOGGER1]\r\nTab=3\r\n");
        IniDatei ini;
        QVERIFY(ini.laden(p));
        const auto w = ini.wert(abschnitt, schluessel);
        QCOMPARE(w.value_or(QStringLiteral("<none>")), text);
        QCOMPARE(ini.zahl(abschnitt, schluessel, -7), zahl);
    }

    // Checks the exact bytes written by speichern and what laden reads back from them.
    void schreibenUndZurueck() {
        IniDatei ini;
        ini.setzen(QStringLiteral("MDI"), QStringLiteral("Version"), QStringLiteral("1.0.0"));
        // The name carries a line feed and a CRLF; in the expected file each CR and each LF
        // becomes one blank, so "\n" gives one blank and "\r\n" gives two.
        ini.setzen(QStringLiteral("Logger1"), QStringLiteral("Name"), QStringLiteral("Kühlraum\n[MDI]\r\nProgram=X"));
        // "mdi" adds to the existing MDI section instead of opening a second one; the integer
        // overload writes the number as "1".
        ini.setzen(QStringLiteral("mdi"), QStringLiteral("LoggerZahl"), 1);
        // The key keeps its first spelling "Version" and its place before LoggerZahl; only the
        // value changes to 1.0.1.
        ini.setzen(QStringLiteral("MDI"), QStringLiteral("version"), QStringLiteral("1.0.1"));   // replaced in place
        // All 250 characters are written to the file, but only 199 of them are read back.
        ini.setzen(QStringLiteral("Logger1"), QStringLiteral("Pfad"), QString(250, u'x'));
        const QString p = dir.filePath(QStringLiteral("b.tvw"));
        QVERIFY(ini.speichern(p));
        QFile f(p);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Sections and keys appear in the order of their first setzen, each line ending in CRLF,
        // and the umlaut is stored as UTF-8.
        QCOMPARE(QString::fromUtf8(f.readAll()),
                 QStringLiteral("[MDI]\r\nVersion=1.0.1\r\nLoggerZahl=1\r\n[Logger1]\r\nName=Kühlraum [MDI]  Program=X\r\n"
                                "Pfad=") + QString(250, u'x') + QStringLiteral("\r\n"));
        IniDatei zurueck;
        QVERIFY(zurueck.laden(p));
        // A name cannot smuggle in keys of another section.
        QCOMPARE(zurueck.text(QStringLiteral("MDI"), QStringLiteral("Program")), QString());
        QCOMPARE(zurueck.text(QStringLiteral("Logger1"), QStringLiteral("Name")), QStringLiteral("Kühlraum [MDI]  Program=X"));
        // Values come back with at most 199 characters.
        QCOMPARE(zurueck.text(QStringLiteral("Logger1"), QStringLiteral("Pfad")), QString(199, u'x'));
    }

    // Content that is no INI text still loads with success; it only yields no keys.
    void fremdeInhalte_data() {
        QTest::addColumn<QByteArray>("inhalt");
        QTest::newRow("empty") << QByteArray();
        // The explicit length 16 keeps the embedded zero bytes that would otherwise end the
        // literal.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("plain text") << QByteArray("Program=TRMVIEW32\nno sections here\n");
        // "[MDI" without its closing bracket opens no section, so the Program line below belongs
        // to none.
        QTest::newRow("unclosed section") << QByteArray("[MDI\nProgram=TRMVIEW32\n");
    }
    void fremdeInhalte() {
        QFETCH(QByteArray, inhalt);
        IniDatei ini;
        QVERIFY(ini.laden(schreiben(inhalt)));
        QVERIFY(!ini.hat(QStringLiteral("MDI"), QStringLiteral("Program")));
    }

    // Only a file that cannot be opened makes laden fail, and then it fills the error text.
    void unlesbareDatei() {
        IniDatei ini;
        QString fehler;
        QVERIFY(!ini.laden(dir.filePath(QStringLiteral("fehlt.tvw")), &fehler));
        QVERIFY(!fehler.isEmpty());
    }

    void regionaleWerte() {
        // The shared regional settings are reset first so that settings left by other code do not
        // change the result.
        Region() = RegionaleFormate{};
        Region().Dezimaltrenner = QStringLiteral(",");
        QCOMPARE(ansicht::ZahlText(-12.25), QStringLiteral("-12,25"));
        double x = 0;
        QVERIFY(ansicht::ZahlAusText(QStringLiteral("-12,25"), x));
        QCOMPARE(x, -12.25);
        QVERIFY(!ansicht::ZahlAusText(QStringLiteral("abc"), x));
        // DatumZeitWert and DatumZeitAusWert must round-trip within half a second; in day serials
        // that is 0.5 / 86400.
        const double t = SerialAusDatum(2024, 3, 31, 7, 15, 30);
        double zurueck = 0;
        QVERIFY(ansicht::DatumZeitAusWert(ansicht::DatumZeitWert(t), zurueck));
        QVERIFY(qAbs(zurueck - t) < 0.5 / 86400);
        QVERIFY(!ansicht::DatumZeitAusWert(QStringLiteral("gestern"), zurueck));
        // Midnight written as the date alone (as older programs do) is that day at 00:00.
        const double tag = SerialAusDatum(2024, 3, 31, 0, 0, 0);
        QVERIFY(ansicht::DatumZeitAusWert(DatumText(tag), zurueck));
        QCOMPARE(zurueck, tag);
        // An hour of 25 and a minute of 99 must be rejected, not carried over into the next day.
        QVERIFY(!ansicht::DatumZeitAusWert(DatumText(tag) + QStringLiteral(" 25:99"), zurueck));
    }

    // Devices, FIFOs and folders are no view files: they read as foreign at once, never blocking
    // and never growing without end.
    void besondereDateien_data() {
        // Each row names the kind of special path to try.
        QTest::addColumn<QString>("art");
        QTest::newRow("device") << "device";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void besondereDateien() {
        QFETCH(QString, art);
        QString pfad;
        if (art == u"device") {
            // /dev/zero never ends, so reading it to the end would never finish.
            pfad = QStringLiteral("/dev/zero");
        } else if (art == u"folder") {
            pfad = dir.path();
        } else {
            pfad = dir.filePath(QStringLiteral("rohr.tvw"));
            // A FIFO with no writer would block a plain read; the test is skipped where mkfifo
            // cannot be run.
            if (QProcess::execute(QStringLiteral("mkfifo"), {pfad}) != 0) QSKIP("no mkfifo on this machine");
        }
        // Skips where the path is not there, for example a system without /dev/zero.
        if (!QFileInfo::exists(pfad)) QSKIP("not on this machine");
        IniDatei ini;
        QVERIFY(ini.laden(pfad));
        QVERIFY(!ini.hat(QStringLiteral("MDI"), QStringLiteral("Program")));
        // Nothing at all is kept from such a file, so alsText is empty.
        QVERIFY(ini.alsText().isEmpty());
    }

    // A file just over the limit is not read at all.
    void zuGross() {
        QByteArray inhalt = "[MDI]\nProgram=TRMVIEW32\n";
        // The filler makes the file the header plus kMaxBytes bytes, just over the limit, although
        // the header itself is valid.
        inhalt.append(IniDatei::kMaxBytes, ';');
        IniDatei ini;
        QVERIFY(ini.laden(schreiben(inhalt)));
        QVERIFY(!ini.hat(QStringLiteral("MDI"), QStringLiteral("Program")));
    }
};

// Runs the tests with a core application only, no GUI needed.
QTEST_GUILESS_MAIN(TestAnsichtformat)
#include "test_ansichtformat.moc"
