// The long scroll bar on its own: set-up of scaled and unscaled ranges, arrow and track clicks,
// dragging the thumb.

#include "loggerfenster/ScrollBarLong.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>

using namespace kv;

class TestScrollBarLong : public QObject {
    Q_OBJECT

    // What the window does on a click: the bar moves, the change event runs, then the refill reads
    // the position back.
    static void klick(ScrollBarLongZustand& z, QAbstractSlider::SliderAction a) {
        z.bar->triggerAction(a);
        SBL_Geaendert(z);
        SBL_ZiehenMelden(z);
        SBL_WertLesen(z);
    }
    // A drag: scroll events while the thumb moves, the change event when it is let go.
    static void ziehen(ScrollBarLongZustand& z, int pos) {
        z.bar->setSliderDown(true);
        z.bar->setSliderPosition(pos);
        SBL_ZiehenMelden(z);
        SBL_WertLesen(z);
        z.bar->setSliderDown(false);
        SBL_Geaendert(z);
        SBL_ZiehenMelden(z);
        SBL_WertLesen(z);
    }

private slots:
    void einrichten_data() {
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("balkenMax");
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("grosserSchritt");
        QTest::addColumn<int>("zustandMax");
        QTest::addColumn<int>("zustandPage");
        QTest::newRow("100000 records") << 99982 << 18 << 32000 << 3 << 6 << 99982 << 18;
        QTest::newRow("20000 records") << 19982 << 18 << 19982 << 1 << 18 << -1 << 18;
        QTest::newRow("exactly 32000") << 32000 << 18 << 32000 << 1 << 18 << -1 << 18;
        QTest::newRow("1000000 records, small page") << 999982 << 18 << 32000 << 31 << 2 << 999982 << 18;
        QTest::newRow("fewer records than rows") << 5 << 18 << 5 << 1 << 5 << -1 << 5;
        QTest::newRow("table taller than data") << -3 << 18 << 0 << 1 << 1 << -1 << 1;
    }
    void einrichten() {
        QFETCH(int, max);
        QFETCH(int, page);
        QFETCH(int, balkenMax);
        QFETCH(int, factor);
        QFETCH(int, grosserSchritt);
        QFETCH(int, zustandMax);
        QFETCH(int, zustandPage);
        QScrollBar bar;
        bar.setValue(0);
        ScrollBarLongZustand z;
        z.value = 77;
        z.dragging = -1;
        SBL_Initialisieren(&bar, z, 0, max, page);
        QCOMPARE(bar.minimum(), 0);
        QCOMPARE(bar.maximum(), balkenMax);
        QCOMPARE(z.factor, factor);
        QCOMPARE(bar.pageStep(), grosserSchritt);
        QCOMPARE(z.max, zustandMax);
        QCOMPARE(z.page, zustandPage);
        QCOMPARE(z.value, 0);
        QCOMPARE(z.dragging, qint16(0));
    }

    // Scaled or not, an arrow moves one record and a track click one page of records.
    void pfeilUndSeite_data() {
        QTest::addColumn<int>("max");
        QTest::newRow("scaled, factor 3") << 99982;
        QTest::newRow("scaled, factor 31") << 999982;
        QTest::newRow("unscaled") << 19982;
    }
    void pfeilUndSeite() {
        QFETCH(int, max);
        QScrollBar bar;
        ScrollBarLongZustand z;
        SBL_Initialisieren(&bar, z, 0, max, 18);
        SBL_WertSetzen(z, 1000);
        klick(z, QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(z.value, 1001);
        klick(z, QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(z.value, 1000);
        klick(z, QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(z.value, 1018);
        klick(z, QAbstractSlider::SliderPageStepSub);
        QCOMPARE(z.value, 1000);
        // Near the top a page up ends at the first record (where a page is at least one bar unit).
        if (z.page >= z.factor) {
            SBL_WertSetzen(z, z.factor == 1 ? 5 : 20);
            klick(z, QAbstractSlider::SliderPageStepSub);
            QCOMPARE(z.value, 0);
        }
        SBL_WertSetzen(z, 0);
        klick(z, QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(z.value, 0);
        // The thumb follows the value: the position keeps the ratio value / max.
        SBL_WertSetzen(z, max / 2);
        QVERIFY(std::abs(bar.value() - bar.maximum() / 2) <= 1);
    }

    void ziehenAnsEndeUndAnfang_data() {
        QTest::addColumn<int>("max");
        QTest::newRow("scaled") << 99982;
        QTest::newRow("unscaled") << 19982;
    }
    void ziehenAnsEndeUndAnfang() {
        QFETCH(int, max);
        QScrollBar bar;
        ScrollBarLongZustand z;
        SBL_Initialisieren(&bar, z, 0, max, 18);
        // Mid-way the value follows the thumb in steps of the factor, which is rounded: close, not exact.
        ziehen(z, bar.maximum() / 2);
        QVERIFY2(std::abs(z.value - max / 2) <= max / 25, qPrintable(QString::number(z.value)));
        ziehen(z, bar.maximum());
        QCOMPARE(z.value, max);
        ziehen(z, 0);
        QCOMPARE(z.value, 0);
    }

    // A value too small for a bar position still moves the thumb off the top.
    void kleinerWertBewegtDenDaumen() {
        QScrollBar bar;
        ScrollBarLongZustand z;
        SBL_Initialisieren(&bar, z, 0, 99982, 18);
        SBL_WertSetzen(z, 2);
        QCOMPARE(bar.value(), 2);
        QCOMPARE(z.letztePosition, qint16(2));
        SBL_WertSetzen(z, 500000); // beyond the range: held at the last position
        QCOMPARE(z.value, 99982);
        QCOMPARE(bar.value(), 32000);
    }
};

QTEST_MAIN(TestScrollBarLong)
#include "test_scrollbarlong.moc"
