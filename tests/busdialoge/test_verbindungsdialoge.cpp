// The connection dialog in both modes, the password dialog, the single-logger cable, the wiring
// into the main window (start-up without connections, the demo bus, the automatic disconnect, the
// library version check) and one whole run through a pseudo-terminal served by sentrax-sim.

#include "BusDialogFixture.h"

#include "bus/dialoge/frm_ConfigAnschluss.h"
#include "bus/dialoge/frm_LoggerOeffnen.h"
#include "bus/dialoge/frm_Password.h"
#include "bus/ui/CL_Connections.h"
#include "bus/ui/CL_Logger.h"
#include "bus/verbindungen/VerbindungsListe.h"
#include "shell/core/Einstellungen.h"
#include "shell/ui/MDI.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace kv;

namespace {

// Scenario with a simulated clock from a fixed start, a modem dialled on demand, and two loggers
// at bus addresses 1 and 2 with one channel each; tests that connect with it expect two loggers
// found and windows at addresses 1 and 2.
const QByteArray kZwei =
    R"({"uhr":{"simuliert":true,"start":"2026-12-01T08:00:00"},"modem":{"beiBedarf":true},
    "logger":[{"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"Cold store"}]},
              {"id":"01200002","adresse":2,"kanaele":[{"bezeichner":"Freezer"}]}]})";

} // namespace

// Qt Test calls init before and cleanup after every test slot, so each test starts from a freshly
// set-up fixture fx and leaves it torn down again.
class TestVerbindungsdialoge : public QObject {
    Q_OBJECT
    BusDialogFixture fx;

    // Stores one connection through a freshly loaded list, with index -1 adding a new entry; only
    // modem connections get a dial number, and a refused change yields a default Verbindung, whose
    // value the callers here never check.
    Verbindung anlegen(const QString& name, const QString& port, int umsetzer, bool modem = false) {
        Verbindung v;
        v.Name = name;
        v.Port = port;
        v.Umsetzer = umsetzer;
        v.IstModem = modem;
        v.Rufnummer = modem ? QStringLiteral("0301234") : QString();
        VerbindungsListe l;
        l.Laden();
        const VerbindungsAenderung a = l.Uebernehmen(-1, v);
        return a.ok() ? a.neu : Verbindung{};
    }

    // Runs the connection dialog in connect mode; the search dialog that follows is closed with OK
    // once its search is done (or cancelled when `ok` is false).
    QStringList verbindenUndSuchen(bool ok = true) {
        // The dialog handler must be registered before exec, because exec blocks; the first lambda
        // waits until the search has found at least one logger, and the second runs against that
        // dialog.
        QStringList gesehen;
        BusDialogFixture::beiDialog<frm_LoggerOeffnen>(
            [](frm_LoggerOeffnen* d) { return d->LoggerAnzahl != 0; },
            [&gesehen, ok](frm_LoggerOeffnen* d) {
                // The logger list is 1-based, from 1 up to and including Anzahl().
                for (int i = 1; i <= d->cl_Logger()->Anzahl(); ++i)
                    gesehen << d->cl_Logger()->Text(i);
                // Both branches end the search dialog, so the connect dialog's exec below can
                // return.
                ok ? d->btn_OK()->click() : d->btn_Cancel()->click();
            });
        Wachhund w;
        // true selects connect mode; false, as in modi, selects configure mode.
        frm_ConfigAnschluss dlg(true);
        dlg.exec();
        return gesehen;
    }

private slots:
    // Registered once for the whole run, before any test opens a port.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void init() { fx.einrichten(); }
    void cleanup() { fx.aufraeumen(); }

    // Each row names the mode and the text ids expected for title and OK button; the Cancel text
    // is the same in both modes, and the list is editable only when configuring.
    void modi_data() {
        QTest::addColumn<bool>("verbinden");
        QTest::addColumn<int>("titel");
        QTest::addColumn<int>("ok");
        QTest::newRow("connect") << true << 20 << 220;
        QTest::newRow("configure") << false << 21 << 200;
    }
    void modi() {
        QFETCH(bool, verbinden);
        QFETCH(int, titel);
        QFETCH(int, ok);
        frm_ConfigAnschluss leer(verbinden);
        QCOMPARE(leer.windowTitle(), OhneKuerzel(LeseText(titel)));
        QCOMPARE(leer.btn_OK()->text(), LeseText(ok));
        QCOMPARE(leer.btn_Cancel()->text(), LeseText(201));
        QCOMPARE(leer.CL_Connections_()->Bearbeitbar(), !verbinden);
        QVERIFY(!leer.btn_OK()->isEnabled()); // nothing to choose yet
        // a connection added in the dialog enables OK at once
        Verbindung v;
        v.Name = QStringLiteral("Lab");
        // Index -1 adds the connection as a new entry; a true result means it was taken.
        QVERIFY(leer.CL_Connections_()->Uebernehmen(-1, v));
        QVERIFY(leer.btn_OK()->isEnabled());
        // The version text is expected even with no connection configured.
        QVERIFY(!ConnVersionsText().isEmpty());
    }

    // A renamed connection carries its stored last-logger list to the new name, and deleting it
    // drops the list; LetzteLoggerLesen returns -1 when no list exists and otherwise the number of
    // stored loggers, here 1.
    void listenereignisseFolgenDenLoggerlisten() {
        anlegen(QStringLiteral("Lab"), QStringLiteral("3"), 0);
        LetzteLoggerSpeichern(
            {LetzterLogger{1, QStringLiteral("T"), 0x01200001, true, {QStringLiteral("a")}}},
            QStringLiteral("Lab"));
        frm_ConfigAnschluss dlg(false);
        // This first selection is overwritten below; only the one made by Auswaehlen is used.
        Verbindung v = dlg.CL_Connections_()->Gewaehlte();
        QVERIFY(dlg.CL_Connections_()->Auswaehlen(QStringLiteral("Lab")));
        v = dlg.CL_Connections_()->Gewaehlte();
        v.Name = QStringLiteral("Cellar");
        // Passing the selected index replaces that entry instead of adding one, which is what
        // moves the list from "Lab" to "Cellar".
        QVERIFY(dlg.CL_Connections_()->Uebernehmen(dlg.CL_Connections_()->GewaehlterIndex(), v));
        QList<LetzterLogger> l;
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Lab"), l), -1);
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Cellar"), l), 1);
        QVERIFY(dlg.CL_Connections_()->Loeschen(dlg.CL_Connections_()->GewaehlterIndex(), false));
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Cellar"), l), -1);
        // With the only connection deleted nothing is selectable, so OK is disabled again, as at
        // the start of modi.
        QVERIFY(!dlg.btn_OK()->isEnabled());
    }

    // With exactly one connection, connect mode opens it at once and searches; each list line
    // starts with the logger id and a space.
    void eineVerbindungWirdSofortGeoeffnet() {
        anlegen(QStringLiteral("Lab"), fx.szenario(kZwei), 1);
        const QStringList gesehen = verbindenUndSuchen();
        QCOMPARE(gesehen.size(), 2);
        QVERIFY(gesehen[0].startsWith(QStringLiteral("01200001 ")));
        // The map's values are the bus addresses of the open device windows; its keys are window
        // slots, as einzelloggerKabel shows.
        QCOMPARE(fx.offeneGeraete().values(), (QList<int>{1, 2}));
        // Matches the converter type 1 passed to anlegen.
        QCOMPARE(G.Umsetzertyp, 1);
        QVERIFY(G.SchnittstelleBelegt);
        QVERIFY(!G.PauseVerbinden);
        QVERIFY(fx.meldungen->gezeigt.isEmpty());
        // with device windows open, Connect goes straight to the search dialog of that connection
        QList<int> anzahl;
        // This handler accepts any search dialog at once and records how many loggers it lists
        // before cancelling.
        BusDialogFixture::beiDialog<frm_LoggerOeffnen>([](frm_LoggerOeffnen*) { return true; },
                                                       [&anzahl](frm_LoggerOeffnen* d) {
                                                           anzahl << d->LoggerAnzahl;
                                                           d->btn_Cancel()->click();
                                                       });
        Wachhund w;
        frm_ConfigAnschluss dlg(true);
        dlg.exec();
        QCOMPARE(anzahl, QList<int>{2}); // the stored list, no new search
        QVERIFY(G.SchnittstelleBelegt);  // the windows still use the connection
    }

    void nichtGefundenZurueckZurListe() {
        // OK finds a ticked logger gone; Cancel on that message brings the list back, still modal
        anlegen(QStringLiteral("Lab"), fx.szenario(kZwei), 1);
        int wiederGezeigt = 0;
        BusDialogFixture::beiDialog<frm_LoggerOeffnen>(
            [](frm_LoggerOeffnen* d) { return d->LoggerAnzahl > 0; },
            [this, &wiederGezeigt](frm_LoggerOeffnen* d) {
                // Muting address 1 before clicking OK makes the ticked logger 1 fail to answer
                // when its window is to be opened.
                fx.bus().stummeAdresse(1);
                // The queued answer is used by the next message box, so the not-found message
                // returns Cancel instead of blocking.
                fx.meldungen->antwortQueue << ID_CANCEL;
                // Registered before the click, because the message and the reshown list both
                // appear while the click is being handled.
                BusDialogFixture::beiDialog<frm_LoggerOeffnen>(
                    [](frm_LoggerOeffnen* z) { return z->isVisible(); },
                    [&wiederGezeigt](frm_LoggerOeffnen* z) {
                        ++wiederGezeigt;
                        z->btn_Cancel()->click();
                    });
                d->btn_OK()->click();
            });
        Wachhund w;
        frm_ConfigAnschluss dlg(true);
        dlg.exec();
        QCOMPARE(wiederGezeigt, 1);
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        QVERIFY(fx.meldungen->gezeigt[0].text.startsWith(LeseText(729)));
        QVERIFY(fx.offeneGeraete().isEmpty()); // the list came back before logger 2 was opened
        // Cancelling the reshown list also frees the interface.
        QVERIFY(!G.SchnittstelleBelegt);
    }

    void abbrechenDerSucheSchliesstVerbindung() {
        anlegen(QStringLiteral("Lab"), fx.szenario(kZwei), 1);
        verbindenUndSuchen(false);
        QVERIFY(fx.offeneGeraete().isEmpty());
        QVERIFY(!G.SchnittstelleBelegt);
        // Cancel in the search closes the line completely, so the simulator check is false as
        // well.
        QVERIFY(!sentrax::TestSimulator());
    }

    void okOhneGeoeffnetesFensterSchliesstVerbindung() {
        anlegen(QStringLiteral("Lab"), fx.szenario(kZwei), 1);
        // With the window factory cleared, OK opens nothing, and the connection is closed just as
        // on Cancel.
        Aktionen().LoggerFensterErzeugen = nullptr; // no window can be made
        verbindenUndSuchen(true);
        QVERIFY(fx.offeneGeraete().isEmpty());
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(!sentrax::TestSimulator());
    }

    void einzelloggerKabel_data() {
        QTest::addColumn<QByteArray>("szenario");
        // Any other value is the id of the text that must begin the warning.
        QTest::addColumn<int>("text"); // 0: a window at address 1
        QTest::newRow("logger answers")
            << QByteArray(R"({"umsetzer":9,"logger":[{"id":"13200001","adresse":1}]})") << 0;
        QTest::newRow("nothing on the cable") << QByteArray(R"({"umsetzer":9})") << 729;
    }
    void einzelloggerKabel() {
        QFETCH(QByteArray, szenario);
        QFETCH(int, text);
        anlegen(QStringLiteral("Cable"), fx.szenario(szenario), 9);
        Wachhund w;
        frm_ConfigAnschluss dlg(true);
        dlg.exec(); // one connection: opened at once, no search dialog
        if (text == 0) {
            QCOMPARE(fx.offeneGeraete().values(), QList<int>{1});
            const int slot = fx.offeneGeraete().firstKey();
            // The window title is the logger id, a space and the device type text for that id.
            QCOMPARE(fx.fenster[slot]->windowTitle(),
                     QStringLiteral("13200001 ") + GeraetetypText(0x13200001));
            QVERIFY(G.SchnittstelleBelegt);
        } else {
            QCOMPARE(fx.meldungen->gezeigt.size(), 1);
            // The warning joins four texts, each followed by a carriage return, and shows OK and
            // Cancel with a warning icon.
            QCOMPARE(fx.meldungen->gezeigt[0].text, LeseText(729) + u'\r' + LeseText(751) + u'\r' +
                                                        LeseText(752) + u'\r' + LeseText(753) + u'\r');
            QCOMPARE(fx.meldungen->gezeigt[0].knoepfe, MB_OKCANCEL + MB_ICONWARNING);
            QVERIFY(!G.SchnittstelleBelegt);
        }
        // The connect pause flag is cleared whether or not a logger answered.
        QVERIFY(!G.PauseVerbinden);
    }

    void passwortGespeichertAngebotenEntfernt() {
        const QString port =
            fx.szenario(R"({"umsetzer":1,"modem":{"passwort":"s3cret"},"logger":[{"id":"01200001"}]})");
        // Each call registers the password handler, opens "Remote" through the scenario port and
        // returns the result; on success (0) the interface is closed again, so the next call logs
        // in afresh.
        auto waehlen = [&](std::function<void(frm_Password*)> eingabe) {
            BusDialogFixture::beiDialog<frm_Password>([](frm_Password*) { return true; }, eingabe);
            Wachhund w;
            QString nummer = QStringLiteral("1");
            const int r = VerbindungOeffnen(port, 1, nummer, QStringLiteral("Remote"), false, 5);
            if (r == 0) SchnittstelleSchliessen();
            return r;
        };
        // first time: nothing offered; the typed password is kept
        QCOMPARE(waehlen([](frm_Password* d) {
                     QVERIFY(!d->chk_SavePassword()->isChecked());
                     QVERIFY(d->txb_Password()->text().isEmpty());
                     QCOMPARE(d->txb_Password()->echoMode(), QLineEdit::Password);
                     d->txb_Password()->setText(QStringLiteral("s3cret"));
                     d->chk_SavePassword()->setChecked(true);
                     d->btn_OK()->click();
                 }),
                 0);
        // The password is stored under the connection name, not under the port.
        QCOMPARE(fx.passwoerter->von(QStringLiteral("Remote")), QStringLiteral("s3cret"));
        // second time: offered, all selected; unticking forgets it (Enter acts as OK)
        QCOMPARE(waehlen([](frm_Password* d) {
                     QVERIFY(d->chk_SavePassword()->isChecked());
                     QCOMPARE(d->txb_Password()->text(), QStringLiteral("s3cret"));
                     QCOMPARE(d->txb_Password()->selectedText(), QStringLiteral("s3cret"));
                     d->chk_SavePassword()->setChecked(false);
                     // Return in the password field acts as OK; since saving is now unticked, the
                     // stored password is removed.
                     QTest::keyClick(d->txb_Password(), Qt::Key_Return);
                 }),
                 0);
        QVERIFY(!fx.passwoerter->hat(QStringLiteral("Remote")));
        // a wrong password is refused with the library's text, and the line is closed
        QCOMPARE(waehlen([](frm_Password* d) {
                     QVERIFY(!d->chk_SavePassword()->isChecked());
                     d->txb_Password()->setText(QStringLiteral("wrong"));
                     d->btn_OK()->click();
                 }),
                 -57);
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        // The message starts with text 702 and a space, followed by the library's own text.
        QVERIFY(fx.meldungen->gezeigt[0].text.startsWith(LeseText(702) + u' '));
        // After the refused login both the remote line and the simulator are closed.
        QVERIFY(!G.FernverbindungOffen && !sentrax::TestSimulator());
        // Cancel ends the login the same way
        QCOMPARE(waehlen([](frm_Password* d) { d->btn_Cancel()->click(); }), -57);
        QVERIFY(!G.SchnittstelleBelegt);
    }

    // The dialog names its connection; without a credential store the box is greyed and says why;
    // a store that refuses is told after the login, which goes on.
    void passwortOhneSpeicher() {
        const QString port =
            fx.szenario(R"({"umsetzer":1,"modem":{"passwort":"s3cret"},"logger":[{"id":"01200001"}]})");
        auto waehlen = [&](std::function<void(frm_Password*)> eingabe) {
            BusDialogFixture::beiDialog<frm_Password>([](frm_Password*) { return true; }, eingabe);
            Wachhund w;
            QString nummer = QStringLiteral("1");
            const int r = VerbindungOeffnen(port, 1, nummer, QStringLiteral("Remote"), false, 5);
            if (r == 0) SchnittstelleSchliessen();
            return r;
        };
        // Without a credential store the save box is disabled and unticked, its tooltip gives text
        // 1302, and the login still succeeds without any message.
        fx.passwoerter->vorhanden = false;
        QCOMPARE(waehlen([](frm_Password* d) {
                     QCOMPARE(d->windowTitle(), OhneKuerzel(LeseText(7)) + QStringLiteral(": Remote"));
                     QVERIFY(!d->chk_SavePassword()->isEnabled());
                     QVERIFY(!d->chk_SavePassword()->isChecked());
                     QCOMPARE(d->chk_SavePassword()->toolTip(), LeseText(1302));
                     d->txb_Password()->setText(QStringLiteral("s3cret"));
                     d->btn_OK()->click();
                 }),
                 0);
        QVERIFY(fx.meldungen->gezeigt.isEmpty());

        fx.passwoerter->vorhanden = true;
        // With a store that fails to write, the login still returns 0, and exactly one message,
        // text 1303, follows it.
        fx.passwoerter->schreibenScheitert = true;
        QCOMPARE(waehlen([](frm_Password* d) {
                     QVERIFY(d->chk_SavePassword()->isEnabled());
                     d->txb_Password()->setText(QStringLiteral("s3cret"));
                     d->chk_SavePassword()->setChecked(true);
                     d->btn_OK()->click();
                 }),
                 0);
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        QCOMPARE(fx.meldungen->gezeigt[0].text, LeseText(1303));
    }

    // Starting the main window with no connection configured first shows the configure dialog
    // (text 21), before the window is visible; after Cancel the interface button stays enabled.
    void startOhneVerbindungFragtZuerst() {
        QStringList titel;
        bool hauptfensterSichtbar = true;
        BusDialogFixture::beiDialog<frm_ConfigAnschluss>(
            [](frm_ConfigAnschluss*) { return true; },
            [&](frm_ConfigAnschluss* d) {
                titel << d->windowTitle();
                hauptfensterSichtbar = MDI::instanz() && MDI::instanz()->isVisible();
                d->btn_Cancel()->click();
            });
        Wachhund w;
        MDI mdi;
        mdi.starten(QString(), false);
        // The periodic timer is stopped so that no tick runs on its own; the tests that need ticks
        // call Timer_Timer themselves.
        mdi.timer().stop();
        QCOMPARE(titel, QStringList{OhneKuerzel(LeseText(21))});
        QVERIFY(!hauptfensterSichtbar);
        QVERIFY(mdi.knopf(QStringLiteral("interface"))->isEnabled());
        mdi.close();
    }

    // DemoVerbindungSicherstellen creates the demo connection once and returns the same name on
    // later calls; its port is "DEMO".
    void demoVerbindung() {
        QCOMPARE(AnzahlVerbindungen(), 0);
        const QString name = DemoVerbindungSicherstellen();
        QCOMPARE(name, QStringLiteral("Demo bus"));
        QCOMPARE(DemoVerbindungSicherstellen(), name);
        QCOMPARE(AnzahlVerbindungen(), 1);
        VerbindungsListe l;
        l.Laden();
        QCOMPARE(l.Eintraege()[0].Port, QStringLiteral("DEMO"));
        // with the demo bus configured, the first Connect searches it and lists its loggers
        const QStringList gesehen = verbindenUndSuchen(false);
        QVERIFY2(gesehen.size() >= 8, qPrintable(gesehen.join(u',')));
        QVERIFY(gesehen.contains(QStringLiteral("38100001 ") + GeraetetypText(0x38100001)));
    }

    void alteBibliothekWirdGemeldet_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("meldungen");
        // The older version value is expected to give one message (text 701); the newer one gives
        // none.
        QTest::newRow("535") << 0x0217 << 1;
        QTest::newRow("536") << 0x0218 << 0;
    }
    void alteBibliothekWirdGemeldet() {
        QFETCH(int, version);
        QFETCH(int, meldungen);
        anlegen(QStringLiteral("Lab"), QStringLiteral("3"), 1);
        // Replaces the library's version query, so the main window sees the row's value at
        // start-up.
        Bibliothek().GetVersionNumber = [version] { return version; };
        MDI mdi;
        mdi.starten(QString(), false);
        mdi.timer().stop();
        QCOMPARE(fx.meldungen->gezeigt.size(), meldungen);
        if (meldungen) QCOMPARE(fx.meldungen->gezeigt[0].text, LeseText(701));
        // The version text follows the value returned by the replaced query.
        QCOMPARE(Aktionen().BusVersionText(),
                 meldungen ? QStringLiteral("DLL-Version 2.17") : QStringLiteral("DLL-Version 2.18"));
        mdi.close();
    }

    void automatischesTrennen() {
        anlegen(QStringLiteral("Lab"), QStringLiteral("3"), 1);
        MDI mdi;
        mdi.starten(QString(), false);
        mdi.timer().stop();
        // Times are serial dates in days, so one second is 1/86400; t0 + 59/86400 is 59 s after
        // t0.
        const double t0 = SerialAusDatumZeit(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        double jetzt = t0;
        SetzeJetztFunktion([&jetzt] { return jetzt; });
        const QString port = fx.szenario(kZwei);
        QString nummer = QStringLiteral("1");
        QCOMPARE(VerbindungOeffnen(port, 1, nummer, QStringLiteral("Remote"), true, 1), 0);
        // Parented to the main window but deleted by hand at the end, after the checks on its
        // visibility.
        frm_LoggerOeffnen* such = new frm_LoggerOeffnen(QStringLiteral("Remote"), &mdi);
        such->show();
        jetzt = t0 + 59.0 / 86400.0;
        // At 59 s the line is still open and panel 4 shows text 409.
        mdi.Timer_Timer();
        QVERIFY(G.FernverbindungOffen);
        QVERIFY(mdi.panel(4)->text().startsWith(LeseText(409)));
        jetzt = t0 + 62.0 / 86400.0;
        // At 62 s the line has gone, so the idle limit here lies between 59 and 62 s.
        mdi.Timer_Timer();
        // Restoring the clock before the checks means a failing check, which returns early, leaves
        // no fake clock behind.
        SetzeJetztFunktion({});
        QVERIFY(!G.FernverbindungOffen && !G.SchnittstelleBelegt);
        QVERIFY(!sentrax::TestSimulator());
        QVERIFY(!such->isVisible()); // the search dialog went with the line
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        // Exactly one message is shown, beginning with text 792.
        QVERIFY(fx.meldungen->gezeigt[0].text.startsWith(LeseText(792)));
        delete such;
        mdi.close();
    }

    // A readout that keeps the line busy, and an answer given in a dialog, are activity: the idle
    // timer of the dial-up line starts again from them.
    void automatischesTrennenNurImLeerlauf_data() {
        QTest::addColumn<int>("fall");   // 0 readout running, 1 question answered at 50 s, 2 idle
        QTest::addColumn<bool>("offen");
        QTest::newRow("readout running") << 0 << true;
        QTest::newRow("question answered") << 1 << true;
        QTest::newRow("idle") << 2 << false;
    }
    void automatischesTrennenNurImLeerlauf() {
        QFETCH(int, fall);
        QFETCH(bool, offen);
        anlegen(QStringLiteral("Lab"), QStringLiteral("3"), 1);
        MDI mdi;
        mdi.starten(QString(), false);
        mdi.timer().stop();
        const double t0 = SerialAusDatumZeit(QDateTime(QDate(2026, 12, 1), QTime(9, 0)));
        double jetzt = t0;
        SetzeJetztFunktion([&jetzt] { return jetzt; });
        QString nummer = QStringLiteral("1");
        QCOMPARE(VerbindungOeffnen(fx.szenario(kZwei), 1, nummer, QStringLiteral("Remote"), true, 1), 0);
        // A running readout is flagged before any tick, so both ticks find the line busy.
        if (fall == 0) G.LeseVorgangAktiv = true;
        if (fall == 1) {
            jetzt = t0 + 50.0 / 86400.0;
            // The queued ID_NO answers the question below at 50 s; that answer restarts the idle
            // time, so the ticks at 62 and 90 s see only 12 and 40 s idle, both under the limit.
            fx.meldungen->antwortQueue.enqueue(ID_NO);
            QCOMPARE(Meldung(LeseText(733), MB_YESNO + MB_ICONQUESTION, QString()), int(ID_NO));
        }
        // In the idle case the line has been idle for 62 s at this tick and is closed; the tick at
        // 90 s adds no second message, so exactly one is counted.
        jetzt = t0 + 62.0 / 86400.0;
        mdi.Timer_Timer();
        jetzt = t0 + 90.0 / 86400.0;
        mdi.Timer_Timer();
        // The flag is cleared before the checks so that it cannot carry into the next test.
        G.LeseVorgangAktiv = false;
        SetzeJetztFunktion({});
        QCOMPARE(G.FernverbindungOffen, offen);
        int getrennt = 0;
        for (const auto& m : fx.meldungen->gezeigt) getrennt += m.text.startsWith(LeseText(792)) ? 1 : 0;
        QCOMPARE(getrennt, offen ? 0 : 1);
        // Closes a line that stayed open, so cleanup starts from a closed interface.
        if (G.SchnittstelleBelegt) SchnittstelleSchliessen();
        mdi.close();
    }

    void schnittstellenmenueFolgtVerbindung() {
        anlegen(QStringLiteral("Lab"), fx.szenario(kZwei), 1);
        MDI mdi;
        mdi.starten(QString(), false);
        mdi.timer().stop();
        QVERIFY(mdi.knopf(QStringLiteral("interface"))->isEnabled());
        verbindenUndSuchen();
        QCOMPARE(fx.offeneGeraete().size(), 2);
        // While device windows use the connection, both the interface button and the menu command
        // are disabled.
        QVERIFY(!mdi.knopf(QStringLiteral("interface"))->isEnabled());
        QVERIFY(!mdi.aktion(QStringLiteral("mnu_KSchnittstelle"))->isEnabled());
        QVERIFY(mdi.panel(3)->text().endsWith(QStringLiteral("(SX3000)")));
        // the last device window closes: the connection goes and the commands come back
        for (int s : fx.offeneGeraete().keys())
            Fenstertabellen::instanz().loggerRahmen(s)->close();
        // Runs pending deferred deletions, so the closed windows are gone before
        // CheckSchnittstelle looks for any window still using the line.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        mdi.CheckSchnittstelle();
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(mdi.knopf(QStringLiteral("interface"))->isEnabled());
        QVERIFY(mdi.aktion(QStringLiteral("mnu_KSchnittstelle"))->isEnabled());
        mdi.close();
    }

    // Writes a scenario file, starts the simulator program named by SENTRAX_SIM, and takes its
    // first output line as the path of the device node to connect through.
    void ganzerWegUeberPseudoterminal() {
#ifndef SENTRAX_SIM
        QSKIP("built without pseudo-terminals (KV_WITH_PTY off)");
#else
        QProcess p;
        const QString pfad = fx.dir->filePath(QStringLiteral("pty.json"));
        {
            QFile f(pfad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(
                R"({"umsetzer":1,"logger":[{"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"Cold store"}]},
                {"id":"01210001","adresse":3,"kanaele":[{"bezeichner":"A"},{"bezeichner":"B"}]}]})");
        }
        p.setProgram(QStringLiteral(SENTRAX_SIM));
        p.setArguments({QStringLiteral("--scenario"), pfad});
        p.start();
        QVERIFY(p.waitForStarted(5000));
        // A read may deliver only part of the line, so the test waits until a whole line is there;
        // each wait fails the test after 5 s.
        while (!p.canReadLine())
            QVERIFY(p.waitForReadyRead(5000));
        const QString knoten = QString::fromLocal8Bit(p.readLine()).trimmed();
        // The path is expected to be absolute; otherwise the text read is shown in the failure.
        QVERIFY2(knoten.startsWith(u'/'), qPrintable(knoten));
        SetzeBusUhr({}); // real time on a real line
        anlegen(QStringLiteral("Serial"), knoten, 1);
        const QStringList gesehen = verbindenUndSuchen();
        // The simulator is stopped after the search; the checks below read only state recorded
        // during it.
        p.kill();
        p.waitForFinished(3000);
        QCOMPARE(gesehen, (QStringList{QStringLiteral("01200001 ") + GeraetetypText(0x01200001),
                                       QStringLiteral("01210001 ") + GeraetetypText(0x01210001)}));
        // The windows opened are at addresses 1 and 3, the two loggers in the scenario file.
        QCOMPARE(fx.offeneGeraete().values(), (QList<int>{1, 3}));
        QList<LetzterLogger> l;
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Serial"), l), 2);
        // The second stored logger keeps both channel labels from the scenario, in their order.
        QCOMPARE(l[1].Labels, (QStringList{"A", "B"}));
        QCOMPARE(G.SchnittstellenText, knoten + QStringLiteral(" (SX3000)"));
#endif
    }
};

// QTEST_MAIN supplies main and the application object; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestVerbindungsdialoge)
#include "test_verbindungsdialoge.moc"
