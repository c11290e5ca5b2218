// The code page of data-file texts: the tables, which code page is in force, and taking over the
// settings of the program this one replaces.

#include "shell/core/AlteEinstellungen.h"
#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

class TestCodepage : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->filePath(QStringLiteral("neu")));
        SetzeSprachBasis(Englisch);
        SetzeCodepageVorgabe(0);
    }
    void cleanup() {
        Speicher::SetzeVerzeichnis(QString());
        SetzeCodepageVorgabe(0);
        qunsetenv("LC_ALL");
    }

    // Every byte decodes to a character that encodes back to the same byte, in both code pages;
    // a table and its reverse that disagree would change letters on every save.
    void jedesByteZurueck_data() {
        QTest::addColumn<int>("codepage");
        QTest::newRow("1250") << 1250;
        QTest::newRow("1252") << 1252;
    }
    void jedesByteZurueck() {
        QFETCH(int, codepage);
        QByteArray alle(256, '\0');
        for (int i = 0; i < 256; ++i)
            alle[i] = char(i);
        const QString text = CodepageDekodieren(alle.constData(), alle.size(), codepage);
        QString verloren;
        QCOMPARE(CodepageKodieren(text, codepage, &verloren), alle);
        QVERIFY(verloren.isEmpty());
    }

    void bekannteZeichen_data() {
        QTest::addColumn<int>("codepage");
        QTest::addColumn<int>("byte");
        QTest::addColumn<QString>("zeichen");
        QTest::newRow("1250 r caron") << 1250 << 0xF8 << QStringLiteral("ř");
        QTest::newRow("1250 S caron") << 1250 << 0x8A << QStringLiteral("Š");
        QTest::newRow("1250 u ring") << 1250 << 0xF9 << QStringLiteral("ů");
        QTest::newRow("1250 sharp s") << 1250 << 0xDF << QStringLiteral("ß");
        QTest::newRow("1252 o slash") << 1252 << 0xF8 << QStringLiteral("ø");
        QTest::newRow("1252 euro") << 1252 << 0x80 << QStringLiteral("€");
        QTest::newRow("1252 oe") << 1252 << 0x9C << QStringLiteral("œ");
    }
    void bekannteZeichen() {
        QFETCH(int, codepage);
        QFETCH(int, byte);
        QFETCH(QString, zeichen);
        const char b = char(byte);
        QCOMPARE(CodepageDekodieren(&b, 1, codepage), zeichen);
        QCOMPARE(CodepageKodieren(zeichen, codepage), QByteArray(1, b));
    }

    void unbekanntesZeichen() {
        QString verloren;
        QCOMPARE(CodepageKodieren(QStringLiteral("a€ř→ř"), 1252, &verloren), QByteArray("a\x80") + QByteArray(3, '?'));
        QCOMPARE(verloren, QStringLiteral("ř→")); // each character once
    }

    void gebietsschema_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("codepage");
        QTest::newRow("Czech") << "cs_CZ.UTF-8" << 1250;
        QTest::newRow("Slovak") << "sk_SK" << 1250;
        QTest::newRow("Polish, dash form") << "pl-PL" << 1250;
        QTest::newRow("German") << "de_DE.UTF-8" << 1252;
        QTest::newRow("French with modifier") << "fr_FR@euro" << 1252;
        QTest::newRow("English") << "en_GB.utf8" << 1252;
        QTest::newRow("C locale tells nothing") << "C.UTF-8" << 0;
        QTest::newRow("POSIX") << "POSIX" << 0;
        QTest::newRow("Russian has neither") << "ru_RU.UTF-8" << 0;
    }
    void gebietsschema() {
        QFETCH(QString, locale);
        QFETCH(int, codepage);
        QCOMPARE(CodepageDesGebietsschemas(locale), codepage);
    }

    // Given for the run, else stored, else the locale, else the program's language.
    void welcheGilt() {
        qputenv("LC_ALL", "C");
        if (CodepageDesGebietsschemas(QLocale::system().name()) == 1250) QSKIP("the system locale is Central European");
        QCOMPARE(DateiCodepage(), 1252);
        SetzeSprachBasis(Tschechisch);
        QCOMPARE(DateiCodepage(), 1250);
        qputenv("LC_ALL", "de_AT.UTF-8");
        QCOMPARE(DateiCodepage(), 1252); // the user's locale before the program's language
        QVERIFY(CodepageSpeichern(1250));
        QCOMPARE(GespeicherteCodepage(), 1250);
        QCOMPARE(Speicher::Lesen(kApp, QStringLiteral("International"), QStringLiteral("Codepage")),
                 QStringLiteral("1250"));
        QCOMPARE(DateiCodepage(), 1250);
        SetzeCodepageVorgabe(1252);
        QCOMPARE(DateiCodepage(), 1252);
        SetzeCodepageVorgabe(0);
        QVERIFY(CodepageSpeichern(0)); // back to automatic
        QCOMPARE(GespeicherteCodepage(), 0);
        Speicher::Schreiben(kApp, QStringLiteral("International"), QStringLiteral("Codepage"), QStringLiteral("437"));
        QCOMPARE(DateiCodepage(), 1252); // an unknown stored value counts as none
    }

    // The old program's per-application store, here as an INI file in its layout: every section
    // and key comes over unchanged while our store is empty, and never over values of ours.
    void alteEinstellungen() {
        QSettings alt(dir->filePath(QStringLiteral("alt.ini")), QSettings::IniFormat);
        alt.setValue(QStringLiteral("International/Language"), QStringLiteral("CZ"));
        alt.setValue(QStringLiteral("Recent Files/RecentFile1"), QStringLiteral("C:\\Daten\\Sklep.kv1"));
        alt.setValue(QStringLiteral("Exportsettings/Column divider"), QStringLiteral("1"));
        alt.setValue(QStringLiteral("Print/Papersize"), QStringLiteral("1"));
        alt.setValue(QStringLiteral("Recent Loggers_Line 2/ID1"), QStringLiteral("18874369"));
        alt.setValue(QStringLiteral("Recent Loggers_Line 2/Label1_1"), QStringLiteral("Příliš"));
        alt.sync();

        QCOMPARE(AlteEinstellungenUebernehmen(alt, kApp), 6);
        QCOMPARE(GespeicherteSprache(), QStringLiteral("CZ"));
        QCOMPARE(LetzteDateien(), QStringList{QStringLiteral("C:\\Daten\\Sklep.kv1")});
        QCOMPARE(ExportEinstellungenLesen().Spaltentrenner, 1);
        QCOMPARE(DruckEinstellungenLesen().Papiergroesse, 1);
        QList<LetzterLogger> liste;
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Line 2"), liste), 1);
        QCOMPARE(liste[0].Labels, QStringList{QStringLiteral("Příliš")});

        // Ours holds something now: a second start takes nothing over, not even changed values.
        alt.setValue(QStringLiteral("International/Language"), QStringLiteral("FRA"));
        alt.sync();
        QCOMPARE(AlteEinstellungenUebernehmen(alt, kApp), 0);
        QCOMPARE(GespeicherteSprache(), QStringLiteral("CZ"));
        QVERIFY(AlterSpeicherPfad(kApp).endsWith(QStringLiteral("\\Software\\VB and VBA Program Settings\\KORVEDAT")));
    }

    void alteVerbindungen() {
        QSettings alt(dir->filePath(QStringLiteral("altc.ini")), QSettings::IniFormat);
        alt.setValue(QStringLiteral("List/Count"), QStringLiteral("1"));
        alt.sync();
        // Our own "KORVEDAT" store is not empty; the connections are a store of their own.
        SpracheSpeichern(Deutsch);
        QCOMPARE(AlteEinstellungenUebernehmen(alt, kAppVerbindungen), 1);
        QCOMPARE(AnzahlVerbindungen(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCodepage)
#include "test_codepage.moc"
