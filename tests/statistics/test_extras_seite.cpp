// The Extras page of a file window, headless: the figures of every series, the range choices
// (all data, a typed range, a diagram's visible range), the activation energy and the copy.

#include "StatistikDaten.h"
#include "loggerfenster/Umgebung.h"
#include "shell/core/ZeitBasis.h"
#include "statistics/StatisticsText.h"
#include "statistics/ui/StatisticsHooks.h"
#include "statistics/ui/StatisticsPage.h"
#include "statistics/ui/StatisticsTable.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kv;

// The helper environment u is started before and ended after each test function, so every test
// opens a fresh window on a newly written file.
class TestExtrasSeite : public QObject {
    Q_OBJECT
    Umgebung u;

    // Returns nullptr when saving or opening fails; each test checks this with QVERIFY(f).
    // processEvents lets the tab switch take effect before any check runs.
    frm_Logger* oeffnen() {
        const QString p = u.pfad(QStringLiteral("stat.kv1"));
        if (DateiSpeichern(statistik::daten(), p, false) != 0) return nullptr;
        frm_Logger* f = u.oeffnen(p);
        if (f) f->Register()->setCurrentIndex(SeiteExtras);
        QCoreApplication::processEvents();
        return f;
    }
    // The text shown in the statistics table at the given row and column.
    static QString zelle(frm_Logger* f, int zeile, int spalte) {
        return f->extrasSeite()->grd_Statistik()->cell(zeile, spalte);
    }
    static void eingeben(QLineEdit* e, const QString& text) {
        // setText alone does not emit editingFinished, so the signal is sent by hand to make the
        // page take the entry as if the user had left the field.
        e->setText(text);
        emit e->editingFinished();
    }

private slots:
    void init() {
        u.start();
        // These texts know unit code 3 as "%RH", so the humidity cells show their unit.
        SetzeGeraeteTextQuelle(std::make_shared<statistik::Texte>());
        // Empty hooks, so no diagram hook set by an earlier test is still answering.
        statisticsHooks() = StatisticsHooks{};
    }
    void cleanup() {
        // Cleared again before the environment ends, since the diagram test's hook captures that
        // test's local variables.
        statisticsHooks() = StatisticsHooks{};
        u.ende();
    }

    void ganzeDaten() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        QCOMPARE(f->Register()->tabText(SeiteExtras), LeseText(973));
        QVERIFY(f->Register()->isTabVisible(SeiteExtras));
        QVERIFY(f->extrasSeite()->isVisible());
        QCOMPARE(f->extrasSeite()->grd_Statistik()->rowCount(), 2);
        // The minimum (record 5) lies 2400 s and the maximum (record 3) 1200 s after the start, in
        // local clock time; the deviation 5.59 shows as 5.6.
        const QStringList erwartet0{QStringLiteral("Cold room"), "5", "1", "15.0 °C",
                                    DatumZeitText(NormalzeitZuOrtszeit(statistik::start()) + 2400 / 86400.0), "30.0 °C",
                                    DatumZeitText(NormalzeitZuOrtszeit(statistik::start()) + 1200 / 86400.0), "22.4 °C", "5.6 °C",
                                    DauerText(1200).trimmed(), DauerText(600).trimmed(), "23.7 °C"};
        for (int c = 0; c < StatisticsColumns; ++c) QCOMPARE(zelle(f, 0, c), erwartet0[c]);
        // Minimum 40 at the start, maximum 90 at 3000 s (record 6); the deviation 18.71 shows as
        // 19 because humidity has no decimals.
        const QStringList erwartet1{QStringLiteral("Humidity"), "6", "0", "40 %RH",
                                    DatumZeitText(NormalzeitZuOrtszeit(statistik::start())), "90 %RH",
                                    DatumZeitText(NormalzeitZuOrtszeit(statistik::start()) + 3000 / 86400.0), "65 %RH", "19 %RH",
                                    "---", "---", "---"};
        for (int c = 0; c < StatisticsColumns; ++c) QCOMPARE(zelle(f, 1, c), erwartet1[c]);
        // A file with plain data must show no message at all.
        QVERIFY(u.meldungen->gezeigt.isEmpty());
    }

    // The typed range takes the records whose times lie within it, as the print dialog's range does.
    void eingegebenerBereich() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        StatisticsPage* s = f->extrasSeite();
        // The typed range shows the entry fields, filled with the first and last record times.
        s->cmb_Bereich()->setCurrentIndex(StatisticsPage::RangeTable);
        QVERIFY(s->txb_StartDatum()->isVisible());
        QCOMPARE(s->txb_StartZeit()->text(), QStringLiteral("12:00:00"));
        QCOMPARE(s->txb_StoppZeit()->text(), QStringLiteral("12:50:00"));
        eingeben(s->txb_StartZeit(), QStringLiteral("12:10:00"));
        eingeben(s->txb_StoppZeit(), QStringLiteral("12:35:00"));
        // records 2..4: 25, 30 and the error value
        QCOMPARE(zelle(f, 0, ColumnCount), QStringLiteral("2"));
        QCOMPARE(zelle(f, 0, ColumnErrors), QStringLiteral("1"));
        QCOMPARE(zelle(f, 0, ColumnMinimum), QStringLiteral("25.0 °C"));
        // Humidity over records 2 to 4: (50+60+70)/3 = 60.
        QCOMPARE(zelle(f, 1, ColumnMean), QStringLiteral("60 %RH"));

        // A range without records says so; a wrong entry is refused with its message.
        eingeben(s->txb_StartZeit(), QStringLiteral("12:11:00"));
        eingeben(s->txb_StoppZeit(), QStringLiteral("12:19:00"));
        // 12:11 to 12:19 holds no record: count 0, minimum "---" and the page's message.
        QCOMPARE(zelle(f, 0, ColumnCount), QStringLiteral("0"));
        QCOMPARE(zelle(f, 0, ColumnMinimum), QStringLiteral("---"));
        QCOMPARE(s->lbl_Meldung()->text(), LeseText(1671));
        // An impossible time is refused with exactly one message.
        eingeben(s->txb_StoppZeit(), QStringLiteral("25:99"));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(716));
        // A stop time before the start is refused too, and the table is left empty.
        eingeben(s->txb_StoppZeit(), QStringLiteral("11:00:00"));
        QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(713));
        QCOMPARE(s->grd_Statistik()->rowCount(), 0);

        // All data puts the whole range back.
        QTest::mouseClick(s->findChild<QPushButton*>(QStringLiteral("btn_All")), Qt::LeftButton);
        // All data puts back every record, so there are again 5 valid values.
        QCOMPARE(zelle(f, 0, ColumnCount), QStringLiteral("5"));
    }

    // A typed time the clock skipped is refused with the reason.
    void bereichInDerLuecke() {
        const QTimeZone berlin("Europe/Berlin");
        // Skips when the system has no zone database.
        if (!berlin.isValid()) QSKIP("time zone data not installed");
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        // From here on, local times follow the Berlin zone, read again right away.
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
        StatisticsPage* s = f->extrasSeite();
        s->cmb_Bereich()->setCurrentIndex(StatisticsPage::RangeTable);
        eingeben(s->txb_StartDatum(), QStringLiteral("29.03.2026"));
        eingeben(s->txb_StoppDatum(), QStringLiteral("30.03.2026"));
        // 02:30 on that day falls in the hour the Berlin zone skips when summer time begins, so
        // the start cannot be turned into a time.
        eingeben(s->txb_StartZeit(), QStringLiteral("02:30:00"));
        QVERIFY(!u.meldungen->gezeigt.isEmpty());
        QCOMPARE(u.meldungen->gezeigt.last().text, ZeitLueckeText(SerialAusDatum(2026, 3, 29, 2, 30)));
        // The refused range leaves the table empty.
        QCOMPARE(s->grd_Statistik()->rowCount(), 0);
    }

    // The visible range of a diagram that shows this window, followed when the diagram zooms.
    void sichtbarerBereichEinesDiagramms() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        // The diagram shows 12:20 to 12:30, that is records 3 and 4.
        double von = statistik::start() + 1200 / 86400.0, bis = statistik::start() + 1800 / 86400.0;
        int gefragtFuer = -1;
        // The hook records the slot it is asked for and reports one diagram with that range.
        statisticsHooks().diagramsShowing = [&](int slot) {
            gefragtFuer = slot;
            return QList<DiagramRange>{{3, QStringLiteral("Diagram 3"), von, bis}};
        };
        StatisticsPage* s = f->extrasSeite();
        s->cmb_Bereich()->setCurrentIndex(StatisticsPage::RangeDiagram);
        // The page asks with its own window's index.
        QCOMPARE(gefragtFuer, f->MyIndex());
        QCOMPARE(s->cmb_Diagramm()->currentText(), QStringLiteral("Diagram 3"));
        QCOMPARE(zelle(f, 0, ColumnCount), QStringLiteral("1")); // record 3 only (record 4 is an error value)
        QCOMPARE(zelle(f, 0, ColumnErrors), QStringLiteral("1"));
        // Widening the range to the start and sending diagramsChanged makes the page compute
        // again: records 1 to 4, of which 3 are valid.
        von = statistik::start();
        emit StatisticsEvents::instance().diagramsChanged();
        QCOMPARE(zelle(f, 0, ColumnCount), QStringLiteral("3"));

        statisticsHooks().diagramsShowing = [](int) { return QList<DiagramRange>{}; };
        emit StatisticsEvents::instance().diagramsChanged();
        // With no diagram showing this window, the page shows its message and an empty table.
        QCOMPARE(s->lbl_Meldung()->text(), LeseText(1669));
        QCOMPARE(s->grd_Statistik()->rowCount(), 0);
    }

    void aktivierungsenergie() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        StatisticsPage* s = f->extrasSeite();
        // The field starts at the default 83.144.
        QCOMPARE(s->txb_Aktivierungsenergie()->text(), QStringLiteral("83.144"));
        eingeben(s->txb_Aktivierungsenergie(), QStringLiteral("60"));
        // At 60 kJ/mol the MKT of the five valid values is 23.3 °C, below the 23.7 °C at the
        // default.
        QCOMPARE(zelle(f, 0, ColumnMkt), QStringLiteral("23.3 °C"));
        // Kept for the next window and the next start.
        QCOMPARE(Speicher::Lesen(kApp, QStringLiteral("Statistics"), QStringLiteral("Activation Energy")),
                 QStringLiteral("60"));
        // A negative energy gives one message, and both the field and the value used stay at 60.
        eingeben(s->txb_Aktivierungsenergie(), QStringLiteral("-1"));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt.first().text, LeseText(1666));
        QCOMPARE(s->txb_Aktivierungsenergie()->text(), QStringLiteral("60"));
        QCOMPARE(s->activationEnergy(), 60.0);
    }

    void kopieren() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        QTest::mouseClick(f->extrasSeite()->btn_Kopieren(), Qt::LeftButton);
        // The copy is tab-separated text: the heading line and then one line per series.
        const QStringList zeilen = QApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(zeilen.size(), 3);
        QCOMPARE(zeilen[0], StatisticsHeadings().join(u'\t'));
        QVERIFY(zeilen[1].startsWith(QStringLiteral("Cold room\t5\t1\t15.0 °C\t")));
        // Humidity's last three columns (above, below, MKT) are all "---".
        QVERIFY(zeilen[2].endsWith(QStringLiteral("\t---\t---\t---")));
    }

    // The page follows the language.
    void sprache() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        SetzeSprachBasis(Deutsch);
        // TexteSetzen relabels the open window after the language change.
        f->TexteSetzen();
        QCOMPARE(f->Register()->tabText(SeiteExtras), LeseText(973));
        QCOMPARE(f->extrasSeite()->grd_Statistik()->horizontalHeaderItem(ColumnMean - 1)->text(),
                 QStringLiteral("Mittelwert"));
        // Back to English for the test functions that follow in this process.
        SetzeSprachBasis(Englisch);
    }
};

// QTEST_MAIN builds a full QApplication, since widgets and the clipboard are used.
QTEST_MAIN(TestExtrasSeite)
#include "test_extras_seite.moc"
