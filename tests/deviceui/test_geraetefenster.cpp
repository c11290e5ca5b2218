// Device windows in a running main window on the simulated demo bus: the device and recordings
// pages, the main timer's poll, the toolbar rules, and the read dialog with its checks.

#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Logger.h"
#include "loggerfenster/DatenSeite.h"
#include "loggerfenster/GeraeteSeite.h"
#include "loggerfenster/Gitter.h"
#include "loggerfenster/LoggerfensterAnbindung.h"
#include "loggerfenster/LoggerfensterHaken.h"
#include "loggerfenster/device/GeraetVerdrahten.h"
#include "loggerfenster/device/GeraeteFenster.h"
#include "loggerfenster/device/frm_LoggerLesen.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Fenstertabellen.h"
#include "shell/ui/MDI.h"
#include "shell/ui/ShellAktionen.h"
#include "shell/ui/frm_WaitProgress.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/DemoBus.h"
#include "support/Skript.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace kv;

class TestGeraetefenster : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::shared_ptr<SkriptMeldungen> meldungen;
    std::shared_ptr<SkriptDateiDialoge> dialoge;
    std::unique_ptr<MDI> mdi;
    QMap<int, int> befehle;

    sim::Bus& bus() { return *sentrax::TestSimulator(); }

    frm_Logger* oeffnen(int adresse) {
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger %1").arg(adresse), qint16(adresse), 0);
        QCoreApplication::processEvents();
        return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
    }
    QString info(frm_Logger* f, int zeile) { return f->geraeteSeite()->grd_Logger()->text(zeile, 1); }
    bool sichtbar(const char* knopf) { return mdi->knopf(QLatin1String(knopf))->isVisible(); }
    int zaehlen(int text) {
        int n = 0;
        for (const auto& m : meldungen->gezeigt) n += m.text.startsWith(LeseText(text)) ? 1 : 0;
        return n;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) mdi->Timer_Timer();
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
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
        mdi = std::make_unique<MDI>();
        mdi->starten(QString(), false);
        // Room for the windows: they open no larger than the main window's free area.
        mdi->showNormal();
        mdi->resize(1300, 950);
        mdi->timer().stop();
        Region() = RegionaleFormate{};
        Region().Dezimaltrenner = QStringLiteral(".");

        const QString szenario = DemoBusMitStehenderUhr(dir->path());
        QVERIFY(!szenario.isEmpty());
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("SIM:") + szenario, 0), 0);
        G.Umsetzertyp = 0;
        SetzeJetztFunktion([this] { return bus().uhr.serial(); });
        ZeitzoneLesen();
        befehle.clear();
        auto vorher = Bibliothek().SXTransmit;
        Bibliothek().SXTransmit = [this, vorher](int a, int b, qint16& k, double& w, qint32& z) {
            befehle[b]++;
            return vorher(a, b, k, w, z);
        };
    }
    void cleanup() {
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterLoggerSlot(); ++i)
            if (!t.loggerFrei(i)) t.status(i).Geaendert = false;
        if (mdi) mdi->close();
        mdi.reset();
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SchnittstelleSchliessen();
        BibliothekZuruecksetzen();
        SetzeJetztFunktion({});
        SetzeBusUhr({});
        SetzeZeitzonenQuelle({});
        Speicher::SetzeVerzeichnis(QString());
    }

    void geraeteseite_data() {
        QTest::addColumn<int>("adresse");
        QTest::addColumn<int>("zustand");
        QTest::addColumn<bool>("uhr");
        QTest::addColumn<bool>("aufzeichnungen");
        QTest::addColumn<QString>("batterie");
        QTest::newRow("stopped, with clock") << 1 << 670 << true << false << "85%";
        QTest::newRow("recording, three channels") << 2 << 671 << true << false << "85%";
        QTest::newRow("several recordings") << 5 << 671 << true << true << "85%";
        QTest::newRow("no clock") << 6 << 671 << false << false << "85%";
        QTest::newRow("low battery") << 16 << 670 << true << false << "12%";
    }
    void geraeteseite() {
        QFETCH(int, adresse);
        QFETCH(int, zustand);
        QFETCH(bool, uhr);
        QFETCH(bool, aufzeichnungen);
        QFETCH(QString, batterie);
        frm_Logger* f = oeffnen(adresse);
        QVERIFY(f);
        QVERIFY(!f->FormSollEntladenWerden());
        QVERIFY(!f->rahmen()->isMinimized());
        // The window is as large as its pages need, not the bare frame of an empty widget.
        QVERIFY(f->height() > 300);
        QVERIFY(f->geraeteSeite()->unterkante() <= f->Register()->height());
        GeraeteSeite* s = f->geraeteSeite();
        QCOMPARE(s->lbl_LoggerMeldung()->text(), LeseText(zustand));
        QCOMPARE(s->btn_Clock()->isVisibleTo(f), uhr);
        QCOMPARE(s->lbl_Batterie()->text(), batterie);
        QCOMPARE(f->Register()->isTabVisible(SeiteAufzeichnungen), aufzeichnungen);
        QCOMPARE(info(f, 1), SekundenText(f->Daten().P_Zykluszeit));
        const QString zeit = DatumText(Jetzt()) + QStringLiteral(", ") + ZeitText(Jetzt());
        QCOMPARE(info(f, 0), zeit);   // the logger clock, or the PC's for a logger without one
        for (int i = 1; i <= f->Daten().P_Serien; ++i) {
            QVERIFY(!s->grd_Messungen()->text(1, i).isEmpty());
            QVERIFY(!s->grd_Messungen()->text(3, i).isEmpty());
        }
        // The clock cell is not covered by the clock button.
        Gitter* g = s->grd_Logger();
        if (uhr)
            QVERIFY(g->columnViewportPosition(1) + g->textBreite(info(f, 0)) <= s->btn_Clock()->x() - g->x());
        if (aufzeichnungen) {
            f->Register()->setCurrentIndex(SeiteAufzeichnungen);
            QCOMPARE(f->grd_Aufzeichnungen()->rowCount(), 4);
            QCOMPARE(f->grd_Aufzeichnungen()->text(2, 1), QStringLiteral("288"));
            QVERIFY(f->grd_Aufzeichnungen()->width() >= f->grd_Aufzeichnungen()->spaltenSumme());   // all columns in view
            QCOMPARE(info(f, 6), QStringLiteral("3 (%1 %2)").arg(64000 - 1440 - 288 - 720).arg(LeseText(869)));
        }
    }

    void loggerFehlt() {
        // Nobody answers at address 30: the step's message, and the window goes on activation.
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 30"), 30, 0);
        QPointer<QMdiSubWindow> r = Fenstertabellen::instanz().loggerRahmen(slot);
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QVERIFY(meldungen->gezeigt[0].titel.endsWith(QStringLiteral("Kanalzahl lesen")));
        QVERIFY(meldungen->gezeigt[0].text.contains(QStringLiteral("-23")));
        mdi->mdiBereich()->setActiveSubWindow(r);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(r.isNull());
    }

    void aufzeichnungenMitF5() {
        frm_Logger* f = oeffnen(5);
        f->Register()->setCurrentIndex(SeiteAufzeichnungen);
        QCOMPARE(f->grd_Aufzeichnungen()->text(3, 1), QStringLiteral("720"));
        bus().uhr.vorstellen(240);   // two more records in the running recording
        QTest::keyClick(f->grd_Aufzeichnungen(), Qt::Key_F5);
        QCOMPARE(f->grd_Aufzeichnungen()->text(3, 1), QStringLiteral("722"));
    }

    void werkzeugleiste() {
        frm_Logger* f = oeffnen(1);   // stopped, no records
        mdi->CheckMDIMenues();
        QVERIFY(sichtbar("start"));
        QVERIFY(!sichtbar("stop"));
        QVERIFY(!sichtbar("read"));
        QVERIFY(!mdi->knopf(QStringLiteral("clear"))->isEnabled());
        QVERIFY(!mdi->knopf(QStringLiteral("diagram"))->isEnabled());
        oeffnen(2);                   // recording with records
        mdi->CheckMDIMenues();
        QVERIFY(sichtbar("stop"));
        QVERIFY(sichtbar("read"));
        QVERIFY(f);
    }

    void abfrageRhythmus() {
        frm_Logger* f = oeffnen(2);
        QVERIFY(f);
        GeraeteFenster::fuer(f)->geraet().PollZaehler = 0;   // connecting polled once
        befehle.clear();
        // The values every seventh poll, the count every fourth, the clock only every 30 s.
        ticks(6);
        QCOMPARE(befehle.value(0), 0);
        ticks(1);
        QCOMPARE(befehle.value(0), 3);
        QCOMPARE(befehle.value(228), 1);
        QCOMPARE(befehle.value(233), 0);
        ticks(7);
        QCOMPARE(befehle.value(0), 6);
        // Nothing while a dialog pauses the poll.
        G.PauseLesenStoppen = true;
        befehle.clear();
        ticks(8);
        QVERIFY(befehle.isEmpty());
    }

    void verbindungVerloren() {
        frm_Logger* f = oeffnen(1);
        QPointer<QMdiSubWindow> r = f->rahmen();
        bus().stummeAdresse(1);
        bus().uhr.vorstellen(60);
        ticks(1);
        QCOMPARE(zaehlen(703), 1);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(r.isNull());
    }

    // A line that vanishes under the window (its port fails) while it connects or polls: the loss is
    // told once in its own words, no error number is left standing, the window goes and the poll
    // asks nothing more.
    void leitungVerschwindet_data() {
        QTest::addColumn<int>("befehl");   // the command at which the line vanishes; -1: while polling
        QTest::newRow("identity: channel count") << 208;
        QTest::newRow("identity: program") << 254;
        QTest::newRow("identity: channel address") << 14;
        QTest::newRow("properties: designation") << 1;
        QTest::newRow("properties: clock") << 233;
        QTest::newRow("state") << 229;
        QTest::newRow("state: battery") << 203;
        QTest::newRow("live values") << 0;
        QTest::newRow("while polling") << -1;
    }
    void leitungVerschwindet() {
        QFETCH(int, befehl);
        // Commands to address 255 (channel addresses) count there, the rest at the logger's address.
        if (befehl >= 0) bus().verschwindenBei(befehl == 14 ? 255 : 1, befehl);
        const int slot = NeuesLoggerfenster(QStringLiteral("Logger 1"), 1, 0);
        QCoreApplication::processEvents();
        QPointer<QMdiSubWindow> r = Fenstertabellen::instanz().loggerRahmen(slot);
        QVERIFY(r);
        if (befehl < 0) {
            QVERIFY(meldungen->gezeigt.isEmpty());
            bus().verschwindenNach(0);
            bus().uhr.vorstellen(31);   // the clock is due to be read again
            ticks(1);
        } else {
            // A window that could not connect goes when it is activated.
            mdi->mdiBereich()->setActiveSubWindow(r);
            QCoreApplication::processEvents();
        }
        QVERIFY(bus().verschwunden());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(r.isNull());
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(703));
        bus().uhr.vorstellen(60);
        ticks(12);
        QCOMPARE(meldungen->gezeigt.size(), 1);
    }

    // A clock that cannot be read when the logger connects is read again at the next poll, and the
    // deviation question comes then (once); one read at once is asked about at connection.
    void uhrFrageNachLesefehler_data() {
        QTest::addColumn<bool>("lesefehler");
        QTest::addColumn<double>("versatz");   // logger clock minus the PC's, seconds
        QTest::addColumn<int>("beimVerbinden");
        QTest::addColumn<int>("nachAbfrage");
        QTest::newRow("read at once, 11 minutes behind") << false << -660.0 << 1 << 1;
        QTest::newRow("read error, 11 minutes behind") << true << -660.0 << 0 << 1;
        QTest::newRow("read error, 11 minutes ahead") << true << 660.0 << 0 << 1;
        QTest::newRow("read error, 9 minutes behind") << true << -540.0 << 0 << 0;
    }
    void uhrFrageNachLesefehler() {
        QFETCH(bool, lesefehler);
        QFETCH(double, versatz);
        QFETCH(int, beimVerbinden);
        QFETCH(int, nachAbfrage);
        sim::Logger& l = *bus().loggerMitId(0x01200001);
        l.uhrVersatz = versatz;
        if (lesefehler) bus().statusAntwort(1, 233, -21, 1);
        meldungen->antwortQueue.enqueue(ID_YES);
        frm_Logger* f = oeffnen(1);
        QVERIFY(f);
        QCOMPARE(zaehlen(734), beimVerbinden);
        ticks(1);
        QCOMPARE(zaehlen(734), nachAbfrage);
        // Yes set the clock; the question is not asked again at later clock reads.
        if (nachAbfrage) QVERIFY(std::abs(l.uhrVersatz) < 1);
        for (int i = 0; i < 3; ++i) {
            bus().uhr.vorstellen(31);
            ticks(1);
        }
        QCOMPARE(zaehlen(734), nachAbfrage);
        QCOMPARE(zaehlen(703), 0);
    }

    void uhrKnopf() {
        frm_Logger* f = oeffnen(1);
        sim::Logger& l = *bus().loggerMitId(0x01200001);
        l.uhrVersatz = 300;
        G.LeseVorgangAktiv = true;
        f->geraeteSeite()->btn_Clock()->click();
        QCOMPARE(l.uhrVersatz, 300.0);   // not while a readout runs
        G.LeseVorgangAktiv = false;
        f->geraeteSeite()->btn_Clock()->click();
        QVERIFY(std::abs(l.uhrVersatz) < 1);
    }

    void lesedialogListe() {
        oeffnen(1);   // no records: not listed
        frm_Logger* a = oeffnen(2);
        frm_Logger* b = oeffnen(13);
        // From no logger window in front, every listed logger is ticked.
        mdi->mdiBereich()->setActiveSubWindow(nullptr);
        frm_LoggerLesen dlg;
        QCOMPARE(dlg.AnzahlGelistet(), 2);
        QCOMPARE(dlg.gelistet(1), a);
        QCOMPARE(dlg.gelistet(2), b);
        QVERIFY(dlg.Logger1()->isVisibleTo(&dlg));
        QVERIFY(dlg.opt_Alle()->isChecked());
        QVERIFY(dlg.btn_OK()->isEnabled());
        QVERIFY(dlg.lbl_LoadInfo()->text().contains(LeseText(900)));
        // The common range: the later start, the earlier stop.
        const double start = std::max(a->Daten().P_LoggerStart(), b->Daten().P_LoggerStart());
        QCOMPARE(dlg.txb_VonDatum()->text(), DatumText(start));
        QCOMPARE(dlg.txb_VonZeit()->text(), ZeitText(start));
        // Unticking both: nothing to read.
        dlg.opt_Bereich()->click();
        dlg.Logger1()->setMarkiert(1, false);
        dlg.Logger1()->setMarkiert(2, false);
        dlg.BereichVorbelegen();
        dlg.LadeumfangPruefen();
        QVERIFY(!dlg.btn_OK()->isEnabled());
        QCOMPARE(dlg.lbl_LoadInfo()->text(), LeseText(732));
        dlg.opt_Alle()->click();
        QCOMPARE(dlg.lbl_LoadInfo()->text(), LeseText(720));
    }

    // From a logger window the dialog ticks that window's logger only; the others stay listed.
    void lesedialogWaehltVorderesFenster() {
        frm_Logger* a = oeffnen(2);
        frm_Logger* b = oeffnen(13);
        for (frm_Logger* vorn : {a, b}) {
            mdi->mdiBereich()->setActiveSubWindow(vorn->rahmen());
            frm_LoggerLesen dlg;
            QCOMPARE(dlg.AnzahlGelistet(), 2);
            QCOMPARE(dlg.Logger1()->Markiert(1), vorn == a);
            QCOMPARE(dlg.Logger1()->Markiert(2), vorn == b);
            QVERIFY(dlg.btn_OK()->isEnabled());
        }
    }

    void lesenZweierLogger() {
        frm_Logger* a = oeffnen(2);
        frm_Logger* b = oeffnen(13);
        mdi->mdiBereich()->setActiveSubWindow(nullptr);
        frm_LoggerLesen dlg;
        QVERIFY(dlg.Lesen());
        for (frm_Logger* f : {a, b}) {
            QCOMPARE(f->Daten().P_Daten_Datensaetze(), f->Daten().P_Datensaetze);
            QVERIFY(f->Geaendert());
            QCOMPARE(f->Register()->currentIndex(), int(SeiteDaten));
            QVERIFY(f->datenSeite()->grd_Daten()->isVisibleTo(f));
        }
        QVERIFY(!G.LeseVorgangAktiv);
        QVERIFY(mdi->knopf(QStringLiteral("diagram"))->isEnabled());
        // An error value of the pressure channel is shown as its text.
        sim::Logger& l = *bus().loggerMitId(0x01260001);
        const qint64 erster = l.aeltester(0);
        qint32 fehler = 0;
        for (qint32 i = 1; i <= b->Daten().P_Daten_Datensaetze() && !fehler; ++i)
            if (IstFehlerwert(b->Daten().P_Daten_Y(3, i))) fehler = i;
        QVERIFY(fehler > 0);
        QCOMPARE(b->Daten().P_Daten_Y(3, fehler), 16352.0 + 3);
        QCOMPARE(b->Daten().P_Daten_Y(1, 1), l.erwarteterWert(0, 0, erster));

        // Reading again asks about the unsaved data; Cancel reads nothing.
        frm_LoggerLesen zweiter;
        meldungen->antwortQueue.enqueue(ID_CANCEL);
        bus().uhr.vorstellen(600);
        QVERIFY(!zweiter.Lesen());
        QCOMPARE(zaehlen(722), 1);
        QCOMPARE(a->Daten().P_Daten_Datensaetze(), a->Daten().P_Datensaetze);
    }

    void schliessenWaehrendDesLesens() {
        frm_Logger* f = oeffnen(13);
        QPointer<QMdiSubWindow> r = f->rahmen();
        bool versucht = false;
        // The close comes while the blocks are read (the readout lets events run).
        QTimer::singleShot(0, this, [&] {
            versucht = G.LeseVorgangAktiv;
            r->close();
        });
        frm_LoggerLesen dlg;
        QVERIFY(dlg.Lesen());
        QVERIFY(versucht);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!r.isNull());
        // The person is told why the window stays.
        QCOMPARE(zaehlen(1301), 1);
        QCOMPARE(f->Daten().P_Daten_Datensaetze(), f->Daten().P_Datensaetze);
    }

    void einLoggerNurBereich() {
        frm_Logger* f = oeffnen(2);
        frm_LoggerLesen dlg;
        QCOMPARE(dlg.AnzahlGelistet(), 1);
        QVERIFY(!dlg.Logger1()->isVisibleTo(&dlg));
        QVERIFY(!dlg.opt_Alle()->isVisibleTo(&dlg));
        QVERIFY(dlg.opt_Bereich()->isChecked());
        QVERIFY(dlg.txb_VonDatum()->isEnabled());
        QCOMPARE(dlg.windowTitle(), LeseText(17) + QStringLiteral(": ") + f->Titel());
        const double stop = NormalzeitZuOrtszeit(f->Daten().P_LoggerStopp());
        QCOMPARE(dlg.txb_BisZeit()->text(), ZeitText(stop));

        // Start after end, start before the first record, a field left at "---": refused.
        dlg.txb_VonDatum()->setText(DatumText(stop + 1));
        QVERIFY(!dlg.Lesen());
        QCOMPARE(zaehlen(723), 1);
        dlg.txb_VonDatum()->setText(DatumText(stop - 10));
        QVERIFY(!dlg.Lesen());
        QCOMPARE(zaehlen(709), 1);
        dlg.txb_VonZeit()->setText(QStringLiteral("---"));
        QVERIFY(!dlg.Lesen());
        QCOMPARE(zaehlen(715), 1);
        QCOMPARE(f->Daten().P_Daten_Datensaetze(), 0);

        // The last hour only: 12 records of 5 minutes plus the one at the start.
        dlg.txb_VonDatum()->setText(DatumText(stop - 1.0 / 24));
        dlg.txb_VonZeit()->setText(ZeitText(stop - 1.0 / 24));
        QVERIFY(dlg.Lesen());
        QCOMPARE(f->Daten().P_Daten_Datensaetze(), 13);
        QCOMPARE(SerialSekunden(f->Daten().Kopf().Stopp), SerialSekunden(f->Daten().P_LoggerStopp()));
    }

    // The count and loading time follow every keystroke; a fault shows in their place while typing,
    // is told once when the field is left, and a start between two records names the record read.
    void lesedialogFolgtEingaben() {
        frm_Logger* f = oeffnen(2);   // three channels, 5-minute cycle
        frm_LoggerLesen dlg;
        const double stop = NormalzeitZuOrtszeit(f->Daten().P_LoggerStopp());
        const double start = stop - 1.0 / 24;
        QLineEdit* datum = dlg.txb_VonDatum();
        QLineEdit* zeit = dlg.txb_VonZeit();
        auto tippen = [](QLineEdit* e, const QString& t) {
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, t);
        };
        tippen(datum, DatumText(start));
        tippen(zeit, ZeitText(start));
        QVERIFY2(dlg.lbl_LoadInfo()->text().startsWith(QStringLiteral("39 ") + LeseText(900)),
                 qPrintable(dlg.lbl_LoadInfo()->text()));
        QVERIFY(!dlg.lbl_LoadInfo()->text().contains(LeseText(1300)));
        QVERIFY(dlg.btn_OK()->isEnabled());

        // 100 s after a record: the readout starts at that record, and the dialog says so.
        tippen(zeit, ZeitText(start + 100.0 / 86400));
        QVERIFY2(dlg.lbl_LoadInfo()->text().contains(LeseText(1300) + u' ' + DatumZeitText(start)),
                 qPrintable(dlg.lbl_LoadInfo()->text()));

        // Half typed: the fault stands where the estimate was, nothing pops up, OK waits.
        tippen(zeit, QStringLiteral("25:99"));
        QCOMPARE(dlg.lbl_LoadInfo()->text(), LeseText(716));
        QVERIFY(!dlg.btn_OK()->isEnabled());
        QVERIFY(meldungen->gezeigt.isEmpty());

        // Leaving the field tells it once; leaving it again with the same entry does not.
        QFocusEvent hinein(QEvent::FocusIn);
        for (int i = 0; i < 2; ++i) {
            emit zeit->editingFinished();
            QApplication::sendEvent(datum, &hinein);
        }
        QCOMPARE(zaehlen(716), 1);
        QVERIFY(!dlg.Lesen());
        QCOMPARE(zaehlen(716), 1);
        tippen(zeit, ZeitText(start));
        QVERIFY(dlg.btn_OK()->isEnabled());
        QCOMPARE(meldungen->gezeigt.size(), 1);
    }

    // While a readout runs the menus grey what cannot run now, and give it back afterwards.
    void menuesWaehrendDesLesens() {
        frm_Logger* f = oeffnen(2);
        auto menueVon = [](QAction* a) {
            for (QObject* o : a->associatedObjects())
                if (auto* m = qobject_cast<QMenu*>(o)) return m;
            return static_cast<QMenu*>(nullptr);
        };
        const QList<QAction*> gesperrt = {f->aktion(QStringLiteral("mnu_LRead")), f->aktion(QStringLiteral("mnu_LStart")),
                                          f->aktion(QStringLiteral("mnu_LOeffnen")), f->aktion(QStringLiteral("mnu_DNeuesDiagramm")),
                                          mdi->aktion(QStringLiteral("mnu_LOeffnen")), mdi->aktion(QStringLiteral("mnu_DOeffnen"))};
        QAction* anordnen = f->aktion(QStringLiteral("mnu_AAnordnenC"));
        QList<bool> vorher;
        for (QAction* a : gesperrt) {
            QVERIFY(a && menueVon(a));
            vorher << a->isEnabled();
        }
        G.LeseVorgangAktiv = true;
        for (QAction* a : gesperrt) {
            emit menueVon(a)->aboutToShow();
            QVERIFY2(!a->isEnabled(), qPrintable(a->objectName()));
            emit menueVon(a)->aboutToHide();
        }
        emit menueVon(anordnen)->aboutToShow();
        QVERIFY(anordnen->isEnabled());
        G.LeseVorgangAktiv = false;
        for (int i = 0; i < gesperrt.size(); ++i) QCOMPARE(gesperrt[i]->isEnabled(), vorher[i]);
    }

    // "All data" reads up to the newest record at the moment of reading, also when the logger wrote
    // more while the dialog was open.
    void allesBisZumNeuesten() {
        frm_Logger* a = oeffnen(2);
        frm_Logger* b = oeffnen(13);
        frm_LoggerLesen dlg;
        QVERIFY(dlg.opt_Alle()->isVisibleTo(&dlg));
        // Only the window in front comes ticked; the user ticks the other one too.
        QVERIFY(!dlg.Logger1()->Markiert(1) && dlg.Logger1()->Markiert(2));
        dlg.Logger1()->setMarkiert(1, true);
        dlg.opt_Alle()->setChecked(true);
        const qint32 vorher = a->Daten().P_Datensaetze;
        bus().uhr.vorstellen(900);   // three more records of 5 minutes while the dialog is open
        QVERIFY(dlg.Lesen());
        for (frm_Logger* f : {a, b}) {
            sim::Logger& l = *bus().loggerMitId(quint32(f->Daten().ID));
            QCOMPARE(qint64(f->Daten().P_Daten_Datensaetze()), l.gespeichert(0));
            QCOMPARE(SerialSekunden(f->Daten().Kopf().Stopp), qint64(std::llround(l.neuesterZeitpunkt(0))));
        }
        QCOMPARE(a->Daten().P_Daten_Datensaetze(), vorher + 3);
    }

    // The read dialog of one logger offers its range up to the newest record it had when the dialog
    // opened; OK reads up to the newest record it has then, unless an end was typed.
    void einLoggerBisZumNeuesten_data() {
        QTest::addColumn<bool>("endeGetippt");
        QTest::newRow("end as filled in") << false;
        QTest::newRow("end typed (the one shown)") << true;
    }
    void einLoggerBisZumNeuesten() {
        QFETCH(bool, endeGetippt);
        frm_Logger* f = oeffnen(2);   // three channels, a record every 5 minutes
        sim::Logger& l = *bus().loggerMitId(0x01210001);
        frm_LoggerLesen dlg;
        QCOMPARE(dlg.AnzahlGelistet(), 1);
        QVERIFY(dlg.opt_Bereich()->isChecked());
        const qint64 beimOeffnen = l.gespeichert(0);
        const QString ende = ZeitText(NormalzeitZuOrtszeit(f->Daten().P_LoggerStopp()));
        QCOMPARE(dlg.txb_BisZeit()->text(), ende);
        if (endeGetippt) {
            dlg.txb_BisZeit()->selectAll();
            QTest::keyClick(dlg.txb_BisZeit(), Qt::Key_Backspace);
            QTest::keyClicks(dlg.txb_BisZeit(), ende);
        }
        bus().uhr.vorstellen(900);   // three more records while the dialog stays open
        QCOMPARE(l.gespeichert(0), beimOeffnen + 3);
        QVERIFY(dlg.Lesen());
        const qint64 erwartet = endeGetippt ? beimOeffnen : beimOeffnen + 3;
        QCOMPARE(qint64(f->Daten().P_Daten_Datensaetze()), erwartet);
        const double neuester = l.neuesterZeitpunkt(0) - (endeGetippt ? 900 : 0);
        QCOMPARE(SerialSekunden(f->Daten().Kopf().Stopp), qint64(std::llround(neuester)));
        QCOMPARE(f->Daten().DatenErwartet, 0);
    }

    // A readout cancelled early says so; the data page shows how many of the records wanted are
    // held until a save.
    void unvollstaendigBisZumSpeichern() {
        frm_Logger* f = oeffnen(2);
        frm_LoggerLesen dlg;
        // Cancel is pressed as soon as the progress window shows (the readout lets events run).
        QTimer abbrechen;
        connect(&abbrechen, &QTimer::timeout, this, [&abbrechen] {
            if (!frm_WaitProgress::geladen()) return;
            frm_WaitProgress::instanz().Cancel = true;
            abbrechen.stop();
        });
        abbrechen.start(0);
        QVERIFY(dlg.Lesen());
        const qint32 n = f->Daten().P_Daten_Datensaetze();
        QVERIFY(n > 0 && n < f->Daten().P_Datensaetze);
        QCOMPARE(zaehlen(886), 1);
        const QString markiert = LeseTextZahl(2002, f->Daten().DatenErwartet).arg(n);
        QCOMPARE(f->Daten().DatenErwartet, f->Daten().P_Datensaetze);
        QVERIFY2(f->datenSeite()->grd_DatenInfo()->text(0, 1).endsWith(markiert),
                 qPrintable(f->datenSeite()->grd_DatenInfo()->text(0, 1)));
        QCOMPARE(f->FILE_DateiSpeichern(dir->filePath(QStringLiteral("teil.kv1")), true), 0);
        QCOMPARE(f->Daten().DatenErwartet, 0);
        QCOMPARE(f->datenSeite()->grd_DatenInfo()->text(0, 1), QString::number(n));
    }

    void aufzeichnungDoppelklick() {
        frm_Logger* f = oeffnen(5);
        f->Register()->setCurrentIndex(SeiteAufzeichnungen);
        // The dialog opens modally: OK is pressed once it shows.
        bool gesehen = false;
        QTimer::singleShot(0, this, [&] {
            auto* dlg = qobject_cast<frm_LoggerLesen*>(QApplication::activeModalWidget());
            if (!dlg) return;
            gesehen = dlg->SingleFile && dlg->windowTitle().endsWith(LeseText(600) + QStringLiteral(" #02"));
            QVERIFY(G.LeseVorgangAktiv);
            dlg->btn_OK()->click();
        });
        emit f->grd_Aufzeichnungen()->cellDoubleClicked(2, 0);
        QVERIFY(gesehen);
        QVERIFY(!G.LeseVorgangAktiv);
        QCOMPARE(f->Daten().P_Daten_Datensaetze(), 288);
        QVERIFY(f->Daten().DatenAusAufzeichnung);
        QCOMPARE(f->Daten().DatenAufzeichnungsIndex, qint16(1));
        QCOMPARE(f->Register()->currentIndex(), int(SeiteDaten));
        // The newest recording is selected again, in the window and on the logger.
        QCOMPARE(f->Daten().Info_LMA_AufzeichnungsIndex, qint16(2));
        QCOMPARE(bus().loggerMitId(0x01220001)->aktuelle(), 2);
        QCOMPARE(f->Daten().P_Datensaetze, 720);
        // The heading row and rows past the list do nothing.
        emit f->grd_Aufzeichnungen()->cellDoubleClicked(0, 0);
        emit f->grd_Aufzeichnungen()->cellDoubleClicked(9, 0);
    }
};

QTEST_MAIN(TestGeraetefenster)
#include "test_geraetefenster.moc"
