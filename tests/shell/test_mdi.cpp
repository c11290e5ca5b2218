/*
 * Qt Test suite for the MDI main window. Before each test, init resets the global state, the
 * action hooks and a throw-away settings directory, and starten builds a fresh MDI whose timer is
 * stopped so that tests call its tick handler by hand. Logger windows are FakeLogger objects made
 * through the LoggerFensterErzeugen hook and kept in fakes by slot, so tests can set their
 * replies, durations and states. Data-file opens are only recorded in geoeffnet. cleanup lifts any
 * close refusal before closing the window, then flushes deferred deletes so that no frame outlives
 * its test.
 */
#include "FakeLogger.h"
#include "shell/core/Codepage.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_ConfigSprache.h"
#include <QPointer>
#include "shell/ui/frm_WaitProgress.h"
#include <QProgressBar>
#include "support/Skript.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace kv;

class TestMDI : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Installed anew in each init; its gezeigt list records the message boxes a test shows, so
    // tests count and inspect them instead of clicking them away.
    std::shared_ptr<SkriptMeldungen> meldungen;
    // Built by starten and reset in cleanup, so every test starts from an unconstructed main
    // window.
    std::unique_ptr<MDI> mdi;
    // Guarded: a window closed during a test is deleted with its frame, and cleanup must not touch it.
    QHash<int, QPointer<FakeLogger>> fakes;
    // Paths handed to the DatendateiOeffnen hook, in call order; tests compare it to see which
    // files would have been opened.
    QStringList geoeffnet;

    // roh is a raw command line as built by RohBefehlszeile, with quoted arguments joined by tabs;
    // andere marks a second instance, which zweiteInstanzOeffnetNichts shows opens no files.
    void starten(const QString& roh = QString(), bool andere = false) {
        mdi = std::make_unique<MDI>();
        mdi->starten(roh, andere);
        mdi->timer().stop();   // the tests drive the ticks themselves
    }
    // NeuesLoggerfenster makes its window through the hook set in init, so fakes already holds the
    // FakeLogger for the returned slot. LoggerButtonsAus follows it, and pollRhythmusUndPausen
    // then finds AktivesLoggerFenster equal to the new window's index.
    FakeLogger* loggerOeffnen(qint16 adresse, bool datei = false) {
        const int slot = NeuesLoggerfenster(QStringLiteral("L"), adresse, 0);
        FakeLogger* f = fakes.value(slot);
        f->datei = datei;
        mdi->LoggerButtonsAus();
        return f;
    }
    // Delivers pending deleteLater events, so a closed frame is really gone, its slot free and its
    // QPointer null before the next check.
    void aufraeumen() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private slots:
    // Runs before every test. The English language key is written up front so that starten shows
    // no language dialog; ersterStartFragtSprache deletes it to force one. G and Aktionen are
    // replaced with default values so that no flag or hook from an earlier test leaks in.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->path());
        Speicher::Schreiben(kApp, "International", "Language", "ENG");
        meldungen = SkriptMeldungen::installieren();
        G = GlobalerZustand{};
        Aktionen() = ShellAktionen{};
        fakes.clear();
        geoeffnet.clear();
        Aktionen().LoggerFensterErzeugen = [this](int slot) {
            auto* f = new FakeLogger(slot);
            fakes.insert(slot, f);
            return f;
        };
        Aktionen().DatendateiOeffnen = [this](const QString& p) { geoeffnet << p; };
        // An empty function undoes the fixed clock that automatischTrennen installs.
        SetzeJetztFunktion({});
    }
    // Closing needs every live fake to allow it, or a window left refusing, as in
    // schliessenVerweigertBleibtOffen, would keep the MDI open; QPointers of already deleted
    // loggers are skipped.
    void cleanup() {
        if (mdi) {
            for (FakeLogger* f : std::as_const(fakes))
                if (f) f->schliessenVerweigern = false;
            mdi->close();
            mdi.reset();
        }
        aufraeumen();
        SetzeJetztFunktion({});
        Speicher::SetzeVerzeichnis(QString());
    }

    // Right after start, the English texts are in place, save and print are disabled with nothing
    // held, start, stop and read are hidden without a logger window, and no message has been
    // shown.
    void startMitTextenUndKnoepfen() {
        starten();
        QCOMPARE(mdi->windowTitle(), QStringLiteral("KORVEDAT"));
        QCOMPARE(mdi->dateiMenue()->title(), QStringLiteral("&File"));
        QVERIFY(!mdi->knopf("save")->isEnabled());
        QVERIFY(!mdi->knopf("print")->isEnabled());
        for (const char* id : {"start", "stop", "read"}) QVERIFY(!mdi->knopf(id)->isVisible());
        QCOMPARE(mdi->knopf("read")->toolTip(), QStringLiteral("read logger data"));
        QCOMPARE(G.FehlerPraefix, QStringLiteral("Error "));
        QVERIFY(G.ProgrammVersion.startsWith(u'V'));
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    void befehlszeileOeffnetDateien() {
        // Only the first path opens: the .kvf is not a data file, and /d.kv1 is the third
        // argument, beyond the two that DatendateienAusBefehlszeile looks at.
        starten(QStringLiteral("\"/a b/x.kv1\"\t\"/c.kvf\"\t\"/d.kv1\""));
        QCOMPARE(geoeffnet, QStringList{"/a b/x.kv1"});
    }

    void zweiteInstanzOeffnetNichts() {
        starten(QStringLiteral("\"/a b/x.kv1\""), true);
        QVERIFY(geoeffnet.isEmpty());
    }

    // Boundary rows: bus version 535 shows one information message and 536 none.
    void alteBusVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("meldungen");
        QTest::newRow("535") << 535 << 1;
        QTest::newRow("536") << 536 << 0;
    }
    void alteBusVersion() {
        QFETCH(int, version);
        QFETCH(int, meldungen);
        Aktionen().BusVersion = [version] { return version; };
        starten();
        QCOMPARE(this->meldungen->gezeigt.size(), meldungen);
        if (meldungen) {
            QCOMPARE(this->meldungen->gezeigt[0].text, LeseText(701));
            QCOMPARE(this->meldungen->gezeigt[0].knoepfe, MB_ICONINFORMATION + MB_FOREGROUND);
        }
    }

    void ersterStartFragtSprache() {
        Speicher::SchluesselLoeschen(kApp, "International", "Language");
        // The zero-delay timer fires inside the modal event loop of the language dialog that
        // starten opens. It checks that the main window is not shown yet and picks button 3, which
        // makes starten go on in Czech.
        QTimer::singleShot(0, this, [] {
            auto* dlg = qobject_cast<frm_ConfigSprache*>(QApplication::activeModalWidget());
            QVERIFY(dlg);
            QVERIFY(!QApplication::topLevelWidgets().contains(MDI::instanz()) || !MDI::instanz()->isVisible());
            dlg->btn_Language(3)->click();   // Czech
        });
        starten();
        QCOMPARE(Speicher::Lesen(kApp, "International", "Language"), QStringLiteral("CZ"));
        QCOMPARE(SprachBasis(), int(Tschechisch));
        QCOMPARE(mdi->dateiMenue()->title(), RohText(3100));
        // SprachBasis is global, so it is set back to English for the tests that follow.
        SetzeSprachBasis(Englisch);
    }

    // The code page of data files is chosen in the language dialog (not at the first start, when
    // nothing can be read yet) and counts at once; "automatic" removes the stored choice.
    void codepageImSprachdialog() {
        // The first-start dialog, made with true, has no code-page box at all.
        QVERIFY(!frm_ConfigSprache(true).cmb_Codepage());
        frm_ConfigSprache dlg(false);
        QComboBox* c = dlg.cmb_Codepage();
        QVERIFY(c);
        QCOMPARE(c->count(), 3);
        // Entry 0 carries 0, the automatic choice, and is labelled with the code page taken from
        // the environment.
        QCOMPARE(c->currentData().toInt(), 0);
        QCOMPARE(c->itemText(0), LeseText(1259).arg(CodepageAusUmgebung()));
        // Choosing an entry writes the setting and changes DateiCodepage at once, with no OK step.
        c->setCurrentIndex(c->findData(1250));
        QCOMPARE(Speicher::Lesen(kApp, "International", "Codepage"), QStringLiteral("1250"));
        QCOMPARE(DateiCodepage(), 1250);
        frm_ConfigSprache wieder(false);
        QCOMPARE(wieder.cmb_Codepage()->currentData().toInt(), 1250);
        wieder.cmb_Codepage()->setCurrentIndex(0);
        QVERIFY(!Speicher::Vorhanden(kApp, "International", "Codepage"));
    }

    void spracheSpaeterWechseln_data() {
        QTest::addColumn<int>("knopf");
        QTest::addColumn<QString>("gespeichert");
        QTest::addColumn<int>("meldungen");
        // Button 2 while German is active stores FRA and shows one notice; button 0 is German
        // itself, so nothing is written and nothing is shown.
        QTest::newRow("French while German") << 2 << "FRA" << 1;
        QTest::newRow("same language") << 0 << "DEU" << 0;
    }
    void spracheSpaeterWechseln() {
        QFETCH(int, knopf);
        QFETCH(QString, gespeichert);
        QFETCH(int, meldungen);
        Speicher::Schreiben(kApp, "International", "Language", "DEU");
        SetzeSprachBasis(Deutsch);
        const QString dateiVorher = Speicher::Lesen(kApp, "International", "Language");
        frm_ConfigSprache dlg(false);
        dlg.btn_Language(knopf)->click();
        QCOMPARE(Speicher::Lesen(kApp, "International", "Language"), meldungen ? gespeichert : dateiVorher);
        QCOMPARE(this->meldungen->gezeigt.size(), meldungen);
        // In the language just chosen, French here.
        if (meldungen) QCOMPARE(this->meldungen->gezeigt[0].text, LeseTextIn(Franzoesisch, 700));
        QCOMPARE(SprachBasis(), int(Deutsch));   // only after a restart
        SetzeSprachBasis(Englisch);
    }

    // mnu_DEnde_Click emits beendenAngefordert only once FensterOffen is false. The frame has to
    // be closed and its deferred delete flushed first.
    void endeNurOhneKindfenster() {
        starten();
        QSignalSpy spy(mdi.get(), &MDI::beendenAngefordert);
        FakeLogger* f = loggerOeffnen(5);
        mdi->mnu_DEnde_Click();
        QCOMPARE(spy.count(), 0);
        f->schliessenVerweigern = false;
        Fenstertabellen::instanz().loggerRahmen(f->MyIndex())->close();
        aufraeumen();
        QVERIFY(!FensterOffen());
        mdi->mnu_DEnde_Click();
        QCOMPARE(spy.count(), 1);
    }

    void schliessenVerweigertBleibtOffen() {
        starten();
        // A file window that refuses to close makes the main window's close return false, and
        // everything stays open.
        FakeLogger* f = loggerOeffnen(kDateiAdresse, true);
        f->schliessenVerweigern = true;
        QVERIFY(!mdi->close());
        QVERIFY(mdi->isVisible());
        QVERIFY(FensterOffen());
    }

    void fensterzustandGespeichert() {
        // State 2 is restored as maximised; closing writes both State and SizeX back unchanged.
        Speicher::Schreiben(kApp, "MDI Settings", "SizeX", "8000");
        Speicher::Schreiben(kApp, "MDI Settings", "State", "2");
        starten();
        QVERIFY(mdi->isMaximized());
        QVERIFY(mdi->close());
        QCOMPARE(Speicher::Lesen(kApp, "MDI Settings", "State"), QStringLiteral("2"));
        QCOMPARE(Speicher::Lesen(kApp, "MDI Settings", "SizeX"), QStringLiteral("8000"));
        mdi.reset();
        Speicher::Schreiben(kApp, "MDI Settings", "State", "1");   // minimised is never restored
        starten();
        QVERIFY(!mdi->isMinimized());
        QVERIFY(!mdi->isMaximized());
    }

    // A tick with MeldungOffen or PauseLesenStoppen set polls nothing at all. Fourteen free ticks
    // then give fourteen polls and two value displays.
    void pollRhythmusUndPausen() {
        starten();
        FakeLogger* f = loggerOeffnen(5);
        QCOMPARE(mdi->AktivesLoggerFenster, qint16(f->MyIndex()));
        G.MeldungOffen = true;
        mdi->Timer_Timer();
        QCOMPARE(f->abfragen, 0);
        G.MeldungOffen = false;
        G.PauseLesenStoppen = true;
        mdi->Timer_Timer();
        QCOMPARE(f->abfragen, 0);
        G.PauseLesenStoppen = false;
        for (int i = 0; i < 14; ++i) mdi->Timer_Timer();
        QCOMPARE(f->abfragen, 14);
        QCOMPARE(f->anzeigen, 2);   // every seventh poll shows the values
        FakeLogger* datei = loggerOeffnen(kDateiAdresse, true);
        mdi->Timer_Timer();
        QCOMPARE(datei->abfragen, 0);   // file windows are not polled
    }

    // A logger that gives no answer while a remote link is open is closed on the next tick. The
    // line is checked once and the connection cut once. Once the deferred delete runs, its slot is
    // free, and with no logger window left AktivesLoggerFenster becomes 256.
    void fehlgeschlageneAbfrageSchliesstFenster() {
        int geprueft = 0, getrennt = 0;
        Aktionen().LeitungPruefen = [&] { return ++geprueft, -1; };
        Aktionen().VerbindungTrennen = [&] { ++getrennt; };
        starten();
        FakeLogger* f = loggerOeffnen(5);
        const int slot = f->MyIndex();
        G.SchnittstelleBelegt = G.FernverbindungOffen = true;
        f->antwortet = false;
        mdi->Timer_Timer();
        aufraeumen();
        QVERIFY(Fenstertabellen::instanz().loggerFrei(slot));
        QCOMPARE(geprueft, 1);
        QCOMPARE(getrennt, 1);
        mdi->LoggerButtonsAus();
        QCOMPARE(mdi->AktivesLoggerFenster, qint16(256));
    }

    // Three slow windows share the 380 ms budget; the one where time ran out comes first next tick.
    void langsameFensterVerhungernNicht() {
        starten();
        QList<FakeLogger*> l{loggerOeffnen(1), loggerOeffnen(2), loggerOeffnen(3)};
        for (FakeLogger* f : l) f->dauerMs = 200;
        // Trace with 200 ms per poll: the first tick polls two windows, since 400 ms exceeds 380,
        // and leaves the third; the second tick starts with the third. After four ticks each
        // window has two polls.
        mdi->Timer_Timer();
        QCOMPARE(l[0]->abfragen + l[1]->abfragen, 2);
        QCOMPARE(l[2]->abfragen, 0);
        mdi->Timer_Timer();
        QCOMPARE(l[2]->abfragen, 1);
        mdi->Timer_Timer();
        mdi->Timer_Timer();
        for (FakeLogger* f : l) QCOMPARE(f->abfragen, 2);
    }

    void automatischTrennen() {
        int geschlossen = 0;
        Aktionen().SchnittstelleSchliessen = [&] {
            ++geschlossen;
            G.FernverbindungOffen = false;
        };
        starten();
        // Serial dates count days, so seconds are divided by 86400. Begun 125 s ago shows
        // 00:02:05, and idle for 59 s out of 60 leaves 1 sec with no disconnect.
        const double t0 = SerialAusDatum(2026, 5, 4, 10, 0, 0);
        SetzeJetztFunktion([t0] { return t0; });
        G.FernverbindungOffen = G.SchnittstelleBelegt = G.AutoTrennen = true;
        G.AutoTrennenSekunden = 60;
        G.VerbindungsName = "Station";
        G.VerbindungsBeginn = t0 - 125 / 86400.0;
        G.LetzteAktivitaet = t0 - 59 / 86400.0;
        mdi->Timer_Timer();
        QCOMPARE(geschlossen, 0);
        QCOMPARE(mdi->panel(3)->text(), QStringLiteral("connected to Station: 00:02:05"));
        QCOMPARE(mdi->panel(4)->text(), QStringLiteral("automatically disconnect after 1 sec"));
        // A click into the main window counts as activity.
        QTest::mouseClick(mdi->mdiBereich()->viewport(), Qt::LeftButton);
        QCOMPARE(G.LetzteAktivitaet, t0);
        // Idle for 61 s passes the 60 s limit: the interface is closed once, and one message is
        // shown whose text starts with text 792 and a line break.
        G.LetzteAktivitaet = t0 - 61 / 86400.0;
        mdi->Timer_Timer();
        QCOMPARE(geschlossen, 1);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QVERIFY(meldungen->gezeigt[0].text.startsWith(LeseText(792) + u'\n'));
    }

    // sichtbar holds the visibility of start, stop and read as three characters. Clear is enabled
    // only in the halted and stopped-with-records rows, diagram only in the file row with held
    // data, and save and print follow gehalten > 0.
    void knopfRegeln_data() {
        QTest::addColumn<bool>("datei");
        QTest::addColumn<bool>("aktiv");
        QTest::addColumn<bool>("angehalten");
        QTest::addColumn<int>("imSpeicher");
        QTest::addColumn<int>("gehalten");
        QTest::addColumn<QString>("sichtbar");   // start stop read, as 0/1
        QTest::addColumn<bool>("loeschen");
        QTest::addColumn<bool>("diagramm");
        QTest::newRow("recording, nothing read") << false << true << false << 0 << 0 << "110" << false << false;
        QTest::newRow("recording with records") << false << true << false << 50 << 0 << "111" << false << false;
        QTest::newRow("halted with data") << false << true << true << 50 << 0 << "101" << true << false;
        // A stopped logger whose memory still holds records can be cleared as well.
        QTest::newRow("stopped with data") << false << false << false << 50 << 0 << "101" << true << false;
        QTest::newRow("stopped, empty") << false << false << false << 0 << 0 << "100" << false << false;
        QTest::newRow("file window with data") << true << false << false << 0 << 10 << "000" << false << true;
    }
    void knopfRegeln() {
        QFETCH(bool, datei);
        QFETCH(bool, aktiv);
        QFETCH(bool, angehalten);
        QFETCH(int, imSpeicher);
        QFETCH(int, gehalten);
        QFETCH(QString, sichtbar);
        QFETCH(bool, loeschen);
        QFETCH(bool, diagramm);
        starten();
        FakeLogger* f = loggerOeffnen(datei ? kDateiAdresse : 3, datei);
        f->aktiv = aktiv;
        f->angehalten = angehalten;
        f->imSpeicher = imSpeicher;
        f->gehalten = gehalten;
        // CheckMDIMenues takes its state from the active subwindow, so the fake's frame is made
        // active first.
        mdi->mdiBereich()->setActiveSubWindow(Fenstertabellen::instanz().loggerRahmen(f->MyIndex()));
        mdi->CheckMDIMenues();
        QCOMPARE(mdi->knopf("start")->isVisible(), sichtbar[0] == u'1');
        QCOMPARE(mdi->knopf("stop")->isVisible(), sichtbar[1] == u'1');
        QCOMPARE(mdi->knopf("read")->isVisible(), sichtbar[2] == u'1');
        QCOMPARE(mdi->knopf("clear")->isEnabled(), loeschen);
        QCOMPARE(mdi->knopf("diagram")->isEnabled(), diagramm);
        QCOMPARE(mdi->knopf("save")->isEnabled(), gehalten > 0);
        QCOMPARE(mdi->knopf("print")->isEnabled(), gehalten > 0);
    }

    void letzteDateienImMenue() {
        starten();
        // The newest entry comes first, and the ampersand path is kept as it is in the action
        // data; with two files remembered, the third menu entry stays hidden.
        LetzteDateiMerken("/d/1.kv1");
        LetzteDateiMerken("/d/2 & 3.kv1");
        const auto eintraege = mdi->letzteDateiEintraege();
        QVERIFY(eintraege[0]->isVisible());
        QVERIFY(eintraege[1]->isVisible());
        QVERIFY(!eintraege[2]->isVisible());
        QCOMPARE(eintraege[0]->data().toString(), QStringLiteral("/d/2 & 3.kv1"));
        // Entry 1 holds the older file, /d/1.kv1.
        eintraege[1]->trigger();
        QCOMPARE(geoeffnet, QStringList{"/d/1.kv1"});
        G.LeseVorgangAktiv = true;   // nothing opens while a readout runs
        eintraege[0]->trigger();
        QCOMPARE(geoeffnet.size(), 1);
    }

    void fortschrittsfenster() {
        starten();
        frm_WaitProgress& p = frm_WaitProgress::instanz();
        p.show();
        // Pressing cancel sets Cancel, and hiding the button clears Cancel again, so a stale press
        // cannot carry over to the next use.
        p.setShowCancel(true);
        QVERIFY(p.btn_Cancel()->isVisible());
        QVERIFY(!p.Cancel);
        p.btn_Cancel()->click();
        QVERIFY(p.Cancel);
        p.setShowCancel(false);
        QVERIFY(!p.Cancel);
        QVERIFY(!p.btn_Cancel()->isVisible());

        // The remaining-work line takes room only while it has a text: no empty strip below the bar.
        QVERIFY(!p.lbl_Rest()->isVisible());
        // QTRY is used because the size follows layout events. The window may end at most 12 px
        // below the progress bar while the remaining-work label is hidden.
        QTRY_VERIFY(p.height() <= p.ProgressBar()->geometry().bottom() + 1 + 12);
        const int kompakt = p.height();
        p.lbl_Rest()->setText(QStringLiteral("noch 3 min"));
        QTRY_VERIFY(p.lbl_Rest()->isVisible());
        QTRY_VERIFY(p.height() > kompakt);
        QVERIFY(p.lbl_Rest()->geometry().bottom() < p.height());
        p.lbl_Rest()->setText(QString());
        QTRY_COMPARE(p.height(), kompakt);
        QVERIFY(!p.lbl_Rest()->isVisible());
        // After entladen, geladen reports no instance.
        frm_WaitProgress::entladen();
        QVERIFY(!frm_WaitProgress::geladen());
    }
};

QTEST_MAIN(TestMDI)
#include "test_mdi.moc"
