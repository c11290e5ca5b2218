// The tick lists of loggers and of series: what the dialogs fill in is what they read back, ticks
// land on the right line, and only a person's clicks raise the change signal.

#include "bus/ui/CL_Kurven.h"
#include "bus/ui/CL_Logger.h"
#include "shell/core/Texte.h"

#include <QSignalSpy>
#include <QTreeWidget>
#include <QtTest>

using namespace kv;

namespace {

QStringList zehn(const QString& praefix) {
    QStringList l;
    for (int i = 1; i <= 10; ++i)
        l << praefix + QString::number(i);
    return l;
}

// Clicks the tick box of an item as a person would.
void tickKlicken(QTreeWidget* baum, QTreeWidgetItem* z) {
    baum->scrollToItem(z);
    QRect r = baum->visualItemRect(z);
    // A row spanning all columns is reported from the left edge, left of its branch lines;
    // the tick box sits after them.
    if (z->isFirstColumnSpanned()) {
        int tiefe = baum->rootIsDecorated() ? 1 : 0;
        for (auto* p = z->parent(); p; p = p->parent())
            ++tiefe;
        r.setLeft(r.left() + tiefe * baum->indentation());
    }
    QStyleOptionViewItem opt;
    opt.initFrom(baum->viewport());
    opt.rect = r;
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = baum->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, baum);
    QTest::mouseClick(baum->viewport(), Qt::LeftButton, {}, box.center());
}

} // namespace

class TestClListen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SetzeSprachBasis(Englisch); }

    void loggerZeilenUndBezeichner() {
        CL_Logger l;
        l.Ueberschriften(LeseText(902), LeseText(914));
        // As the search fills it: always ten label texts, of which `anzahl` count.
        l.Hinzufuegen(QStringLiteral("12300042 QUADRIS"), 1, zehn(QStringLiteral("T")));
        l.Hinzufuegen(QStringLiteral("38100007 V-Trak 3"), 3, zehn(QStringLiteral("ch")));
        l.Hinzufuegen(QStringLiteral("too few labels"), 4, {QStringLiteral("a"), QStringLiteral("b")});
        l.Hinzufuegen(QStringLiteral("negative count"), -2, zehn(QStringLiteral("x")));
        QCOMPARE(l.Anzahl(), 4);
        QCOMPARE(l.Text(2), QStringLiteral("38100007 V-Trak 3"));
        QCOMPARE(l.Bezeichner(1), QStringList{QStringLiteral("T1")});
        QCOMPARE(l.Bezeichner(2),
                 (QStringList{QStringLiteral("ch1"), QStringLiteral("ch2"), QStringLiteral("ch3")}));
        QCOMPARE(l.Bezeichner(3), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QVERIFY(l.Bezeichner(4).isEmpty());
        // One line per logger, all its labels in the second column.
        auto* baum = l.findChild<QTreeWidget*>();
        QCOMPARE(baum->topLevelItemCount(), 4);
        QCOMPARE(baum->topLevelItem(1)->text(1), QStringLiteral("ch1 | ch2 | ch3"));
        QCOMPARE(baum->headerItem()->text(1), QStringLiteral("Identification"));
        QCOMPARE(l.Text(0), QString());
        QCOMPARE(l.Text(5), QString());
    }

    void loggerHaken() {
        CL_Logger l;
        QSignalSpy spy(&l, &CL_Logger::MarkierungGeaendert);
        for (int i = 1; i <= 3; ++i)
            l.Hinzufuegen(QStringLiteral("L%1").arg(i), 1, {QStringLiteral("x")});
        // New lines are ticked: the dialogs only untick.
        QVERIFY(l.Markiert(1) && l.Markiert(2) && l.Markiert(3));
        l.setMarkiert(2, false);
        QVERIFY(l.Markiert(1));
        QVERIFY(!l.Markiert(2));
        QVERIFY(l.Markiert(3));
        l.setMarkiert(0, false);
        l.setMarkiert(4, false);
        QVERIFY(!l.Markiert(0));
        QVERIFY(!l.Markiert(4));
        QCOMPARE(spy.count(), 0);

        l.resize(400, 200);
        l.show();
        QVERIFY(QTest::qWaitForWindowExposed(&l));
        auto* baum = l.findChild<QTreeWidget*>();
        tickKlicken(baum, baum->topLevelItem(2));
        QVERIFY(!l.Markiert(3));
        QCOMPARE(spy.count(), 1);

        l.Leeren();
        QCOMPARE(l.Anzahl(), 0);
        QVERIFY(!l.Markiert(1));
        QCOMPARE(spy.count(), 1);
    }

    void kurvenQuellenUndReihen() {
        CL_Kurven k;
        k.QuelleHinzufuegen(QStringLiteral("stale"), 1, {QStringLiteral("old")});
        k.Initialisieren(Deutsch, LeseTextIn(Deutsch, 902), LeseTextIn(Deutsch, 914));
        QCOMPARE(k.Quellen(), 0);
        QVERIFY(k.VersionsText().startsWith(QStringLiteral("Verbindungslisten")));

        k.QuelleHinzufuegen(QStringLiteral("Logger 1"), 2,
                            {QStringLiteral("T [°C]"), QStringLiteral("rH [%]")});
        k.QuelleHinzufuegen(QStringLiteral("Logger 2"), 3,
                            {QStringLiteral("p [hPa]")}); // fewer texts than said
        k.QuelleHinzufuegen(QStringLiteral("Logger 3"), 0, {});
        QCOMPARE(k.Quellen(), 3);
        QCOMPARE(k.QuellenName(2), QStringLiteral("Logger 2"));
        QCOMPARE(k.ReihenAnzahl(1), 2);
        QCOMPARE(k.ReihenAnzahl(2), 1);
        QCOMPARE(k.ReihenAnzahl(3), 0);
        QCOMPARE(k.ReihenAnzahl(4), 0);
        QCOMPARE(k.ReihenName(1, 2), QStringLiteral("rH [%]"));
        QCOMPARE(k.QuellenName(0), QString());
    }

    void kurvenHakenJeQuelleUndReihe() {
        CL_Kurven k;
        QSignalSpy spy(&k, &CL_Kurven::MarkierungGeaendert);
        k.Initialisieren(Englisch, QStringLiteral("a"), QStringLiteral("b"));
        k.QuelleHinzufuegen(QStringLiteral("L1"), 2, {QStringLiteral("s1"), QStringLiteral("s2")});
        k.QuelleHinzufuegen(QStringLiteral("L2"), 2, {QStringLiteral("s1"), QStringLiteral("s2")});
        QVERIFY(!k.Markiert(1, 1) && !k.Markiert(2, 2));
        k.setMarkiert(2, 1, true);
        QVERIFY(k.Markiert(2, 1));
        QVERIFY(!k.Markiert(1, 1)); // same series number, other source
        QVERIFY(!k.Markiert(2, 2));
        k.setMarkiert(3, 1, true);
        k.setMarkiert(1, 0, true);
        k.setMarkiert(1, 3, true);
        QVERIFY(!k.Markiert(3, 1) && !k.Markiert(1, 0) && !k.Markiert(1, 3));
        QCOMPARE(spy.count(), 0);

        // The source's own tick switches all its series, and nothing of the other source.
        k.resize(400, 300);
        k.show();
        QVERIFY(QTest::qWaitForWindowExposed(&k));
        auto* baum = k.findChild<QTreeWidget*>();
        tickKlicken(baum, baum->topLevelItem(0));
        QVERIFY(k.Markiert(1, 1) && k.Markiert(1, 2));
        QVERIFY(k.Markiert(2, 1) && !k.Markiert(2, 2));
        QVERIFY(spy.count() >= 1);
        tickKlicken(baum, baum->topLevelItem(1)->child(1));
        QVERIFY(k.Markiert(2, 2));
        QCOMPARE(baum->topLevelItem(1)->checkState(0), Qt::Checked);
    }
};

QTEST_MAIN(TestClListen)
#include "test_cl_listen.moc"
