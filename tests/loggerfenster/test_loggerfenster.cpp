// The logger window as a file window: pages and labels, the data table's rows, colours and
// headings, scrolling with the long scroll bar, the name and comment boxes, the comment template,
// the legends option and a device window that cannot reach its logger.

#include "Umgebung.h"
#include "loggerfenster/KommentarSeite.h"
#include "loggerfenster/KommentarVorlage.h"
#include "shell/core/Codepage.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

using namespace kv;

namespace {

// Data with chosen values of series 1 (and series 2 with both alarm limits 0).
LoggerDaten farbDaten(const QList<double>& werte) {
    // The fixture supplies times and alarm limits; only the Y values of both series are replaced,
    // with records counted from 1.
    LoggerDaten d = fixture::beispiel(2, qint32(werte.size()));
    for (int i = 1; i <= werte.size(); ++i) {
        d.SetzeY(1, i, werte[i - 1]);
        d.SetzeY(2, i, werte[i - 1]);
    }
    KanalAlarm ohne;
    // A default-constructed KanalAlarm gives series 2 the zero limits that the colour test relies
    // on.
    d.FILE_SetAlarm(2, ohne);
    return d;
}

// A device that answers: three designated channels, nothing read yet.
class FakeGeraet : public LoggerGeraet {
public:
    // kanaele_ decides how many of the three designations Laden() uses.
    explicit FakeGeraet(int kanaele = 3) : kanaele_(kanaele) {}
    // Fills the window's data as a successful device load would: header, channel addresses 7
    // upward (6 + s), codes, designations and empty alarms. No records are added, so the window
    // counts as not read yet.
    bool Laden(frm_Logger& f) override {
        LoggerDaten& d = f.Daten();
        d.ID = 0x32000100;
        d.LoggerBezeichner = true;
        d.P_Serien = qint16(kanaele_);
        const QStringList namen{"Nord", "Mitte", "Sued"};
        DatenKopf k;
        k.Serien = qint16(kanaele_);
        d.FILE_SetDaten(k);
        // Runs after FILE_SetDaten has set the series count and before any channel is set.
        d.FILE_DatenRedimensionieren();
        for (int s = 1; s <= kanaele_; ++s) {
            KanalDaten kd;
            kd.Adresse = qint16(6 + s);
            kd.EinheitCode = 1;
            kd.MessartCode = 5;
            kd.Bezeichner = namen[s - 1];
            d.FILE_SetKanal(s, kd, ErweitertAusKanal(kd));
            d.FILE_SetAlarm(s, KanalAlarm{});
        }
        return true;
    }

private:
    int kanaele_;
};

// Row 0 and row 1 of the data grid are headings. Column 0 holds the record number, 1 the date, 2
// the time, and 3 onward one series each.
QString zelle(frm_Logger* f, int r, int c) {
    return f->datenSeite()->grd_Daten()->text(r, c);
}
QColor farbe(frm_Logger* f, int r, int c) {
    return f->datenSeite()->grd_Daten()->farbe(r, c);
}

} // namespace

class TestLoggerfenster : public QObject {
    Q_OBJECT
    Umgebung u;

    // Works like Umgebung::datei but takes prepared data. It returns an empty string when saving
    // fails.
    QString dateiAus(const QString& name, const LoggerDaten& d) {
        const QString p = u.pfad(name);
        return DateiSpeichern(d, p, false) == 0 ? p : QString();
    }
    // The record shown in data row r (rows 0 and 1 are headings).
    int datensatzInZeile(frm_Logger* f, int r) { return zelle(f, r, 0).toInt(); }
    // This is the index of the grid's last row, which may lie past the last record.
    int letzteZeile(frm_Logger* f) { return f->datenSeite()->grd_Daten()->rowCount() - 1; }

private slots:
    // QtTest calls init before and cleanup after every test function and every data row, so each
    // one gets a fresh main window and directory.
    void init() { u.start(); }
    void cleanup() { u.ende(); }

    void dateifensterZeigtSeitenUndKennung() {
        frm_Logger* f = u.oeffnen(u.datei("a.kv1", 3, 10));
        QVERIFY(f);
        QTabWidget* reg = f->Register();
        // A file window hides the device page and the recordings page.
        QVERIFY(!reg->isTabVisible(SeiteGeraet));
        QVERIFY(!reg->isTabVisible(SeiteAufzeichnungen));
        QCOMPARE(reg->tabText(SeiteDaten), LeseText(971));
        QCOMPARE(reg->tabText(SeiteKommentar), LeseText(972));
        QCOMPARE(reg->tabText(SeiteEinstellungen), LeseText(857));
        QCOMPARE(reg->tabText(SeiteInfo), LeseText(315));
        QCOMPARE(reg->currentIndex(), int(SeiteDaten));
        QCOMPARE(f->lbl_MyName()->text(), QStringLiteral("Fenster-Name"));
        QCOMPARE(f->lbl_ID()->text(), QStringLiteral("32012345 - 32012346 - 32012347"));
        QCOMPARE(f->lbl_Type()->text(), QStringLiteral("QT-2"));
        QCOMPARE(f->lbl_cType()->text(), LeseText(918));
        auto& t = Fenstertabellen::instanz();
        QCOMPARE(t.status(f->MyIndex()).Basisadresse, qint16(256));
        QVERIFY(!f->Geaendert());
        // The information grid: count, first and last in the PC's time (here without daylight saving).
        Gitter* info = f->datenSeite()->grd_DatenInfo();
        QCOMPARE(info->text(0, 0), LeseText(907));
        QCOMPARE(info->text(0, 1), QStringLiteral("10"));
        // Ten records five minutes apart: 23:55 plus 9 × 5 minutes gives 00:40 on the next day,
        // with no hour added or lost.
        QCOMPARE(info->text(1, 1), QStringLiteral("30.03.2024, 23:55:00"));
        QCOMPARE(info->text(2, 1), QStringLiteral("31.03.2024, 00:40:00"));
        // Menus of a file window with unchanged data: no save, the device commands hidden.
        QVERIFY(!f->aktion("mnu_DSpeichern")->isEnabled());
        QVERIFY(f->aktion("mnu_DSpeichernUnter")->isEnabled());
        for (const char* name : {"mnu_LRead", "mnu_LStart", "mnu_LStop"})
            QVERIFY2(!f->aktion(name)->isVisible(), name);
        QVERIFY(f->aktion("mnu_DExport")->isEnabled());
        QCOMPARE(f->Menues().first()->title(), LeseText(100));
    }

    // Limits count inclusively: 30.125 equals the max and is red, and -5.5 equals the min and is
    // blue. In series 2, where both limits are 0, the values 1 and 0 are red, so reaching the max
    // wins over reaching the min. Fehlerwertgrenze + 4 shows as "E4" in black in both columns, so
    // error values get no alarm colour.
    void zeilenFarbenUndFehlertexte() {
        // Alarm limits of series 1: min -5.5, max 30.125; series 2 has none (both 0).
        const QList<double> werte{30.125, 40, -5.5, -9, 1, Fehlerwertgrenze + 4, 0};
        frm_Logger* f = u.oeffnen(dateiAus("farben.kv1", farbDaten(werte)));
        QVERIFY(f);
        struct Erwartet {
            QString text1;
            QColor farbe1;
            QColor farbe2;
        };
        const QList<Erwartet> erwartet{{"30.1", Qt::red, Qt::red},   {"40.0", Qt::red, Qt::red},
                                       {"-5.5", Qt::blue, Qt::blue}, {"-9.0", Qt::blue, Qt::blue},
                                       {"1.0", Qt::black, Qt::red},  {"E4", Qt::black, Qt::black},
                                       {"0.0", Qt::black, Qt::red}};
        // Tall enough for every record and a few empty rows below them.
        f->rahmen()->resize(f->rahmen()->width(), 800);
        QCoreApplication::processEvents();
        // Two heading rows and seven records fill rows 0 to 8; a last index of at least 11 leaves
        // at least rows 9 to 11 empty.
        QVERIFY(letzteZeile(f) >= 4 + werte.size());
        for (int i = 0; i < werte.size(); ++i) {
            const int r = i + 2;
            QCOMPARE(zelle(f, r, 0), QString::number(i + 1));
            // Values are shown with one decimal, so 30.125 becomes "30.1".
            QCOMPARE(zelle(f, r, 3), erwartet[i].text1);
            QCOMPARE(farbe(f, r, 3), erwartet[i].farbe1);
            QCOMPARE(farbe(f, r, 4), erwartet[i].farbe2);
        }
        QCOMPARE(zelle(f, 2, 1), QStringLiteral("30.03.2024"));
        QCOMPARE(zelle(f, 2, 2), QStringLiteral("23:55:00"));
        // Record 2 lies five minutes after record 1 and crosses midnight.
        QCOMPARE(zelle(f, 3, 2), QStringLiteral("00:00:00"));
        // Rows past the last record stay empty.
        for (int r = 2 + werte.size(); r <= letzteZeile(f); ++r)
            for (int c = 0; c < 5; ++c)
                QVERIFY(zelle(f, r, c).isEmpty());
        // The error text's column is wide enough for it.
        Gitter* g = f->datenSeite()->grd_Daten();
        QVERIFY(g->columnWidth(3) >= g->textBreite(QStringLiteral("E4")));
    }

    void ueberschriften_data() {
        QTest::addColumn<bool>("bezeichner");
        QTest::addColumn<QString>("oben");
        QTest::addColumn<QString>("unten");
        QTest::addColumn<int>("zeilenSpanne");
        // With designations, series 1's heading is its designation over "Temperature [°C]", and
        // series 2 shows "Raum 2" over "--- [%rH]" in single rows. Without designations, the unit
        // alone fills a two-row cell, so both rows read "[%rH]".
        QTest::newRow("designations") << true << "Raum 2"
                                      << "--- [%rH]" << 1;
        QTest::newRow("no designations") << false << "[%rH]"
                                         << "[%rH]" << 2;
    }
    void ueberschriften() {
        QFETCH(bool, bezeichner);
        QFETCH(QString, oben);
        QFETCH(QString, unten);
        QFETCH(int, zeilenSpanne);
        frm_Logger* f = u.oeffnen(u.datei("k.kv1", 2, 4, bezeichner));
        QVERIFY(f);
        Gitter* g = f->datenSeite()->grd_Daten();
        QCOMPARE(g->columnCount(), 5);
        QCOMPARE(g->text(0, 0), LeseText(908));
        QCOMPARE(g->text(0, 1), LeseText(909));
        QCOMPARE(g->text(0, 2), LeseText(910));
        // The record, date and time headings always span both heading rows.
        for (int c = 0; c < 3; ++c)
            QCOMPARE(g->rowSpan(0, c), 2);
        QCOMPARE(g->text(0, 4), oben);
        QCOMPARE(g->text(1, 4), unten);
        QCOMPARE(g->rowSpan(0, 4), zeilenSpanne);
        if (bezeichner) QCOMPARE(g->text(1, 3), QStringLiteral("Temperature [°C]"));
        // Headings are never cut: every column is at least as wide as its heading.
        for (int c = 0; c < g->columnCount(); ++c)
            QVERIFY2(g->columnWidth(c) >= g->textBreite(g->text(0, c)), qPrintable(QString::number(c)));
    }

    // 100000 records do not fit one bar step per record: the bar stays at a maximum of 32000 and
    // the page state reports factor 3. Single steps still move exactly one record.
    void langerBalkenMitHunderttausendSaetzen() {
        frm_Logger* f = u.oeffnen(u.datei("gross.kv1", 1, 100000));
        QVERIFY(f);
        DatenSeite* s = f->datenSeite();
        QScrollBar* bar = s->sb_DatenLong();
        QCOMPARE(bar->maximum(), 32000);
        QCOMPARE(s->zustand().factor, 3);
        QCOMPARE(datensatzInZeile(f, 2), 1);
        const int datenzeilen = s->grd_Daten()->rowCount() - 2;
        QVERIFY(datenzeilen >= 3);
        // An arrow moves one record.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(datensatzInZeile(f, 2), 2);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(datensatzInZeile(f, 2), 3);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(datensatzInZeile(f, 2), 2);
        // A track click moves one page: the rows shown, less one that stays in view.
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // With, say, 30 data rows the page is 29, and the record in row 2 goes from 2 to 31.
        QCOMPARE(s->zustand().page, datenzeilen - 1);
        QCOMPARE(datensatzInZeile(f, 2), 2 + s->zustand().page);
        // Dragging to the bottom shows the last record in the last row.
        bar->setSliderDown(true);
        // The slider is held down and moved through a middle position before reaching the end, as
        // in a user's drag.
        bar->setSliderPosition(16000);
        bar->setSliderPosition(32000);
        bar->setSliderDown(false);
        // At the end of the bar, the last record sits in the last grid row rather than at the top.
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), 100000);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f) - 1), 99999);
        // Wheel and arrows at the end change nothing.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), 100000);
        // A taller window keeps the first shown record and shows more rows.
        bar->setSliderDown(true);
        bar->setSliderPosition(0);
        bar->setSliderDown(false);
        QCOMPARE(datensatzInZeile(f, 2), 1);
        for (int i = 0; i < 40; ++i)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(datensatzInZeile(f, 2), 41);
        // After scrolling to record 41, the frame grows by 200 px; the top record must stay while
        // the row count rises.
        f->rahmen()->resize(f->rahmen()->width(), f->rahmen()->height() + 200);
        QCoreApplication::processEvents();
        QVERIFY(s->grd_Daten()->rowCount() - 2 > datenzeilen);
        QCOMPARE(datensatzInZeile(f, 2), 41);
    }

    // The data table scrolls with the keys of every table, in a scaled and an unscaled bar.
    void tabelleRolltMitTasten_data() {
        QTest::addColumn<int>("saetze");
        // 2000 records fit the bar one to one; 100000 need the scaled bar.
        QTest::newRow("unscaled") << 2000;
        QTest::newRow("scaled bar") << 100000;
    }
    void tabelleRolltMitTasten() {
        QFETCH(int, saetze);
        frm_Logger* f = u.oeffnen(u.datei(QStringLiteral("tasten.kv1"), 1, saetze));
        QVERIFY(f);
        Gitter* tabelle = f->datenSeite()->grd_Daten();
        const int seite = f->datenSeite()->zustand().page;
        // A page of more than one record keeps PageDown distinguishable from Down.
        QVERIFY(seite > 1);
        QCOMPARE(datensatzInZeile(f, 2), 1);
        QTest::keyClick(tabelle, Qt::Key_Down);
        QCOMPARE(datensatzInZeile(f, 2), 2);
        QTest::keyClick(tabelle, Qt::Key_PageDown);
        QCOMPARE(datensatzInZeile(f, 2), 2 + seite);
        QTest::keyClick(tabelle, Qt::Key_Up);
        // From 2 + page, Up goes one back, and PageUp then goes a full page back to record 1.
        QCOMPARE(datensatzInZeile(f, 2), 1 + seite);
        QTest::keyClick(tabelle, Qt::Key_PageUp);
        QCOMPARE(datensatzInZeile(f, 2), 1);
        // Ctrl+End shows the last record in the last row, and Down past it changes nothing.
        QTest::keyClick(tabelle, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), saetze);
        QTest::keyClick(tabelle, Qt::Key_Down);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), saetze);
        QTest::keyClick(tabelle, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(datensatzInZeile(f, 2), 1);
        // Typing changes nothing: the table stays a read-only view.
        QTest::keyClicks(tabelle, QStringLiteral("12"));
        QCOMPARE(datensatzInZeile(f, 2), 1);
        QCOMPARE(f->Geaendert(), false);
    }

    void kurzeDatenUnskaliert() {
        frm_Logger* f = u.oeffnen(u.datei("mittel.kv1", 2, 20000));
        QVERIFY(f);
        DatenSeite* s = f->datenSeite();
        // 20000 records stay unscaled: factor 1 and max -1.
        QCOMPARE(s->zustand().factor, 1);
        QCOMPARE(s->zustand().max, -1);
        QScrollBar* bar = s->sb_DatenLong();
        // The maximum is the record count less the rowCount() - 2 data rows. With 30 data rows it
        // is 19970, so row 2 shows record 19971 and the last row shows 20000.
        QCOMPARE(bar->maximum(), 20000 - s->grd_Daten()->rowCount() + 2);
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), 20000);
    }

    void schmalesFensterRolltSeitwaerts() {
        // Thirteen series do not fit a 500 px wide frame, so the grid gets a sideways scroll bar
        // and the long bar must stay inside the tab widget.
        frm_Logger* f = u.oeffnen(u.datei("breit.kv1", 13, 5000));
        QVERIFY(f);
        f->rahmen()->resize(500, f->rahmen()->height());
        QCoreApplication::processEvents();
        DatenSeite* s = f->datenSeite();
        Gitter* g = s->grd_Daten();
        QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(s->sb_DatenLong()->geometry().right() < f->Register()->width());
        QScrollBar* bar = s->sb_DatenLong();
        bar->setSliderDown(true);
        bar->setSliderPosition(bar->maximum());
        bar->setSliderDown(false);
        QCOMPARE(datensatzInZeile(f, letzteZeile(f)), 5000);
        // The last row lies wholly above the sideways scroll bar.
        QVERIFY(g->rowViewportPosition(letzteZeile(f)) + g->rowHeight(letzteZeile(f)) <=
                g->viewport()->height());
    }

    void aufzeichnungsnummerImZaehler() {
        frm_Logger* f = u.oeffnen(u.datei("r.kv1", 1, 12));
        QVERIFY(f);
        // The flags are set directly, so ZeigeTabelle() is called to redraw the information grid.
        f->Daten().DatenAusAufzeichnung = true;
        f->Daten().DatenAufzeichnungsIndex = 2;
        f->ZeigeTabelle();
        // Recording index 2 is shown as "#03": counted from 1 and given two digits.
        QCOMPARE(f->datenSeite()->grd_DatenInfo()->text(0, 1), QStringLiteral("12 (recording #03)"));
    }

    void namensfeldHoechstens80Zeichen() {
        frm_Logger* f = u.oeffnen(u.datei("n.kv1", 1, 5));
        QVERIFY(f);
        f->Register()->setCurrentIndex(SeiteKommentar);
        QLineEdit* box = f->kommentarSeite()->txb_Name();
        box->clear();
        // 81 characters are typed and the box keeps 80. The data, the name label, the changed
        // flag, the Save menu entry and the toolbar's save button all follow the box.
        QTest::keyClicks(box, QString(81, u'x'));
        QCOMPARE(box->text().size(), 80);
        QCOMPARE(f->Daten().MyName().size(), 80);
        QCOMPARE(f->lbl_MyName()->text(), QString(80, u'x'));
        QVERIFY(f->Geaendert());
        QVERIFY(f->aktion("mnu_DSpeichern")->isEnabled());
        QVERIFY(u.mdi->knopf("save")->isEnabled());
    }

    void langerNameAusDateiBleibtErhalten() {
        LoggerDaten d = fixture::beispiel(1, 3);
        // The 80-character limit applies to typing only. A 254-character name from the file is
        // kept whole, and loading it does not mark the window changed.
        d.SetzeMyName(QString(254, u'n'));
        frm_Logger* f = u.oeffnen(dateiAus("lang.kv1", d));
        QVERIFY(f);
        QCOMPARE(f->Daten().MyName().size(), 254);
        QCOMPARE(f->kommentarSeite()->txb_Name()->text().size(), 254);
        QVERIFY(!f->Geaendert());
    }

    void kommentarTippenMarktAenderung() {
        frm_Logger* f = u.oeffnen(u.datei("c.kv1", 1, 5));
        QVERIFY(f);
        f->Register()->setCurrentIndex(SeiteKommentar);
        QPlainTextEdit* box = f->kommentarSeite()->txb_Kommentar();
        // The box shows lines separated by "\n", while the stored comment uses "\r\n".
        QCOMPARE(box->toPlainText(), QStringLiteral("Kühlraum\nzweite Zeile"));
        QVERIFY(!f->Geaendert());
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, QStringLiteral("!"));
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("3"));
        QVERIFY(f->Geaendert());
        // Typing "!", Return and "3" at the end gives the stored text "Kühlraum\r\nzweite
        // Zeile!\r\n3".
        QCOMPARE(f->Daten().Kommentar, QStringLiteral("Kühlraum\r\nzweite Zeile!\r\n3"));
        QVERIFY(f->aktion("mnu_DSpeichern")->isEnabled());
    }

    void vorlagenEintraege_data() {
        QTest::addColumn<QString>("inhalt");
        QTest::addColumn<QStringList>("eintraege");
        // Items are split at commas and line breaks, and a line break at the very end adds no
        // item.
        QTest::newRow("two items on one line") << "Messort,Pruefer\r\n" << QStringList{"Messort", "Pruefer"};
        // Blanks around unquoted items are trimmed, while a quoted item keeps its comma and its
        // blanks.
        QTest::newRow("quoted comma, blanks")
            << "  a b  , \"c, d \"\nletzte" << QStringList{"a b", "c, d ", "letzte"};
        // An empty line and an empty item between commas each give an empty string.
        QTest::newRow("empty line and empty item") << "x\n\ny,,z" << QStringList{"x", "", "y", "", "z"};
        // A comma at the end does add an empty item, unlike a closing line break.
        QTest::newRow("comma at the end") << "x," << QStringList{"x", ""};
        // Empty input gives an empty list.
        QTest::newRow("nothing") << "" << QStringList{};
    }
    void vorlagenEintraege() {
        QFETCH(QString, inhalt);
        QFETCH(QStringList, eintraege);
        QCOMPARE(VorlagenEintraege(inhalt), eintraege);
    }

    // A template that is not UTF-8 was written in the PC's code page: read in the one in force.
    void vorlageInDerCodepage_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codepage");
        QTest::addColumn<QStringList>("eintraege");
        QTest::newRow("Czech in 1250") << QByteArray("M\xEC\xF8" "en\xED" ",Zkou\x9A" "ka") << 1250
                                       << QStringList{"Měření", "Zkouška"};
        QTest::newRow("French in 1252") << QByteArray("El\xE8ve,\x9Cuvre") << 1252 << QStringList{"Elève", "œuvre"};
        // Text that is valid UTF-8 is read as UTF-8 even when code page 1252 is in force.
        QTest::newRow("UTF-8 whatever the code page") << QByteArray("Měření,Größe") << 1252
                                                      << QStringList{"Měření", "Größe"};
    }
    void vorlageInDerCodepage() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codepage);
        QFETCH(QStringList, eintraege);
        const QString pfad = u.dir->filePath(QStringLiteral("vorlage.txt"));
        QFile f(pfad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        // The default is reset to 0 before any check, so a failing QVERIFY, which returns at once,
        // cannot leave it set for later tests.
        SetzeCodepageVorgabe(codepage);
        QStringList gelesen;
        const bool ok = VorlageLesen(pfad, gelesen);
        SetzeCodepageVorgabe(0);
        QVERIFY(ok);
        QCOMPARE(gelesen, eintraege);
    }

    void vorlageWaehlenUndLaden() {
        frm_Logger* f = u.oeffnen(u.datei("v.kv1", 1, 5));
        QVERIFY(f);
        KommentarSeite* k = f->kommentarSeite();
        // A file window is never read out: no automatic template, but the load button is there.
        QVERIFY(k->chk_StandardKommentar()->isHidden());
        QVERIFY(k->chk_Ueberschreiben()->isHidden());
        QVERIFY(!k->btn_StandardKommentarLoad()->isHidden());
        const QString vorlage = u.pfad("vorlage.txt");
        QVERIFY(fixture::schreibeDatei(vorlage, "Messort,\"Pruefer, Name\"\r\n"));
        // The queued path becomes the open dialog's answer; the script records each call's title
        // and filter.
        u.dialoge->oeffnenAntworten.enqueue({vorlage});
        k->btn_StandardKommentarChange()->click();
        QCOMPARE(u.dialoge->aufrufe.last().titel, LeseText(604));
        QCOMPARE(u.dialoge->aufrufe.last().filter, LeseText(401));
        QCOMPARE(k->txb_StandardKommentar()->text(), vorlage);
        // The chosen file is stored in the comment options, and choosing it leaves the data
        // unchanged. Only Load changes the data.
        QCOMPARE(KommentarOptionenLesen().dateiname, vorlage);
        QVERIFY(!f->Geaendert());
        k->btn_StandardKommentarLoad()->click();
        // Each item becomes one line ending in "\r\n", and the quoted item keeps its comma.
        QCOMPARE(f->Daten().Kommentar, QStringLiteral("Messort\r\nPruefer, Name\r\n"));
        QVERIFY(f->Geaendert());
        // Cancelling the dialog changes nothing; an unreadable choice is reported and not taken.
        k->btn_StandardKommentarChange()->click();
        QCOMPARE(k->txb_StandardKommentar()->text(), vorlage);
        // A directory cannot be read as a template: one message is shown and the field keeps the
        // old path.
        u.dialoge->oeffnenAntworten.enqueue({u.dir->path()});
        k->btn_StandardKommentarChange()->click();
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].titel, LeseText(6));
        QCOMPARE(k->txb_StandardKommentar()->text(), vorlage);
    }

    void legendenSchalterGiltFuerAlleFenster() {
        frm_Logger* a = u.oeffnen(u.datei("l1.kv1", 1, 50));
        frm_Logger* b = u.oeffnen(u.datei("l2.kv1", 1, 50));
        QVERIFY(a && b);
        QVERIFY(G.Legends);
        QVERIFY(a->datenSeite()->frm_Legende()->isVisibleTo(a));
        const int zeilenMit = b->datenSeite()->grd_Daten()->rowCount();
        // Switching in window b also affects window a, and the choice is written to the store
        // under Options/Legends.
        b->aktion("mnu_LLegenden")->trigger();
        QVERIFY(!G.Legends);
        QCOMPARE(Speicher::LeseWahr(kApp, "Options", "Legends", true), false);
        for (frm_Logger* f : {a, b}) {
            QVERIFY(!f->datenSeite()->frm_Legende()->isVisibleTo(f));
            QVERIFY(!f->aktion("mnu_LLegenden")->isChecked());
        }
        // The room of the legend goes to the table.
        QVERIFY(b->datenSeite()->grd_Daten()->rowCount() > zeilenMit);
        // Switching back in window a shows the legend in window b again.
        a->aktion("mnu_LLegenden")->trigger();
        QVERIFY(G.Legends);
        QVERIFY(b->datenSeite()->frm_Legende()->isVisibleTo(b));
    }

    void fenstermenueOrdnetUndListet() {
        frm_Logger* a = u.oeffnen(u.datei("f1.kv1", 1, 5));
        frm_Logger* b = u.oeffnen(u.datei("f2.kv1", 1, 5));
        QVERIFY(a && b);
        const QSize platz = u.mdi->mdiBereich()->viewport()->size();
        b->aktion("mnu_AAnordnenV")->trigger();
        // Vertical tiling puts the two windows side by side. The right one gets the odd pixel: a
        // 1001 px wide area gives 500 and 501.
        QCOMPARE(a->rahmen()->geometry(), QRect(0, 0, platz.width() / 2, platz.height()));
        QCOMPARE(b->rahmen()->geometry(),
                 QRect(platz.width() / 2, 0, platz.width() - platz.width() / 2, platz.height()));
        b->aktion("mnu_AAnordnenH")->trigger();
        // Horizontal tiling gives the first window the top half.
        QCOMPARE(a->rahmen()->geometry(), QRect(0, 0, platz.width(), platz.height() / 2));
        QCOMPARE(b->rahmen()->y(), platz.height() / 2);
        // The list of windows follows the arrange commands; the active one is checked.
        QMenu* fenster = nullptr;
        for (QMenu* m : b->Menues())
            if (m->objectName() == u"mnu_Ansicht") fenster = m;
        QVERIFY(fenster);
        // Emitting aboutToShow builds the list of windows just as opening the menu would.
        emit fenster->aboutToShow();
        QStringList titel;
        QString aktiv;
        for (QAction* x : fenster->actions())
            if (x->isCheckable()) {
                titel << x->text();
                if (x->isChecked()) aktiv = x->text();
            }
        // Each entry shows what the frame shows: the caption and the window's name.
        QCOMPARE(titel, (QStringList{"&1 " + a->rahmen()->windowTitle(), "&2 " + b->rahmen()->windowTitle()}));
        QVERIFY(a->Daten().MyName().isEmpty() || titel[0].endsWith(QStringLiteral(" - ") + a->Daten().MyName()));
        QCOMPARE(aktiv, "&2 " + b->rahmen()->windowTitle());
        emit fenster->aboutToShow(); // built afresh, not appended
        int eintraege = 0;
        for (QAction* x : fenster->actions())
            eintraege += x->isCheckable();
        // The two checkable entries are still exactly two after the second build.
        QCOMPARE(eintraege, 2);
    }

    void rechtsklickOeffnetLoggerMenue() {
        frm_Logger* f = u.oeffnen(u.datei("p.kv1", 1, 5));
        QVERIFY(f);
        Gitter* g = f->datenSeite()->grd_Daten();
        // The click lands inside the grid's viewport near its top-left corner.
        QTest::mouseClick(g->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        // The grid reports the click before its viewport does; both lead to the same menu.
        QTRY_VERIFY(f->mnu_Logger()->isVisible());
        f->mnu_Logger()->close();
    }

    void geraetefensterNachDemLesen() {
        const QString vorlage = u.pfad("vorlage.txt");
        QVERIFY(fixture::schreibeDatei(vorlage, "Messort: Halle 3\n"));
        // The template file is named in the comment options so that reading out can place its text
        // in the comment.
        KommentarOptionenSpeichern({true, false, vorlage});
        // Every device window created from here on gets a FakeGeraet, whose Laden() succeeds.
        Haken().GeraetErzeugen = [](frm_Logger&) { return std::make_unique<FakeGeraet>(); };
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 7"), 7, 0);
        auto* f = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
        QVERIFY(f);
        // Laden() succeeded, so unlike a window without a device, this one is not marked for
        // unloading.
        QVERIFY(!f->FormSollEntladenWerden());
        QVERIFY(f->Register()->isTabVisible(SeiteGeraet));
        QCOMPARE(f->Register()->tabText(SeiteDaten), LeseText(970));
        // Named after its designations: the first, " ... ", the last.
        QCOMPARE(f->lbl_MyName()->text(), QStringLiteral("Nord ... Sued"));
        QCOMPARE(f->kommentarSeite()->txb_Name()->text(), QStringLiteral("Nord ... Sued"));
        // Nothing read yet: no table, and no comment to type.
        QVERIFY(f->datenSeite()->grd_Daten()->isHidden());
        QVERIFY(f->datenSeite()->lbl_noData()->isVisibleTo(f->datenSeite()));
        QVERIFY(f->kommentarSeite()->txb_Kommentar()->isHidden());
        QVERIFY(!f->kommentarSeite()->chk_StandardKommentar()->isHidden());
        u.mdi->mdiBereich()->setActiveSubWindow(f->rahmen());
        QCOMPARE(u.mdi->AktivesLoggerFenster, qint16(slot));
        QVERIFY(u.mdi->knopf("start")->isVisible());
        QVERIFY(f->aktion("mnu_LStart")->isVisible());
        QVERIFY(!f->aktion("mnu_LRead")->isVisible());

        // The readout puts 50 records into the window.
        f->Daten().DatenDimensionieren(3, 50, SerialAusDatum(2025, 6, 1, 12, 0, 0), 60);
        for (int i = 1; i <= 50; ++i)
            for (int s = 1; s <= 3; ++s)
                f->Daten().SetzeY(s, i, i + s / 10.0);
        f->DatenGelesen();
        QVERIFY(!f->datenSeite()->grd_Daten()->isHidden());
        QCOMPARE(datensatzInZeile(f, 2), 1);
        QCOMPARE(zelle(f, 2, 1), QStringLiteral("01.06.2025"));
        QVERIFY(f->Geaendert());
        // The template's "\n" line end is stored as "\r\n".
        QCOMPARE(f->Daten().Kommentar, QStringLiteral("Messort: Halle 3\r\n"));
        QVERIFY(!f->kommentarSeite()->txb_Kommentar()->isHidden());
        // A device window has no file yet: Save asks for a name and proposes the data's name as a data file.
        const QString ziel = u.pfad("gelesen.kv1");
        u.dialoge->speichernAntworten << ziel;
        f->aktion("mnu_DSpeichern")->trigger();
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        // The dialog is called once and proposes the data's name plus ".kv1" inside the data
        // directory that start() set.
        QCOMPARE(u.dialoge->aufrufe[0].verzeichnisOderVorschlag, u.pfad(f->Daten().MyName() + QStringLiteral(".kv1")));
        QVERIFY(!f->Geaendert());
        // Saving does not rename a device window; its title stays the one it was created with.
        QCOMPARE(f->Titel(), QStringLiteral("Logger 7"));
        QCOMPARE(DateiTypErmitteln(ziel), int(DateiAktuell));
    }

    // A new device window is wide enough for all its tabs in every language: no scroll arrows.
    void geraetefensterZeigtAlleReiter_data() {
        QTest::addColumn<int>("sprache");
        QTest::newRow("de") << int(Deutsch);
        QTest::newRow("en") << int(Englisch);
        QTest::newRow("cs") << int(Tschechisch);
        QTest::newRow("fr") << int(Franzoesisch);
    }
    void geraetefensterZeigtAlleReiter() {
        QFETCH(int, sprache);
        SetzeSprachBasis(sprache);
        // One channel: the narrowest pages, so the tabs decide the width.
        Haken().GeraetErzeugen = [](frm_Logger&) { return std::make_unique<FakeGeraet>(1); };
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 7"), 7, 0);
        auto* f = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
        QVERIFY(f);
        QTabBar* reiter = f->Register()->tabBar();
        QCOMPARE(f->Register()->tabText(SeiteGeraet), LeseText(969));
        // The tab bar's preferred width fits its actual width, which is the test's sign that no
        // scroll arrows are needed.
        QVERIFY2(reiter->sizeHint().width() <= reiter->width(),
                 qPrintable(QStringLiteral("tabs %1 px in a bar of %2 px").arg(reiter->sizeHint().width()).arg(reiter->width())));
        // The frame also lies wholly inside the MDI area's viewport.
        QVERIFY(f->rahmen()->geometry().right() <= u.mdi->mdiBereich()->viewport()->width());
        SetzeSprachBasis(Englisch);
    }

    void aufzeichnungslisteEinesMehrfachLoggers() {
        Haken().GeraetErzeugen = [](frm_Logger&) { return std::make_unique<FakeGeraet>(); };
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 8"), 8, 0);
        auto* f = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
        QVERIFY(f);
        Gitter* g = f->grd_Aufzeichnungen();
        QCOMPARE(g->text(0, 0), LeseText(908));
        QCOMPARE(g->text(0, 4), LeseText(956));
        f->AufzeichnungenDarstellen();
        // Before any recordings are loaded, AufzeichnungenDarstellen() hides the list.
        QVERIFY(g->isHidden()); // nothing loaded: no list
        LoggerDaten& d = f->Daten();
        d.Info_LoggerMehrfach = true;
        // Three recordings on consecutive days, each from 08:00 to 09:00, with 61, 122 and 183
        // records.
        for (int i = 0; i < 3; ++i) {
            d.LMA_Start << SerialAusDatum(2025, 1, 1 + i, 8, 0, 0);
            d.LMA_Stopp << SerialAusDatum(2025, 1, 1 + i, 9, 0, 0);
            d.LMA_Datensaetze << 61 * (i + 1);
            d.LMA_Zyklus << 60;
        }
        d.DatenAusAufzeichnung = true;
        d.DatenAufzeichnungsIndex = 1;
        f->AufzeichnungenDarstellen();
        QVERIFY(!g->isHidden());
        // One heading row plus one row per recording.
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->text(2, 0), QStringLiteral("02"));
        QCOMPARE(g->text(2, 1), QStringLiteral("122"));
        QCOMPARE(g->text(2, 2), QStringLiteral("02.01.2025 08:00:00"));
        QCOMPARE(g->text(3, 3), QStringLiteral("03.01.2025 09:00:00"));
        QCOMPARE(g->text(1, 4), SekundenText(60));
        // Recording index 1 is shown in grid row 2, so the selected row is the index plus one.
        QVERIFY(g->selectionModel()->isRowSelected(2, {}));
        for (int c = 0; c < 5; ++c)
            QVERIFY(g->columnWidth(c) >= g->textBreite(g->text(2, c)));
        // A click on a row chooses its recording; the heading chooses the first.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(3, 0)).center());
        // A click in grid row 3 chooses recording index 2.
        QCOMPARE(d.Info_LMA_AufzeichnungsIndex, qint16(2));
        f->AufzeichnungWaehlen(0);
        QCOMPARE(d.Info_LMA_AufzeichnungsIndex, qint16(0));
        // 9 is past the three recordings, and the index reads 0 afterwards.
        f->AufzeichnungWaehlen(9);
        QCOMPARE(d.Info_LMA_AufzeichnungsIndex, qint16(0));
    }

    void geraetefensterOhneGeraetSchliesstSich() {
        // No GeraetErzeugen hook is set, since start() reset the hooks, so the window gets no
        // device.
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 5"), 5, 0);
        QVERIFY(slot > 0);
        auto* f = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
        QVERIFY(f);
        QVERIFY(f->FormSollEntladenWerden());
        QVERIFY(f->Register()->isTabVisible(SeiteGeraet));
        QCOMPARE(f->Register()->tabText(SeiteDaten), LeseText(970));
        u.mdi->mdiBereich()->setActiveSubWindow(f->rahmen());
        // Activating the window lets it close itself; QTRY_VERIFY waits until its slot is free
        // again and the PauseFormLaden flag is cleared.
        QTRY_VERIFY(Fenstertabellen::instanz().loggerFrei(slot));
        QVERIFY(!G.PauseFormLaden);
    }
};

// Creates the application and runs every private slot of TestLoggerfenster. The moc include is
// needed because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestLoggerfenster)
#include "test_loggerfenster.moc"
