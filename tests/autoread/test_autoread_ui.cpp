// The autoread windows and the controller of the program, headless on the in-process simulator: the
// due question with its countdown and its postponement, the wait while the bus is held, and the
// operation list's commands.

#include "device/GeraetFixture.h"

#include "autoread/AutoreadRun.h"
#include "autoread/AutoreadSchedule.h"
#include "autoread/ui/AutoreadController.h"
#include "autoread/ui/AutoreadDueQuestion.h"
#include "autoread/ui/AutoreadEditor.h"
#include "autoread/ui/AutoreadListDialog.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "shell/core/EinstellungsSpeicher.h"

#include "shell/core/Einstellungen.h"
#include "shell/core/Texte.h"
#include "shell/ui/MDI.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QProcess>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolButton>

using namespace kv;
using namespace kv::autoread;

namespace {
// Returns the first visible top-level AutoreadDueQuestion, or null when none is shown. The tests
// call it from a zero-delay timer queued before tick(), so it can only find the question if tick()
// runs an event loop while the question is up.
AutoreadDueQuestion* frage() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<AutoreadDueQuestion*>(w); f && f->isVisible()) return f;
    return nullptr;
}
} // namespace

// Each test starts from a fresh simulated device made in init(), and its settings, operations and
// connections are kept in the temporary folder that initTestCase() selects.
class TestAutoreadUi : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The simulated bus with its one logger. It is recreated in init() and destroyed in cleanup(),
    // so no test sees another test's bus or clock.
    std::unique_ptr<GeraetUmgebung> u;

    // Builds the operation most tests use: "Night" on connection "Line", reading the logger at
    // address 1 (id 0x01210001, label "A") into dir/files at a fixed minute of the day.
    Operation einrichten() {
        Operation op;
        op.name = QStringLiteral("Night");
        op.connection = QStringLiteral("Line");
        op.loggers << LoggerRef{1, 0x01210001, QStringLiteral("A")};
        op.folder = dir.filePath(QStringLiteral("files"));
        op.minuteOfDay = 12 * 60 + 30;   // 12:30; the simulated clock stands at 12:00
        op.created = Jetzt();
        return op;
    }
    // Counts the *.kv1 files in the target folder. A count of 0 means no run has written anything,
    // and cleanup() deletes the folder so that each test starts at 0.
    int dateien() { return QDir(dir.filePath(QStringLiteral("files"))).entryList({QStringLiteral("*.kv1")}).size(); }

private slots:
    // Registers the simulator so that "SIM:" ports open it. Points the settings store at the
    // temporary folder, so operations and connections saved here never reach the real settings.
    void initTestCase() {
        sentrax::SimulatorRegistrieren();
        Speicher::SetzeVerzeichnis(dir.path());
    }
    // Clears the store's folder again once all tests have run.
    void cleanupTestCase() { Speicher::SetzeVerzeichnis({}); }
    // One logger at address 1 with a cycle of 60 and one running recording of 100 records. That
    // count of 100 is the number ergebnisInWorten expects in its report line.
    void init() {
        u = std::make_unique<GeraetUmgebung>();
        QVERIFY(u->oeffnen(GeraetUmgebung::einLogger(QJsonObject{
                               {QStringLiteral("adresse"), 1}, {QStringLiteral("id"), QStringLiteral("01210001")},
                               {QStringLiteral("zyklus"), 60}, {QStringLiteral("zustand"), 1},
                               {QStringLiteral("aufzeichnungen"),
                                QJsonArray{QJsonObject{{QStringLiteral("zyklus"), 60}, {QStringLiteral("datensaetze"), 100},
                                                       {QStringLiteral("neuester"), 0}, {QStringLiteral("laufend"), true}}}}}),
                           0));
        // Saves connection "Line" with the simulator's port and makes it the active one, since
        // every operation built by einrichten() names "Line".
        Verbindung v;
        v.Name = QStringLiteral("Line");
        v.Port = QStringLiteral("SIM:") + u->sim.pfad;
        QVERIFY(VerbindungenSchreiben({v}));
        AktiverAnschluss() = v.Name;
        // The controller is a singleton, so a postponement left over from faelligeFrageMitAufschub
        // would otherwise hold back the operation in later tests.
        AutoreadController::instance().postponed.clear();
    }
    void cleanup() {
        u.reset();
        // Resets every global flag a test set (readout active, message open, pauses) before the
        // next test starts.
        G = GlobalerZustand{};
        QDir(dir.filePath(QStringLiteral("files"))).removeRecursively();
    }

    // Cancel postpones by five minutes; then nobody answers, and it runs when the countdown ends.
    void faelligeFrageMitAufschub() {
        // Saves the operation, then drives the controller by calling tick() by hand against the
        // simulated clock.
        QVERIFY(saveOperations({einrichten()}));
        auto& c = AutoreadController::instance();
        // The countdown length in seconds. It is checked through remaining() when the question
        // first appears.
        c.questionSeconds = 30;
        // At 12:00 the operation is not yet due, so tick() only shows the waiting text 818 with
        // the minutes left: 12:30 minus 12:00 gives 30.
        c.tick();
        QVERIFY2(c.panelText().startsWith(LeseText(818)), qPrintable(c.panelText()));
        QVERIFY(c.panelText().contains(QStringLiteral("30")));   // 30 minutes to go

        // Moves the simulated clock to exactly 12:30, the nominal time, so the next tick() asks
        // the due question.
        u->sim.bus().uhr.vorstellen(30 * 60);
        int gesehen = 0;
        // Runs inside the question's event loop. It counts the question and presses Cancel, which
        // postpones the run.
        QTimer::singleShot(0, this, [&] {
            if (AutoreadDueQuestion* f = frage()) {
                ++gesehen;
                QCOMPARE(f->remaining(), 30);
                f->cancelButton()->click();
            }
        });
        c.tick();
        // Exactly one question, no file written, and lastNominal still 0: a cancelled question
        // records no run.
        QCOMPARE(gesehen, 1);
        QCOMPARE(dateien(), 0);
        QCOMPARE(loadOperations().value(0).lastNominal, 0.0);
        QVERIFY2(c.panelText().startsWith(LeseText(818)), qPrintable(c.panelText()));
        // Four minutes later it still waits without asking.
        u->sim.bus().uhr.vorstellen(4 * 60);
        c.tick();
        QVERIFY(!frage());
        QCOMPARE(dateien(), 0);

        // After the five minutes: the question again; the countdown ends without an answer.
        u->sim.bus().uhr.vorstellen(61);
        // Shortens the countdown to one second so the unanswered question runs out quickly.
        c.questionSeconds = 1;
        bool gefragt = false;
        // Only notes that the question appeared. It clicks nothing, so the countdown ends and the
        // run starts by itself.
        QTimer::singleShot(0, this, [&] { gefragt = frage() != nullptr; });
        c.tick();
        QVERIFY(gefragt);
        QCOMPARE(dateien(), 1);
        const Operation op = loadOperations().value(0);
        // lastNominal holds the nominal 12:30, not the later moment of the run (12:35:01 on the
        // simulated clock).
        QCOMPARE(DatumZeitAusSerial(op.lastNominal), DatumZeitAusSerial(SerialAusDatum(2026, 12, 10, 12, 30)));
        // The run records the newest saved record per logger id. The next run reads on from that
        // mark.
        QVERIFY(op.newestSaved.contains(0x01210001));
        // The polling and the commands are free again.
        QVERIFY(!G.LeseVorgangAktiv && !G.PollingPausiert());
        QVERIFY(c.panelText().startsWith(LeseText(818)));
    }

    // Something holds the bus or the person's attention: the operation waits without asking, and
    // the status bar names what it waits for (only a readout or a window connecting holds the bus).
    void wartetAufDenBus_data() {
        // fall chooses which hold the test sets. text is the number of the panel text expected for
        // it, and rows 0 and 4 share 1732.
        QTest::addColumn<int>("fall");
        QTest::addColumn<int>("text");
        QTest::newRow("readout") << 0 << 1732;
        QTest::newRow("message open") << 1 << 2072;
        QTest::newRow("dialog open") << 2 << 2071;
        QTest::newRow("view being restored") << 3 << 2073;
        QTest::newRow("window connecting") << 4 << 1732;
    }
    void wartetAufDenBus() {
        QFETCH(int, fall);
        QFETCH(int, text);
        Operation op = einrichten();
        // Created one second before the simulated now, with its nominal time still ahead at 12:30.
        op.created = Jetzt() - 1;
        QVERIFY(saveOperations({op}));
        auto& c = AutoreadController::instance();
        // Declared outside the switch so that in case 2 it stays alive and modal while tick()
        // runs, and it is hidden again at the end.
        QDialog dialog;
        switch (fall) {
        case 0: G.LeseVorgangAktiv = true; break;
        case 1: G.MeldungOffen = true; break;
        case 2:
            dialog.setModal(true);
            dialog.show();
            break;
        case 3: G.PauseAnsichtLaden = true; break;
        default: G.PauseVerbinden = true; break;
        }
        bool gefragt = false;
        // Presses Cancel if a question does appear, so a failing run cannot hang on the countdown.
        // gefragt must stay false.
        QTimer::singleShot(0, this, [&] {
            if (AutoreadDueQuestion* f = frage()) {
                gefragt = true;
                f->cancelButton()->click();
            }
        });
        c.tick();
        QVERIFY(!gefragt);
        // The panel shows the exact text for the hold, not the due countdown of text 818.
        QCOMPARE(c.panelText(), LeseText(text));
        QCOMPARE(dateien(), 0);
        // Clears every hold. A leftover flag in G would otherwise block the next test's operation.
        dialog.hide();
        G.LeseVorgangAktiv = G.MeldungOffen = G.PauseAnsichtLaden = G.PauseVerbinden = false;
        // If tick() showed no question, the zero-delay timer may still be queued. Running it here
        // keeps it from firing after gefragt has gone out of scope.
        QApplication::processEvents();
    }

    // A run the program started says what it came to in words: a line in the status bar, and behind
    // it a message with one line per logger.
    void ergebnisInWorten() {
        // Supplies the status bar that the controller puts its result button into, checked through
        // isAncestorOf below.
        MDI mdi;
        Operation op = einrichten();
        // Address 5 has no module in the simulator, so this second logger fails while address 1
        // succeeds.
        op.loggers << LoggerRef{5, 0, QString()};   // nobody answers there
        QVERIFY(saveOperations({op}));
        // Records every message shown instead of opening real message boxes.
        auto meldungen = SkriptMeldungen::installieren();
        auto& c = AutoreadController::instance();
        // runNow reports failure here, because one of its two loggers does not answer.
        QVERIFY(!c.runNow(QStringLiteral("Night")));
        QCOMPARE(c.resultText(), QStringLiteral("Night: ") + LeseTextZahl(2015, 2).arg(1));
        QToolButton* knopf = c.resultButton();
        QVERIFY(knopf);
        QVERIFY(mdi.statusBar()->isAncestorOf(knopf));
        QCOMPARE(knopf->text(), c.resultText());
        const qsizetype vorher = meldungen->gezeigt.size();
        knopf->click();
        QCOMPARE(meldungen->gezeigt.size(), vorher + 1);
        const QStringList zeilen = meldungen->gezeigt.last().text.split(u'\n');
        // A heading line, one line per logger (two) and the result line, giving four lines in all.
        QCOMPARE(zeilen.size(), 4);
        QVERIFY2(zeilen[0].startsWith(LeseText(880) + QStringLiteral(" \"Night\"")), qPrintable(zeilen[0]));
        // The report line for address 1 carries id, type and label, the first comma-separated part
        // of text 884, and text 2014 with the count 100 from the recording set up in init().
        QCOMPARE(zeilen[1], IDText(0x01210001) + u' ' + GeraetetypText(0x01210001) + QStringLiteral(" A: ") +
                                LeseText(884).section(u',', 0, 0) + QStringLiteral(": ") + LeseTextZahl(2014, 100));
        // The unanswered logger has neither id nor label, so its line starts with the bare address
        // "5: ".
        QVERIFY2(zeilen[2].startsWith(QStringLiteral("5: ") + LeseText(885)), qPrintable(zeilen[2]));
        QCOMPARE(zeilen[3], c.resultText());
        // Masking with 0xF0 keeps only the icon bits of the button flags. The warning icon marks a
        // run in which some logger failed.
        QCOMPARE(meldungen->gezeigt.last().knoepfe & 0xF0, int(MB_ICONWARNING));
        // The list dialog's Run now says the same.
        AutoreadListDialog dlg;
        dlg.table()->selectRow(0);
        dlg.runNow();
        QCOMPARE(dlg.status()->text(), QStringLiteral("Night: ") + LeseTextZahl(2015, 2).arg(1));
    }

    // The editor names the logger types in the language in use, whatever language the last search
    // (or an older operation) stored them in, and keeps the designation alone.
    void typInAktuellerSprache() {
        // Keeps the language in use so that it can be restored at the end; the type names depend
        // on it.
        const int vorher = SprachBasis();
        SetzeSprachBasis(Deutsch);
        const QString deutsch = GeraetetypText(0x01210001), deutsch2 = GeraetetypText(0x01230001);
        SetzeSprachBasis(Englisch);
        const QString englisch = GeraetetypText(0x01210001), englisch2 = GeraetetypText(0x01230001);
        QVERIFY(deutsch != englisch && deutsch2 != englisch2);
        // Stores a last search for "Line" whose type names are in German, the case of a search
        // made while German was in use.
        QVERIFY(LetzteLoggerSpeichern({{1, deutsch, 0x01210001, true, {QStringLiteral("Cold")}},
                                       {4, deutsch2, 0x01230001, false, {QStringLiteral("Lab")}}},
                                      QStringLiteral("Line")));
        Operation op = einrichten();
        // An older operation's label that still carries the German type name in front of the
        // designation "Cold".
        op.loggers = {LoggerRef{1, 0x01210001, deutsch + QStringLiteral(" Cold")}};
        AutoreadEditor e(op, {});
        // The editor lists both loggers of the stored search, although the operation names only
        // one of them.
        QCOMPARE(e.loggers()->count(), 2);
        QVERIFY2(e.loggers()->item(0)->text().endsWith(englisch + QStringLiteral(" Cold")), qPrintable(e.loggers()->item(0)->text()));
        QVERIFY2(e.loggers()->item(1)->text().endsWith(englisch2 + QStringLiteral(" Lab")), qPrintable(e.loggers()->item(1)->text()));
        // The operation keeps only the designation, and the German type part is stripped from the
        // label.
        QCOMPARE(e.operation().loggers, (QList<LoggerRef>{{1, 0x01210001, QStringLiteral("Cold")}}));
        // The report names it so too, also from the older operation's label.
        QCOMPARE(reportName(op.loggers[0]), IDText(0x01210001) + u' ' + englisch + QStringLiteral(" Cold"));
        // After switching to Czech the report follows the new language, so the type comes from the
        // language in use when reportName is called.
        SetzeSprachBasis(Tschechisch);
        QCOMPARE(reportName(op.loggers[0]), IDText(0x01210001) + u' ' + GeraetetypText(0x01210001) + QStringLiteral(" Cold"));
        SetzeSprachBasis(vorher);
    }

    void listenBefehle() {
        Operation a = einrichten();
        QVERIFY(saveOperations({a}));
        auto meldungen = SkriptMeldungen::installieren();
        AutoreadListDialog dlg;
        QCOMPARE(dlg.table()->rowCount(), 1);
        QCOMPARE(dlg.table()->item(0, 0)->text(), QStringLiteral("Night"));
        // Add: the editor's result joins the list and the store.
        dlg.editor = [](Operation& op, const QStringList& andere) {
            if (andere != QStringList{QStringLiteral("Night")}) return false;
            op.name = QStringLiteral("Day");
            op.connection = QStringLiteral("Line");
            // A logger given by address only: address 2, no id, no label.
            op.loggers << LoggerRef{2, 0, {}};
            op.folder = QStringLiteral("/tmp");
            return true;
        };
        dlg.add();
        QCOMPARE(loadOperations().size(), 2);
        // The lambda sets no creation time, so add() must have stamped it.
        QVERIFY(loadOperations().value(1).created > 0);
        // Deactivate and activate again.
        dlg.table()->selectRow(1);
        // Button text 1722 is shown for an active row, and 1721 once the row is inactive.
        QCOMPARE(dlg.activeButton()->text(), LeseText(1722));
        dlg.toggleActive();
        QVERIFY(!loadOperations().value(1).active);
        QVERIFY(dlg.status()->text().endsWith(LeseText(847)));
        QCOMPARE(dlg.activeButton()->text(), LeseText(1721));
        dlg.toggleActive();
        QVERIFY(loadOperations().value(1).active);
        QVERIFY(dlg.status()->text().endsWith(LeseText(846)));
        // Delete asks; No keeps it.
        meldungen->antwortQueue << ID_NO << ID_YES;
        dlg.remove();
        QCOMPARE(loadOperations().size(), 2);
        dlg.remove();
        QCOMPARE(loadOperations().size(), 1);
        // The first message shown was the delete question 814.
        QCOMPARE(meldungen->gezeigt.value(0).text, LeseText(814));
        // Nothing chosen.
        dlg.table()->clearSelection();
        // edit() with no row selected only shows message 815.
        dlg.edit();
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(815));
        // The limit.
        QList<Operation> viele;
        // Fills the store up to kMaxOperations copies under distinct names.
        for (int i = 0; i < kMaxOperations; ++i) {
            Operation o = a;
            o.name = QStringLiteral("Op %1").arg(i);
            viele << o;
        }
        QVERIFY(saveOperations(viele));
        AutoreadListDialog voll;
        voll.add();
        // add() refuses at the limit with 848 + the limit + 849, and the store keeps
        // kMaxOperations entries.
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(848) + QString::number(kMaxOperations) + LeseText(849));
        QCOMPARE(loadOperations().size(), kMaxOperations);
    }

    // The editor keeps nothing incomplete: each missing part is named, and a complete one is taken.
    void editorPrueft() {
        // accept() shows one message per missing part. Each step below fixes one part, so the next
        // message names the next gap.
        auto meldungen = SkriptMeldungen::installieren();
        // The last search for "Line": two loggers, only the first ticked. The editor shows them
        // even for an empty operation.
        QList<LetzterLogger> gefunden{{1, QStringLiteral("SX-T"), 0x01210001, true, {QStringLiteral("Cold")}},
                                      {4, QStringLiteral("SX-H"), 0x01230001, false, {QStringLiteral("Lab")}}};
        QVERIFY(LetzteLoggerSpeichern(gefunden, QStringLiteral("Line")));
        Operation op;
        AutoreadEditor e(op, {QStringLiteral("Night")});
        QCOMPARE(e.loggers()->count(), 2);
        // "night" differs from the existing "Night" only in case, and accept() refuses it with
        // 811.
        e.name()->setText(QStringLiteral("night"));
        e.accept();
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(811));
        e.name()->setText(QStringLiteral("Weekend"));
        e.accept();
        // With the name fixed, the next complaint is 812.
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(812));
        // Ticks the second logger and adds address 9 by hand, so the next complaint is 813.
        e.loggers()->item(1)->setCheckState(Qt::Checked);
        e.address()->setValue(9);
        e.addAddress();
        e.accept();
        QCOMPARE(meldungen->gezeigt.last().text, LeseText(813));
        // A folder that exists, the last missing part.
        e.folder()->setText(dir.path());
        e.weekly()->setChecked(true);
        // Weekday index 5 is stored as weekday 6, the index plus 1.
        e.weekday()->setCurrentIndex(5);
        e.sinceLast()->setChecked(true);
        e.overlap()->setCurrentIndex(int(Overlap::Day));
        // A complete operation is accepted without any further message.
        const int vorher = int(meldungen->gezeigt.size());
        e.accept();
        QCOMPARE(int(meldungen->gezeigt.size()), vorher);
        QCOMPARE(e.result(), int(QDialog::Accepted));
        const Operation r = e.operation();
        // Only the ticked logger of the search and the added address remain. A hand-added address
        // has id 0 and no label.
        QCOMPARE(r.loggers, (QList<LoggerRef>{{4, 0x01230001, QStringLiteral("Lab")}, {9, 0, QString()}}));
        QCOMPARE(r.interval, Interval::Weekly);
        QCOMPARE(r.weekday, 6);
        QCOMPARE(r.overlap, Overlap::Day);
        // Choosing since-last-read leaves readAll false.
        QVERIFY(!r.readAll);
    }

    // Two processes: the command-line tool's run moves the mark while the list holds an older
    // copy; Deactivate and an edit in the list leave the run state as the tool stored it, and the
    // tool's next run saves nothing twice.
    void listeSchreibtKeinenLaufstand() {
#ifndef KORVEDAT_CLI
        // Needs the command-line tool's path from the build, so without it the test is skipped.
        QSKIP("korvedat-cli is not built here");
#else
        Operation op = einrichten();
        op.created = Jetzt() - 1;
        QVERIFY(saveOperations({op}));
        auto meldungen = SkriptMeldungen::installieren();
        AutoreadListDialog dlg;
        QVERIFY(!dlg.findChild<QTableWidget*>()->item(0, 0)->text().isEmpty());
        // Runs the tool on operation "Night" against the same settings folder, waits up to 120
        // seconds, and returns exit code and merged output.
        auto werkzeug = [&] {
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The runtime directory is set inside the temporary folder and created before the
            // first run.
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.filePath(QStringLiteral("run")));
            p.setProcessEnvironment(env);
            p.start(QStringLiteral(KORVEDAT_CLI),
                    {"--lang", "en", "autoread", "run", "--operation", "Night", "--settings-dir", dir.path()});
            p.waitForFinished(120000);
            return qMakePair(p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()));
        };
        QDir().mkpath(dir.filePath(QStringLiteral("run")));
        auto l = werkzeug();
        QVERIFY2(l.first == 0, qPrintable(l.second));
        QCOMPARE(dateien(), 1);
        // The tool's run stored its marks: newest record, recordings and nominal time.
        const Operation nachLauf = loadOperations().value(0);
        QVERIFY(nachLauf.newestSaved.contains(0x01210001));
        QVERIFY(nachLauf.recordings.contains(0x01210001));
        QVERIFY(nachLauf.lastNominal > 0);
        // True while the stored run state still equals what the tool wrote.
        auto unveraendert = [&] {
            const Operation jetzt = loadOperations().value(0);
            return jetzt.newestSaved == nachLauf.newestSaved && jetzt.recordings == nachLauf.recordings &&
                   jetzt.lastNominal == nachLauf.lastNominal;
        };
        // dlg was loaded before the tool ran and holds the older copy. Deactivating must not write
        // that copy's run state back.
        dlg.table()->selectRow(0);
        dlg.toggleActive();
        QVERIFY(!loadOperations().value(0).active);
        QVERIFY(unveraendert());
        // Renames and moves the time to 3:00, then renames back so that the tool's "--operation
        // Night" finds the entry again.
        dlg.editor = [](Operation& o, const QStringList&) {
            o.name = QStringLiteral("Night shift");
            o.minuteOfDay = 3 * 60;
            return true;
        };
        dlg.edit();
        QCOMPARE(loadOperations().value(0).name, QStringLiteral("Night shift"));
        dlg.editor = [](Operation& o, const QStringList&) {
            o.name = QStringLiteral("Night");
            return true;
        };
        dlg.edit();
        dlg.toggleActive();
        QVERIFY(loadOperations().value(0).active);
        QVERIFY(unveraendert());
        // Activated again, it waits for its next nominal time after now.
        QVERIFY(pendingNominal(loadOperations().value(0)) > Jetzt());
        l = werkzeug();
        QVERIFY2(l.first == 0, qPrintable(l.second));
        // The second run says text 1707 and adds no file: nothing is saved twice.
        QVERIFY2(l.second.contains(LeseText(1707)), qPrintable(l.second));
        QCOMPARE(dateien(), 1);
#endif
    }

    // The export's format is shown and chosen in the editor and kept with the operation.
    void exportFormatImEditor() {
        Operation op = einrichten();
        op.exportCsv = true;
        op.exportXlsx = true;
        AutoreadEditor e(op, {});
        // With both CSV and XLSX set, the format box shows index 1 (text 2078).
        QCOMPARE(e.exportFormat()->currentIndex(), 1);
        QCOMPARE(e.exportFormat()->currentText(), LeseText(2078));
        QVERIFY(e.exportFormat()->isEnabled());
        e.exportCsv()->setChecked(false);
        // The format box is enabled only while CSV export is ticked.
        QVERIFY(!e.exportFormat()->isEnabled());
        e.exportCsv()->setChecked(true);
        // Index 0 clears exportXlsx, and index 1 sets it again before saving.
        e.exportFormat()->setCurrentIndex(0);
        QVERIFY(!e.operation().exportXlsx);
        e.exportFormat()->setCurrentIndex(1);
        QVERIFY(saveOperations({e.operation()}));
        QVERIFY(loadOperations().value(0).exportXlsx);
        // Saving false must also load back as false, so the flag goes through the store both ways.
        op.exportXlsx = false;
        QVERIFY(saveOperations({op}));
        QVERIFY(!loadOperations().value(0).exportXlsx);
    }

    // The editor says what a single target file will hold.
    void einzelDateiHinweis() {
        // The dialog is never shown, so visibility is checked with isVisibleTo against the editor.
        Operation op;
        AutoreadEditor e(op, {});
        e.toFiles()->setChecked(true);
        e.singleFile()->setChecked(false);
        // The note stays hidden while files are written but not into a single file.
        QVERIFY(!e.singleFileNote()->isVisibleTo(&e));
        e.singleFile()->setChecked(true);
        e.sinceLast()->setChecked(true);
        QVERIFY(e.singleFileNote()->isVisibleTo(&e));
        // The note's text depends on the read mode: 1837 for since-last-read and 1838 for
        // read-all.
        QCOMPARE(e.singleFileNote()->text(), LeseText(1837));
        e.readAll()->setChecked(true);
        QCOMPARE(e.singleFileNote()->text(), LeseText(1838));
    }
};

// Creates the QApplication the widgets need and runs the test slots in order.
QTEST_MAIN(TestAutoreadUi)
#include "test_autoread_ui.moc"
