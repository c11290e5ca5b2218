// The settings page of device windows on the simulated demo bus: what is read and marked editable,
// what each edit sends, the questions before a logger is stopped or cleared for a change, and the
// standard-signal input dialog.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/dialoge/frm_LoggerOeffnen.h"
#include "bus/ui/CL_Logger.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "device/LoggerEinstellungen.h"
#include "device/StartStopp.h"
#include "device/ui/frm_ConfigVTrak.h"
#include "loggerfenster/EinstellungsSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/EinstellungenBearbeiten.h"
#include "loggerfenster/device/GeraetVerdrahten.h"
#include "loggerfenster/device/StartStoppVerdrahten.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/DemoBus.h"
#include "support/Skript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {
struct Gesendet {
    int adresse, code;
    double wert;
    qint32 zahl;
};
// simLogger() dereferences the lookup by these IDs without a check, so each must name a logger
// that the demo bus scenario written in init() contains.
constexpr quint32 kEinzel = 0x01200001;     // address 1: stopped, empty
constexpr quint32 kDreikanal = 0x01210001;  // addresses 2-4: recording
// The logger behind address 7: hoeheUndKorrekturen edits the corrections of address 7 and reads
// them back from channel 0 of this ID.
constexpr quint32 kSchnittstelle = 0x38100001;
constexpr quint32 kNormsignal = 0x01240001; // address 11
constexpr quint32 kLabor = 0x01260001;      // addresses 13-15: recording, altitude on 15
} // namespace

// Each private slot runs between init() and cleanup(), which rebuild the global shell, library and
// window state and a fresh simulated bus, so no test depends on what an earlier one changed.
class TestEinstellungenGeraet : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    // Scripted message boxes: every shown message lands in gezeigt, and answers are taken from
    // antwortQueue, which a test fills before the step that asks.
    std::shared_ptr<SkriptMeldungen> meldungen;
    std::unique_ptr<MDI> mdi;
    // Every SXTransmit call since the last clear, in call order; tests clear it just before the
    // step whose traffic they count.
    QList<Gesendet> gesendet;

    // The simulator is registered once in initTestCase(); the pointer is dereferenced without a
    // check.
    sim::Bus& bus() { return *sentrax::TestSimulator(); }
    sim::Logger& simLogger(quint32 id) { return *bus().loggerMitId(id); }

    // Opens a logger window named "Logger N" for the address and lets pending events run before
    // the window is looked up by its slot; the dynamic_cast gives null if the slot holds another
    // kind of window, which every caller checks with QVERIFY.
    frm_Logger* oeffnen(int adresse) {
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger %1").arg(adresse), qint16(adresse), 0);
        QCoreApplication::processEvents();
        return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
    }
    // Opens a window and shows its settings page.
    frm_Logger* einstellungen(int adresse) {
        frm_Logger* f = oeffnen(adresse);
        if (!f) return nullptr;
        // Selecting the settings tab is what starts the settings read; lesefehler arms its bus
        // fault before this step for that reason, and processEvents lets the read finish before
        // the caller inspects the grid.
        f->Register()->setCurrentIndex(SeiteEinstellungen);
        QCoreApplication::processEvents();
        return f;
    }
    Gitter* grid(frm_Logger* f) { return f->einstellungsSeite()->grd_Einstellungen(); }
    // A cell counts as editable only when it exists, carries a brush and that brush has the
    // editable colour; a cell with no brush is never marked, whatever colour it reports.
    bool markiert(frm_Logger* f, int zeile, int kanal) {
        QTableWidgetItem* it = grid(f)->item(zeile, kanal);
        return it && it->background().style() != Qt::NoBrush &&
               it->background().color() == EinstellungsSeite::EditierbarFarbe();
    }
    // Clicks a cell of the settings grid, types into the editor and presses Enter.
    bool eingeben(frm_Logger* f, int zeile, int kanal, const QString& text) {
        Gitter* g = grid(f);
        const QRect r = g->visualItemRect(g->item(zeile, kanal));
        // Only a mouse release is sent: the editor is expected to open on it.
        QTest::mouseRelease(g->viewport(), Qt::LeftButton, {}, r.center());
        QLineEdit* e = EinstellungenBearbeiten::fuer(f)->txb_Edit();
        // A hidden editor means the cell opened nothing; nichtEditierbar relies on this false to
        // detect read-only cells, and nothing is typed then.
        if (e->isHidden()) return false;
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
        // True when Enter closed the editor; refused or meaningless entries such as "warm" also
        // close it, so the tests check the outcome through the simulator and the messages instead.
        return e->isHidden();
    }
    // Counts shown messages whose text begins with the given text number; startsWith lets a
    // message with more text appended still count, as aufzeichnenderLogger shows by finding text
    // 773 inside the message counted for 772.
    int zaehlen(int text) {
        int n = 0;
        for (const auto& m : meldungen->gezeigt)
            n += m.text.startsWith(LeseText(text)) ? 1 : 0;
        return n;
    }
    // Counts sends to one address with one command code; most tests use it to prove that nothing
    // was sent.
    int anzahl(int adresse, int code) {
        int n = 0;
        for (const Gesendet& g : gesendet)
            n += g.adresse == adresse && g.code == code ? 1 : 0;
        return n;
    }

private slots:
    // Runs once for the whole class; bus() and simLogger() rely on it.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        // The store directory is set first so the language setting written next, and everything
        // the windows save later, goes to this test's temporary directory.
        Speicher::SetzeVerzeichnis(dir->path());
        // English texts make the captions the tests compare, such as the title ending "Altitude"
        // and "pulses", predictable.
        Speicher::Schreiben(kApp, "International", "Language", "ENG");
        meldungen = SkriptMeldungen::installieren();
        // The global state, shell actions and window hooks are reset to defaults before the wiring
        // calls below fill them again.
        G = GlobalerZustand{};
        Aktionen() = ShellAktionen{};
        Haken() = LoggerfensterHaken{};
        BusTexteFuerDatenInstallieren();
        BibliothekZuruecksetzen();
        // A bus clock whose setter ignores every value; cleanup() removes it again.
        SetzeBusUhr({{}, [](double) {}});
        SetzeZeitzonenQuelle([] { return ZeitzonenInfo{}; });
        LoggerfensterAnbinden();
        GeraetVerdrahten();
        EinstellungenVerdrahten();
        StartStoppVerdrahten();
        mdi = std::make_unique<MDI>();
        mdi->starten(QString(), false);
        mdi->showNormal();
        mdi->resize(1300, 950);
        // With the shell timer stopped, the bus traffic in a test comes from the steps the test
        // drives.
        mdi->timer().stop();
        Region() = RegionaleFormate{};

        // The scenario is written into the temporary directory; an empty path fails the test
        // before anything connects.
        const QString szenario = DemoBusMitStehenderUhr(dir->path());
        QVERIFY(!szenario.isEmpty());
        // The "SIM:" prefix routes the connection to the simulator; zero is the success result
        // asserted.
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("SIM:") + szenario, 0), 0);
        // The application's current time follows the simulated bus clock, so times the windows
        // compute agree with the bus.
        SetzeJetztFunktion([this] { return bus().uhr.serial(); });
        ZeitzoneLesen();
        gesendet.clear();
        // The wrapper is installed after the connection is open and the log cleared, so opening
        // the scenario leaves nothing in gesendet.
        auto vorher = Bibliothek().SXTransmit;
        // Each call is recorded before it is forwarded, so the log keeps the value and number as
        // sent, before the forwarded call can change them through the references; the forwarded
        // result is returned unchanged.
        Bibliothek().SXTransmit = [this, vorher](int a, int b, qint16& k, double& w, qint32& z) {
            gesendet.append({a, b, w, z});
            return vorher(a, b, k, w, z);
        };
    }
    void cleanup() {
        // The standard-signal tests replace the dialog call with lambdas that capture their locals
        // by reference; restoring the plain exec() here keeps the next test from reaching into a
        // finished test's stack.
        frm_ConfigVTrak::Zeigen() = [](frm_ConfigVTrak& d) { return d.exec(); };
        auto& t = Fenstertabellen::instanz();
        // Slots run from 1 to letzterLoggerSlot inclusive; each occupied one has its changed flag
        // cleared before the main window is closed.
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (!t.loggerFrei(i)) t.status(i).Geaendert = false;
        if (mdi) mdi->close();
        mdi.reset();
        QCoreApplication::processEvents();
        // Deferred deletions are flushed so windows scheduled for deletion are gone before the
        // interface is closed and the library reset.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SchnittstelleSchliessen();
        BibliothekZuruecksetzen();
        SetzeJetztFunktion({});
        SetzeBusUhr({});
        SetzeZeitzonenQuelle({});
        // An empty directory detaches the store from the temporary directory that is removed with
        // the next test's init().
        Speicher::SetzeVerzeichnis(QString());
    }

    // ---- reading ----

    void lesen_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<QString>("alarmMin");     // cell of channel 1
        QTest::addColumn<bool>("alarmMarkiert");
        QTest::addColumn<bool>("minAenderbar");    // what the probe found
        QTest::addColumn<bool>("hoeheZeile");
        QTest::addColumn<bool>("korrekturZeilen");
        QTest::addColumn<QString>("kaestchen");    // visible boxes: H alarm hold, A altitude, T key lock, N input button
        // A recording logger with data takes no change until it is stopped: nothing shows editable.
        QTest::newRow("stopped, empty") << 1 << "-25,0 °C" << true << true << false << false << "HT";
        // Address 2 is recording with data: its cells stay unmarked and the probe finds the
        // minimum unchangeable.
        QTest::newRow("recording") << 2 << "-10,0 °C" << false << false << false << false << "";
        // The minimum text is compared only when the channel has a minimum alarm, so this row's "0
        // %" is checked only if the logger reports one.
        QTest::newRow("no alarm, no designation") << 6 << "0 %" << false << false << false << false << "";
        // The interface logger is the only row that shows the offset and slope rows.
        QTest::newRow("interface logger") << 7 << "40,0 °C" << true << true << false << true << "HT";
        // The standard-signal logger shows only the input button of the four boxes.
        QTest::newRow("standard signal") << 11 << "6,00 mA" << true << true << false << false << "N";
        // The altitude row and box show even while the logger records.
        QTest::newRow("altitude, recording") << 13 << "-10,0 °C" << false << false << true << false << "HAT";
    }
    void lesen() {
        QFETCH(int, adresse);
        QFETCH(QString, alarmMin);
        QFETCH(bool, alarmMarkiert);
        QFETCH(bool, minAenderbar);
        QFETCH(bool, hoeheZeile);
        QFETCH(bool, korrekturZeilen);
        QFETCH(QString, kaestchen);
        frm_Logger* f = einstellungen(adresse);
        QVERIFY(f);
        const LoggerDaten& d = f->Daten();
        QVERIFY(d.EinstellungenGeladen);
        // A successful read shows no message at all.
        QVERIFY(meldungen->gezeigt.isEmpty());
        Gitter* g = grid(f);
        // One column per series plus the column of row captions.
        QCOMPARE(g->columnCount(), d.P_Serien + 1);
        if (d.Alarm[0].MinVorhanden) QCOMPARE(g->text(ZeileAlarmMin, 1), alarmMin);
        QCOMPARE(markiert(f, ZeileAlarmMin, 1), alarmMarkiert);
        // The lock the page applies: an active logger that holds data and is not halted takes no
        // change.
        const bool gesperrt = d.LoggerAktiv && d.LoggerHasData() && !d.P_LoggerHalted;
        // The designation is marked only when the logger has designations and is not locked.
        QCOMPARE(markiert(f, ZeileBezeichner, 1), d.LoggerBezeichner && !gesperrt);
        QCOMPARE(d.Alarm[0].MinAenderbar, minAenderbar);
        // Hidden rows are detected by a row height of zero.
        QCOMPARE(g->rowHeight(ZeileHoehe) > 0, hoeheZeile);
        QCOMPARE(g->rowHeight(ZeileOffset) > 0, korrekturZeilen);
        QCOMPARE(g->rowHeight(ZeileSteigung) > 0, korrekturZeilen);
        EinstellungsSeite* s = f->einstellungsSeite();
        QCOMPARE(s->chk_AlarmHalten()->isVisibleTo(s), kaestchen.contains(u'H'));
        QCOMPARE(s->chk_Hoehenkorrektur()->isVisibleTo(s), kaestchen.contains(u'A'));
        QCOMPARE(s->chk_Tastensperre()->isVisibleTo(s), kaestchen.contains(u'T'));
        QCOMPARE(s->btn_Eingang()->isVisibleTo(s), kaestchen.contains(u'N'));
        if (hoeheZeile) {
            QCOMPARE(g->text(ZeileHoehe, 3), QStringLiteral("350 m"));
            // The altitude belongs to the third channel, so column 3 carries it and column 1 must
            // stay unmarked.
            QCOMPARE(markiert(f, ZeileHoehe, 3), d.Erweitert[2].HoeheAenderbar || !gesperrt);
            QVERIFY(!markiert(f, ZeileHoehe, 1));
            // Both boxes reflect the flags the simulated logger reports for this address.
            QVERIFY(s->chk_Hoehenkorrektur()->isChecked());
            QVERIFY(s->chk_Tastensperre()->isChecked());
        }
        if (korrekturZeilen) {
            // Correction values are shown with the regional decimal comma and their unit.
            QCOMPARE(g->text(ZeileOffset, 1), QStringLiteral("0,3 °C"));
            QCOMPARE(g->text(ZeileSteigung, 1), QStringLiteral("99,5 %"));
            QVERIFY(markiert(f, ZeileOffset, 1) && markiert(f, ZeileSteigung, 1));
            QVERIFY(d.Erweitert[0].OffsetAenderbar && d.Erweitert[0].SteigungAenderbar);
        }
    }

    // A settings read that breaks off leaves the settings unread for next time and says why once:
    // a logger error names the step, a silent logger is a lost connection.
    void lesefehler_data() {
        QTest::addColumn<bool>("stumm");
        QTest::addColumn<QString>("titelEnde");
        QTest::addColumn<QString>("text");
        QTest::newRow("logger error") << false << QStringLiteral("Altitude") << QString();
        QTest::newRow("logger silent") << true << QString() << LeseText(703);
    }
    void lesefehler() {
        QFETCH(bool, stumm);
        QFETCH(QString, titelEnde);
        QFETCH(QString, text);
        frm_Logger* f = oeffnen(1);
        QVERIFY(f);
        // Either the whole address stops answering, or only the altitude command gets an error
        // status, which makes the read break off at that step.
        if (stumm) bus().stummeAdresse(1);
        else bus().statusAntwort(1, int(befehl::Hoehe), -3, 0);
        // The fault is armed before the tab switch, because the switch starts the read.
        f->Register()->setCurrentIndex(SeiteEinstellungen);
        QCoreApplication::processEvents();
        // Left unread, the settings are read again the next time the page is shown.
        QVERIFY(!f->Daten().EinstellungenGeladen);
        // Exactly one message, not one per failed step.
        QCOMPARE(meldungen->gezeigt.size(), 1);
        if (!titelEnde.isEmpty()) QVERIFY2(meldungen->gezeigt[0].titel.endsWith(titelEnde), qPrintable(meldungen->gezeigt[0].titel));
        if (!text.isEmpty()) QCOMPARE(meldungen->gezeigt[0].text, text);
    }

    // The extended information: pulse channels show period and pulses; a non-interface logger's
    // corrections appear there and not in the settings grid.
    void infoSeite_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<QString>("zeile6");
        QTest::addColumn<QString>("zeile7");
        QTest::addColumn<bool>("korrektur");
        QTest::newRow("pulse") << 8 << "1234 pulses" << "3600 sec" << true;
        QTest::newRow("ordinary channel") << 1 << "0,0 °C" << "100,0 %" << true;
        QTest::newRow("interface logger") << 7 << "0,3 °C" << "99,5 %" << false;
    }
    void infoSeite() {
        QFETCH(int, adresse);
        QFETCH(QString, zeile6);
        QFETCH(QString, zeile7);
        QFETCH(bool, korrektur);
        frm_Logger* f = oeffnen(adresse);
        QVERIFY(f);
        // Showing the info page loads both the settings and the extended information.
        f->Register()->setCurrentIndex(SeiteInfo);
        QCoreApplication::processEvents();
        QVERIFY(meldungen->gezeigt.isEmpty());
        QVERIFY(f->Daten().EinstellungenGeladen && f->Daten().InfoErweitertGeladen);
        Gitter* g = f->infoSeite()->grd_Info();
        // Column 2 of rows 6 and 7 holds the values compared per data row.
        QCOMPARE(g->text(6, 2), zeile6);
        QCOMPARE(g->text(7, 2), zeile7);
        // Editable corrections are shown in the settings grid, not here.
        QCOMPARE(g->rowHeight(6) > 0, korrektur);
        // Of the three rows only address 7 shows the offset row in the settings grid.
        QCOMPARE(grid(f)->rowHeight(ZeileOffset) > 0, !korrektur && adresse == 7);
    }

    // ---- writing ----

    void alarmgrenze_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<double>("erwartet");
        QTest::addColumn<bool>("angepasst");
        QTest::newRow("with unit") << "12.5 °C" << 12.5 << false;
        QTest::newRow("without unit") << "12.5" << 12.5 << false;
        QTest::newRow("regional separator") << "-3,5°C" << -3.5 << false;
        // An entry above the range is written as 70.0, the value this row expects, and one 776
        // message is shown.
        QTest::newRow("beyond the range") << "100" << 70.0 << true;
        // Only one decimal is kept: 1.26 becomes 1.3, which also counts as adapted.
        QTest::newRow("finer than the decimals") << "1.26" << 1.3 << true;
    }
    void alarmgrenze() {
        QFETCH(QString, eingabe);
        QFETCH(double, erwartet);
        QFETCH(bool, angepasst);
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        QVERIFY(eingeben(f, ZeileAlarmMin, 1, eingabe));
        // The value must reach both the simulated logger and the window's own data.
        QCOMPARE(simLogger(kEinzel).kanaele[0].alarmMin, erwartet);
        QCOMPARE(f->Daten().Alarm[0].MinGrenze, erwartet);
        QCOMPARE(zaehlen(776), angepasst ? 1 : 0);
        // The expected cell text is built like the display: one decimal plus unit, e.g. 12.5 gives
        // ZahlMitStellen(12.5, 1) + " °C".
        QCOMPARE(grid(f)->text(ZeileAlarmMin, 1), ZahlMitStellen(erwartet, 1) + QStringLiteral(" °C"));
    }

    // Entries that are no value write nothing; the same value is not sent again.
    void alarmgrenzeUnveraendert() {
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        gesendet.clear();
        // "warm" is no value: the editor closes, nothing is sent and, unlike an invalid delay, no
        // message is shown.
        QVERIFY(eingeben(f, ZeileAlarmMax, 1, QStringLiteral("warm")));
        // -15.0 is the maximum the logger already holds, so confirming it sends no command either.
        QVERIFY(eingeben(f, ZeileAlarmMax, 1, QStringLiteral("-15.0 °C")));
        QCOMPARE(anzahl(1, befehl::AlarmMaxSetzen), 0);
        QCOMPARE(simLogger(kEinzel).kanaele[0].alarmMax, -15.0);
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    void verzoegerung_data() {
        QTest::addColumn<QString>("eingabe");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<bool>("ungueltig");
        // A bare number is not a duration: message 714 is shown and the delay stays at its
        // previous 10 minutes.
        QTest::newRow("plain number") << "90" << 10 << true;
        QTest::newRow("hours and minutes") << "1 h 30 min" << 90 << false;
        // 150 s is 2.5 minutes, which is written as 3.
        QTest::newRow("seconds rounded") << "150 s" << 3 << false;   // 2.5 minutes
    }
    void verzoegerung() {
        QFETCH(QString, eingabe);
        QFETCH(int, minuten);
        QFETCH(bool, ungueltig);
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        QVERIFY(eingeben(f, ZeileVerzoegerung, 1, eingabe));
        QCOMPARE(zaehlen(714), ungueltig ? 1 : 0);
        QCOMPARE(simLogger(kEinzel).kanaele[0].verzoegerung, minuten);
        // The cell is redrawn from the minutes written, not from the text typed.
        QCOMPARE(grid(f)->text(ZeileVerzoegerung, 1), MinutenText(qint16(minuten)));
    }

    // A recording logger with data: the user is told to stop it first, and nothing is written.
    void aufzeichnenderLogger() {
        frm_Logger* f = einstellungen(2);
        QVERIFY(f);
        gesendet.clear();
        // Column 2 of the three-channel logger is its second channel, which answers at address 3;
        // that is why the send count below looks at address 3.
        QVERIFY(eingeben(f, ZeileAlarmMin, 2, QStringLiteral("5")));
        QCOMPARE(zaehlen(772), 1);
        QVERIFY(meldungen->gezeigt[0].text.contains(LeseText(773)));
        QCOMPARE(anzahl(3, befehl::AlarmMinSetzen), 0);
        // No control command to address 2: the logger was not stopped.
        QCOMPARE(anzahl(2, befehl::Steuerung), 0);
        QCOMPARE(simLogger(kDreikanal).kanaele[1].alarmMin, -10.0);
        // The simulated logger's state stays 1, as it was before the refused entry.
        QCOMPARE(simLogger(kDreikanal).zustand, 1);
    }

    // A logger halted at the end of its memory is cleared only on Yes; then the re-read limit is
    // written.
    void geloeschtVorAenderung_data() {
        QTest::addColumn<int>("antwort");
        QTest::newRow("yes") << int(ID_YES);
        QTest::newRow("no") << int(ID_NO);
    }
    void geloeschtVorAenderung() {
        QFETCH(int, antwort);
        // Halted with its records: the memory ran full.
        sim::Logger& l = simLogger(kDreikanal);
        l.aufzeichnungen[0].fest = l.geschrieben(0);
        l.aufzeichnungen[0].laufend = false;
        l.zustand = 7;
        frm_Logger* f = einstellungen(2);
        QVERIFY(f);
        QVERIFY(f->Daten().LoggerHasData());
        // Holding data, the halted logger's minimum is not changeable before the question.
        QVERIFY(!f->Daten().Alarm[0].MinAenderbar);
        gesendet.clear();
        // The answer is queued before the entry so the question the entry raises takes it.
        meldungen->antwortQueue.enqueue(antwort);
        QVERIFY(eingeben(f, ZeileAlarmMin, 1, QStringLiteral("5")));
        // Message 770 appears once and its text includes text 771.
        QCOMPARE(zaehlen(770), 1);
        QVERIFY(meldungen->gezeigt[0].text.contains(LeseText(771)));
        if (antwort == ID_YES) {
            // On Yes the recordings are gone, the new minimum is written and the re-read settings
            // show the minimum changeable.
            QCOMPARE(l.aufzeichnungen.size(), 0);
            QCOMPARE(l.kanaele[0].alarmMin, 5.0);
            QVERIFY(f->Daten().Alarm[0].MinAenderbar);
            QVERIFY(!f->Daten().LoggerHasData());
        } else {
            // On No no control command is sent, the recording stays and the cell falls back to the
            // old limit.
            QCOMPARE(anzahl(2, befehl::Steuerung), 0);
            QCOMPARE(l.aufzeichnungen.size(), 1);
            QCOMPARE(l.kanaele[0].alarmMin, -10.0);
            QCOMPARE(grid(f)->text(ZeileAlarmMin, 1), QStringLiteral("-10,0 °C"));
        }
        QCOMPARE(meldungen->gezeigt.size(), 1);
    }

    // A stopped logger that keeps several recordings has no records in a current recording: it is
    // changed as it is, without the "is recording" refusal and without clearing its recordings.
    void gestoppterMehrfachLogger_data() {
        QTest::addColumn<int>("zeile");
        QTest::addColumn<QString>("eingabe");
        QTest::newRow("designation") << int(ZeileBezeichner) << QStringLiteral("Box 2");
        QTest::newRow("upper limit") << int(ZeileAlarmMax) << QStringLiteral("12");
    }
    void gestoppterMehrfachLogger() {
        QFETCH(int, zeile);
        QFETCH(QString, eingabe);
        // This command is sent to address 5 before the window opens; the test relies on it only
        // succeeding.
        QCOMPARE(BusBefehl(5, 227, 0, 0), 0);
        sim::Logger& l = simLogger(0x01220001);
        frm_Logger* f = einstellungen(5);
        QVERIFY(f);
        // Data is present but the current recording has no records, which is what lets the change
        // through unasked.
        QVERIFY(f->Daten().LoggerHasData());   // three recordings kept
        QCOMPARE(f->Daten().P_Datensaetze, 0);
        gesendet.clear();
        QVERIFY(eingeben(f, zeile, 1, eingabe));
        QVERIFY(meldungen->gezeigt.isEmpty());
        // Neither a stop nor a clear is sent.
        QCOMPARE(anzahl(5, befehl::Steuerung), 0);
        QCOMPARE(l.aufzeichnungen.size(), 3);
        if (zeile == ZeileBezeichner)
            QCOMPARE(l.kanaele[0].bezeichner, eingabe.toLatin1());
        else
            QCOMPARE(l.kanaele[0].alarmMax, 12.0);
    }

    // A logger waiting for its start holds no data: it is stopped on Yes, then written.
    void wartenderLogger() {
        QCOMPARE(BusBefehl(1, 227, 6, 60), 0);   // start in an hour
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        // A logger waiting for its start counts as active.
        QVERIFY(f->Daten().LoggerAktiv);
        // Yes answers question 774, which asks to stop the waiting logger.
        meldungen->antwortQueue.enqueue(ID_YES);
        QVERIFY(eingeben(f, ZeileAlarmMax, 1, QStringLiteral("0")));
        QCOMPARE(zaehlen(774), 1);
        // After Yes the logger is stopped (state 0) and the new maximum of 0 is written.
        QCOMPARE(simLogger(kEinzel).zustand, 0);
        QCOMPARE(simLogger(kEinzel).kanaele[0].alarmMax, 0.0);
        QVERIFY(!f->Daten().LoggerAktiv);
    }

    // Altitude and the interface-logger corrections.
    void hoeheUndKorrekturen() {
        frm_Logger* f = einstellungen(7);
        QVERIFY(f);
        QVERIFY(eingeben(f, ZeileOffset, 1, QStringLiteral("-1.5 °C")));
        QVERIFY(eingeben(f, ZeileSteigung, 1, QStringLiteral("101.5 %")));
        // "viel" is not a slope: one 714 message, and the 101.5 written before stays.
        QVERIFY(eingeben(f, ZeileSteigung, 1, QStringLiteral("viel")));
        QCOMPARE(simLogger(kSchnittstelle).kanaele[0].offset, -1.5);
        QCOMPARE(simLogger(kSchnittstelle).kanaele[0].steigung, 101.5);
        QCOMPARE(zaehlen(714), 1);
        QCOMPARE(grid(f)->text(ZeileSteigung, 1), QStringLiteral("101,5 %"));

        // The altitude of a recording logger: stop asked, refused, nothing written.
        frm_Logger* l = einstellungen(13);
        QVERIFY(l);
        // The altitude is entered in column 3, the channel that carries it.
        QVERIFY(eingeben(l, ZeileHoehe, 3, QStringLiteral("400m")));
        QCOMPARE(zaehlen(772), 1);
        // The recording logger keeps its altitude of 350.
        QCOMPARE(simLogger(kLabor).kanaele[2].hoehe, 350);
        QCOMPARE(grid(l)->text(ZeileHoehe, 3), QStringLiteral("350 m"));
    }

    void hoeheAngepasst() {
        // The same logger stopped and emptied: the altitude is written, beyond the limit adapted.
        QCOMPARE(BusBefehl(13, 227, 0, 0), 0);
        // Together the two commands leave address 13 in a state whose altitude the page takes as
        // changeable, which the next assertion confirms.
        QCOMPARE(BusBefehl(13, 227, 7, 0), 0);
        frm_Logger* l = einstellungen(13);
        QVERIFY(l);
        QVERIFY(l->Daten().Erweitert[2].HoeheAenderbar);
        // 12000 m lies above the limit and is written as 9000 m with one 776 message.
        QVERIFY(eingeben(l, ZeileHoehe, 3, QStringLiteral("12000 m")));
        QCOMPARE(zaehlen(776), 1);
        QCOMPARE(simLogger(kLabor).kanaele[2].hoehe, 9000);
        QCOMPARE(grid(l)->text(ZeileHoehe, 3), QStringLiteral("9000 m"));
    }

    // A new designation reaches the logger, the window and the list of recent loggers.
    void bezeichner() {
        LetzterLogger e;
        e.Adresse = 1;
        e.ID = qint32(kEinzel);
        e.Labels = {QStringLiteral("Cold store")};
        // The recent-logger list is stored under the empty connection name, the same name it is
        // read back with below.
        QVERIFY(LetzteLoggerSpeichern({e}, QString()));
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        QVERIFY(eingeben(f, ZeileBezeichner, 1, QStringLiteral("Cold store 2")));
        QCOMPARE(simLogger(kEinzel).kanaele[0].bezeichner, QByteArray("Cold store 2"));
        QCOMPARE(f->Daten().Kanal[0].Bezeichner, QStringLiteral("Cold store 2"));
        QList<LetzterLogger> liste;
        // The read returns the number of entries, one here.
        QCOMPARE(LetzteLoggerLesen(QString(), liste), 1);
        QCOMPARE(liste[0].Labels.value(0), QStringLiteral("Cold store 2"));
        QVERIFY(meldungen->gezeigt.isEmpty());

        // Too long for the logger: it keeps what fits and says so.
        QVERIFY(eingeben(f, ZeileBezeichner, 1, QStringLiteral("A designation far too long")));
        QCOMPARE(zaehlen(776), 1);
        QCOMPARE(f->Daten().Kanal[0].Bezeichner, QStringLiteral("A designation far to"));
    }

    // The connect dialog shows a stored search list without asking the bus: a channel renamed since
    // shows its new designation there, at its own channel, for every connection that listed it.
    void bezeichnerImSuchdialog() {
        QCOMPARE(BusBefehl(2, 227, 0, 0), 0);
        QCOMPARE(BusBefehl(2, 227, 7, 0), 0);
        // The same three-channel logger is listed under two connection names; the positions in the
        // label list follow its channels.
        const LetzterLogger drei{2, QStringLiteral("T"), qint32(kDreikanal), true, {"A", "B", "C"}};
        const LetzterLogger einzel{1, QStringLiteral("T"), qint32(kEinzel), true, {"Cold store"}};
        QVERIFY(LetzteLoggerSpeichern({einzel, drei}, QStringLiteral("Line 1")));
        QVERIFY(LetzteLoggerSpeichern({drei}, QStringLiteral("Line 2")));
        frm_Logger* f = einstellungen(2);
        QVERIFY(f);
        QVERIFY(eingeben(f, ZeileBezeichner, 2, QStringLiteral("Door")));
        QCOMPARE(simLogger(kDreikanal).kanaele[1].bezeichner, QByteArray("Door"));
        // Each dialog is built from its stored list alone; no bus request is made.
        frm_LoggerOeffnen eins(QStringLiteral("Line 1")), zwei(QStringLiteral("Line 2"));
        QCOMPARE(eins.cl_Logger()->Bezeichner(1), QStringList{"Cold store"});
        // Only the second label, the renamed channel's, changes; the other labels and the other
        // logger stay as stored.
        QCOMPARE(eins.cl_Logger()->Bezeichner(2), (QStringList{"A", "Door", "C"}));
        QCOMPARE(zwei.cl_Logger()->Bezeichner(1), (QStringList{"A", "Door", "C"}));
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    // A renamed logger shows its new name at once: the name label, the caption its frame and the
    // Window menu show, and the name a view saves. A name the person typed stays.
    void umbenennenZeigtNeuenNamenUeberall() {
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        QCOMPARE(f->lbl_MyName()->text(), QStringLiteral("Cold store"));
        const QString titel = f->Titel();
        QVERIFY(eingeben(f, ZeileBezeichner, 1, QStringLiteral("Deep freeze")));
        QCOMPARE(f->Daten().MyName(), QStringLiteral("Deep freeze"));
        QCOMPARE(f->lbl_MyName()->text(), QStringLiteral("Deep freeze"));
        // The window's own title stays; only the frame caption appends " - " and the name.
        QCOMPARE(f->Titel(), titel);
        QCOMPARE(f->rahmen()->windowTitle(), titel + QStringLiteral(" - Deep freeze"));
        QMenu* fensterMenue = f->findChild<QMenu*>(QStringLiteral("mnu_Ansicht"));
        QVERIFY(fensterMenue);
        // The Window menu builds its entries when it is about to show, so the signal is emitted by
        // hand before reading them.
        emit fensterMenue->aboutToShow();
        QStringList eintraege;
        for (QAction* a : fensterMenue->actions()) eintraege << a->text();
        QVERIFY2(eintraege.join(u'|').contains(QStringLiteral("Deep freeze")), qPrintable(eintraege.join(u'|')));

        QLineEdit* name = f->findChild<QLineEdit*>(QStringLiteral("txb_Name"));
        QVERIFY(name);
        name->selectAll();
        // selectAll makes the typed name replace the existing text.
        QTest::keyClicks(name, QStringLiteral("Halle 3"));
        QCOMPARE(f->rahmen()->windowTitle(), titel + QStringLiteral(" - Halle 3"));
        QVERIFY(eingeben(f, ZeileBezeichner, 1, QStringLiteral("Cold store")));
        // A name the person typed wins over the logger's designation, even after a new designation
        // is written.
        QCOMPARE(f->Daten().MyName(), QStringLiteral("Halle 3"));
        QCOMPARE(f->lbl_MyName()->text(), QStringLiteral("Halle 3"));
    }

    // A refused entry leaves the window it was typed in at the front; the focus does not wander to
    // the next logger window.
    void fokusBleibtNachAbgelehnterEingabe() {
        // The window opened next follows in the focus chain: that is where a lost focus would go.
        frm_Logger* f = einstellungen(2);   // recording: a change is refused with a message
        // Opened after f, this window is next in the focus chain.
        frm_Logger* andere = einstellungen(1);
        QVERIFY(f && andere);
        QMdiArea* bereich = f->rahmen()->mdiArea();
        mdi->show();
        mdi->activateWindow();
        // Activation is waited for, since focus checks mean nothing in an inactive application
        // window.
        QVERIFY(QTest::qWaitForWindowActive(mdi.get()));
        bereich->setActiveSubWindow(f->rahmen());
        QCoreApplication::processEvents();
        QCOMPARE(bereich->activeSubWindow(), f->rahmen());
        QVERIFY(eingeben(f, ZeileAlarmMin, 2, QStringLiteral("5")));
        QCOMPARE(zaehlen(772), 1);
        QCoreApplication::processEvents();
        // After the refusal message the same subwindow is still active and holds the focus.
        QCOMPARE(bereich->activeSubWindow(), f->rahmen());
        QVERIFY(f->isAncestorOf(QApplication::focusWidget()));
    }

    // A blank designation shows "---"; confirming the cell unchanged writes nothing.
    void leererBezeichner() {
        simLogger(kEinzel).kanaele[0].bezeichner.clear();
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        QCOMPARE(grid(f)->text(ZeileBezeichner, 1), QStringLiteral("---"));
        // Confirming the placeholder unchanged is not taken as a designation of three dashes.
        QVERIFY(eingeben(f, ZeileBezeichner, 1, QStringLiteral("---")));
        QVERIFY(simLogger(kEinzel).kanaele[0].bezeichner.isEmpty());
        QCOMPARE(grid(f)->text(ZeileBezeichner, 1), QStringLiteral("---"));
    }

    // Cells that are not editable open no editor.
    void nichtEditierbar() {
        frm_Logger* f = einstellungen(6);
        QVERIFY(f);
        // Address 6 shows nothing editable, so both clicks open no editor.
        QVERIFY(!eingeben(f, ZeileAlarmMin, 1, QStringLiteral("5")));
        QVERIFY(!eingeben(f, ZeileBezeichner, 1, QStringLiteral("x")));
    }

    // ---- flags ----

    void hoehenkorrekturBeimAufzeichnen_data() {
        QTest::addColumn<int>("antwort");
        QTest::newRow("no") << int(ID_NO);
        QTest::newRow("ok") << int(ID_OK);
    }
    void hoehenkorrekturBeimAufzeichnen() {
        QFETCH(int, antwort);
        frm_Logger* f = einstellungen(13);
        QVERIFY(f);
        QCheckBox* c = f->einstellungsSeite()->chk_Hoehenkorrektur();
        QVERIFY(c->isChecked());
        meldungen->antwortQueue.enqueue(antwort);
        // The click on a recording logger brings refusal 772; whether the answer is No or OK, the
        // box stays checked and the flag stays 1.
        c->click();
        QCOMPARE(zaehlen(772), 1);
        QVERIFY(c->isChecked());
        QCOMPARE(simLogger(kLabor).flags.value(32), 1);
    }

    // A logger waiting for its start refuses the flag: on Yes it is stopped and the flag written.
    void hoehenkorrekturWartend() {
        QCOMPARE(BusBefehl(13, 227, 0, 0), 0);
        QCOMPARE(BusBefehl(13, 227, 7, 0), 0);
        // Stopped, then set to start in an hour, the logger is waiting when the window opens.
        QCOMPARE(BusBefehl(13, 227, 6, 60), 0);
        frm_Logger* f = einstellungen(13);
        QVERIFY(f);
        QCheckBox* c = f->einstellungsSeite()->chk_Hoehenkorrektur();
        meldungen->antwortQueue.enqueue(ID_YES);
        c->click();
        // On Yes the logger is stopped and the flag is written as 0, which unchecks the box.
        QCOMPARE(zaehlen(774), 1);
        QCOMPARE(simLogger(kLabor).zustand, 0);
        QCOMPARE(simLogger(kLabor).flags.value(32), 0);
        QVERIFY(!c->isChecked());
    }

    void flagsSchreiben() {
        frm_Logger* f = einstellungen(1);
        QVERIFY(f);
        EinstellungsSeite* s = f->einstellungsSeite();
        // The alarm reset stays hidden until the alarm is held.
        QVERIFY(!s->btn_AlarmReset()->isVisibleTo(s));
        s->chk_AlarmHalten()->click();
        s->chk_Tastensperre()->click();
        QCOMPARE(simLogger(kEinzel).flags.value(0), 1);
        QCOMPARE(simLogger(kEinzel).flags.value(47), 1);
        QVERIFY(s->chk_AlarmHalten()->isChecked());
        // With the alarm held the reset appears; it clears every channel's status.
        QVERIFY(s->btn_AlarmReset()->isVisibleTo(s));
        // A channel status is set directly in the simulator so the reset has something to clear.
        simLogger(kEinzel).kanaele[0].status = 5;
        s->btn_AlarmReset()->click();
        QCOMPARE(simLogger(kEinzel).kanaele[0].status, 0);
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    // A stop from elsewhere marks the settings unread; the page in view reads them again.
    void nachStoppNeuGelesen() {
        frm_Logger* f = einstellungen(2);
        QVERIFY(f);
        QVERIFY(!f->Daten().Alarm[0].MinAenderbar);
        QCOMPARE(BusBefehl(2, 227, 0, 0), 0);
        QCOMPARE(BusBefehl(2, 227, 7, 0), 0);
        // Marking the settings unread stands in for what a stop from elsewhere does to the window.
        f->Daten().EinstellungenGeladen = false;
        f->CheckMenues();
        // The re-read runs through the event loop, so QTRY_VERIFY waits for it.
        QTRY_VERIFY(f->Daten().EinstellungenGeladen);
        QVERIFY(f->Daten().Alarm[0].MinAenderbar);
    }

    // ---- standard-signal input ----

    void normsignal() {
        frm_Logger* f = einstellungen(11);
        QVERIFY(f);
        int gezeigt = 0;
        // The dialog is not executed; this lambda drives it and returns its result, counting how
        // often it was shown.
        frm_ConfigVTrak::Zeigen() = [&](frm_ConfigVTrak& d) {
            ++gezeigt;
            // The checks run in an inner void lambda because QCOMPARE and QVERIFY return on
            // failure, which only compiles in a function returning void.
            [&] {
                // Four decimal-point choices, with the current one showing two decimals as
                // "XX.XX".
                QCOMPARE(d.cmb_Dezimalpunkt()->count(), 4);
                QCOMPARE(d.cmb_Dezimalpunkt()->currentText(), QStringLiteral("XX.XX"));
                QCOMPARE(d.txb_AnzeigeVon()->text(), QStringLiteral("4,00"));
                QCOMPARE(d.cmb_Einheit()->currentData().toInt(), 10);
                QVERIFY(d.cmb_Einheit()->findText(QStringLiteral("?")) < 0);
                d.cmb_Dezimalpunkt()->setCurrentIndex(1);
                // setCurrentIndex does not emit activated, so the signal is emitted by hand to run
                // the handler that reformats the range to one decimal, "4,00" to "4,0".
                emit d.cmb_Dezimalpunkt()->activated(1);
                QCOMPARE(d.txb_AnzeigeVon()->text(), QStringLiteral("4,0"));
                d.txb_AnzeigeVon()->setText(QStringLiteral("0"));
                d.txb_AnzeigeBis()->setText(QStringLiteral("250"));
                QTest::keyClick(d.txb_AnzeigeVon(), Qt::Key_Return);
                d.btn_Ok()->click();
            }();
            // After the OK click the dialog's result is what the caller sees.
            return d.result();
        };
        f->einstellungsSeite()->btn_Eingang()->click();
        QCOMPARE(gezeigt, 1);
        const sim::Kanal& k = simLogger(kNormsignal).kanaele[0];
        // The decimal point, range start and range end chosen reach the simulated channel.
        QCOMPARE(k.dp, 1);
        QCOMPARE(k.anzeigeMin, 0.0);
        QCOMPARE(k.anzeigeMax, 250.0);
        const LoggerDaten& d = f->Daten();
        QCOMPARE(d.Kanal[0].DP, 1);
        QCOMPARE(d.Kanal[0].AnzeigeMax, 250.0);
        // The alarm cell now shows one decimal, as the new decimal point demands.
        QCOMPARE(grid(f)->text(ZeileAlarmMin, 1), QStringLiteral("6,0 mA"));
        QVERIFY(meldungen->gezeigt.isEmpty());
    }

    // A logger that refuses the probe asks first; No shows no dialog.
    void normsignalAbgelehnt() {
        // Set to start in an hour, the logger is waiting and refuses the probe.
        QCOMPARE(BusBefehl(11, 227, 6, 60), 0);
        frm_Logger* f = einstellungen(11);
        QVERIFY(f);
        int gezeigt = 0;
        // The comma operator counts the call and then returns Rejected.
        frm_ConfigVTrak::Zeigen() = [&](frm_ConfigVTrak&) { return ++gezeigt, int(QDialog::Rejected); };
        meldungen->antwortQueue.enqueue(ID_NO);
        f->einstellungsSeite()->btn_Eingang()->click();
        // Question 774 is shown; No skips the dialog entirely.
        QCOMPARE(zaehlen(774), 1);
        QCOMPARE(gezeigt, 0);
    }
};

// Creates the application object and runs every private slot of the class in order.
QTEST_MAIN(TestEinstellungenGeraet)
#include "test_einstellungen_geraet.moc"
