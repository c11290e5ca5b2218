/*
 * Tests the slot table and command-line parsing. SlotTabelle hands out the lowest free slot from 1
 * upward, grows by one when none is free and never shrinks. BefehlsZeileAbrufen splits a raw line
 * on tabs only, drops empty pieces and stops after max pieces. DatendateienAusBefehlszeile keeps
 * fully quoted lower-case .kv1 paths from the first two arguments. RohBefehlszeile builds such a
 * raw line from argv, so the two together give a round trip.
 */
#include "shell/core/Befehlszeile.h"
#include "shell/core/SlotTabelle.h"

#include <QtTest>

using namespace kv;

class TestSlotsBefehlszeile : public QObject {
    Q_OBJECT
private slots:
    void slotsVonEinsAufwaerts() {
        SlotTabelle t;
        QCOMPARE(t.letzterSlot(), 0);
        QVERIFY(!t.einerBelegt());
        QCOMPARE(t.belegen(), 1);
        QCOMPARE(t.belegen(), 2);
        QCOMPARE(t.belegen(), 3);
        // Trace: 1, 2 and 3 are taken; freeing 2 makes it the lowest free slot, and the next call
        // must grow the table to 4.
        t.freigeben(2);
        QCOMPARE(t.belegen(), 2);   // the first free slot is reused
        QCOMPARE(t.belegen(), 4);   // none free: the table grows by one
        t.freigeben(1);
        t.freigeben(3);
        QCOMPARE(t.letzterSlot(), 4);  // slots are never removed
        // Slots 1 and 3 are free, so the lowest, 1, comes first and 3 follows.
        QCOMPARE(t.belegen(), 1);
        t.freigeben(0);   // slot 0 is never used
        QVERIFY(t.istFrei(0));
        QCOMPARE(t.belegen(), 3);
        for (int s : {1, 2, 3, 4}) t.freigeben(s);
        QVERIFY(!t.einerBelegt());
    }

    void zerlegen_data() {
        QTest::addColumn<QString>("roh");
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("args");
        // Blanks and quotes stay inside an argument; only tabs separate.
        QTest::newRow("blanks stay") << "\"C:\\my data\\a.kv1\"" << 10 << QStringList{"\"C:\\my data\\a.kv1\""};
        QTest::newRow("tabs split") << "a\tb c\t\"d\"" << 10 << QStringList{"a", "b c", "\"d\""};
        QTest::newRow("runs of tabs") << "\ta\t\t\tb\t" << 10 << QStringList{"a", "b"};
        QTest::newRow("max cuts") << "a\tb\tc" << 2 << QStringList{"a", "b"};
        QTest::newRow("empty") << "" << 10 << QStringList{};
    }
    void zerlegen() {
        QFETCH(QString, roh);
        QFETCH(int, max);
        QFETCH(QStringList, args);
        QCOMPARE(BefehlsZeileAbrufen(roh, max), args);
    }

    // Paths are accepted only when fully quoted, with a lower-case .kv1 extension.
    void datendateien_data() {
        QTest::addColumn<QString>("roh");
        QTest::addColumn<QStringList>("dateien");
        QTest::newRow("quoted path with blanks") << "\"/home/a b/x y.kv1\"" << QStringList{"/home/a b/x y.kv1"};
        QTest::newRow("without quotes") << "/home/a b/x.kv1" << QStringList{};
        QTest::newRow("upper-case extension") << "\"/home/x.KV1\"" << QStringList{};
        QTest::newRow("legacy extension") << "\"/home/x.kvf\"" << QStringList{};
        QTest::newRow("only a trailing quote") << "/home/x.kv1\"" << QStringList{};
        QTest::newRow("two files, third ignored")
            << "\"/a/1.kv1\"\t\"/a/2.kv1\"\t\"/a/3.kv1\"" << QStringList{"/a/1.kv1", "/a/2.kv1"};
        QTest::newRow("other arguments skipped") << "\"--x\"\t\"/a/1.kv1\"" << QStringList{"/a/1.kv1"};
    }
    void datendateien() {
        QFETCH(QString, roh);
        QFETCH(QStringList, dateien);
        QCOMPARE(DatendateienAusBefehlszeile(roh), dateien);
    }

    // argv as a desktop launcher passes it: every argument quoted once, joined by tabs.
    void rohtextAusArgv() {
        // Each argument gets one pair of quotes; an argument already in quotes is not quoted
        // again.
        QCOMPARE(RohBefehlszeile({"/a b/x.kv1", "\"/q.kv1\""}), QStringLiteral("\"/a b/x.kv1\"\t\"/q.kv1\""));
        QCOMPARE(DatendateienAusBefehlszeile(RohBefehlszeile({"/a b/x.kv1"})), QStringList{"/a b/x.kv1"});
    }
};

QTEST_GUILESS_MAIN(TestSlotsBefehlszeile)
#include "test_slots_befehlszeile.moc"
