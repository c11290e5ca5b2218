// The archive in the program: File > Save to archive from a logger window, File > Open from
// archive into a window like a file window, and the archive chosen in the configuration.

#include "archive/ArchiveSettings.h"
#include "archive/ui/ArchiveSettingsDialog.h"
#include "archive/ui/ArchiveWiring.h"
#include "archive/ui/OpenFromArchiveDialog.h"
#include "data/LoggerDaten.h"
#include "loggerfenster/Umgebung.h"
#include "shell/core/ZeitBasis.h"
#include "support/XlsxLesen.h"
#include "verbindungen/FakePasswortSpeicher.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QTreeWidget>

using namespace kv;
using namespace kv::archive;

namespace {
// Runs f on the next modal dialog of type D once it is shown.
template <class D> void beiDialog(std::function<void(D*)> f) {
    // The zero-delay timer has to be queued before the action that opens the dialog is triggered.
    // That trigger blocks in the dialog's modal loop, and the timer fires inside that loop, while
    // the dialog is already shown.
    QTimer::singleShot(0, [f] {
        D* d = qobject_cast<D*>(QApplication::activeModalWidget());
        // If no active modal widget of type D exists, every top-level widget is scanned for a
        // visible one. If neither search finds a dialog, f is not called.
        if (!d) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if ((d = qobject_cast<D*>(w)) && w->isVisible()) break;
        }
        if (d) f(d);
    });
}
} // namespace

// Each test slot calls starten() first, and cleanup() calls u.ende() after it, so every slot runs
// against a fresh environment with the archive configured.
class TestArchiveUi : public QObject {
    Q_OBJECT
    Umgebung u;
    // The SQLite address that starten() saves as the configured archive; the save and open menu
    // actions use it.
    QString archiv;

    // The archive is wired before the language change, so the archive actions exist when the main
    // window sets its texts. The URL is then saved as the configured archive, and the password
    // lookup reports that no password is known.
    void starten() {
        u.start();
        // The program wires its subsystems before the main window sets its texts.
        wireArchive();
        // Resending LanguageChange makes the main window set its texts again, including those of
        // the archive actions that menues() compares with texts 1415 and 1416.
        QEvent sprache(QEvent::LanguageChange);
        QApplication::sendEvent(u.mdi.get(), &sprache);
        archiv = QStringLiteral("sqlite:") + u.pfad("archiv.sqlite");
        QVERIFY(saveArchiveUrl(archiv));
        setPasswordLookup([](const QString&, QString&) { return false; });
    }

private slots:
    void cleanup() { u.ende(); }

    void menues() {
        starten();
        QAction* oeffnen = u.mdi->aktion("mnu_DArchivOeffnen");
        QVERIFY(oeffnen && oeffnen->isVisible());
        QCOMPARE(oeffnen->text(), LeseText(1416));
        QVERIFY(u.mdi->aktion("mnu_KArchiv")->isVisible());
        // A file with 2 series of 50 records; the logger window it opens must offer saving to the
        // archive as well as the main window's archive entries.
        frm_Logger* f = u.oeffnen(u.datei("a.kv1", 2, 50));
        QVERIFY(f);
        QCOMPARE(f->aktion("mnu_DArchivSpeichern")->text(), LeseText(1415));
        QVERIFY(f->aktion("mnu_DArchivSpeichern")->isEnabled());
        QVERIFY(f->aktion("mnu_DArchivOeffnen")->isVisible());
        QVERIFY(f->aktion("mnu_KArchiv")->isVisible());
    }

    void speichernUndOeffnen() {
        starten();
        const QString datei = u.datei("a.kv1", 3, 500);
        frm_Logger* f = u.oeffnen(datei);
        QVERIFY(f);
        // The file holds 3 series × 500 records, so the first save reports 1500 values new, 0
        // present and 0 conflicts.
        f->aktion("mnu_DArchivSpeichern")->trigger();
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(2007).arg(datei, LeseTextZahl(2004, 1500), LeseTextZahl(2005, 0), LeseTextZahl(2006, 0)));
        QCOMPARE(u.meldungen->gezeigt[0].knoepfe, MB_OK + MB_ICONINFORMATION);
        // Saving the same data again finds all 1500 values already present and adds none, so the
        // second message swaps the first two counts.
        f->aktion("mnu_DArchivSpeichern")->trigger();
        QCOMPARE(u.meldungen->gezeigt[1].text, LeseText(2007).arg(datei, LeseTextZahl(2004, 0), LeseTextZahl(2005, 1500), LeseTextZahl(2006, 0)));

        // Open from archive: the logger, records 101..400 of it.
        const LoggerDaten& original = f->Daten();
        // Registered before the menu action, for the reason given in beiDialog. The dialog must
        // list exactly the one logger just saved.
        beiDialog<OpenFromArchiveDialog>([&original](OpenFromArchiveDialog* d) {
            QCOMPARE(d->lst_Logger()->topLevelItemCount(), 1);
            d->chk_Alle()->setChecked(false);
            // The logger's standard time is converted to clock time, then marked as UTC without
            // moving its fields. The date editors therefore show the clock time as it is, with no
            // further zone conversion.
            auto uhr = [](double t) {
                QDateTime x = DatumZeitAusSerial(NormalzeitZuOrtszeit(t));
                x.setTimeZone(QTimeZone::utc());
                return x;
            };
            // From record 101 to record 400 inclusive gives the 300 records checked below, with
            // record i of the new window equal to record i + 100 of the original.
            d->txb_Von()->setDateTime(uhr(original.P_Daten_T(101)));
            d->txb_Bis()->setDateTime(uhr(original.P_Daten_T(400)));
            d->accept();
        });
        u.mdi->aktion("mnu_DArchivOeffnen")->trigger();
        Umgebung::aufraeumen();
        QCOMPARE(u.fenster().size(), 2);
        frm_Logger* g = u.fenster().last();
        QVERIFY2(g->Titel().startsWith(LeseText(1414).arg("32012345")), qPrintable(g->Titel()));
        QVERIFY(g->P_DatenDatei());
        QVERIFY(!g->Geaendert());
        const LoggerDaten& d = g->Daten();
        QCOMPARE(d.P_Daten_Datensaetze(), 300);
        QCOMPARE(d.P_Daten_Serien(), 3);
        for (qint32 i = 1; i <= 300; ++i)
            for (int s = 1; s <= 3; ++s) QCOMPARE(d.P_Daten_Y(s, i), original.P_Daten_Y(s, i + 100));
        QCOMPARE(d.MyName(), original.MyName());
        // It has no file behind it: saving asks for a name instead of writing under its caption.
        u.dialoge->speichernAntworten.enqueue(u.pfad("aus-archiv.kv1"));
        QCOMPARE(g->Speichern(), 0);
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        QVERIFY(u.dialoge->aufrufe[0].speichern);
        QCOMPARE(g->Titel(), u.pfad("aus-archiv.kv1"));
    }

    // File > Export of a window opened from the archive carries the UTC column the archive's own
    // export has; a file window's export does not. Read back from the workbook by openpyxl, in
    // Berlin, with records across the start of summer time.
    void exportAusArchiv_data() {
        QTest::addColumn<bool>("ausArchiv");
        QTest::newRow("window from the archive") << true;
        QTest::newRow("file window") << false;
    }
    void exportAusArchiv() {
        QFETCH(bool, ausArchiv);
        starten();
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("the time zone database (tzdata) has no Europe/Berlin");
        // The zone source is fixed to Berlin, so NormalzeitEinordnen below splits times by
        // Berlin's rules whatever the system zone is.
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
        // The export settings hook is replaced by one that returns true for every window, so File
        // > Export goes straight to the save dialog.
        Haken().ExportEinstellungen = [](frm_Logger&) { return true; };
        frm_Logger* f = u.oeffnen(u.datei("a.kv1", 2, 50));
        QVERIFY(f);
        f->aktion("mnu_DArchivSpeichern")->trigger();
        // Accepting with the defaults opens everything archived, the 50 records saved just before.
        beiDialog<OpenFromArchiveDialog>([](OpenFromArchiveDialog* d) { d->accept(); });
        u.mdi->aktion("mnu_DArchivOeffnen")->trigger();
        Umgebung::aufraeumen();
        QCOMPARE(u.fenster().size(), 2);
        // Both rows open the archive window first, so the window count is 2 in each case. Only the
        // window that is exported differs.
        frm_Logger* g = ausArchiv ? u.fenster().last() : f;
        QCOMPARE(g->AusArchiv(), ausArchiv);
        QCOMPARE(g->Daten().P_Daten_Datensaetze(), 50);

        const QString ziel = u.pfad(QStringLiteral("export.xlsx"));
        u.dialoge->speichernAntworten.enqueue(ziel);
        g->aktion("mnu_DExport")->trigger();
        const QJsonArray mappe = XlsxLesen(ziel);
        QVERIFY2(mappe.size() == 1, "openpyxl (python3-openpyxl) did not read the workbook");
        const QJsonArray zeilen = mappe[0].toObject()[QStringLiteral("rows")].toArray();
        const int titel = XlsxZeileMit(zeilen, LeseText(908));
        QVERIFY(titel > 0);
        const QStringList kopf = XlsxTexte(zeilen[titel].toArray());
        // The UTC column (text 1958) sits after the record number and the clock time. It moves the
        // first value column from index 2 to index 3.
        QCOMPARE(kopf.contains(LeseText(1958)), ausArchiv);
        const int w1 = int(kopf.indexOf(QStringLiteral("Raum 1"))), w2 = int(kopf.indexOf(QStringLiteral("Raum 2")));
        QCOMPARE(w1, ausArchiv ? 3 : 2);
        QVERIFY(w2 > w1);

        const LoggerDaten& d = g->Daten();
        // Record i is in row titel + 1 + i, so record 1 is two rows below the title row. Record 50
        // is row titel + 51, giving titel + 52 rows in all.
        QCOMPARE(zeilen.size(), titel + 2 + 50);
        int sommer = 0;
        for (qint32 i = 1; i <= 50; ++i) {
            const QJsonArray z = zeilen[titel + 1 + i].toArray();
            QCOMPARE(z[0].toObject()[QStringLiteral("n")].toInt(), i);
            const Zeitpunkt p = NormalzeitEinordnen(d.P_Daten_T(i));
            QCOMPARE(z[1].toObject()[QStringLiteral("d")].toString(), DatumZeitAusSerial(p.ort).toString(Qt::ISODate).left(19));
            if (ausArchiv)
                QCOMPARE(z[2].toObject()[QStringLiteral("d")].toString(), DatumZeitAusSerial(p.utc).toString(Qt::ISODate).left(19));
            // An offset of 7200 seconds is UTC + 2, Berlin's summer time. Records with it are
            // counted to prove the series crosses the change.
            if (p.versatz == 7200) ++sommer;
            for (const auto& [s, w] : {std::pair{1, w1}, std::pair{2, w2}}) {
                // An error value leaves its cell empty, its text in the column beside.
                const double y = d.P_Daten_Y(s, i);
                // Values above FehlerwertgrenzeExport are error values.
                if (y > FehlerwertgrenzeExport) {
                    QVERIFY(z[w].isNull());
                    QCOMPARE(z[w + 1].toObject()[QStringLiteral("s")].toString(), FehlerwertText(y));
                } else {
                    QCOMPARE(z[w].toObject()[QStringLiteral("n")].toDouble(), y);
                }
            }
        }
        // Both sides of the change are in the file: a clock column equal to UTC would have failed.
        QVERIFY(sommer > 0 && sommer < 50);
    }

    void leeresUndKaputtesArchiv() {
        starten();
        // Nothing has been saved yet, so the configured archive holds no data, and opening shows
        // only message 1443.
        openFromArchive();
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(1443));
        QFile kaputt(u.pfad("kaputt.sqlite"));
        QVERIFY(kaputt.open(QIODevice::WriteOnly));
        // 8192 bytes of 'x' are not a SQLite file. Saving into it must fail with a critical
        // message and leave its size unchanged.
        kaputt.write(QByteArray(8192, 'x'));
        kaputt.close();
        QVERIFY(saveArchiveUrl(QStringLiteral("sqlite:") + u.pfad("kaputt.sqlite")));
        frm_Logger* f = u.oeffnen(u.datei("a.kv1", 1, 5));
        f->aktion("mnu_DArchivSpeichern")->trigger();
        QCOMPARE(u.meldungen->gezeigt.size(), 2);
        QVERIFY2(u.meldungen->gezeigt[1].text.contains(LeseText(1405).arg(QString())), qPrintable(u.meldungen->gezeigt[1].text));
        QCOMPARE(u.meldungen->gezeigt[1].knoepfe, MB_OK + MB_ICONCRITICAL);
        // The file is left alone.
        QCOMPARE(QFileInfo(u.pfad("kaputt.sqlite")).size(), 8192);
    }

    // The configuration keeps the address in the settings and the password in the credential store.
    void konfiguration() {
        starten();
        // The fake store receives the password. It is removed again at the end of the slot, so
        // later tests do not see it.
        auto passwoerter = FakePasswortSpeicher::installieren();
        {
            ArchiveSettingsDialog d;
            QVERIFY(d.opt_SQLite()->isChecked());
            QCOMPARE(QDir::fromNativeSeparators(d.txb_Datei()->text()), u.pfad("archiv.sqlite"));
            QVERIFY(!d.txb_Server()->isEnabled());
            d.opt_PostgreSQL()->setChecked(true);
            QVERIFY(d.txb_Server()->isEnabled());
            QVERIFY(!d.txb_Datei()->isEnabled());
            // With PostgreSQL chosen but no server typed, OK refuses. The dialog stays unconfirmed
            // and shows exactly one message.
            d.ok(); // no server typed yet
            QVERIFY(!d.Bestaetigt);
            QCOMPARE(u.meldungen->gezeigt.size(), 1);
            d.txb_Server()->setText("db.site");
            d.txb_Port()->setValue(5433);
            d.txb_Datenbank()->setText("archiv");
            d.txb_Benutzer()->setText("anna");
            d.txb_Passwort()->setText("Geheim-42");
            d.ok();
            QVERIFY(d.Bestaetigt);
        }
        // The stored address carries user, host, port and database but no password. The password
        // is found only in the fake store under passwordKey, and the settings file must not
        // contain it.
        const QString url = QStringLiteral("postgresql://anna@db.site:5433/archiv");
        QCOMPARE(configuredArchiveUrl(), url);
        QCOMPARE(passwoerter->von(passwordKey(parseArchiveUrl(url))), QStringLiteral("Geheim-42"));
        QFile ini(Speicher::Dateipfad(kApp));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        QVERIFY(!ini.readAll().contains("Geheim-42"));
        {
            // Shown again: the password is not shown, and an empty field keeps the stored one.
            ArchiveSettingsDialog d;
            QVERIFY(d.opt_PostgreSQL()->isChecked());
            QCOMPARE(d.txb_Server()->text(), QStringLiteral("db.site"));
            QCOMPARE(d.txb_Port()->value(), 5433);
            // The password field opens empty. Confirming with it empty must keep the stored
            // password, which the check after the block confirms.
            QVERIFY(d.txb_Passwort()->text().isEmpty());
            d.ok();
        }
        QCOMPARE(passwoerter->von(passwordKey(parseArchiveUrl(url))), QStringLiteral("Geheim-42"));
        SetzePasswortSpeicher(nullptr);
    }
};

QTEST_MAIN(TestArchiveUi)
#include "test_archive_ui.moc"
