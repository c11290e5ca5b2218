// File work of the logger window and its place in the main window: opening from the command line,
// the open dialog and the recent files; saving, save as with the check for files other windows
// show, the legacy format, closing with unsaved data, export, and the toolbar buttons.

#include "Umgebung.h"
#include "loggerfenster/KommentarSeite.h"
#include "shell/ui/frm_WaitProgress.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScopeGuard>

using namespace kv;

class TestLoggerfensterDatei : public QObject {
    Q_OBJECT
    Umgebung u;

    // Types at the end of the window's comment box with real key clicks, so the window sees a user
    // edit. The tests then rely on the data counting as changed, for example Geaendert() being
    // true or Save being possible.
    static void kommentarTippen(frm_Logger* f, const QString& text) {
        QPlainTextEdit* box = f->kommentarSeite()->txb_Kommentar();
        // The cursor goes to the end so the typed text is appended. After a reload, " neu" is
        // expected after the fixture's "zweite Zeile".
        box->moveCursor(QTextCursor::End);
        QTest::keyClicks(box, text);
    }

private slots:
    // Runs after every test function and every data row. Each test therefore calls u.start()
    // itself and gets a fresh main window.
    void cleanup() { u.ende(); }

    void befehlszeileUndLetzteDateien() {
        u.start(); // for the folder; the program then starts again with the command line
        const QString p = u.datei("mit blank.kv1", 2, 10);
        const QString anderer = u.datei("b.kv1", 1, 3);
        // The main window from start() is thrown away, and a new one is built after the clean-up.
        // Only the command line given below then decides which windows open.
        u.mdi->close();
        u.mdi.reset();
        Umgebung::aufraeumen();
        u.mdi = std::make_unique<MDI>();
        // The first path is quoted because it holds a blank. A tab separates it from the unquoted
        // second path, and only the quoted .kv1 path is expected to open.
        u.mdi->starten(u'"' + p + QStringLiteral("\"\t") + anderer, false);
        u.mdi->timer().stop();
        const QList<frm_Logger*> fenster = u.fenster();
        QCOMPARE(fenster.size(), 1); // only the quoted .kv1 path is opened
        frm_Logger* f = fenster.first();
        QCOMPARE(f->Titel(), p);
        QCOMPARE(f->Filename(), p);
        QCOMPARE(f->P_Daten_Datensaetze(), 10);
        QVERIFY(LetzteDateien().contains(p));
        // Every window lists the recent files; opening from that list opens the file.
        QAction* eintrag = f->findChild<QAction*>(QStringLiteral("mnu_DLetzteDatei1"));
        QVERIFY(eintrag && eintrag->isVisible());
        QCOMPARE(eintrag->data().toString(), LetzteDateien().value(0));
        // Saving another file puts it first, and the open window's list follows at once.
        const QString dritte = u.datei("c.kv1", 1, 2);
        QCOMPARE(eintrag->data().toString(), dritte);
        // Triggering the entry opens c.kv1 in a second window, placed last.
        eintrag->trigger();
        QCOMPARE(u.fenster().size(), 2);
        QCOMPARE(u.fenster().last()->Titel(), dritte);
    }

    void oeffnenDialogMitMehrerenDateien() {
        u.start();
        const QString a = u.datei("a.kv1", 1, 4);
        const QString b = u.datei("b.kv1", 2, 6);
        // One scripted answer holds two files. One dialog call is expected to open both windows.
        u.dialoge->oeffnenAntworten.enqueue({a, b});
        u.mdi->toolbarKlick(QStringLiteral("open"));
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        QCOMPARE(u.dialoge->aufrufe[0].titel, LeseText(5));
        QCOMPARE(u.dialoge->aufrufe[0].filter, LeseText(403));
        QCOMPARE(u.fenster().size(), 2);
        for (frm_Logger* f : u.fenster()) {
            // Every window opened from a file reports Basisadresse 256 in its slot status and has
            // its data file set.
            QCOMPARE(Fenstertabellen::instanz().status(f->MyIndex()).Basisadresse, qint16(256));
            QVERIFY(f->P_DatenDatei());
        }
        // A file that is already open is only brought forward.
        u.oeffnen(a);
        QCOMPARE(u.fenster().size(), 2);
        QCOMPARE(u.mdi->mdiBereich()->activeSubWindow(), u.fenster().first()->rahmen());
        // A file that does not exist: message, no window, out of the recent list.
        LetzteDateiMerken(u.pfad("weg.kv1"));
        // A missing file returns -1, shows message 719 and opens no window.
        QCOMPARE(DatendateiOeffnen(u.pfad("weg.kv1")), -1);
        QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(719));
        QVERIFY(!LetzteDateien().contains(u.pfad("weg.kv1")));
        QCOMPARE(u.fenster().size(), 2);
    }

    void kaputteDateiHinterlaesstKeinFenster() {
        u.start();
        const QString p = u.pfad("kaputt.kv1");
        // A valid 2-channel, 10-record file cut to 3000 bytes keeps its start but loses the
        // values. The open must then fail.
        QByteArray b = fixture::leseDatei(u.datei("heil.kv1", 2, 10));
        b.truncate(3000); // the values are missing
        QVERIFY(fixture::schreibeDatei(p, b));
        // Any non-zero result counts as a failed open here. Exactly one message is expected, and
        // afterwards no window may be left in the window tables.
        QVERIFY(DatendateiOeffnen(p) != 0);
        Umgebung::aufraeumen();
        QCOMPARE(u.fenster().size(), 0);
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QVERIFY(!Fenstertabellen::instanz().FensterOffen());
    }

    void speichernUndWiederOeffnenGleich() {
        u.start();
        const QString p = u.datei("s.kv1", 3, 25);
        const QByteArray vorher = fixture::leseDatei(p);
        frm_Logger* f = u.oeffnen(p);
        QVERIFY(f);
        // Saving unchanged data writes the same bytes.
        QCOMPARE(f->Speichern(), 0);
        QCOMPARE(fixture::leseDatei(p), vorher);
        kommentarTippen(f, QStringLiteral(" neu"));
        QVERIFY(f->SpeichernMoeglich());
        f->aktion("mnu_DSpeichern")->trigger();
        // A window showing a .kv1 file saves straight to its own path, so no dialog call is
        // recorded.
        QVERIFY(u.dialoge->aufrufe.isEmpty()); // a .kv1 window saves without asking
        QVERIFY(!f->Geaendert());
        QVERIFY(!f->aktion("mnu_DSpeichern")->isEnabled());
        const QByteArray nachher = fixture::leseDatei(p);
        // The saved bytes equal DateiAbbild of the window's data.
        QCOMPARE(nachher, DateiAbbild(f->Daten()));
        // Closing succeeds without a question because nothing is unsaved.
        QVERIFY(Umgebung::schliessen(f));
        frm_Logger* g = u.oeffnen(p);
        QVERIFY(g);
        QCOMPARE(g->Daten().Kommentar, QStringLiteral("Kühlraum\r\nzweite Zeile neu"));
        QCOMPARE(g->Daten().Werte(), fixture::beispiel(3, 25).Werte());
        QCOMPARE(g->Daten().MyName(), QStringLiteral("Fenster-Name"));
    }

    void speichernUnterAbgelehntWennAndereDateiOffen() {
        u.start();
        const QString a = u.datei("a.kv1", 1, 4);
        const QString b = u.datei("b.kv1", 1, 8);
        const QByteArray aVorher = fixture::leseDatei(a);
        frm_Logger* fa = u.oeffnen(a);
        frm_Logger* fb = u.oeffnen(b);
        QVERIFY(fa && fb);
        const QString c = u.pfad("c.kv1");
        // Two answers are queued. The first is a, which another window shows, so it is refused
        // with message 728. The second is c, which is accepted on the dialog's second call.
        u.dialoge->speichernAntworten << a << c;
        fb->aktion("mnu_DSpeichernUnter")->trigger();
        QCOMPARE(u.dialoge->aufrufe.size(), 2); // asked again after the refusal
        QCOMPARE(u.dialoge->aufrufe[0].titel, b + QStringLiteral(": ") + LeseText(6));
        QCOMPARE(u.dialoge->aufrufe[0].filter, LeseText(404));
        // The save dialog suggests the window's own file path.
        QCOMPARE(u.dialoge->aufrufe[0].verzeichnisOderVorschlag, u.pfad("b.kv1"));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(728));
        QCOMPARE(u.meldungen->gezeigt[0].titel, b);
        QCOMPARE(u.meldungen->gezeigt[0].knoepfe, MB_OK + MB_ICONWARNING);
        // The refused target a keeps its old bytes.
        QCOMPARE(fixture::leseDatei(a), aVorher);
        QCOMPARE(fb->Titel(), c);
        QCOMPARE(fb->Filename(), c);
        QCOMPARE(fixture::leseDatei(c), DateiAbbild(fb->Daten()));
        // Saving a window under its own name is no conflict.
        u.dialoge->speichernAntworten << c;
        QCOMPARE(fb->DateiSpeichernUnter(), 0);
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        // Cancel gives 2 and changes nothing.
        QCOMPARE(fb->DateiSpeichernUnter(), 2);
        QCOMPARE(fb->Titel(), c);
    }

    // A legacy .KVF file cannot be saved in place. Save asks for a name, suggesting the same base
    // name with .kv1, writes the current format, and leaves the legacy file untouched.
    void altdateiFragtBeimSpeichernNachNamen() {
        u.start();
        const QString alt = u.pfad("ALT.KVF");
        QVERIFY(fixture::schreibeDatei(alt, fixture::AltDatei{}.abbild()));
        frm_Logger* f = u.oeffnen(alt);
        QVERIFY(f);
        QCOMPARE(f->P_Daten_Datensaetze(), 3);
        kommentarTippen(f, QStringLiteral("x"));
        const QString neu = u.pfad("neu.kv1");
        u.dialoge->speichernAntworten << neu;
        f->aktion("mnu_DSpeichern")->trigger();
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        QVERIFY(u.dialoge->aufrufe[0].speichern);
        QCOMPARE(u.dialoge->aufrufe[0].verzeichnisOderVorschlag, u.pfad("ALT.kv1"));
        QCOMPARE(f->Titel(), neu);
        QVERIFY(!f->Geaendert());
        QCOMPARE(DateiTypErmitteln(neu), int(DateiAktuell));
        QCOMPARE(fixture::leseDatei(alt), fixture::AltDatei{}.abbild());
    }

    // Rows: the answer to the unsaved-data question, whether the file is a legacy one, and whether
    // the window stays open and the file changes. In the legacy row, Yes leads to a save dialog
    // with no answer queued. That counts as Cancel, so the window stays open.
    void schliessenMitUngespeichertenDaten_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("alteDatei");
        QTest::addColumn<bool>("offen");
        QTest::addColumn<bool>("gespeichert");
        QTest::newRow("cancel keeps the window") << int(ID_CANCEL) << false << true << false;
        QTest::newRow("no closes without saving") << int(ID_NO) << false << false << false;
        QTest::newRow("yes saves and closes") << int(ID_YES) << false << false << true;
        QTest::newRow("yes, legacy file, name not given") << int(ID_YES) << true << true << false;
    }
    void schliessenMitUngespeichertenDaten() {
        QFETCH(int, antwort);
        QFETCH(bool, alteDatei);
        QFETCH(bool, offen);
        QFETCH(bool, gespeichert);
        u.start();
        QString p;
        if (alteDatei) {
            p = u.pfad("x.kvf");
            QVERIFY(fixture::schreibeDatei(p, fixture::AltDatei{}.abbild()));
        } else {
            p = u.datei("x.kv1", 2, 30);
        }
        const QByteArray vorher = fixture::leseDatei(p);
        QList<int> serienEntfernt;
        // The hook records each slot whose series are taken out of the diagrams.
        Haken().DiagrammSerienEntfernen = [&serienEntfernt](int slot) { serienEntfernt << slot; };
        // The list is gone before a window that stays open is closed by the clean-up.
        const auto weg = qScopeGuard([] { Haken().DiagrammSerienEntfernen = {}; });
        frm_Logger* f = u.oeffnen(p);
        QVERIFY(f);
        // The slot is read before closing, because afterwards f may no longer exist.
        const int slot = f->MyIndex();
        kommentarTippen(f, QStringLiteral("geaendert"));
        // The answer is queued before closing, because the question is asked inside schliessen.
        u.meldungen->antwortQueue.enqueue(antwort);
        const bool zu = Umgebung::schliessen(f);
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(722));
        QCOMPARE(u.meldungen->gezeigt[0].knoepfe, MB_YESNOCANCEL + MB_ICONQUESTION);
        QCOMPARE(u.meldungen->gezeigt[0].titel, p);
        QCOMPARE(!zu, offen);
        // A slot counts as taken (not loggerFrei) exactly while its window is open.
        QCOMPARE(!Fenstertabellen::instanz().loggerFrei(slot), offen);
        if (offen) {
            QCOMPARE(u.fenster().size(), 1);
            QVERIFY(f->Geaendert());
            QVERIFY(f->Daten().Kommentar.endsWith(QStringLiteral("geaendert")));
            QCOMPARE(f->P_Daten_Datensaetze(), alteDatei ? 3 : 30);
        } else {
            QVERIFY(u.fenster().isEmpty());
        }
        // The file's bytes differ from before only in the row that saves.
        QCOMPARE(fixture::leseDatei(p) != vorher, gespeichert);
        // A window that goes takes its series out of every diagram; one that stays keeps them.
        QCOMPARE(serienEntfernt, offen ? QList<int>{} : QList<int>{slot});
    }

    void fehlgeschlagenesSpeichernHaeltDasFensterOffen() {
        u.start();
        // The file is saved into a subfolder, which is removed after opening so that the later
        // save has nowhere to write.
        QDir(u.dir->path()).mkdir(QStringLiteral("weg"));
        const QString p = u.datei("weg/f.kv1", 1, 5);
        frm_Logger* f = u.oeffnen(p);
        QVERIFY(f);
        kommentarTippen(f, QStringLiteral("!"));
        QVERIFY(QDir(u.pfad("weg")).removeRecursively()); // the folder is gone: saving must fail
        // Yes to the question makes the window try to save. The failure must keep it open, with a
        // second message: text 702 followed by a blank and titled LeseText(6).
        u.meldungen->antwortQueue.enqueue(ID_YES);
        QVERIFY(!Umgebung::schliessen(f));
        QCOMPARE(u.meldungen->gezeigt.size(), 2);
        QVERIFY(u.meldungen->gezeigt[1].text.startsWith(LeseText(702) + u' '));
        QCOMPARE(u.meldungen->gezeigt[1].titel, LeseText(6));
        QCOMPARE(u.fenster().size(), 1);
        QVERIFY(f->Geaendert());
    }

    void hauptfensterSchliessenFragtJedesFenster() {
        u.start();
        frm_Logger* f = u.oeffnen(u.datei("m.kv1", 1, 3));
        QVERIFY(f);
        kommentarTippen(f, QStringLiteral("!"));
        // Closing the main window asks the changed logger window. Cancel stops the whole close, so
        // close() returns false.
        u.meldungen->antwortQueue.enqueue(ID_CANCEL);
        QVERIFY(!u.mdi->close());
        QCOMPARE(u.fenster().size(), 1);
        QVERIFY(FensterOffen());
    }

    void toolbarFolgtDemAktivenFenster() {
        u.start();
        frm_Logger* f = u.oeffnen(u.datei("t.kv1", 1, 3));
        QVERIFY(f);
        QCOMPARE(u.mdi->mdiBereich()->activeSubWindow(), f->rahmen());
        QCOMPARE(u.mdi->LoggerIsActiveForm, qint16(f->MyIndex()));
        // A file window makes the main window hold 256 as AktivesLoggerFenster, the same value
        // file windows carry as Basisadresse.
        QCOMPARE(u.mdi->AktivesLoggerFenster, qint16(256));
        QVERIFY(!u.mdi->knopf("save")->isEnabled());
        // "print" follows the window's own print command: only with a print dialog to open.
        QVERIFY(!u.mdi->knopf("print")->isEnabled());
        // With a print hook set, CheckMDIMenues recomputes the buttons and "print" becomes
        // enabled.
        Haken().Drucken = [](frm_Logger&) {};
        u.mdi->CheckMDIMenues();
        QVERIFY(u.mdi->knopf("print")->isEnabled());
        QVERIFY(u.mdi->knopf("diagram")->isEnabled());
        // The device buttons are hidden while a file window is active.
        for (const char* id : {"start", "stop", "read"})
            QVERIFY(!u.mdi->knopf(id)->isVisible());
        kommentarTippen(f, QStringLiteral("!"));
        QVERIFY(u.mdi->knopf("save")->isEnabled());
        // The toolbar's save button saves the active window and disables itself again.
        u.mdi->toolbarKlick(QStringLiteral("save"));
        QVERIFY(!f->Geaendert());
        QVERIFY(!u.mdi->knopf("save")->isEnabled());
        // While the window is active the main menu bar shows the window's menus.
        QCOMPARE(u.mdi->menuBar()->actions().first()->menu(), f->Menues().first());
        // After the last window closes, the file buttons are disabled and the menu bar shows the
        // main window's own file menu again.
        QVERIFY(Umgebung::schliessen(f));
        QVERIFY(!u.mdi->knopf("save")->isEnabled());
        QVERIFY(!u.mdi->knopf("print")->isEnabled());
        QVERIFY(!u.mdi->knopf("diagram")->isEnabled());
        QCOMPARE(u.mdi->menuBar()->actions().first()->menu(), u.mdi->dateiMenue());
        // Cleared so later tests start without a print hook.
        Haken().Drucken = nullptr;
    }

    void lesevorgangSperrtDateibefehle() {
        u.start();
        frm_Logger* f = u.oeffnen(u.datei("r.kv1", 1, 3));
        QVERIFY(f);
        kommentarTippen(f, QStringLiteral("!"));
        // While a read is marked as running, Save and Open do nothing: the data stays changed and
        // no dialog is called. The flag is cleared before the checks, so a failing check cannot
        // leave it set.
        G.LeseVorgangAktiv = true;
        f->aktion("mnu_DSpeichern")->trigger();
        f->aktion("mnu_DOeffnen")->trigger();
        G.LeseVorgangAktiv = false;
        QVERIFY(f->Geaendert());
        QVERIFY(u.dialoge->aufrufe.isEmpty());
    }

    // Rows: whether the export settings are confirmed, the file answered in the save dialog (empty
    // means Cancel), and whether a CSV file must appear.
    void exportUeberDialogUndSpeicherdialog_data() {
        QTest::addColumn<bool>("bestaetigt");
        QTest::addColumn<QString>("antwort");
        QTest::addColumn<bool>("geschrieben");
        QTest::newRow("confirmed, file chosen") << true << "x.csv" << true;
        QTest::newRow("confirmed, save cancelled") << true << "" << false;
        QTest::newRow("settings cancelled") << false << "x.csv" << false;
    }
    void exportUeberDialogUndSpeicherdialog() {
        QFETCH(bool, bestaetigt);
        QFETCH(QString, antwort);
        QFETCH(bool, geschrieben);
        u.start();
        QStringList gefragt;
        // Stands in for the export settings dialog. It records which window asked and answers with
        // the row's choice.
        Haken().ExportEinstellungen = [bestaetigt, &gefragt](frm_Logger& f) {
            gefragt << f.Titel();
            return bestaetigt;
        };
        const QString p = u.datei("e.kv1", 1, 3);
        frm_Logger* f = u.oeffnen(p);
        QVERIFY(f);
        QVERIFY(f->aktion("mnu_DExport")->isEnabled());
        // A file name becomes a path in the test folder. An empty answer stays empty, so the
        // scripted save dialog is cancelled.
        if (!antwort.isEmpty()) antwort = u.pfad(antwort);
        u.dialoge->speichernAntworten << antwort;
        f->aktion("mnu_DExport")->trigger();
        QCOMPARE(gefragt, QStringList{p});
        // The save dialog is only shown after the settings are confirmed.
        QCOMPARE(u.dialoge->aufrufe.size(), bestaetigt ? 1 : 0);
        if (bestaetigt) {
            QCOMPARE(u.dialoge->aufrufe[0].filter, LeseText(1959));
            QCOMPARE(u.dialoge->aufrufe[0].titel, p);
            // The data's own name as a CSV file, next to the data file while no export folder is known.
            QCOMPARE(u.dialoge->aufrufe[0].verzeichnisOderVorschlag, u.pfad(QStringLiteral("e.csv")));
        }
        // A written export remembers its folder as the current output folder.
        if (geschrieben) QCOMPARE(AktuelleVerzeichnisse().ausgabe, u.dir->path());
        // Read back whether or not it was written. An empty result means no file was produced.
        const QByteArray text = fixture::leseDatei(u.pfad("x.csv"));
        QCOMPARE(!text.isEmpty(), geschrieben);
        // The export names the window it came from in its second line.
        if (geschrieben) QVERIFY(text.contains(p.toUtf8()));
        // Exporting must leave no progress window loaded.
        QVERIFY(!frm_WaitProgress::geladen());
    }
};

// Creates the application, runs each private slot in turn, and needs the moc include because the
// Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestLoggerfensterDatei)
#include "test_loggerfenster_datei.moc"
