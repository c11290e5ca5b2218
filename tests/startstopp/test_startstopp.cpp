// Starting, stopping and clearing recordings in a running main window on the simulated demo bus:
// what the loggers were sent, which questions came, and the state the simulated loggers are in.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Logger.h"
#include "device/StartStopp.h"
#include "loggerfenster/GeraeteSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/GeraetVerdrahten.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/device/StartStoppVerdrahten.h"
#include "loggerfenster/device/frm_LoggerLoeschen.h"
#include "loggerfenster/device/frm_LoggerStarten.h"
#include "loggerfenster/device/frm_LoggerStoppen.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/DemoBus.h"
#include "support/Skript.h"

#include <QAction>
#include <QTimeZone>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {
// One transmission seen by the wrapped SXTransmit: the address, the code and the value and integer
// arguments as they stood when the call came in, before the previous transmit function could write
// to them.
struct Gesendet {
    int adresse, code;
    double wert;
    qint32 zahl;
};
// Serial times count days, so a minute is 1/1440 of one; ten minutes ahead is Jetzt() + 10 *
// kMinute, and multiplying a serial by 86400 gives seconds.
constexpr double kMinute = 1.0 / 1440.0;
} // namespace

// Each test gets a fresh settings directory, a freshly wired main window and a demo bus whose
// clock only moves when a test advances it; every transmission to the loggers is recorded in
// gesendet so tests can check what was sent.
class TestStartStopp : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Scripted message boxes: gezeigt collects every box shown in order, and antwortQueue supplies
    // the answers in the order the questions come, so a test must queue them in that same order.
    std::shared_ptr<SkriptMeldungen> meldungen;
    // Scripted file dialogs: speichernAntworten supplies the paths a save dialog returns, and
    // aufrufe records each call.
    std::shared_ptr<SkriptDateiDialoge> dialoge;
    std::unique_ptr<MDI> mdi;
    // Cleared in init and by tests that want to see only what one action sends; opening a window
    // also transmits, which is why some tests clear it after opening.
    QList<Gesendet> gesendet;

    sim::Bus& bus() { return *sentrax::TestSimulator(); }
    // Looks up the simulated logger by the ID the demo bus gives it and hands it out by reference,
    // so tests change its memory, flags or clock state directly.
    sim::Logger& simLogger(quint32 id) { return *bus().loggerMitId(id); }

    // Opens a logger window for the address, lets pending events run so the window finishes its
    // setup, and returns the window from its slot; dynamic_cast gives null if the slot holds
    // something else.
    frm_Logger* oeffnen(int adresse) {
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger %1").arg(adresse), qint16(adresse), 0);
        QCoreApplication::processEvents();
        return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
    }
    // Counts shown boxes whose text begins with the given text, since some boxes append details,
    // such as text 743 followed by the latest possible start date.
    int zaehlen(int text) {
        int n = 0;
        for (const auto& m : meldungen->gezeigt)
            n += m.text.startsWith(LeseText(text)) ? 1 : 0;
        return n;
    }
    // The recording control commands (227) sent to an address, as their actions.
    QList<int> aktionen(int adresse) {
        QList<int> a;
        for (const Gesendet& g : gesendet)
            if (g.code == 227 && g.adresse == adresse) a << g.zahl;
        return a;
    }
    // Searches from the end so the most recent transmission of that code wins; null means none was
    // sent, which tests use to prove a code never went out.
    const Gesendet* letzter(int adresse, int code) {
        for (int i = int(gesendet.size()) - 1; i >= 0; --i)
            if (gesendet[i].adresse == adresse && gesendet[i].code == code) return &gesendet[i];
        return nullptr;
    }
    // Fills the start date and time; only the first five characters of ZeitText are kept, so
    // seconds are dropped and the time reads like the "12:00" the dialog fills in itself.
    void startFelder(frm_LoggerStarten& dlg, double start) {
        dlg.txb_StartDatum()->setText(DatumText(start));
        dlg.txb_StartZeit()->setText(ZeitText(start).left(5));
    }

private slots:
    // Registers the simulator once, before any test and its init run.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // The settings directory must be set before the language is written into it; the global state,
    // actions and hooks are reset so nothing from an earlier test carries over, and the wiring
    // calls must run before the main window starts.
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        Speicher::SetzeVerzeichnis(dir->path());
        Speicher::Schreiben(kApp, "International", "Language", "ENG");
        meldungen = SkriptMeldungen::installieren();
        dialoge = SkriptDateiDialoge::installieren();
        G = GlobalerZustand{};
        Aktionen() = ShellAktionen{};
        Haken() = LoggerfensterHaken{};
        BusTexteFuerDatenInstallieren();
        BibliothekZuruecksetzen();
        SetzeBusUhr({{}, [](double) {}});
        SetzeZeitzonenQuelle([] { return ZeitzonenInfo{}; });
        LoggerfensterAnbinden();
        GeraetVerdrahten();
        StartStoppVerdrahten();
        mdi = std::make_unique<MDI>();
        mdi->starten(QString(), false);
        mdi->showNormal();
        mdi->resize(1300, 950);
        // With the main window's timer stopped nothing polls on its own; tests call timer handlers
        // such as StartTimer_Timer themselves.
        mdi->timer().stop();
        Region() = RegionaleFormate{};

        // The scenario's clock stands still, so times are predictable: the dialogs see 10.12.2026
        // 12:00 until a test advances it.
        const QString szenario = DemoBusMitStehenderUhr(dir->path());
        QVERIFY(!szenario.isEmpty());
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("SIM:") + szenario, 0), 0);
        // Makes "now" in the dialogs the simulated clock, so the start fields and the loggers
        // agree on the time.
        SetzeJetztFunktion([this] { return bus().uhr.serial(); });
        ZeitzoneLesen();
        gesendet.clear();
        // The previous transmit function is captured by value so the wrapper can still call it
        // after Bibliothek().SXTransmit is replaced; the simulator therefore still receives every
        // command after it is recorded.
        auto vorher = Bibliothek().SXTransmit;
        Bibliothek().SXTransmit = [this, vorher](int a, int b, qint16& k, double& w, qint32& z) {
            gesendet.append({a, b, w, z});
            return vorher(a, b, k, w, z);
        };
    }
    // Undoes init in reverse: the changed flag is cleared on each occupied logger slot before the
    // main window closes, so the close does not meet windows marked as changed, such as the one
    // ungespeichertFragen leaves.
    void cleanup() {
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (!t.loggerFrei(i)) t.status(i).Geaendert = false;
        if (mdi) mdi->close();
        mdi.reset();
        QCoreApplication::processEvents();
        // Posted deferred deletes must run while the interface is still open, so windows being
        // destroyed are gone before it closes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SchnittstelleSchliessen();
        BibliothekZuruecksetzen();
        // Empty functions remove the hooks init installed, so the next test starts without them.
        SetzeJetztFunktion({});
        SetzeBusUhr({});
        SetzeZeitzonenQuelle({});
        Speicher::SetzeVerzeichnis(QString());
    }

    // ---- start ----

    void startdialogOeffnen() {
        frm_Logger* a = oeffnen(2);
        oeffnen(6);
        frm_LoggerStarten dlg;
        // Both open loggers are listed; gelistet counts from 1, so gelistet(1) is the first window
        // opened.
        QCOMPARE(dlg.AnzahlGelistet(), 2);
        QCOMPARE(dlg.gelistet(1), a);
        QVERIFY(dlg.Logger1()->isVisibleTo(&dlg));
        QVERIFY(dlg.btn_OK()->isEnabled());
        // Memory mode and cycle follow the first logger; the start is now, cut to the minute.
        QVERIFY(dlg.opt_Memory(0)->isChecked());
        QCOMPARE(dlg.txb_Zyklus()->text(), SekundenText(300));
        QCOMPARE(dlg.txb_StartDatum()->text(), QStringLiteral("10.12.2026"));
        QCOMPARE(dlg.txb_StartZeit()->text(), QStringLiteral("12:00"));
        QVERIFY(dlg.opt_Start(2)->isVisibleTo(&dlg));
        // Different memory sizes: no storable period.
        QVERIFY(dlg.lbl_Zeitraum()->text().isEmpty());

        // A start left behind follows the clock until the user types into it.
        bus().uhr.vorstellen(150);
        // The timer handler is called directly since the main window's timer is stopped: after 150
        // s the clock reads 12:02:30, so the untouched start field moves to 12:02.
        dlg.StartTimer_Timer();
        QCOMPARE(dlg.txb_StartZeit()->text(), QStringLiteral("12:02"));
        // A key press in the time field marks it as typed into; after another 120 s the clock
        // reads 12:04:30, which the logger time label shows, while the field keeps 12:02.
        QTest::keyClick(dlg.txb_StartZeit(), Qt::Key_End);
        bus().uhr.vorstellen(120);
        dlg.StartTimer_Timer();
        QCOMPARE(dlg.txb_StartZeit()->text(), QStringLiteral("12:02"));
        QCOMPARE(dlg.lbl_LoggerTime()->text(), QStringLiteral("12:04:30"));
        QVERIFY(dlg.StartGetippt());
    }

    void einLoggerZeitraumUndExtern() {
        frm_Logger* f = oeffnen(7); // interface logger: no external start input
        frm_LoggerStarten dlg;
        QVERIFY(!dlg.Logger1()->isVisibleTo(&dlg));
        QVERIFY(!dlg.opt_Start(2)->isVisibleTo(&dlg));
        QVERIFY(dlg.windowTitle().endsWith(f->Titel()));
        // The storable period is cycle times the maximum number of records: "1 h" gives 3600 s ×
        // LoggerMaxDatensaetze, formatted by DauerText.
        dlg.txb_Zyklus()->setText(QStringLiteral("1 h"));
        QCOMPARE(dlg.lbl_Zeitraum()->text(), DauerText(3600.0 * f->Daten().LoggerMaxDatensaetze));
        // A bare number is not an accepted cycle, as zyklusEingabe's "bare number" row shows, so
        // no period is shown.
        dlg.txb_Zyklus()->setText(QStringLiteral("60"));
        QVERIFY(dlg.lbl_Zeitraum()->text().isEmpty());
    }

    // Accepted cycles sum their parts: "1 h 30 min 5 sec" is 3600 + 1800 + 5 = 5405 s; cycles of
    // 30 s and 60 s are accepted but bring warning text 738.
    void zyklusEingabe_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("zyklus"); // -1: refused
        QTest::addColumn<bool>("warnung");
        QTest::newRow("bare number") << "90" << -1 << false;
        QTest::newRow("zero seconds") << "0 sec" << -1 << false;
        QTest::newRow("one hour") << "1 h" << 3600 << false;
        QTest::newRow("mixed") << "1 h 30 min 5 sec" << 5405 << false;
        QTest::newRow("thirty seconds") << "30 sec" << 30 << true;
        QTest::newRow("one minute") << "1 min" << 60 << true;
    }
    void zyklusEingabe() {
        QFETCH(QString, eingabe);
        QFETCH(int, zyklus);
        QFETCH(bool, warnung);
        // The logger at address 1 is the simulated logger 0x01200001.
        oeffnen(1); // stopped, with clock
        frm_LoggerStarten dlg;
        dlg.txb_Zyklus()->setText(eingabe);
        // Starten reports true only when the start was carried out; a refused cycle brings text
        // 737 once instead.
        QCOMPARE(dlg.Starten(), zyklus > 0);
        QCOMPARE(zaehlen(737), zyklus > 0 ? 0 : 1);
        QCOMPARE(zaehlen(738), warnung ? 1 : 0);
        sim::Logger& l = simLogger(0x01200001);
        if (zyklus < 0) {
            QVERIFY(aktionen(1).isEmpty()); // nothing was sent
            // A refused cycle leaves the logger in state 0, stopped, with no recording control
            // command sent.
            QCOMPARE(l.zustand, 0);
        } else {
            QCOMPARE(l.zyklus, zyklus);
            // State 1 is recording, and the new recording carries the cycle just entered.
            QCOMPARE(l.zustand, 1);
            QCOMPARE(l.aufzeichnungen.last().zyklus, zyklus);
        }
    }

    void startzeit_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<double>("minuten"); // start after now
        QTest::addColumn<bool>("abgelehnt");
        QTest::addColumn<int>("zustand");      // of the simulated logger afterwards
        QTest::addColumn<int>("verzoegerung"); // minutes sent with the start, -1: not started
        // A logger without clock is sent the delay in minutes with the start: 10 minutes ahead
        // sends 10 and leaves it in state 6, while 8191 is the largest delay accepted and 8192 is
        // refused.
        QTest::newRow("no clock, this minute") << 6 << 0.0 << false << 1 << 0;
        QTest::newRow("no clock, 10 minutes") << 6 << 10.0 << false << 6 << 10;
        QTest::newRow("no clock, 8191 minutes") << 6 << 8191.0 << false << 6 << 8191;
        QTest::newRow("no clock, 8192 minutes") << 6 << 8192.0 << true << 0 << -1;
        // A logger with clock accepts the same 8192 minutes, since it is sent the start time
        // itself and a delay of 0; it is refused only after the constant kLetzterStartMitUhr.
        QTest::newRow("clock, 8192 minutes") << 2 << 8192.0 << false << 6 << 0;
        QTest::newRow("clock, after 2130") << 2 << 60000000.0 << true << 0 << -1;
    }
    void startzeit() {
        QFETCH(int, adresse);
        QFETCH(double, minuten);
        QFETCH(bool, abgelehnt);
        QFETCH(int, zustand);
        QFETCH(int, verzoegerung);
        frm_Logger* f = oeffnen(adresse);
        sim::Logger& l = *bus().loggerMitId(quint32(f->Daten().ID));
        frm_LoggerStarten dlg;
        const double start = Jetzt() + minuten * kMinute;
        startFelder(dlg, start);
        dlg.txb_Zyklus()->setText(QStringLiteral("5 min"));
        // Every row's logger is recording, so question 744 comes in all of them, refused starts
        // included, and Yes lets the start go ahead.
        meldungen->antwortQueue.enqueue(ID_YES); // the running recording may go
        QCOMPARE(dlg.Starten(), !abgelehnt);
        QCOMPARE(zaehlen(744), 1);
        QCOMPARE(zaehlen(743), abgelehnt ? 1 : 0);
        if (abgelehnt) {
            // The refusal names the latest start allowed: kLetzterStartMitUhr for a logger with
            // clock, otherwise now plus 8191 minutes.
            const double spaetest =
                f->Daten().P_IsEchtzeitLogger ? kLetzterStartMitUhr : Jetzt() + 8191 * kMinute;
            QCOMPARE(meldungen->gezeigt.last().text, LeseText(743) + DatumZeitText(spaetest));
            QCOMPARE(meldungen->gezeigt.last().titel, f->Titel());
        }
        QCOMPARE(l.zustand, zustand);
        const QList<int> a = aktionen(adresse);
        if (verzoegerung < 0) {
            QVERIFY(!a.contains(6));
            return;
        }
        // The start is action 6, and the last recording control command carries the delay in its
        // value.
        QCOMPARE(a.last(), 6);
        QCOMPARE(letzter(adresse, 227)->wert, double(verzoegerung));
        if (f->Daten().P_IsEchtzeitLogger) {
            // A logger with clock is given the time itself.
            QCOMPARE(letzter(adresse, 232)->wert, start);
            // The simulated logger keeps its start in whole seconds, so the serial start is scaled
            // by 86400 and rounded.
            QCOMPARE(l.startZeit, std::round(start * 86400.0));
        }
        // The window shows the new state, and the toolbar offers the stop.
        QCOMPARE(
            f->geraeteSeite()->lbl_LoggerMeldung()->text().startsWith(LeseText(zustand == 1 ? 671 : 678)),
            true);
        QVERIFY(mdi->knopf(QStringLiteral("stop"))->isVisible());
    }

    // A start typed at the clock changes (Berlin): a time the clock skips is refused with the reason
    // every time entry gives; a time it shows twice means its first pass unless the person chooses
    // the second (or writes the offset). A logger with clock is given that moment, one without the
    // real minutes until it.
    void startzeitUmstellung_data() {
        QTest::addColumn<int>("adresse");
        // Logger time is standard time (+01:00), while the start fields are wall time in Berlin.
        QTest::addColumn<QDateTime>("jetzt");   // the simulated clock, logger time (standard time)
        QTest::addColumn<QDate>("datum");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<int>("antwort");       // to the question which pass; 0: none asked
        QTest::addColumn<QDateTime>("start");   // logger time the logger with clock gets; invalid: refused
        QTest::addColumn<int>("verzoegerung");  // minutes sent with the start; -1: not started
        // Worked: from 28.3 22:00, 03:30 summer time on 29.3 is 02:30 standard time, 270 minutes
        // ahead; from 24.10 23:00, 02:30 on its first pass is 01:30 standard time (150 minutes),
        // on its second pass 02:30 (210 minutes).
        const QDateTime fruehling(QDate(2026, 3, 28), QTime(22, 0)), herbst(QDate(2026, 10, 24), QTime(23, 0));
        const QDateTime keiner;
        QTest::newRow("spring gap") << 2 << fruehling << QDate(2026, 3, 29) << "02:30" << 0 << keiner << -1;
        QTest::newRow("spring gap, no clock") << 6 << fruehling << QDate(2026, 3, 29) << "02:30" << 0 << keiner << -1;
        QTest::newRow("spring, after the gap") << 2 << fruehling << QDate(2026, 3, 29) << "03:30" << 0
                                              << QDateTime(QDate(2026, 3, 29), QTime(2, 30)) << 0;
        QTest::newRow("spring, after the gap, no clock") << 6 << fruehling << QDate(2026, 3, 29) << "03:30" << 0 << keiner << 270;
        QTest::newRow("autumn, first pass") << 2 << herbst << QDate(2026, 10, 25) << "02:30" << int(ID_YES)
                                           << QDateTime(QDate(2026, 10, 25), QTime(1, 30)) << 0;
        QTest::newRow("autumn, second pass") << 2 << herbst << QDate(2026, 10, 25) << "02:30" << int(ID_NO)
                                            << QDateTime(QDate(2026, 10, 25), QTime(2, 30)) << 0;
        QTest::newRow("autumn, first pass, no clock") << 6 << herbst << QDate(2026, 10, 25) << "02:30" << int(ID_YES) << keiner << 150;
        QTest::newRow("autumn, second pass, no clock") << 6 << herbst << QDate(2026, 10, 25) << "02:30" << int(ID_NO) << keiner << 210;
        // Writing "+01:00" names the standard-time pass, so no question comes and the logger with
        // clock gets 02:30.
        QTest::newRow("autumn, offset written") << 2 << herbst << QDate(2026, 10, 25) << "02:30+01:00" << 0
                                               << QDateTime(QDate(2026, 10, 25), QTime(2, 30)) << 0;
    }
    void startzeitUmstellung() {
        QFETCH(int, adresse);
        QFETCH(QDateTime, jetzt);
        QFETCH(QDate, datum);
        QFETCH(QString, zeit);
        QFETCH(int, antwort);
        QFETCH(QDateTime, start);
        QFETCH(int, verzoegerung);
        const QTimeZone berlin("Europe/Berlin");
        // Without the time zone database the Berlin changes cannot be built, so the test is
        // skipped rather than failed.
        if (!berlin.isValid()) QSKIP("the time zone database (tzdata) is not installed");
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
        // The simulated clock counts seconds, so the serial date is scaled by 86400.
        bus().uhr.setzen(SerialAusDatumZeit(jetzt) * 86400.0);
        // "Now" in the dialog becomes wall time while the loggers keep standard time, so the
        // dialog has to convert the typed start back.
        SetzeJetztFunktion([this] { return NormalzeitZuOrtszeit(bus().uhr.serial()); });
        frm_Logger* f = oeffnen(adresse);
        QVERIFY(f);
        QCOMPARE(f->Daten().P_IsEchtzeitLogger, adresse == 2);
        frm_LoggerStarten dlg;
        dlg.txb_StartDatum()->setText(DatumText(SerialAusDatum(datum.year(), datum.month(), datum.day())));
        dlg.txb_StartZeit()->setText(zeit);
        dlg.txb_Zyklus()->setText(QStringLiteral("5 min"));
        // Cleared after opening and filling in the dialog, so only what this start sends and shows
        // is checked.
        gesendet.clear();
        meldungen->gezeigt.clear();
        // The answer about which pass comes before the Yes for the running recording; with No in
        // the second-pass row any other order would refuse the start instead of starting it.
        if (antwort) meldungen->antwortQueue.enqueue(antwort);
        meldungen->antwortQueue.enqueue(ID_YES);   // the running recording may go
        const bool gestartet = dlg.Starten();
        QCOMPARE(gestartet, verzoegerung >= 0);
        // Takes the part of text 1951 after its first '%' and drops the placeholder digit, so the
        // question is found whatever time was put into it.
        const QString frage = LeseText(1951).section(u'%', 1, 1).mid(1);   // " occurs twice: ..."
        int gefragt = 0;
        for (const auto& m : meldungen->gezeigt) gefragt += m.text.contains(frage) ? 1 : 0;
        QCOMPARE(gefragt, antwort ? 1 : 0);
        if (!gestartet) {
            // value(0) yields an empty message if nothing was shown, so a missing refusal fails
            // the comparison instead of reading out of range.
            QCOMPARE(meldungen->gezeigt.value(0).text, ZeitLueckeText(SerialAusDatum(2026, 3, 29, 2, 30)));
            QVERIFY(!aktionen(adresse).contains(6));
            QVERIFY(!letzter(adresse, 232));
            return;
        }
        QCOMPARE(aktionen(adresse).last(), 6);
        QCOMPARE(letzter(adresse, 227)->wert, double(verzoegerung));
        if (start.isValid()) {
            QVERIFY(letzter(adresse, 232));
            // Compared in whole seconds, so small rounding in the fraction of a day does not
            // matter.
            QCOMPARE(qRound64(letzter(adresse, 232)->wert * 86400.0), qRound64(SerialAusDatumZeit(start) * 86400.0));
        }
    }

    void startbedingungen_data() {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("zustand");
        // With the alarm raised before the start, option 1 waits in state 2 until the alarm
        // clears; option 2 waits in state 4 for the external signal.
        QTest::newRow("alarm cleared") << 1 << 2;
        QTest::newRow("external") << 2 << 4;
    }
    void startbedingungen() {
        QFETCH(int, option);
        QFETCH(int, zustand);
        oeffnen(1);
        sim::Logger& l = simLogger(0x01200001);
        l.alarm = true;
        frm_LoggerStarten dlg;
        dlg.opt_Start(option)->setChecked(true);
        QVERIFY(dlg.Starten());
        QCOMPARE(l.zustand, zustand);
        // The condition met, the logger records.
        l.alarm = false;
        // Clearing the alarm and giving an external signal meets either condition; a minute later
        // the update puts the logger in state 1.
        l.externesSignal = l.jetzt();
        bus().uhr.vorstellen(60);
        l.aktualisieren();
        QCOMPARE(l.zustand, 1);
    }

    void startVorLoggeruhr() {
        frm_Logger* f = oeffnen(1);
        sim::Logger& l = simLogger(0x01200001);
        // The start entered is already 40 s behind the logger clock, so the time sent is the
        // clock's 12:00:40 and the first record is taken at once.
        bus().uhr.vorstellen(40); // the start field still says 12:00, the clock 12:00:40
        frm_LoggerStarten dlg;
        startFelder(dlg, SerialAusDatum(2026, 12, 10, 12, 0));
        QVERIFY(dlg.Starten());
        QCOMPARE(SerialSekunden(letzter(1, 232)->wert),
                 SerialSekunden(SerialAusDatum(2026, 12, 10, 12, 0, 40)));
        QCOMPARE(l.zustand, 1);
        QCOMPARE(l.aufzeichnungen.last().erster, l.jetzt());
        QVERIFY(f->Daten().LoggerAktiv);
    }

    void externerStartAlteFirmware() {
        // Firmware 32 below 7.1 needs the PC gone before it is ready: a start already behind the
        // logger clock moves two minutes on, and the user is told to disconnect.
        sim::Logger& l = simLogger(0x01200001);
        // Set before the window opens, so the window reads firmware 70 from the logger.
        l.progVersion = 70;
        frm_Logger* f = oeffnen(1);
        bus().uhr.vorstellen(40);
        QVERIFY(GeraeteFenster::fuer(f)->geraet().LeseEchtzeit()); // the poll sees the clock move
        frm_LoggerStarten dlg;
        const double start = SerialAusDatum(2026, 12, 10, 12, 0);
        startFelder(dlg, start);
        dlg.txb_Zyklus()->setText(QStringLiteral("5 min"));
        dlg.opt_Start(2)->setChecked(true);
        QVERIFY(dlg.Starten());
        // 12:00 is already behind the 12:00:40 clock, so the start sent is moved two minutes on,
        // to 12:02, and the logger waits for the external signal in state 4.
        QCOMPARE(SerialSekunden(letzter(1, 232)->wert), SerialSekunden(start + 2 * kMinute));
        QCOMPARE(l.zustand, 4);
        QCOMPARE(meldungen->gezeigt.last().text,
                 LeseText(742) + QStringLiteral(" (") + DatumZeitText(start) + u')');
        QCOMPARE(meldungen->gezeigt.last().titel, f->Titel());
    }

    void zyklusAngepasst() {
        // With two loggers the cycle must suit both: 7 s is raised to 10 s, text 741 is shown
        // once, and the second box shown carries the title of the logger at address 9.
        oeffnen(9); // cycles in steps of 10 s
        oeffnen(1);
        frm_LoggerStarten dlg;
        dlg.txb_Zyklus()->setText(QStringLiteral("7 sec"));
        QVERIFY(dlg.Starten());
        QCOMPARE(zaehlen(741), 1);
        QCOMPARE(meldungen->gezeigt.at(1).titel, QStringLiteral("Logger 9"));
        // Code 226 carries the cycle in its integer argument; both simulated loggers end up with
        // 10 s.
        QCOMPARE(letzter(1, 226)->zahl, 10);
        QCOMPARE(simLogger(0x01200001).zyklus, 10);
        QCOMPARE(simLogger(0x12300001).zyklus, 10);
    }

    void ringOhneUhr() {
        // Clearing flags 48 and 49 makes the logger at address 6 one without ring memory, as the
        // check below confirms.
        simLogger(0x01230001).flags[48] = 0;
        simLogger(0x01230001).flags[49] = 0;
        frm_Logger* f = oeffnen(6); // no clock, stop when full
        QVERIFY(!f->Daten().P_Ringspeicher());
        frm_LoggerStarten dlg;
        dlg.opt_Memory(0)->setChecked(true);
        dlg.txb_Zyklus()->setText(QStringLiteral("5 min"));
        // The Yes answers the question about the running recording; the last box shown, titled
        // with this logger, is counted by text 740.
        meldungen->antwortQueue.enqueue(ID_YES);
        const bool ok = dlg.Starten();
        QVERIFY(ok);
        QCOMPARE(zaehlen(740), 1);
        QCOMPARE(meldungen->gezeigt.at(meldungen->gezeigt.size() - 1).titel, f->Titel());
        QCOMPARE(simLogger(0x01230001).zustand, 1);
    }

    void laufendeFragen_data() {
        QTest::addColumn<QList<int>>("adressen");
        QTest::addColumn<int>("frage"); // 0: none
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QList<int>>("erwartet"); // actions sent to the first address
        // Single recording with Yes sends stop (0), clear (7), start (6); No sends nothing, yet
        // Starten still returns true; a logger with several recordings is stopped and started
        // without clearing.
        QTest::newRow("single recording, yes") << QList<int>{2} << 744 << int(ID_YES) << QList<int>{0, 7, 6};
        QTest::newRow("single recording, no") << QList<int>{2} << 744 << int(ID_NO) << QList<int>{};
        QTest::newRow("several, recording") << QList<int>{5} << 804 << int(ID_YES) << QList<int>{0, 6};
        QTest::newRow("several, halted") << QList<int>{5} << 0 << 0 << QList<int>{0, 6};
        // With loggers at addresses 5 and 2 open, the single-recording question 744 is the one
        // asked, and the first logger still gets stop then start.
        QTest::newRow("single beats several") << QList<int>{5, 2} << 744 << int(ID_YES) << QList<int>{0, 6};
        // A stopped logger that still keeps its last recording loses it by the start: asked first.
        QTest::newRow("stopped, holds its last recording, yes") << QList<int>{1} << 721 << int(ID_YES) << QList<int>{7, 6};
        QTest::newRow("stopped, holds its last recording, no") << QList<int>{1} << 721 << int(ID_NO) << QList<int>{};
    }
    void laufendeFragen() {
        QFETCH(QList<int>, adressen);
        QFETCH(int, frage);
        QFETCH(int, antwort);
        QFETCH(QList<int>, erwartet);
        if (QTest::currentDataTag() == QLatin1String("several, halted")) {
            // The running recording fills the memory and halts.
            sim::Logger& l = simLogger(0x01220001);
            l.speicher = l.belegt();
            l.aktualisieren();
            QCOMPARE(l.zustand, 7);
            l.speicher += 1000; // room again for the next recording
        }
        // Rows are picked by their tag prefix, so renaming a row changes which setup it gets.
        const bool gestoppt = QLatin1String(QTest::currentDataTag()).startsWith(QLatin1String("stopped, holds"));
        if (gestoppt) {
            // Stopped earlier: the memory still holds the recording, which blocks new settings.
            sim::Logger& l = simLogger(0x01200001);
            // A 60 s cycle, a start, ten minutes on the clock and a stop leave records in memory
            // with the logger stopped (state 0).
            l.zyklus = 60;
            QCOMPARE(l.befehl(0, 227, 0, 0, 6).status, qint16(0));
            bus().uhr.vorstellen(600);
            QCOMPARE(l.befehl(0, 227, 0, 0, 0).status, qint16(0));
            QVERIFY(l.belegt() > 0);
        }
        for (int a : adressen)
            oeffnen(a);
        frm_LoggerStarten dlg;
        if (gestoppt) meldungen->antwortQueue.enqueue(ID_OK);   // the note on its short cycle comes first
        if (frage) meldungen->antwortQueue.enqueue(antwort);
        // Only this row shows the memory-full note after Yes; its OK must follow the answer to
        // 804.
        if (antwort == ID_YES && QTest::currentDataTag() == QLatin1String("several, recording"))
            meldungen->antwortQueue.enqueue(ID_OK); // memory full
        const bool ok = dlg.Starten();
        QCOMPARE(ok, true); // No closes the dialog as well
        // With no question expected, neither 744 nor 804 may appear.
        QCOMPARE(frage ? zaehlen(frage) : zaehlen(744) + zaehlen(804), frage ? 1 : 0);
        QCOMPARE(aktionen(adressen.first()), erwartet);
        if (!erwartet.isEmpty() && QTest::currentDataTag() != QLatin1String("several, recording"))
            QCOMPARE(bus().loggerMitId(quint32(dlg.gelistet(1)->Daten().ID))->zustand, 1);
        if (gestoppt && antwort == ID_NO) {
            // No leaves the logger as it was: stopped, its recording kept.
            QCOMPARE(simLogger(0x01200001).zustand, 0);
            QCOMPARE(simLogger(0x01200001).aufzeichnungen.size(), 1);
            QVERIFY(simLogger(0x01200001).belegt() > 0);
        }
    }

    void nichtStoppbar() {
        sim::Logger& l = simLogger(0x01210001);
        // Flag 48 set on the logger at address 2 makes it one that cannot be stopped: text 739 is
        // shown, the logger is unmarked, nothing is sent, and it keeps recording.
        l.flags[48] = 1;
        frm_Logger* f = oeffnen(2);
        QVERIFY(f->Daten().P_IsNotStopable);
        frm_LoggerStarten dlg;
        QVERIFY(dlg.Starten());
        QCOMPARE(zaehlen(739), 1);
        QVERIFY(!dlg.Logger1()->Markiert(1));
        QVERIFY(aktionen(2).isEmpty());
        QCOMPARE(l.zustand, 1);
    }

    void ungespeichertFragen() {
        frm_Logger* f = oeffnen(1);
        f->setzeGeaendert(true);
        frm_LoggerStarten dlg;
        dlg.txb_Zyklus()->setText(QStringLiteral("5 min"));
        // Yes to save the changed data, then the save dialog returns a path in the temporary
        // directory; one file dialog call, then the logger starts.
        meldungen->antwortQueue.enqueue(ID_YES);
        dialoge->speichernAntworten.enqueue(dir->filePath(QStringLiteral("vorher.kv1")));
        QVERIFY(dlg.Starten());
        QCOMPARE(zaehlen(722), 1);
        QCOMPARE(meldungen->gezeigt.first().titel, f->Titel());
        QCOMPARE(dialoge->aufrufe.size(), 1);
        QCOMPARE(simLogger(0x01200001).zustand, 1);
    }

    void abbrechenSendetNichts() {
        oeffnen(2);
        frm_LoggerStarten dlg;
        // Cleared after the dialog is built, so only what Cancel itself would send is checked.
        gesendet.clear();
        dlg.btn_Cancel()->click();
        QCOMPARE(dlg.result(), int(QDialog::Rejected));
        QVERIFY(gesendet.isEmpty());
    }

    // ---- stop ----

    void stoppenEinLogger_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QString>("frage");
        QTest::newRow("clock, yes") << 2 << int(ID_YES) << LeseText(780);
        QTest::newRow("clock, no") << 2 << int(ID_NO) << LeseText(780);
        // A logger without clock gets text 779 before 780, joined by a carriage return.
        QTest::newRow("no clock, yes") << 6 << int(ID_YES) << LeseText(779) + u'\r' + LeseText(780);
    }
    void stoppenEinLogger() {
        QFETCH(int, adresse);
        QFETCH(int, antwort);
        QFETCH(QString, frage);
        frm_Logger* f = oeffnen(adresse);
        sim::Logger& l = *bus().loggerMitId(quint32(f->Daten().ID));
        mdi->CheckMDIMenues();
        // The toolbar's stop button is visible while the only open logger records.
        QVERIFY(mdi->knopf(QStringLiteral("stop"))->isVisible());
        meldungen->antwortQueue.enqueue(antwort);
        // One logger recording: the question comes at once, without the list.
        mdi->toolbarKlick(QStringLiteral("stop"));
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, frage);
        QCOMPARE(meldungen->gezeigt[0].knoepfe, MB_YESNO + MB_ICONQUESTION);
        QCOMPARE(meldungen->gezeigt[0].titel, f->Titel());
        // Yes stops the logger (state 0) and hides the stop button; No leaves it recording with
        // label text 671.
        QCOMPARE(l.zustand, antwort == ID_YES ? 0 : 1);
        QCOMPARE(f->Daten().LoggerAktiv, antwort != ID_YES);
        QCOMPARE(f->geraeteSeite()->lbl_LoggerMeldung()->text(), LeseText(antwort == ID_YES ? 670 : 671));
        QCOMPARE(mdi->knopf(QStringLiteral("stop"))->isVisible(), antwort != ID_YES);
        // A single stop leaves the pause flag cleared, unlike the stop dialog, which holds it
        // while it exists.
        QVERIFY(!G.PauseLesenStoppen);
    }

    void stoppenMehrere() {
        frm_Logger* a = oeffnen(2);
        frm_Logger* b = oeffnen(13);
        oeffnen(1); // stopped: not listed
        frm_LoggerStoppen dlg;
        // The stop dialog sets the pause flag as it is built; three loggers are connected but only
        // the two recording are listed.
        QVERIFY(G.PauseLesenStoppen);
        QCOMPARE(dlg.AnzahlVerbunden(), 3);
        QCOMPARE(dlg.AnzahlGelistet(), 2);
        QVERIFY(!dlg.OhneDialog());
        // Unsaved data: asked first; Cancel ends the questions with nothing stopped.
        a->setzeGeaendert(true);
        meldungen->antwortQueue.enqueue(ID_CANCEL);
        // Cancel on the save question ends Stoppen with false before any stop is sent.
        QVERIFY(!dlg.Stoppen());
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].knoepfe, MB_YESNOCANCEL + MB_ICONQUESTION);
        QVERIFY(aktionen(2).isEmpty());
        // Next time: not saving, No for the first logger, Yes for the second.
        meldungen->antwortQueue.append({ID_NO, ID_NO, ID_YES});
        QVERIFY(dlg.Stoppen());
        QCOMPARE(meldungen->gezeigt.last().knoepfe, MB_YESNOCANCEL + MB_ICONQUESTION);
        QCOMPARE(simLogger(0x01210001).zustand, 1);
        QCOMPARE(simLogger(0x01260001).zustand, 0);
        QVERIFY(!b->Daten().LoggerAktiv);
        QVERIFY(a->Geaendert());
    }

    // ---- clear ----

    void loeschen_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<int>("antwort");
        QTest::addColumn<QList<int>>("erwartet"); // actions sent
        QTest::addColumn<int>("aufzeichnungen");  // left in the simulated logger
        // Clearing a logger with a single recording only stops it and keeps its one recording; one
        // with several is stopped, then cleared of all three; Cancel sends nothing.
        QTest::newRow("single, recording: only stopped") << 2 << int(ID_OK) << QList<int>{0} << 1;
        QTest::newRow("several, recording: stopped and cleared") << 5 << int(ID_OK) << QList<int>{0, 7} << 0;
        QTest::newRow("several, cancelled") << 5 << int(ID_CANCEL) << QList<int>{} << 3;
    }
    void loeschen() {
        QFETCH(int, adresse);
        QFETCH(int, antwort);
        QFETCH(QList<int>, erwartet);
        QFETCH(int, aufzeichnungen);
        frm_Logger* f = oeffnen(adresse);
        if (f->Daten().Info_LoggerMehrfach) {
            // For a logger with several recordings the recordings grid starts with 4 rows and ends
            // with 1 once cleared.
            f->Register()->setCurrentIndex(SeiteAufzeichnungen);
            QCOMPARE(f->grd_Aufzeichnungen()->rowCount(), 4);
        }
        meldungen->antwortQueue.enqueue(antwort);
        // The only connected logger: the question comes without the dialog.
        LoggerLoeschenDialog();
        QCOMPARE(zaehlen(603), 1);
        QCOMPARE(meldungen->gezeigt[0].titel, LeseText(602));
        QCOMPARE(aktionen(adresse), erwartet);
        sim::Logger& l = *bus().loggerMitId(quint32(f->Daten().ID));
        QCOMPARE(int(l.aufzeichnungen.size()), aufzeichnungen);
        if (antwort == ID_OK) {
            QCOMPARE(l.zustand, 0);
            // After clearing, the window counts no recordings and marks its settings as not
            // loaded, so they must be read again.
            QCOMPARE(f->Daten().Info_LMA_Anzahl, 0);
            QVERIFY(!f->Daten().EinstellungenGeladen);
            // The recordings list no longer shows what was cleared.
            if (f->Daten().Info_LoggerMehrfach) QCOMPARE(f->grd_Aufzeichnungen()->rowCount(), 1);
        }
    }

    // A stopped logger whose memory still holds recordings can be cleared: toolbar, the window's
    // Logger menu and the clear dialog all offer it.
    void loeschenGestoppt_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<quint32>("id");
        QTest::newRow("several recordings, stopped") << 5 << quint32(0x01220001);
        QTest::newRow("single recording, stopped earlier") << 1 << quint32(0x01200001);
    }
    void loeschenGestoppt() {
        QFETCH(int, adresse);
        QFETCH(quint32, id);
        sim::Logger& l = simLogger(id);
        // The single-recording logger first records ten minutes at a 60 s cycle; both loggers are
        // then stopped, leaving records in memory.
        if (!l.mehrfach) {
            l.zyklus = 60;
            QCOMPARE(l.befehl(0, 227, 0, 0, 6).status, qint16(0));
            bus().uhr.vorstellen(600);
        }
        QCOMPARE(l.befehl(0, 227, 0, 0, 0).status, qint16(0));
        QVERIFY(l.belegt() > 0);
        frm_Logger* f = oeffnen(adresse);
        QVERIFY(!f->Daten().LoggerAktiv);
        f->CheckMenues();
        QVERIFY(mdi->knopf(QStringLiteral("clear"))->isEnabled());
        QAction* menue = f->aktion(QStringLiteral("mnu_LClear"));
        QVERIFY(menue && menue->isVisible() && menue->isEnabled());
        QCOMPARE(menue->text(), LeseText(1102));
        frm_LoggerLoeschen dlg;
        QCOMPARE(dlg.AnzahlKaesten(), 1);
        meldungen->antwortQueue.enqueue(ID_OK);
        QVERIFY(dlg.Loeschen());
        // The logger is already stopped, so only clear (7) is sent; afterwards both the toolbar
        // button and the menu entry are disabled.
        QCOMPARE(aktionen(adresse), QList<int>{7});
        QVERIFY(l.aufzeichnungen.isEmpty());
        f->CheckMenues();
        QVERIFY(!mdi->knopf(QStringLiteral("clear"))->isEnabled());
        QVERIFY(!menue->isEnabled());
    }

    void loeschenZustandFehlt() {
        // A logger that does not answer its state ends each pass; the ones before it are done.
        frm_Logger* a = oeffnen(13);
        oeffnen(5);
        // The logger at address 5 stops answering; the one at 13 is handled first and stopped (0),
        // then the bus error -23 ends the pass, and the final box carries title 602.
        bus().stummeAdresse(5);
        frm_LoggerLoeschen dlg;
        QCOMPARE(dlg.AnzahlKaesten(), 2);
        meldungen->antwortQueue.enqueue(ID_OK);
        QVERIFY(dlg.Loeschen());
        QCOMPARE(zaehlen(603), 1);
        QCOMPARE(meldungen->gezeigt.size(), 3);
        QCOMPARE(meldungen->gezeigt[1].text, BusFehlertext(-23));
        QCOMPARE(meldungen->gezeigt[2].titel, LeseText(602));
        QCOMPARE(aktionen(13), QList<int>{0});
        QVERIFY(!a->Daten().LoggerAktiv);
        // The silent logger was never sent a command, so the simulated logger behind address 5
        // keeps recording.
        QCOMPARE(simLogger(0x01220001).zustand, 1);
    }

    void loeschenAngehaltenUndOhneKasten() {
        // Halted single recording: cleared. A several-recordings logger with nothing: no box.
        sim::Logger& h = simLogger(0x01210001);
        // Filling the memory with flag 49 cleared halts the recording (state 7) instead of letting
        // it run on.
        h.speicher = h.gespeichert(0);
        h.flags[49] = 0;
        h.aktualisieren();
        QCOMPARE(h.zustand, 7);
        frm_Logger* a = oeffnen(2);
        QVERIFY(a->Daten().P_LoggerHalted);
        sim::Logger& m = simLogger(0x01220001);
        // Stop and clear leave the logger at address 5 with nothing stored, so it gets no box even
        // though its window is open.
        m.befehl(0, 227, 0, 0, 0);
        m.befehl(0, 227, 0, 0, 7);
        frm_Logger* b = oeffnen(5);
        frm_LoggerLoeschen dlg;
        QCOMPARE(dlg.AnzahlVerbunden(), 2);
        QCOMPARE(dlg.AnzahlKaesten(), 1);
        QCOMPARE(dlg.gelistet(1), a);
        // The one box, for the halted logger, starts checked; OK sends only clear (7).
        QVERIFY(dlg.chk_Logger(1)->isChecked());
        meldungen->antwortQueue.enqueue(ID_OK);
        QVERIFY(dlg.Loeschen());
        QCOMPARE(aktionen(2), QList<int>{7});
        QVERIFY(h.aufzeichnungen.isEmpty());
        QVERIFY(!a->Daten().LoggerAktiv);
        QVERIFY(b);

        // Nothing left to clear: the clear dialog of the remaining window offers no box.
        a->close();
        QCoreApplication::processEvents();
        frm_LoggerLoeschen leer;
        QCOMPARE(leer.AnzahlKaesten(), 0);
        QVERIFY(!leer.btn_OK()->isEnabled());
    }
};

// Creates the application and runs each private slot, with init before and cleanup after each
// test, and each data row as its own run.
QTEST_MAIN(TestStartStopp)
#include "test_startstopp.moc"
