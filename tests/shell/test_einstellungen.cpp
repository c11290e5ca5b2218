/*
 * Tests the settings store and the readers built on it: defaults of an empty store, parsing of
 * stored colours and booleans, window geometry, the dialog folder fallback, the recent-file and
 * recent-logger lists, write bundles and the report of a failed write. init points the store at a
 * fresh temporary folder for each test, so every test starts empty, and it installs a catcher for
 * the messages the code would show. cleanup clears the folder setting again.
 */
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "support/Skript.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class TestEinstellungen : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Collects the messages the code shows; letzteLoggerUmbenennenUndLoeschen requires it to stay
    // empty, and schreibfehlerWirdGemeldet inspects its one entry.
    std::shared_ptr<SkriptMeldungen> meldungen;

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->path());
        meldungen = SkriptMeldungen::installieren();
        SetzeSprachBasis(Englisch);
    }
    void cleanup() { Speicher::SetzeVerzeichnis(QString()); }

    // With nothing stored, window state 2 and size 9000 by 6000, language "NONE" and colour
    // 0xE1FFFF are the defaults.
    void standardwerte() {
        const auto f = FensterEinstellungenLesen();
        QCOMPARE(f.State, 2);
        QCOMPARE(f.SizeX, 9000.0);
        QCOMPARE(f.SizeY, 6000.0);
        QCOMPARE(GespeicherteSprache(), QStringLiteral("NONE"));
        QCOMPARE(HintergrundNurLesen(), 0xE1FFFFu);
        OptionenLesen();
        QVERIFY(G.Legends);
        QVERIFY(!G.AutoRealTimeSync);
        const auto d = DruckEinstellungenLesen();
        QCOMPARE(d.RandLinks, QStringLiteral("15"));
        QCOMPARE(d.OptionInfo, 0);
        QCOMPARE(AnzahlVerbindungen(), 0);
    }

    void hintergrundfarbe_data() {
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<uint>("farbe");
        // "&H" marks hexadecimal, and a trailing "&" is accepted. Decimal 14811135 is the same
        // colour as 0xE1FFFF, while "255" stays decimal 255. Unreadable text, or a value above 24
        // bits, falls back to the default 0xE1FFFF.
        QTest::newRow("VB hexadecimal") << "&HE1FFFF" << 0xE1FFFFu;
        QTest::newRow("VB hexadecimal with long suffix") << "&H80FF&" << 0x0080FFu;
        QTest::newRow("bare hexadecimal as the default is written") << "C0FFFF" << 0xC0FFFFu;
        QTest::newRow("decimal") << "14811135" << 14811135u;
        QTest::newRow("decimal small") << "255" << 255u;
        QTest::newRow("not a colour") << "pale yellow" << 0xE1FFFFu;
        QTest::newRow("beyond 24 bits") << "&H80000005" << 0xE1FFFFu;
    }
    void hintergrundfarbe() {
        QFETCH(QString, gespeichert);
        QFETCH(uint, farbe);
        Speicher::Schreiben(kApp, QStringLiteral("MDI Settings"), QStringLiteral("BackColor of read only elements"),
                            gespeichert);
        QCOMPARE(HintergrundNurLesen(), quint32(farbe));
    }

    void exportDezimalpunktNachRegion_data() {
        QTest::addColumn<QString>("trenner");
        QTest::addColumn<int>("wahl");
        QTest::newRow("comma") << "," << 1;
        QTest::newRow("point") << "." << 2;
    }
    void exportDezimalpunktNachRegion() {
        QFETCH(QString, trenner);
        QFETCH(int, wahl);
        // The region's decimal separator picks the default export choice: a comma gives 1 and a
        // point gives 2. The region is reset afterwards so that later tests see the default.
        Region().Dezimaltrenner = trenner;
        QCOMPARE(ExportEinstellungenLesen().Dezimalpunkt, wahl);
        Region() = RegionaleFormate{};
    }

    void wahrheitswerte_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wert");
        // "-1" counts as true, and text that is no boolean keeps the default, which is true for
        // Legends.
        QTest::newRow("-1") << "-1" << true;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("1") << "1" << true;
        QTest::newRow("True") << "True" << true;
        QTest::newRow("garbage keeps default") << "maybe" << true;
    }
    void wahrheitswerte() {
        QFETCH(QString, text);
        QFETCH(bool, wert);
        Speicher::Schreiben(kApp, "Options", "Legends", text);
        OptionenLesen();
        QCOMPARE(G.Legends, wert);
    }

    void fensterNurImNormalzustandGemessen() {
        // Saving with state 2 leaves the stored size and position from the earlier save untouched,
        // so 8000 and 200 are read back while the state reads 2.
        FensterEinstellungenSpeichern({0, 8000, 5000, 100, 200});
        FensterEinstellungenSpeichern({2, 1, 1, 1, 1});
        const auto f = FensterEinstellungenLesen();
        QCOMPARE(f.State, 2);
        QCOMPARE(f.SizeX, 8000.0);
        QCOMPARE(f.Left, 200.0);
    }

    // A file dialog whose own folder is unset (or gone) opens where the data files were last chosen.
    void dialogVerzeichnis_data() {
        QTest::addColumn<bool>("eigenerDa");
        QTest::addColumn<bool>("datenDa");
        QTest::addColumn<QString>("erwartet");
        QTest::newRow("own folder") << true << true << "eigen";
        QTest::newRow("own unset: data folder") << false << true << "daten";
        QTest::newRow("neither: documents or home") << false << false << "";
    }
    void dialogVerzeichnis() {
        QFETCH(bool, eigenerDa);
        QFETCH(bool, datenDa);
        QFETCH(QString, erwartet);
        QTemporaryDir tmp;
        QVERIFY(QDir(tmp.path()).mkpath(QStringLiteral("eigen")) && QDir(tmp.path()).mkpath(QStringLiteral("daten")));
        AktuelleVerzeichnisse() = Verzeichnisse{};
        // The folder "weg" is never created, so it stands for a data folder that is gone.
        AktuelleVerzeichnisse().data = datenDa ? tmp.filePath(QStringLiteral("daten")) : tmp.filePath(QStringLiteral("weg"));
        const QString eigen = eigenerDa ? tmp.filePath(QStringLiteral("eigen")) : QString();
        const QString ordner = DialogVerzeichnis(eigen);
        if (erwartet.isEmpty()) {
            // With neither folder usable, the result is an existing folder outside the temporary
            // one.
            QVERIFY(!ordner.startsWith(tmp.path()));
            QVERIFY(QFileInfo(ordner).isDir());
        } else {
            QCOMPARE(ordner, tmp.filePath(erwartet));
        }
        // A folder that no longer exists counts as unset.
        if (datenDa) QCOMPARE(DialogVerzeichnis(tmp.filePath(QStringLiteral("weg"))), tmp.filePath(QStringLiteral("daten")));
        AktuelleVerzeichnisse() = Verzeichnisse{};
    }

    void letzteDateien() {
        QSignalSpy spy(&LetzteDateienSignal::instanz(), &LetzteDateienSignal::geaendert);
        for (const char* p : {"/d/1.kv1", "/d/2.kv1", "/d/3.kv1", "/d/4.kv1", "/d/5.kv1"}) LetzteDateiMerken(p);
        // The list keeps four entries, newest first, so the first of five drops off.
        QCOMPARE(LetzteDateien(), (QStringList{"/d/5.kv1", "/d/4.kv1", "/d/3.kv1", "/d/2.kv1"}));
        LetzteDateiMerken("/d/3.kv1");  // already listed: order stays
        QCOMPARE(LetzteDateien(), (QStringList{"/d/5.kv1", "/d/4.kv1", "/d/3.kv1", "/d/2.kv1"}));
        LetzteDateiEntfernen("/d/4.kv1");
        QCOMPARE(LetzteDateien(), (QStringList{"/d/5.kv1", "/d/3.kv1", "/d/2.kv1"}));
        // After a removal, the keys are renumbered and no fourth key is left.
        QVERIFY(!Speicher::Vorhanden(kApp, "Recent Files", "RecentFile4"));
        LetzteDateiMerken("/d/6.kv1");
        QCOMPARE(LetzteDateien(), (QStringList{"/d/6.kv1", "/d/5.kv1", "/d/3.kv1", "/d/2.kv1"}));
        // Every call signals, even the one that changed nothing: 5 remembered, plus 1 unchanged, 1
        // removed and 1 added, makes 8.
        QCOMPARE(spy.count(), 8);
    }

    void letzteLoggerUmbenennenUndLoeschen() {
        const QString name = QStringLiteral("Modem/Lab \\ 2");  // separators must not split the section
        // The IDs cover a negative value and a hexadecimal one. The third entry has no labels and
        // reads back as one empty label.
        QList<LetzterLogger> liste{{1, "QUADRIS T", -123456, true, {"Room 1"}},
                                   {2, "V-Trak 3", 0x3810001, false, {"a", "b", "c"}},
                                   {4, "X", 7, false, {}}};
        QVERIFY(LetzteLoggerSpeichern(liste, name));
        QList<LetzterLogger> gelesen;
        QCOMPARE(LetzteLoggerLesen(name, gelesen), 3);
        QCOMPARE(gelesen[0].ID, -123456);
        QVERIFY(gelesen[0].Checked);
        QCOMPARE(gelesen[1].Labels, (QStringList{"a", "b", "c"}));
        QCOMPARE(gelesen[2].Labels, QStringList{QString()});

        QVERIFY(LetzteLoggerUmbenennen(name, "Lab"));
        // After renaming, the old section is gone, and reading it returns -1.
        QCOMPARE(LetzteLoggerLesen(name, gelesen), -1);
        QCOMPARE(LetzteLoggerLesen("Lab", gelesen), 3);
        QCOMPARE(gelesen[1].Typ, QStringLiteral("V-Trak 3"));

        // A shorter list replaces the whole section.
        QVERIFY(LetzteLoggerSpeichern({liste[1]}, "Lab"));
        QCOMPARE(LetzteLoggerLesen("Lab", gelesen), 1);

        QVERIFY(LetzteLoggerLoeschen("Lab"));
        QCOMPARE(LetzteLoggerLesen("Lab", gelesen), -1);
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    void umbenennenNurGrossKlein() {
        QVERIFY(LetzteLoggerSpeichern({{3, "T", 77, true, {"x"}}}, "lab"));
        QVERIFY(LetzteLoggerUmbenennen("lab", "LAB"));
        QList<LetzterLogger> gelesen;
        QCOMPARE(LetzteLoggerLesen("LAB", gelesen), 1);
        QCOMPARE(gelesen[0].ID, 77);
        // Names differing only in case are distinct sections here, so after the rename "lab" is no
        // longer found.
        QCOMPARE(LetzteLoggerLesen("lab", gelesen), -1);
    }

    // A bundle collects writes: readers see them at once, the file gets them when the bundle ends,
    // and a file that cannot be written is reported then.
    void buendelSchreibtEinmal() {
        const QString datei = Speicher::Dateipfad(kApp);
        {
            Speicher::Buendel b;
            QVERIFY(Speicher::Schreiben(kApp, "A", "x", "1"));
            QVERIFY(Speicher::Schreiben(kApp, "A", "y", "2"));
            QCOMPARE(Speicher::Lesen(kApp, "A", "y"), QStringLiteral("2"));
            // Inside the bundle, reads see the writes while the file does not exist yet.
            QVERIFY(!QFileInfo::exists(datei));
            QVERIFY(b.abschliessen());
        }
        QVERIFY(QFileInfo::exists(datei));
        QCOMPARE(Speicher::Lesen(kApp, "A", "x"), QStringLiteral("1"));

        QVERIFY(QFile::remove(datei));
        // A folder with the file's name makes the bundle's final write fail with error number 75.
        QVERIFY(QDir().mkpath(datei));
        Speicher::Buendel b;
        QVERIFY(Speicher::Schreiben(kApp, "A", "z", "3"));
        SpeicherFehler f;
        QVERIFY(!b.abschliessen(&f));
        QCOMPARE(f.nummer, 75);
    }

    void bezeichnerMerken() {
        // Stores the list under an empty section name. Only the entry with ID 11 has its first
        // label changed.
        QVERIFY(LetzteLoggerSpeichern({{1, "T", 11, true, {"old"}}, {2, "T", 12, true, {"keep"}}}, QString()));
        QVERIFY(LoggerBezeichnerMerken(11, "new"));
        QList<LetzterLogger> gelesen;
        LetzteLoggerLesen(QString(), gelesen);
        QCOMPARE(gelesen[0].Labels.first(), QStringLiteral("new"));
        QCOMPARE(gelesen[1].Labels.first(), QStringLiteral("keep"));
    }

    void schreibfehlerWirdGemeldet() {
        const QString datei = Speicher::Dateipfad(kApp);
        // A folder where the file should be cannot be written, whoever runs the test.
        QVERIFY(QDir().mkpath(datei));
        QVERIFY(!SpracheSpeichern(Deutsch));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        // The message starts with text 784, then the setting's name in parentheses and a newline,
        // and it uses the critical icon.
        QVERIFY(meldungen->gezeigt[0].text.startsWith(LeseText(784) + " (Sprache)\n"));
        QCOMPARE(meldungen->gezeigt[0].knoepfe, int(MB_ICONCRITICAL));
    }
};

QTEST_GUILESS_MAIN(TestEinstellungen)
#include "test_einstellungen.moc"
