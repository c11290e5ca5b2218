// What the diagram tells assistive technology: its series with the visible value ranges, the axes,
// and the values under the measuring cursor, kept current as the diagram changes.

#include "analysis/DiagrammControl.h"
#include "analysis/DiagrammZugang.h"
#include "shell/core/Texte.h"

#include <QMouseEvent>
#include <QRegularExpression>
#include <QtTest>

using namespace kv;

namespace {
// Times in days: i / 24.0 steps one hour per record, so n = 4 gives 46000, 46000 + 1/24, 46000 +
// 2/24 and 46000 + 3/24.
std::vector<double> zeiten(int n) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(46000.0 + i / 24.0);
    return t;
}
} // namespace

class TestDiagrammZugang : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test function, so texts read through LeseText match the English the control
    // was set to.
    void init() { SetzeSprachBasis(Englisch); }

    void beschreibungFolgtDemDiagramm() {
        DiagrammControl d;
        d.resize(600, 400);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        // With no series yet, the description is the language's text 1371 and the name is text 10.
        QCOMPARE(d.accessibleDescription(), LeseTextIn(Englisch, 1371));
        QCOMPARE(d.accessibleName(), LeseText(10));

        std::vector<double> temp{1.5, 2.5, 3.5, 20.25}, feuchte{40, 45, 50, 55};
        d.KurveHinzufuegen(QStringLiteral("Cold store"), 0, 1, 1, 4, zeiten(4), temp, QStringLiteral("°C"), QString(),
                           false, -20, 50);
        d.KurveHinzufuegen(QStringLiteral("Humidity"), 0, 1, 2, 4, zeiten(4), feuchte, QStringLiteral("%rH"), QString(),
                           false, 0, 100);
        d.ZoomAlles();
        d.setTitel(QStringLiteral("Store 3"));
        // QTRY polls until the description has caught up with the added series and title, so the
        // check does not depend on the moment the update happens.
        QTRY_VERIFY(d.accessibleDescription().contains(QStringLiteral("Cold store")));
        const QString b = d.accessibleDescription();
        QVERIFY2(b.contains(QStringLiteral("Cold store [°C]")), qPrintable(b));
        // Accepts a comma or a dot and trailing zeros: the visible temperature range runs from 1.5
        // (first record) to 20.25 (fourth).
        QVERIFY2(b.contains(QRegularExpression(QStringLiteral("Cold store \\[°C\\]: \\D*1[.,]50* \\D*20[.,]25"))), qPrintable(b));
        QVERIFY2(b.contains(QStringLiteral("Humidity [%rH]")), qPrintable(b));
        // The first six characters of text 1370 serve as the marker of the cursor part.
        QVERIFY2(!b.contains(LeseTextIn(Englisch, 1370).left(6)), qPrintable(b));   // cursor off: no cursor values
        QTRY_COMPARE(d.accessibleName(), QStringLiteral("Store 3"));

        // Zoomed to the first two records, the visible range shrinks with it.
        d.ZoomErweitert(1, zeiten(4)[0], zeiten(4)[1], 0, 10);
        // Only records one and two stay in view (1.5 and 2.5), so the 20.25 of record four must
        // drop out of the range.
        QTRY_VERIFY(!d.accessibleDescription().contains(QRegularExpression(QStringLiteral("20[.,]25"))));

        // With the cursor on, the values under it are read out, and follow the mouse.
        d.ZoomAlles();
        d.CursorUmschalten();
        const QRect r = d.Zeichenflaeche();
        // One pixel inside the right edge of the drawing area, after ZoomAlles, lands on the last
        // record: 20.25 °C and 55 %rH.
        QMouseEvent bewegung(QEvent::MouseMove, QPointF(r.right() - 1, r.center().y()), d.mapToGlobal(QPointF(r.right() - 1, r.center().y())),
                             Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&d, &bewegung);
        QTRY_VERIFY2(d.accessibleDescription().contains(QRegularExpression(QStringLiteral("Cold store = 20[.,]25"))),
                     qPrintable(d.accessibleDescription()));
        QVERIFY(d.accessibleDescription().contains(QRegularExpression(QStringLiteral("Humidity = 55"))));
    }

    void inAllenSprachen_data() {
        QTest::addColumn<int>("basis");
        QTest::newRow("de") << int(Deutsch);
        QTest::newRow("cs") << int(Tschechisch);
        QTest::newRow("fr") << int(Franzoesisch);
    }
    void inAllenSprachen() {
        QFETCH(int, basis);
        DiagrammControl d;
        std::vector<double> w{1, 2};
        d.KurveHinzufuegen(QStringLiteral("A"), 0, 1, 1, 2, zeiten(2), w, QStringLiteral("V"), QString(), false, 0, 5);
        const QString b = DiagrammBeschreibung(d, basis);
        QVERIFY2(b.startsWith(LeseTextIn(basis, 1366).section(u'%', 0, 0)), qPrintable(b));
        QVERIFY(!b.contains(QStringLiteral("<")));
    }
};

QTEST_MAIN(TestDiagrammZugang)
#include "test_diagrammzugang.moc"
