// The statistics in the diagram window (visible range, following the zoom), the Extras page
// following a real diagram, and the statistics at the end of the table report.

#include "StatistikDaten.h"
#include "analysis/DiagrammStatistik.h"
#include "analysis/DiagrammVerdrahten.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "loggerfenster/Umgebung.h"
#include "print/DruckVerdrahten.h"
#include "print/frm_Drucken.h"
#include "statistics/StatisticsText.h"
#include "statistics/ui/StatisticsPage.h"
#include "statistics/ui/StatisticsTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>

using namespace kv;

namespace {
// Turns minutes after the sample data's start into the date-time number used by diagrams and
// statistics, where one day is 1.0: minuten(10) adds 10/1440 ≈ 0.00694 to statistik::start().
double minuten(int m) { return statistik::start() + m / 1440.0; }

// -layout keeps the report's columns, so a label and its value stay on one line for the regular
// expressions below, and "-" sends the text to standard output. A missing or failing pdftotext
// yields an empty text, so the content checks fail.
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
} // namespace

class TestStatistikDiagrammDruck : public QObject {
    Q_OBJECT
    Umgebung u;

    // The order matters: device texts and the diagram and print wiring are set before the sample
    // file is saved and opened. Returns null when saving fails, which every test checks first.
    frm_Logger* oeffnen() {
        u.start();
        SetzeGeraeteTextQuelle(std::make_shared<statistik::Texte>());
        DiagrammeVerdrahten();
        DruckVerdrahten();
        const QString p = u.pfad(QStringLiteral("stat.kv1"));
        if (DateiSpeichern(statistik::daten(), p, false) != 0) return nullptr;
        return u.oeffnen(p);
    }
    // Confirms the open-diagram dialog as it comes and returns the diagram in the slot the dialog
    // chose.
    static frm_Diagramm* neuesDiagramm() {
        frm_DiagrammOeffnen dlg(true, 0);
        dlg.btn_OK_Click();
        return DiagrammInSlot(dlg.DiagrammIndex);
    }
    // Row of a series in a statistics table, by its name.
    static int zeile(const StatisticsTable* t, const QString& name) {
        // Matching the end of the series cell lets a row whose name carries text in front still
        // match; -1 when no row does.
        for (int r = 0; r < t->rowCount(); ++r)
            if (t->cell(r, ColumnSeries).endsWith(name)) return r;
        return -1;
    }

private slots:
    // Runs after each test function, so each test opens its own file in a fresh environment
    // through oeffnen().
    void cleanup() { u.ende(); }

    void diagrammFenster() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        frm_Diagramm* d = neuesDiagramm();
        QVERIFY(d);
        QAction* a = d->aktion(QStringLiteral("mnu_DStatistik"));
        QCOMPARE(a->text(), LeseText(1668));
        // Triggering the menu action opens the statistics window for this diagram.
        a->trigger();
        auto* s = qobject_cast<frm_DiagrammStatistik*>(d->statistik());
        QVERIFY(s);
        QVERIFY(s->isVisible());
        const StatisticsTable* t = s->grd_Statistik();
        // One row per series of the sample file.
        QCOMPARE(t->rowCount(), 2);
        const int kalt = zeile(t, QStringLiteral("Cold room")), feucht = zeile(t, QStringLiteral("Humidity"));
        QVERIFY(kalt >= 0 && feucht >= 0);
        // Decimals, unit and limits come from the source window.
        QCOMPARE(t->cell(kalt, ColumnCount), QStringLiteral("5"));
        QCOMPARE(t->cell(kalt, ColumnErrors), QStringLiteral("1"));
        QCOMPARE(t->cell(kalt, ColumnMean), QStringLiteral("22.4 °C"));
        // The table shows durations trimmed, so the expected DauerText is trimmed too.
        QCOMPARE(t->cell(kalt, ColumnAbove), DauerText(1200).trimmed());
        QCOMPARE(t->cell(kalt, ColumnMkt), QStringLiteral("23.7 °C"));
        QCOMPARE(t->cell(feucht, ColumnMean), QStringLiteral("65 %RH"));

        // Zoomed to 12:10 .. 12:30 the window follows: 25 and 30 °C, 50 .. 70 %RH.
        d->ZeitZoomen(minuten(10), minuten(30));
        // The same table object updates after the zoom; the window is not reopened.
        QCOMPARE(t->cell(kalt, ColumnCount), QStringLiteral("2"));
        QCOMPARE(t->cell(kalt, ColumnMinimum), QStringLiteral("25.0 °C"));
        QCOMPARE(t->cell(kalt, ColumnBelow), DauerText(0).trimmed());
        QCOMPARE(t->cell(feucht, ColumnCount), QStringLiteral("3"));
        QCOMPARE(t->cell(feucht, ColumnMaximumTime), StatisticsTime(minuten(30)));
        // The range label shows the zoomed start and end.
        QCOMPARE(s->lbl_Bereich()->text(), LeseText(1670).arg(StatisticsTime(minuten(10)), StatisticsTime(minuten(30))));
        // One window per diagram.
        a->trigger();
        // A second trigger must not create another window.
        QCOMPARE(d->findChildren<frm_DiagrammStatistik*>().size(), 1);

        // The window opens as wide as its row names and columns need (no sideways scrolling), as far
        // as the screen allows.
        QCoreApplication::processEvents();
        int noetig = t->verticalHeader()->width() + 2 * t->frameWidth() + t->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < t->columnCount(); ++c)
            if (!t->isColumnHidden(c)) noetig += t->columnWidth(c);
        // The limit is 90 % of the usable screen width, e.g. 1728 for a 1920-pixel screen; if the
        // table needs at most 1688 there it has no horizontal scroll bar, otherwise the window
        // takes exactly the limit.
        const int grenze = s->screen()->availableGeometry().width() * 9 / 10;
        if (noetig <= grenze - 40) QVERIFY(!t->horizontalScrollBar()->isVisible());
        else QCOMPARE(s->width(), grenze);
        QVERIFY2(t->width() >= std::min(noetig, grenze - 40), qPrintable(QStringLiteral("%1 < %2").arg(t->width()).arg(noetig)));
        auto* zu = s->findChild<QPushButton*>(QStringLiteral("btn_Schliessen"));
        QVERIFY(zu);
        QCOMPARE(zu->text(), LeseText(105));
        // The guarded pointer turns null once the dialog is deleted; running the deferred
        // deletions makes that visible, so closing is shown to delete the window rather than hide
        // it.
        QPointer<QDialog> fenster(s);
        zu->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!fenster);
        a->trigger();   // opens afresh
        QVERIFY(d->statistik() && d->statistik()->isVisible());
    }

    // The Extras page offers the diagram that shows the window and follows its zoom.
    void extrasSeiteFolgtDemDiagramm() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        frm_Diagramm* d = neuesDiagramm();
        QVERIFY(d);
        f->Register()->setCurrentIndex(SeiteExtras);
        StatisticsPage* s = f->extrasSeite();
        // Switches the page to the diagram range, which fills the diagram choice.
        s->cmb_Bereich()->setCurrentIndex(StatisticsPage::RangeDiagram);
        // Only the one diagram opened above is offered.
        QCOMPARE(s->cmb_Diagramm()->count(), 1);
        QCOMPARE(s->cmb_Diagramm()->currentText(), d->MyName());
        QCOMPARE(s->grd_Statistik()->cell(0, ColumnCount), QStringLiteral("5"));
        // The page follows a zoom of the chosen diagram without being told.
        d->ZeitZoomen(minuten(35), minuten(50));
        QCOMPARE(s->grd_Statistik()->cell(0, ColumnCount), QStringLiteral("2"));
        QCOMPARE(s->grd_Statistik()->cell(0, ColumnMaximum), QStringLiteral("22.0 °C"));
    }

    void tabellenberichtMitStatistik() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        frm_Drucken d(DruckZielAusLogger(*f));
        auto* option = d.findChild<QCheckBox*>(QStringLiteral("chk_Statistik"));
        QVERIFY(option);
        QVERIFY(!option->isHidden());
        QCOMPARE(option->text(), LeseText(1667));
        QVERIFY(!option->isChecked()); // off unless chosen
        option->setChecked(true);
        // Records 2..4 only: 25, 30 and the error value.
        d.findChild<QLineEdit*>(QStringLiteral("txb_ReadStartTime"))->setText(QStringLiteral("12:10:00"));
        d.findChild<QLineEdit*>(QStringLiteral("txb_ReadStopTime"))->setText(QStringLiteral("12:30:00"));
        // With the PDF printer the report asks for a file name, which the queued answer supplies.
        d.cmb_Printer()->setCurrentText(PdfDruckerName());
        const QString pdf = u.pfad(QStringLiteral("stat.pdf"));
        u.dialoge->speichernAntworten.enqueue(pdf);
        QVERIFY(d.drucken());
        QVERIFY(d.PrintSuccessfull);
        const QString t = pdfText(pdf);
        // The statistics follow the table on a page of their own, under their own heading.
        const QStringList seiten = t.split(u'\f', Qt::SkipEmptyParts);
        // Exactly two pages: the table, then the statistics.
        QCOMPARE(seiten.size(), 2);
        const QString kopf = LeseText(1670).arg(StatisticsTime(minuten(10)), StatisticsTime(minuten(30)));
        QVERIFY(seiten[0].contains(LeseText(909)) && !seiten[0].contains(kopf));
        const QString teil = seiten[1];
        QVERIFY(teil.contains(kopf));
        QVERIFY(teil.contains(QStringLiteral("Cold room")) && teil.contains(QStringLiteral("Humidity")));
        // Label and value are matched with any whitespace between them, as the layout text puts
        // them in columns; the \b in the next check stops a count of 10 from passing as 1.
        QVERIFY(teil.contains(QRegularExpression(LeseText(1654) + QStringLiteral("\\s+25.0 °C"))));
        QVERIFY(teil.contains(QRegularExpression(LeseText(1653) + QStringLiteral("\\s+1\\b"))));
        QVERIFY(teil.contains(QRegularExpression(LeseText(1658) + QStringLiteral("\\s+60 %RH"))));
        // Ticking the option is saved in the settings, which the next dialog reads back.
        QCOMPARE(Speicher::Lesen(kApp, QStringLiteral("Print"), QStringLiteral("Option Statistics")), QStringLiteral("1"));

        // Unticked, the report has no statistics; the choice is kept.
        frm_Drucken ohne(DruckZielAusLogger(*f));
        auto* o2 = ohne.findChild<QCheckBox*>(QStringLiteral("chk_Statistik"));
        QVERIFY(o2->isChecked());
        o2->setChecked(false);
        ohne.cmb_Printer()->setCurrentText(PdfDruckerName());
        const QString pdf2 = u.pfad(QStringLiteral("ohne.pdf"));
        u.dialoge->speichernAntworten.enqueue(pdf2);
        QVERIFY(ohne.drucken());
        const QString t2 = pdfText(pdf2);
        // The table values still print without the statistics.
        QVERIFY(t2.contains(QStringLiteral("30.0")));   // the table is there
        QVERIFY(!t2.contains(LeseText(1658)) && !t2.contains(LeseText(1653)));
        // Neither print may have shown a message.
        QVERIFY(u.meldungen->gezeigt.isEmpty());
    }

    void diagrammDruckOhneOption() {
        frm_Logger* f = oeffnen();
        QVERIFY(f);
        frm_Diagramm* g = neuesDiagramm();
        frm_Drucken d(DruckZielAusDiagramm(*g));
        // A print started from a diagram does not offer the statistics option.
        QVERIFY(d.findChild<QCheckBox*>(QStringLiteral("chk_Statistik"))->isHidden());
    }
};

// Creates the application and runs every private slot as a test function, with cleanup after each
// one.
QTEST_MAIN(TestStatistikDiagrammDruck)
#include "test_statistik_diagramm_druck.moc"
