// The print dialog and the reports, printing into PDF files that are read back with pdftotext:
// table report contents and pages, the range and margin checks, stored settings, pictures and
// Cancel during printing.

#include "analysis/DiagrammVerdrahten.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "loggerfenster/Umgebung.h"
#include "print/Bericht.h"
#include "print/DruckVerdrahten.h"
#include "print/PdfAblage.h"
#include "print/frm_Drucken.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/frm_WaitProgress.h"
#include "support/VollePlatte.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace kv;

namespace {
QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
// pdftotext ends every page with a form feed.
QStringList pdfSeiten(const QString& pdf) {
    QStringList s = pdfText(pdf).split(u'\f');
    if (!s.isEmpty() && s.last().trimmed().isEmpty()) s.removeLast();
    return s;
}
QString box(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name))->text(); }
void setze(QDialog& d, const char* name, const QString& t) { d.findChild<QLineEdit*>(QLatin1String(name))->setText(t); }
// The page number text; pdftotext may join the two blanks before the number.
bool hatSeitenNummer(const QString& seite, int n) {
    return seite.contains(QRegularExpression(kv::LeseText(948) + QStringLiteral("\\s+%1\\b").arg(n)));
}
QCheckBox* chk(QDialog& d, const char* name) { return d.findChild<QCheckBox*>(QLatin1String(name)); }
} // namespace

class TestDruck : public QObject {
    Q_OBJECT
    Umgebung u;

    frm_Logger* fenster(int S, qint32 N, bool bezeichner = true) {
        u.start();
        DruckVerdrahten();
        return u.oeffnen(u.datei(QStringLiteral("daten.kv1"), S, N, bezeichner));
    }
    // OK with the PDF file name scripted; the dialog prints into the PDF entry of the printer list.
    bool druckenNach(frm_Drucken& d, const QString& pdf) {
        d.cmb_Printer()->setCurrentText(PdfDruckerName());
        u.dialoge->speichernAntworten.enqueue(pdf);
        return d.drucken();
    }

private slots:
    void cleanup() {
        SetzeBlockBeobachter({});
        u.ende();
    }

    // The suggested PDF name keeps the whole caption: dots in a name are part of it; only a data
    // file's own ending goes.
    void pdfVorschlag_data() {
        QTest::addColumn<bool>("datei");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("vorschlag");
        QTest::newRow("file window") << true << "/data/Cold room 2.OG.kv1" << "" << "Cold room 2.OG";
        QTest::newRow("legacy file") << true << "/data/run 1.5.KVF" << "" << "run 1.5";
        QTest::newRow("diagram name with dots") << false << "Diagram 1" << "Hall 3.1 v2.0" << "Hall 3.1 v2.0";
        QTest::newRow("device window without name") << false << "01250001 QUADRIS T.H" << "" << "01250001 QUADRIS T.H";
        QTest::newRow("slash and colon") << false << "x" << "a/b: c" << "a_b_ c";
        QTest::newRow("nothing") << false << "" << "" << "print";
    }
    void pdfVorschlag() {
        QFETCH(bool, datei);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        QFETCH(QString, vorschlag);
        DruckZiel z;
        z.art = datei ? 1 : 2;
        z.caption = caption;
        z.name = name;
        z.logger.datei = datei;
        z.logger.caption = caption;
        QCOMPARE(PdfVorschlagsName(z), vorschlag);
    }

    void tabellenbericht_data() {
        QTest::addColumn<bool>("bezeichner");
        QTest::newRow("identifier and unit rows") << true;
        QTest::newRow("unit row only") << false;
    }
    void tabellenbericht() {
        QFETCH(bool, bezeichner);
        frm_Logger* f = fenster(2, 600, bezeichner);
        QVERIFY(f);
        frm_Drucken d(DruckZielAusLogger(*f));
        QCOMPARE(d.windowTitle(), LeseText(3) + QStringLiteral(": ") + f->Titel());
        QVERIFY(!d.findChild<QWidget*>(QStringLiteral("frm_TabellenBereich"))->isHidden());
        // All data is the default range: first and last record in display time.
        QCOMPARE(box(d, "txb_ReadStartDate"), QStringLiteral("30.03.2024"));
        QCOMPARE(box(d, "txb_ReadStartTime"), QStringLiteral("23:55:00"));
        const QString pdf = u.pfad(QStringLiteral("tabelle.pdf"));
        QVERIFY(druckenNach(d, pdf));
        QVERIFY(d.PrintSuccessfull);
        QCOMPARE(d.TabellenStartIndex, 1);
        QCOMPARE(d.TabellenStopIndex, 600);
        QVERIFY(u.meldungen->gezeigt.isEmpty());

        const QStringList seiten = pdfSeiten(pdf);
        QVERIFY2(seiten.size() >= 2, qPrintable(QString::number(seiten.size())));
        for (int i = 0; i < seiten.size(); ++i) {
            // Title, print date and page number on every page.
            QVERIFY(seiten[i].contains(QStringLiteral("Fenster-Name")));
            QVERIFY(seiten[i].contains(LeseText(947) + QStringLiteral(": ") + DatumText(Jetzt())));
            QVERIFY2(hatSeitenNummer(seiten[i], i + 1), qPrintable(seiten[i].right(200)));
            QVERIFY(seiten[i].contains(LeseText(909)) && seiten[i].contains(LeseText(910)));
            QCOMPARE(seiten[i].contains(QStringLiteral("Raum 1")), bezeichner);
            QVERIFY(seiten[i].contains(QStringLiteral("[°C]")) && seiten[i].contains(QStringLiteral("[%rH]")));
        }
        // Narrow blocks stand side by side, each with its own heading.
        QVERIFY(seiten[1].count(LeseText(909)) >= 2);
        // The comment only on page 1.
        QVERIFY(seiten[0].contains(QStringLiteral("Kühlraum")) && seiten[0].contains(QStringLiteral("zweite Zeile")));
        QVERIFY(!seiten[1].contains(QStringLiteral("Kühlraum")));
        // First and last record, a value with its decimals and the device error text.
        const LoggerDaten& daten = f->Daten();
        QVERIFY(seiten[0].contains(QStringLiteral("23:55:00")));
        const double letzte = NormalzeitZuOrtszeit(daten.P_Daten_T(600));
        QVERIFY(seiten.last().contains(DatumText(letzte)) && seiten.last().contains(ZeitText(letzte)));
        QVERIFY(seiten[0].contains(ZahlMitStellen(daten.P_Daten_Y(2, 5), daten.Kanal[1].DP)));
        QVERIFY(seiten[0].contains(QStringLiteral("E4")));
        // Every record printed exactly once: count the time texts over all pages.
        int zeiten = 0;
        static const QRegularExpression zeit(QStringLiteral("\\b\\d\\d:\\d\\d:00\\b"));
        for (const QString& s : seiten) zeiten += int(s.count(zeit));
        QCOMPARE(zeiten, 600);
    }

    // A PDF report on a full disk: the target's disk full, or the temporary folder's (where the
    // report is printed first). Either way the report is not said to be done, a message names the
    // file, and an older PDF of that name stays as it was.
    void pdfAufVollerPlatte_data() {
        QTest::addColumn<bool>("zielVoll");
        QTest::newRow("target disk full") << true;
        QTest::newRow("temporary folder full") << false;
    }
    void pdfAufVollerPlatte() {
        QFETCH(bool, zielVoll);
        VollePlatte platte(1024 * 1024);
        if (!platte.bereit()) QSKIP(qPrintable(platte.grund()));
        frm_Logger* f = fenster(2, 2000);
        QVERIFY(f);
        const QString pdf = zielVoll ? platte.pfad(QStringLiteral("bericht.pdf")) : u.pfad(QStringLiteral("bericht.pdf"));
        const QByteArray alt = "%PDF-1.4 an older report\n";
        {
            QFile vorher(pdf);
            QVERIFY(vorher.open(QIODevice::WriteOnly));
            vorher.write(alt);
        }
        const QByteArray tmpVorher = qgetenv("TMPDIR");
        const auto zurueck = qScopeGuard([&] { qputenv("TMPDIR", tmpVorher); });
        if (!zielVoll) qputenv("TMPDIR", platte.pfad(QString()).toUtf8());
        QVERIFY(platte.fuellen(8192));

        frm_Drucken d(DruckZielAusLogger(*f));
        druckenNach(d, pdf);
        QVERIFY(!d.PrintSuccessfull);
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        const QString text = u.meldungen->gezeigt.first().text;
        QVERIFY2(text.startsWith(LeseText(1801).arg(QDir::toNativeSeparators(pdf))), qPrintable(text));
        if (!zielVoll) QVERIFY2(text.contains(LeseText(1802)), qPrintable(text));
        QFile f2(pdf);
        QVERIFY(f2.open(QIODevice::ReadOnly));
        QCOMPARE(f2.readAll(), alt);
        // Nothing left in the temporary folder either.
        QCOMPARE(QDir(platte.pfad(QString())).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".fueller")} + (zielVoll ? QStringList{QStringLiteral("bericht.pdf")} : QStringList{}));
    }

    // The check of a printed PDF: whole it passes; cut short anywhere, or with a piece missing from
    // the middle, it fails.
    void pdfVollstaendig() {
        QByteArray pdf;
        {
            QBuffer b(&pdf);
            b.open(QIODevice::WriteOnly);
            QPdfWriter w(&b);
            QPainter p(&w);
            for (int i = 0; i < 3; ++i) {
                if (i) w.newPage();
                p.drawText(100, 100, QStringLiteral("Seite %1").arg(i + 1));
            }
        }
        QVERIFY(PdfVollstaendig(pdf));
        for (const qsizetype n : {qsizetype(0), qsizetype(100), pdf.size() / 2, pdf.size() - 30, pdf.size() - 3})
            QVERIFY2(!PdfVollstaendig(pdf.left(n)), qPrintable(QString::number(n)));
        QByteArray loch = pdf;
        loch.remove(pdf.size() / 3, 512);
        QVERIFY(!PdfVollstaendig(loch));
    }

    void infoUndEinstellungenNurAufSeiteEins() {
        frm_Logger* f = fenster(2, 600);
        frm_Drucken d(DruckZielAusLogger(*f));
        chk(d, "chk_Info")->setChecked(true);
        chk(d, "chk_Einstellungen")->setChecked(true);
        chk(d, "chk_Printdate")->setChecked(false);
        const QString pdf = u.pfad(QStringLiteral("info.pdf"));
        QVERIFY(druckenNach(d, pdf));
        const QStringList seiten = pdfSeiten(pdf);
        QVERIFY(seiten.size() >= 2);
        QVERIFY(seiten[0].contains(LeseText(919)) && seiten[0].contains(f->lbl_ID()->text()));
        QVERIFY(seiten[0].contains(QStringLiteral("QT-2 ") + LeseText(935) + QStringLiteral(" 5.3")));
        QVERIFY(!seiten[1].contains(LeseText(919)));
        QVERIFY(!seiten[0].contains(LeseText(947)));
        QVERIFY(hatSeitenNummer(seiten[1], 2));
    }

    // The settings and info blocks at the default font: every column keeps a gap of 2 mm to the
    // next, whatever the widths of its texts; a unit stands one blank after its number.
    void infoBloeckeMitAbstand() {
        frm_Logger* f = fenster(2, 20);
        frm_Drucken d(DruckZielAusLogger(*f));
        chk(d, "chk_Info")->setChecked(true);
        chk(d, "chk_Einstellungen")->setChecked(true);
        const QString pdf = u.pfad(QStringLiteral("bloecke.pdf"));
        QVERIFY(druckenNach(d, pdf));
        // Words with their boxes in points, page 1.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                               QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(60000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        static const QRegularExpression wort(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
        struct Wort {
            double x0, y, x1;
            QString t;
        };
        QList<Wort> woerter;
        for (auto m = wort.globalMatch(html); m.hasNext();) {
            const auto g = m.next();
            woerter.append({g.captured(1).toDouble(), g.captured(2).toDouble(), g.captured(3).toDouble(), g.captured(4)});
        }
        // The captions of the settings rows end in these words; the first cell of a channel follows.
        const double mm = 72 / 25.4;
        int geprueft = 0;
        for (const QString& ende : {LeseText(938), LeseText(937), LeseText(939)}) {
            const QString letztes = ende.split(u' ').last();
            for (const Wort& w : woerter) {
                if (w.t != letztes) continue;
                // The nearest word to the right on the same line (the text may come in columns).
                const Wort* rechts = nullptr;
                for (const Wort& v : woerter)
                    if (std::abs(v.y - w.y) < 1 && v.x0 > w.x1 && (!rechts || v.x0 < rechts->x0)) rechts = &v;
                if (!rechts) continue;
                const double abstand = rechts->x0 - w.x1;
                QVERIFY2(abstand >= 1.9 * mm,
                         qPrintable(QStringLiteral("%1 then %2: %3 mm").arg(w.t, rechts->t).arg(abstand / mm)));
                ++geprueft;
            }
        }
        QVERIFY2(geprueft >= 3, qPrintable(pdfText(pdf).left(3000)));
        QVERIFY(pdfText(pdf).contains(QStringLiteral(" \u00B0C")));
    }

    void bereich_data() {
        QTest::addColumn<QStringList>("eingabe"); // start date, start time, stop date, stop time
        QTest::addColumn<QString>("meldung");     // empty: the check passes
        QTest::addColumn<QString>("fokus");
        QTest::addColumn<int>("erster");
        QTest::addColumn<int>("letzter");
        // Records every 5 minutes from 30.03.2024 23:55.
        QTest::newRow("exactly one day")
            << QStringList{"31.03.2024", "00:00:00", "31.03.2024", "23:59:59"} << QString() << QString() << 2 << 289;
        QTest::newRow("one record") << QStringList{"31.03.2024", "00:05:00", "31.03.2024", "00:05:00"} << QString()
                                    << QString() << 3 << 3;
        QTest::newRow("stop before the first record")
            << QStringList{"30.03.2024", "10:00:00", "30.03.2024", "11:00:00"} << LeseText(731) << QString() << 0 << 0;
        QTest::newRow("no record between")
            << QStringList{"31.03.2024", "00:01:00", "31.03.2024", "00:02:00"} << LeseText(713) << QString() << 0 << 0;
        QTest::newRow("stop before start")
            << QStringList{"31.03.2024", "02:00:00", "31.03.2024", "01:00:00"} << LeseText(713) << QString() << 0 << 0;
        QTest::newRow("start after the last record")
            << QStringList{"05.04.2024", "00:00:00", "06.04.2024", "00:00:00"} << LeseText(731) << QString() << 0 << 0;
        QTest::newRow("bad stop time") << QStringList{"31.03.2024", "00:00:00", "31.03.2024", "25:00:00"}
                                       << LeseText(716) << "txb_ReadStopTime" << 0 << 0;
        QTest::newRow("bad start date") << QStringList{"xx", "00:00:00", "31.03.2024", "01:00:00"} << LeseText(715)
                                        << "txb_ReadStartDate" << 0 << 0;
        QTest::newRow("before 1990") << QStringList{"31.12.1989", "00:00:00", "31.03.2024", "01:00:00"}
                                     << QStringLiteral("31.12.1989: ") + LeseText(717) << "txb_ReadStartDate" << 0
                                     << 0;
    }
    void bereich() {
        QFETCH(QStringList, eingabe);
        QFETCH(QString, meldung);
        QFETCH(QString, fokus);
        QFETCH(int, erster);
        QFETCH(int, letzter);
        frm_Logger* f = fenster(1, 400);
        frm_Drucken d(DruckZielAusLogger(*f));
        setze(d, "txb_ReadStartDate", eingabe[0]);
        setze(d, "txb_ReadStartTime", eingabe[1]);
        setze(d, "txb_ReadStopDate", eingabe[2]);
        setze(d, "txb_ReadStopTime", eingabe[3]);
        const bool ok = d.TabellenBereichPruefen();
        QCOMPARE(ok, meldung.isEmpty());
        if (ok) {
            QCOMPARE(d.TabellenStartIndex, erster);
            QCOMPARE(d.TabellenStopIndex, letzter);
            QVERIFY(u.meldungen->gezeigt.isEmpty());
            return;
        }
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, meldung);
        QCOMPARE(u.meldungen->gezeigt[0].titel, d.windowTitle());
        if (!fokus.isEmpty()) QCOMPARE(d.focusWidget()->objectName(), fokus);
        // A failed check prints nothing and keeps the dialog open.
        u.dialoge->speichernAntworten.enqueue(u.pfad(QStringLiteral("nie.pdf")));
        d.cmb_Printer()->setCurrentText(PdfDruckerName());
        QVERIFY(!d.drucken());
        QVERIFY(!QFile::exists(u.pfad(QStringLiteral("nie.pdf"))));
    }

    // A typed time the clock skipped is refused with the reason; with an offset it names a moment.
    void bereichAnDerUmstellung() {
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("time zone data not installed");
        frm_Logger* f = fenster(1, 400);
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
        frm_Drucken d(DruckZielAusLogger(*f));
        setze(d, "txb_ReadStartDate", QStringLiteral("31.03.2024"));
        setze(d, "txb_ReadStartTime", QStringLiteral("02:30:00"));
        setze(d, "txb_ReadStopDate", QStringLiteral("31.03.2024"));
        setze(d, "txb_ReadStopTime", QStringLiteral("04:00:00"));
        QVERIFY(!d.TabellenBereichPruefen());
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, ZeitLueckeText(SerialAusDatum(2024, 3, 31, 2, 30)));
        QCOMPARE(d.focusWidget()->objectName(), QStringLiteral("txb_ReadStartTime"));
        // 02:30 standard time (the logger's) is record 32 of the records every 5 minutes from 23:55.
        setze(d, "txb_ReadStartTime", QStringLiteral("02:30:00+01:00"));
        QVERIFY(d.TabellenBereichPruefen());
        QCOMPARE(d.TabellenStartIndex, 32);
        setze(d, "txb_ReadStartDate", QStringLiteral("2024-03-31T01:30:00Z"));
        QVERIFY(d.TabellenBereichPruefen());
        QCOMPARE(d.TabellenStartIndex, 32);
    }

    void teilbereichGedruckt() {
        frm_Logger* f = fenster(1, 400);
        frm_Drucken d(DruckZielAusLogger(*f));
        setze(d, "txb_ReadStartDate", QStringLiteral("31.03.2024"));
        setze(d, "txb_ReadStartTime", QStringLiteral("01:00:00"));
        setze(d, "txb_ReadStopDate", QStringLiteral("31.03.2024"));
        setze(d, "txb_ReadStopTime", QStringLiteral("01:30:00"));
        const QString pdf = u.pfad(QStringLiteral("teil.pdf"));
        QVERIFY(druckenNach(d, pdf));
        const QString t = pdfText(pdf);
        QVERIFY(t.contains(QStringLiteral("01:00:00")) && t.contains(QStringLiteral("01:30:00")));
        QVERIFY(!t.contains(QStringLiteral("00:55:00")) && !t.contains(QStringLiteral("01:35:00")));
        QCOMPARE(pdfSeiten(pdf).size(), 1);
    }

    void raender_data() {
        QTest::addColumn<QStringList>("raender"); // top, bottom, left, right
        QTest::addColumn<int>("text");
        QTest::addColumn<QString>("fokus");
        QTest::newRow("negative") << QStringList{"-1", "5", "15", "5"} << 711 << "txb_top";
        QTest::newRow("not a number") << QStringList{"5", "5", "abc", "5"} << 711 << "txb_left";
        QTest::newRow("empty") << QStringList{"5", "5", "15", ""} << 711 << "txb_right";
        QTest::newRow("too wide") << QStringList{"5", "5", "100", "100"} << 712 << "txb_right";
        QTest::newRow("too high") << QStringList{"150", "150", "15", "5"} << 712 << "txb_top";
    }
    void raender() {
        QFETCH(QStringList, raender);
        QFETCH(int, text);
        QFETCH(QString, fokus);
        frm_Logger* f = fenster(1, 10);
        frm_Drucken d(DruckZielAusLogger(*f));
        d.cmb_Printer()->setCurrentText(PdfDruckerName());
        d.Combo1()->setCurrentText(QPageSize(QPageSize::A4).name());
        d.findChild<QRadioButton*>(QStringLiteral("opt_Orientation1"))->setChecked(true);
        const char* namen[] = {"txb_top", "txb_bottom", "txb_left", "txb_right"};
        for (int i = 0; i < 4; ++i) setze(d, namen[i], raender[i]);
        QVERIFY(!d.RaenderPruefen());
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(text));
        QCOMPARE(u.meldungen->gezeigt[0].titel, d.windowTitle());
        QCOMPARE(d.focusWidget()->objectName(), fokus);
        // Standard puts back margins that pass.
        d.findChild<QPushButton*>(QStringLiteral("btn_Standard"))->click();
        QVERIFY(d.RaenderPruefen());
        QCOMPARE(box(d, "txb_left"), QStringLiteral("15"));
    }

    void einstellungenGespeichert() {
        frm_Logger* f = fenster(1, 10);
        DruckEinstellungen e;
        e.Ausrichtung = 2;
        e.Papiergroesse = 11; // A5
        e.OptionInfo = 5;     // any value but 0 ticks
        e.OptionTitel = 0;
        e.KopfBild = 1;       // ticked but without a file
        QVERIFY(DruckEinstellungenSpeichern(e));
        {
            frm_Drucken d(DruckZielAusLogger(*f));
            QVERIFY(d.findChild<QRadioButton*>(QStringLiteral("opt_Orientation2"))->isChecked());
            QVERIFY(chk(d, "chk_Info")->isChecked());
            QVERIFY(!chk(d, "chk_Titel")->isChecked());
            QVERIFY(!chk(d, "chk_Kopfbild")->isChecked());
            QCOMPARE(d.ActivePapersize, 11);
            QCOMPARE(d.Combo1()->currentText(), QPageSize(QPageSize::A5).name());
            // Cancel keeps nothing.
            setze(d, "txb_top", QStringLiteral("9"));
            d.reject();
        }
        QCOMPARE(DruckEinstellungenLesen().RandOben, QStringLiteral("5"));
        {
            frm_Drucken d(DruckZielAusLogger(*f));
            setze(d, "txb_top", QStringLiteral("12"));
            setze(d, "txb_right", QStringLiteral("7.5"));
            d.findChild<QRadioButton*>(QStringLiteral("opt_Orientation1"))->setChecked(true);
            d.Combo1()->setCurrentText(QPageSize(QPageSize::Letter).name());
            chk(d, "chk_Remark")->setChecked(false);
            QVERIFY(druckenNach(d, u.pfad(QStringLiteral("e.pdf"))));
            QCOMPARE(d.ActivePapersize, 1);
        }
        // The PDF page is Letter, portrait.
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {u.pfad(QStringLiteral("e.pdf"))});
        QVERIFY(info.waitForFinished(30000));
        QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("612 x 792 pts")));
        const DruckEinstellungen g = DruckEinstellungenLesen();
        QCOMPARE(g.RandOben, QStringLiteral("12"));
        QCOMPARE(g.RandRechts, QStringLiteral("7.5"));
        QCOMPARE(g.Ausrichtung, 1);
        QCOMPARE(g.Papiergroesse, 1);
        QCOMPARE(g.OptionBemerkung, 0);
        QCOMPARE(g.OptionInfo, 1);
        QCOMPARE(g.KopfBild, 0);
        frm_Drucken wieder(DruckZielAusLogger(*f));
        QCOMPARE(wieder.Combo1()->currentText(), QPageSize(QPageSize::Letter).name());
        QCOMPARE(box(wieder, "txb_top"), QStringLiteral("12"));
    }

    void bilder() {
        frm_Logger* f = fenster(1, 10);
        QImage kopf(200, 40, QImage::Format_RGB32);
        kopf.fill(Qt::darkGreen);
        const QString kopfDatei = u.pfad(QStringLiteral("kopf.png"));
        QVERIFY(kopf.save(kopfDatei));
        const QString fussDatei = u.pfad(QStringLiteral("fuss.bmp"));
        QVERIFY(kopf.save(fussDatei));
        {
            frm_Drucken d(DruckZielAusLogger(*f));
            u.dialoge->oeffnenAntworten.enqueue({kopfDatei});
            d.findChild<QPushButton*>(QStringLiteral("btn_Kopfbild"))->click();
            QCOMPARE(u.dialoge->aufrufe.size(), 1);
            QCOMPARE(u.dialoge->aufrufe[0].titel, LeseText(610));
            QCOMPARE(u.dialoge->aufrufe[0].filter, LeseText(406));
            QCOMPARE(box(d, "txb_Kopfbild"), kopfDatei);
            QVERIFY(chk(d, "chk_Kopfbild")->isChecked());
            // Kept at once, even when the dialog is then cancelled.
            QCOMPARE(DruckEinstellungenLesen().KopfBildDatei, kopfDatei);
            // Cancel in the file dialog changes nothing.
            d.findChild<QPushButton*>(QStringLiteral("btn_Fussbild"))->click();
            QCOMPARE(u.dialoge->aufrufe.last().titel, LeseText(611));
            QCOMPARE(box(d, "txb_Fussbild"), QString());
            u.dialoge->oeffnenAntworten.enqueue({fussDatei});
            d.findChild<QPushButton*>(QStringLiteral("btn_Fussbild"))->click();
            d.reject();
        }
        QCOMPARE(DruckEinstellungenLesen().FussBildDatei, fussDatei);
        frm_Drucken d(DruckZielAusLogger(*f));
        QVERIFY(chk(d, "chk_Kopfbild")->isChecked() && chk(d, "chk_Fussbild")->isChecked());
        const QString pdf = u.pfad(QStringLiteral("bilder.pdf"));
        QVERIFY(druckenNach(d, pdf));
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(p.waitForFinished(30000));
        const QStringList zeilen = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Two heading lines, then one line per picture drawn.
        QCOMPARE(zeilen.size() - 2, 2);
        // A picture file that went missing is left out without a message.
        QVERIFY(QFile::remove(fussDatei));
        frm_Drucken ohne(DruckZielAusLogger(*f));
        QVERIFY(druckenNach(ohne, u.pfad(QStringLiteral("ohne.pdf"))));
        QVERIFY(ohne.PrintSuccessfull);
        QVERIFY(u.meldungen->gezeigt.isEmpty());
    }

    void breiteTabelleInnerhalbDerRaender() {
        // Thirteen channels are wider than A4 portrait in the normal face: every word must still
        // end inside the right margin (5 mm).
        frm_Logger* f = fenster(13, 20);
        frm_Drucken d(DruckZielAusLogger(*f));
        const QString pdf = u.pfad(QStringLiteral("breit.pdf"));
        QVERIFY(druckenNach(d, pdf));
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString html = QString::fromUtf8(p.readAllStandardOutput());
        const auto seite = QRegularExpression(QStringLiteral("<page width=\"([\\d.]+)\"")).match(html);
        QVERIFY(seite.hasMatch());
        const double grenze = seite.captured(1).toDouble() - 5 * 72 / 25.4 + 0.5;
        double rechts = 0;
        int woerter = 0;
        QRegularExpressionMatchIterator it =
            QRegularExpression(QStringLiteral("<word xMin=\"[\\d.]+\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"")).globalMatch(html);
        while (it.hasNext()) {
            rechts = std::max(rechts, it.next().captured(1).toDouble());
            ++woerter;
        }
        QVERIFY(woerter > 100);
        QVERIFY2(rechts <= grenze, qPrintable(QStringLiteral("%1 > %2").arg(rechts).arg(grenze)));
        QVERIFY(html.contains(QStringLiteral("Raum 13")) || html.contains(QStringLiteral(">13<")));
    }

    void abbrechenNachDemBlock() {
        // Thirteen channels: one block fills the width of a page.
        frm_Logger* f = fenster(13, 400);
        {
            frm_Drucken d(DruckZielAusLogger(*f));
            QVERIFY(druckenNach(d, u.pfad(QStringLiteral("ganz.pdf"))));
        }
        const int ganz = int(pdfSeiten(u.pfad(QStringLiteral("ganz.pdf"))).size());
        QVERIFY(ganz >= 3);
        int bloecke = 0;
        SetzeBlockBeobachter([&](int) {
            ++bloecke;
            frm_WaitProgress::instanz().btn_Cancel()->click();
        });
        frm_Drucken d(DruckZielAusLogger(*f));
        const QString pdf = u.pfad(QStringLiteral("abbruch.pdf"));
        QVERIFY(druckenNach(d, pdf));
        QVERIFY(d.PrintSuccessfull); // sent to the printer, even if cut short
        QCOMPARE(bloecke, 1);
        const QStringList seiten = pdfSeiten(pdf);
        QCOMPARE(seiten.size(), 1);
        QVERIFY(hatSeitenNummer(seiten[0], 1));
    }

    void pdfDateiNichtSchreibbar() {
        frm_Logger* f = fenster(1, 10);
        frm_Drucken d(DruckZielAusLogger(*f));
        const QString pdf = u.pfad(QStringLiteral("fehlt/x.pdf"));
        QVERIFY(druckenNach(d, pdf));
        QVERIFY(!d.PrintSuccessfull);
        // The report is printed aside first; putting it in place fails, with one message naming the file.
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QVERIFY2(u.meldungen->gezeigt[0].text.startsWith(LeseText(1801).arg(QDir::toNativeSeparators(pdf))),
                 qPrintable(u.meldungen->gezeigt[0].text));
        QVERIFY(!QFile::exists(pdf));
        // Cancel in the file dialog leaves the dialog open and prints nothing.
        frm_Drucken n(DruckZielAusLogger(*f));
        n.cmb_Printer()->setCurrentText(PdfDruckerName());
        QVERIFY(!n.drucken());
        QVERIFY(!n.PrintSuccessfull);
    }

    void diagrammbericht_data() {
        QTest::addColumn<int>("bildHoeheMm"); // header picture
        QTest::addColumn<int>("bloecke");     // information blocks printed
        QTest::newRow("every source once") << 0 << 2;
        // Less than 100 mm left above the footer after the first block: the second is skipped.
        QTest::newRow("room for the picture") << 150 << 1;
    }
    void diagrammbericht() {
        QFETCH(int, bildHoeheMm);
        QFETCH(int, bloecke);
        u.start();
        DiagrammeVerdrahten();
        DruckVerdrahten();
        frm_Logger* a = u.oeffnen(u.datei(QStringLiteral("a.kv1"), 2, 50));
        frm_Logger* b = u.oeffnen(u.datei(QStringLiteral("b.kv1"), 1, 30));
        QVERIFY(a && b);
        frm_DiagrammOeffnen neu(true, 0);
        neu.btn_OK_Click();
        frm_Diagramm* d = DiagrammInSlot(neu.DiagrammIndex);
        QVERIFY(d);
        DruckEinstellungen e;
        e.OptionInfo = 1;
        e.OptionBemerkung = 0;
        if (bildHoeheMm > 0) {
            QImage bild(100, int(bildHoeheMm / 25.4 * 96), QImage::Format_RGB32);
            bild.setDotsPerMeterX(int(96 / 0.0254));
            bild.setDotsPerMeterY(int(96 / 0.0254));
            bild.fill(Qt::gray);
            e.KopfBildDatei = u.pfad(QStringLiteral("hoch.png"));
            QVERIFY(bild.save(e.KopfBildDatei));
        }
        QVERIFY(DruckEinstellungenSpeichern(e));
        const QString titel = d->MyName();
        frm_Drucken dlg(DruckZielAusDiagramm(*d));
        QVERIFY(dlg.findChild<QWidget*>(QStringLiteral("frm_TabellenBereich"))->isHidden());
        const QString pdf = u.pfad(QStringLiteral("diagramm.pdf"));
        QVERIFY(druckenNach(dlg, pdf));
        QVERIFY(dlg.PrintSuccessfull);
        QVERIFY(u.meldungen->gezeigt.isEmpty());
        QCOMPARE(d->MyName(), titel); // the title is back after printing the picture
        const QStringList seiten = pdfSeiten(pdf);
        QCOMPARE(seiten.size(), 1);
        QVERIFY(seiten[0].contains(titel));
        // Two series of window a, one of b: one block per window.
        QCOMPARE(int(seiten[0].count(LeseText(919))), bloecke);
        // A source's block starts with its window caption on a line of its own (the legend of the
        // drawn diagram names the files too, but beside the channel).
        auto eigeneZeile = [&](const QString& t) {
            for (const QString& z : seiten[0].split(u'\n'))
                if (z.trimmed() == t) return true;
            return false;
        };
        QVERIFY(eigeneZeile(a->Titel()));
        QCOMPARE(eigeneZeile(b->Titel()), bloecke == 2);
        QProcess p;
        p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf});
        QVERIFY(p.waitForFinished(30000));
        const int bilder = int(QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size()) - 2;
        QCOMPARE(bilder, bildHoeheMm > 0 ? 1 : 0);   // the header picture; the diagram is drawn, not pasted
        // The diagram's File menu reaches the same dialog through its hook.
        QVERIFY(bool(DiagrammDruckHaken()));
    }

    void kommentarUmbrechen_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("passt"); // the width is that of this text
        QTest::addColumn<QStringList>("zeilen");
        QTest::newRow("after the blank") << "alpha beta gamma" << "alpha beta ga" << QStringList{"alpha beta ", "gamma"};
        QTest::newRow("after the hyphen") << "alpha-beta gamma" << "alpha-be" << QStringList{"alpha-", "beta ", "gamma"};
        QTest::newRow("after the semicolon") << "ab;cd,ef.gh" << "ab;cd,e" << QStringList{"ab;cd,", "ef.gh"};
        QTest::newRow("no break character") << "abcdefghij" << "abcd" << QStringList{"abcd", "efgh", "ij"};
        QTest::newRow("own lines") << "kurz\r\nauch kurz" << "auch kurz und mehr" << QStringList{"kurz", "auch kurz"};
    }
    void kommentarUmbrechen() {
        QFETCH(QString, text);
        QFETCH(QString, passt);
        QFETCH(QStringList, zeilen);
        QPrinter p(QPrinter::HighResolution);
        p.setOutputFormat(QPrinter::PdfFormat);
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPointSize(8);
        const double breite = QFontMetricsF(font, &p).horizontalAdvance(passt) / (p.resolution() / 25.4);
        QCOMPARE(KommentarUmbrechen(text, breite + 0.01, font, p), zeilen);
    }
};

QTEST_MAIN(TestDruck)
#include "test_druck.moc"
