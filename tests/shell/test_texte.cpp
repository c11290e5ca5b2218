/*
 * Checks the language text table. Each language has a block at its base number (1000 German, 2000
 * English, 3000 Czech, 5000 French), and the English block is the reference that every other block
 * must match in numbers, outer blanks and file-dialog patterns. Numbers from 1000 on are stored
 * apart per language. The tests also cover choosing plural forms by count, mapping language codes
 * to bases and bus offsets, the marker for a missing number, and stripping accelerator ampersands.
 */
#include "shell/core/Texte.h"

#include <QRegularExpression>
#include <QtTest>

using namespace kv;

class TestTexte : public QObject {
    Q_OBJECT
private slots:
    void englischerBlockVollstaendig() {
        // Collects offsets within the English block, from 0 to 999.
        QList<int> nummern;
        for (int id : AlleTextIds())
            if (id >= 2000 && id < 3000) nummern << id - 2000;
        // The 465 numbers every version of the table has, plus the program's own additions.
        QVERIFY(nummern.size() >= 465);
        for (int k : {2, 74, 100, 199, 200, 233, 271, 383, 414, 681, 799, 890, 999}) QVERIFY(nummern.contains(k));
        QCOMPARE(LeseTextIn(Englisch, 700), QStringLiteral("The changes won't have an effect until the program will be restarted!"));
        // Texts 53 and 52 keep their blanks exactly, including leading ones.
        QCOMPARE(LeseTextIn(Englisch, 53), QStringLiteral(" "));
        QCOMPARE(LeseTextIn(Englisch, 52), QStringLiteral("    result = (scale * value) + offset"));
    }

    // Every number of the English block exists in every language, never empty where English is not,
    // with the same outer blanks and the same file-dialog patterns.
    void jedeSpracheVollstaendig_data() {
        QTest::addColumn<int>("basis");
        QTest::newRow("de") << int(Deutsch);
        QTest::newRow("cs") << int(Tschechisch);
        QTest::newRow("fr") << int(Franzoesisch);
    }
    void jedeSpracheVollstaendig() {
        QFETCH(int, basis);
        int anzahl = 0;
        for (int id : AlleTextIds()) {
            // anzahl counts every id in the target block; the last check sets it against the size
            // of the English block, so the target has no extra numbers.
            if (id >= basis && id < basis + 1000) ++anzahl;
            if (id < 2000 || id >= 3000) continue;
            const int k = id - 2000;
            QVERIFY2(TextVorhanden(basis + k), qPrintable(QStringLiteral("text %1 missing").arg(k)));
            const QString en = RohText(id), t = RohText(basis + k);
            if (!en.trimmed().isEmpty()) QVERIFY2(!t.trimmed().isEmpty(), qPrintable(QString::number(k)));
            static const QRegularExpression vorn(QStringLiteral("^ *")), hinten(QStringLiteral(" *$"));
            QVERIFY2(vorn.match(en).capturedLength() == vorn.match(t).capturedLength(),
                     qPrintable(QStringLiteral("leading blanks of %1").arg(k)));
            QVERIFY2(hinten.match(en).capturedLength() == hinten.match(t).capturedLength(),
                     qPrintable(QStringLiteral("trailing blanks of %1").arg(k)));
            // Texts 401 to 406 are split on '|': labels at even positions may be translated, but
            // the patterns at odd positions must equal the English ones.
            if (k >= 401 && k <= 406) {
                const QStringList a = en.split(u'|'), b = t.split(u'|');
                QCOMPARE(b.size(), a.size());
                for (int i = 1; i < a.size(); i += 2) QCOMPARE(b[i], a[i]);
            }
        }
        const QList<int> ids = AlleTextIds();
        QCOMPARE(anzahl, int(std::count_if(ids.cbegin(), ids.cend(), [](int id) { return id >= 2000 && id < 3000; })));
    }

    // Texts from 1000 on live in blocks of their own: each language keeps its own wording, none
    // overwrites a text of another language, and every language has every one of them.
    void spaeteNummernJeSprache() {
        QCOMPARE(LeseTextIn(Englisch, 1300), QStringLiteral("First record read:"));
        QCOMPARE(LeseTextIn(Deutsch, 1300), QStringLiteral("Erster gelesener Datensatz:"));
        QVERIFY(LeseTextIn(Englisch, 300) != LeseTextIn(Deutsch, 1300));
        QVERIFY(LeseTextIn(Tschechisch, 300) != LeseTextIn(Englisch, 1300));
        QList<int> spaete;
        for (int id : AlleTextIds())
            if (id >= Englisch * 10 + 1000 && id < Englisch * 10 + 10000) spaete << id - Englisch * 10;
        QVERIFY(spaete.contains(1300));
        for (int k : spaete)
            for (int basis : {int(Deutsch), int(Tschechisch), int(Franzoesisch)})
                QVERIFY2(!LeseTextIn(basis, k).trimmed().isEmpty(), qPrintable(QStringLiteral("text %1 in %2").arg(k).arg(basis)));
    }

    void sprachnamen() {
        // The language names sit at ids 0, 1, 2 and 4.
        for (int id : {0, 1, 2, 4}) QVERIFY(!RohText(id).isEmpty());
        QVERIFY(RohText(4).startsWith(QStringLiteral("Česky")));
    }

    void sprachBasisUndBusOffset_data() {
        QTest::addColumn<QString>("kuerzel");
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("offset");
        QTest::newRow("DEU") << "DEU" << 1000 << 0;
        // An unknown code such as ITA falls back to English, so only the known codes map back to
        // themselves.
        QTest::newRow("ENG") << "ENG" << 2000 << 4096;
        QTest::newRow("CZ") << "CZ" << 3000 << 8192;
        QTest::newRow("FRA") << "FRA" << 5000 << 16384;
        QTest::newRow("ITA gives English") << "ITA" << 2000 << 4096;
    }
    void sprachBasisUndBusOffset() {
        QFETCH(QString, kuerzel);
        QFETCH(int, basis);
        QFETCH(int, offset);
        SetzeSprachBasis(SprachBasisAusKuerzel(kuerzel));
        QCOMPARE(SprachBasis(), basis);
        QCOMPARE(BusSprachOffset(), offset);
        if (kuerzel != u"ITA") QCOMPARE(KuerzelAusSprachBasis(basis), kuerzel);
        SetzeSprachBasis(Englisch);
    }

    void leseTextNachSprache() {
        SetzeSprachBasis(Deutsch);
        // LeseText adds the current base to the number: 702 in German reads id 1702.
        QCOMPARE(LeseText(702), RohText(1702));
        SetzeSprachBasis(Englisch);
        QCOMPARE(LeseText(702), QStringLiteral("Error"));
    }

    void fehlendeNummerBleibtSichtbar() {
        // A missing number logs a critical message and yields a visible marker instead of an empty
        // string.
        QTest::ignoreMessage(QtCriticalMsg, "text 1 is missing in language block 2000");
        QCOMPARE(LeseText(1), QStringLiteral("<1?>"));
    }

    // A count meeting a noun takes the form its language gives that number.
    void pluralformen_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("k");
        QTest::addColumn<qint64>("n");
        QTest::addColumn<QString>("text");
        // Czech takes a third form from five on (4 datové sady, but 5 and 22 datových sad); French
        // puts 0 with the singular.
        const int wert = 2011, satz = 2014;
        QTest::newRow("en 0") << int(Englisch) << wert << qint64(0) << "0 measured values";
        QTest::newRow("en 1") << int(Englisch) << wert << qint64(1) << "1 measured value";
        QTest::newRow("en 2") << int(Englisch) << wert << qint64(2) << "2 measured values";
        QTest::newRow("en 21") << int(Englisch) << satz << qint64(21) << "21 data sets";
        QTest::newRow("de 0") << int(Deutsch) << wert << qint64(0) << "0 Messwerte";
        QTest::newRow("de 1") << int(Deutsch) << wert << qint64(1) << "1 Messwert";
        QTest::newRow("de 5") << int(Deutsch) << satz << qint64(5) << "5 Datensätze";
        QTest::newRow("cs 0") << int(Tschechisch) << wert << qint64(0) << "0 naměřených hodnot";
        QTest::newRow("cs 1") << int(Tschechisch) << wert << qint64(1) << "1 naměřená hodnota";
        QTest::newRow("cs 2") << int(Tschechisch) << wert << qint64(2) << "2 naměřené hodnoty";
        QTest::newRow("cs 4") << int(Tschechisch) << satz << qint64(4) << "4 datové sady";
        QTest::newRow("cs 5") << int(Tschechisch) << satz << qint64(5) << "5 datových sad";
        QTest::newRow("cs 22") << int(Tschechisch) << satz << qint64(22) << "22 datových sad";
        QTest::newRow("cs 1 logger") << int(Tschechisch) << 2010 << qint64(1) << "1 záznamník";
        QTest::newRow("cs 3 conflicts") << int(Tschechisch) << 2006 << qint64(3) << "3 konflikty";
        QTest::newRow("cs 5 added") << int(Tschechisch) << 2004 << qint64(5) << "přidáno 5 naměřených hodnot";
        QTest::newRow("fr 0") << int(Franzoesisch) << wert << qint64(0) << "0 valeur mesurée";
        QTest::newRow("fr 1") << int(Franzoesisch) << wert << qint64(1) << "1 valeur mesurée";
        QTest::newRow("fr 2") << int(Franzoesisch) << wert << qint64(2) << "2 valeurs mesurées";
        QTest::newRow("fr 2 present") << int(Franzoesisch) << 2005 << qint64(2) << "2 déjà présentes";
    }
    void pluralformen() {
        QFETCH(int, basis);
        QFETCH(int, k);
        QFETCH(qint64, n);
        QFETCH(QString, text);
        QCOMPARE(LeseTextZahlIn(basis, k, n), text);
    }

    // Every text with plural forms has as many forms as its language has classes, each with the
    // number in it, and the other placeholders in every form.
    void pluraltexteVollstaendig_data() {
        QTest::addColumn<int>("basis");
        QTest::addColumn<int>("formen");
        QTest::newRow("en") << int(Englisch) << 2;
        QTest::newRow("de") << int(Deutsch) << 2;
        QTest::newRow("cs") << int(Tschechisch) << 3;
        QTest::newRow("fr") << int(Franzoesisch) << 2;
    }
    // For every listed text, the number of '|'-separated forms must equal the language's plural
    // classes, each form must hold %n, and %1 must appear exactly where English has it.
    void pluraltexteVollstaendig() {
        QFETCH(int, basis);
        QFETCH(int, formen);
        for (int k : {2002, 2003, 2004, 2005, 2006, 2009, 2010, 2011, 2014, 2015}) {
            const QStringList f = LeseTextIn(basis, k).split(u'|');
            QVERIFY2(f.size() == formen, qPrintable(QStringLiteral("text %1: %2 forms").arg(k).arg(f.size())));
            const bool mitEins = LeseTextIn(Englisch, k).contains(QStringLiteral("%1"));
            for (const QString& form : f) {
                QVERIFY2(form.contains(QStringLiteral("%n")), qPrintable(QStringLiteral("%1: %2").arg(k).arg(form)));
                QCOMPARE(form.contains(QStringLiteral("%1")), mitEins);
            }
        }
        // The number decides; the other placeholders are filled afterwards.
        QCOMPARE(LeseTextZahlIn(basis, 2002, 1000).arg(120).contains(QStringLiteral("120")), true);
        // The count itself is written into the chosen form.
        QCOMPARE(LeseTextZahlIn(basis, 2002, 1000).contains(QStringLiteral("1000")), true);
    }

    void pluralklassen_data() {
        QTest::addColumn<int>("basis");
        // klassen[i] is the form index expected for zahlen[i]; Czech, for one, gives 2 for 0, 5,
        // 11, 21 and 101.
        QTest::addColumn<QList<int>>("klassen");   // forms of 0, 1, 2, 3, 4, 5, 11, 21, 101
        QTest::newRow("en") << int(Englisch) << QList<int>{1, 0, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("de") << int(Deutsch) << QList<int>{1, 0, 1, 1, 1, 1, 1, 1, 1};
        QTest::newRow("cs") << int(Tschechisch) << QList<int>{2, 0, 1, 1, 1, 2, 2, 2, 2};
        QTest::newRow("fr") << int(Franzoesisch) << QList<int>{0, 0, 1, 1, 1, 1, 1, 1, 1};
    }
    void pluralklassen() {
        QFETCH(int, basis);
        QFETCH(QList<int>, klassen);
        const QList<qint64> zahlen{0, 1, 2, 3, 4, 5, 11, 21, 101};
        for (int i = 0; i < zahlen.size(); ++i) QCOMPARE(PluralForm(basis, zahlen[i]), klassen[i]);
    }

    void kuerzelEntfernen() {
        // A single & marks an accelerator and is dropped; && stands for a literal ampersand.
        QCOMPARE(OhneKuerzel(QStringLiteral("E&xit")), QStringLiteral("Exit"));
        QCOMPARE(OhneKuerzel(QStringLiteral("A && B")), QStringLiteral("A & B"));
    }
};

QTEST_GUILESS_MAIN(TestTexte)
#include "test_texte.moc"
