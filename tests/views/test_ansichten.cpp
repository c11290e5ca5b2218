// Open View and Save View in the running main window: file windows, device windows on the
// simulated bus and diagrams saved, closed and rebuilt; views naming missing files, missing
// connections or absent loggers; foreign files; old tab numbering; zoom and labels of a view.

#include "analysis/DiagrammUebergabe.h"
#include "analysis/DiagrammVerdrahten.h"
#include "analysis/DiagrammZeichner.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "bus/datentexte/BusGeraeteTexte.h"
#include "bus/dialoge/CheckSchnittstelle.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "bus/ui/CL_Connections.h"
#include "bus/ui/CL_Kurven.h"
#include "bus/verbindungen/VerbindungsListe.h"
#include "bus/verbindungen/VerbindungsSpeicher.h"
#include "functions/ui/FunctionWindow.h"
#include "functions/ui/FunctionWiring.h"
#include "loggerfenster/device/frm_LoggerLesen.h"
#include "loggerfenster/Umgebung.h"
#include "loggerfenster/device/GeraetVerdrahten.h"
#include "shell/core/Zeit.h"
#include "shell/ui/Twips.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/DemoBus.h"
#include "views/AnsichtGemeinsam.h"
#include "views/Ansichtformat.h"
#include "views/IniDatei.h"

#include <QAction>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QWheelEvent>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "../analysis/TextAufnahme.h"

using namespace kv;

namespace {

// Names a series by the caption of its source window and its channel rather than by slot, so
// series from before a save and after a reopen can be compared. The defaulted == compares both
// fields.
struct SerienBild {
    QString quelle;   // caption of the source window
    int kanal;
    bool operator==(const SerienBild&) const = default;
};

// A snapshot of one diagram, taken before saving and again after reopening. gruppen and y follow
// the diagram's group order, and labels hold "group/series/point text".
struct DiagrammBild {
    QString name;
    QList<QList<SerienBild>> gruppen;
    double tmin, tmax;
    QList<std::pair<double, double>> y;
    bool zoom, cursor, legende, symbole, toolbar;
    int legendenPlatz;
    QStringList labels;
};

} // namespace

// The Umgebung member supplies the main window, queued answers for the file dialogs (u.dialoge)
// and a record of the messages shown (u.meldungen).
class TestAnsichten : public QObject {
    Q_OBJECT
    Umgebung u;

    // Every test calls this first: the environment is started, then diagrams and views are wired
    // to it.
    void starten() {
        u.start();
        DiagrammeVerdrahten();
        AnsichtenVerdrahten();
    }

    // The simulated demo bus with a clock standing still, configured as connection "Sim" and chosen.
    void busStarten() {
        // Bus texts come first, then the library is reset, the bus clock is stopped (its callback
        // ignores the time it is given) and the device wiring is set up. After that the demo
        // scenario is built beside demo.json, and a connection "Sim" on "SIM:" plus that scenario
        // is added to the stored list and chosen.
        BusTexteFuerDatenInstallieren();
        BibliothekZuruecksetzen();
        SetzeBusUhr({{}, [](double) {}});
        GeraetVerdrahten();
        const QString szenario = DemoBusMitStehenderUhr(QFileInfo(u.pfad(QStringLiteral("demo.json"))).path());
        QVERIFY(!szenario.isEmpty());
        VerbindungsListe liste;
        liste.Laden();
        Verbindung v;
        v.Name = QStringLiteral("Sim");
        v.Port = kSimPraefix + szenario;
        v.Umsetzer = 0;
        QVERIFY(liste.Uebernehmen(-1, v).ok());
        QVERIFY(GewaehlteVerbindungSchreiben(v.Name));
        // "Now" follows the simulator's clock while a simulator exists, and is the fixed serial
        // 46000.0 otherwise.
        SetzeJetztFunktion([] { return sentrax::TestSimulator() ? sentrax::TestSimulator()->uhr.serial() : 46000.0; });
    }

    // dynamic_cast gives null when the slot holds no frm_Logger; bild uses the result without a
    // check, so every series it reads must come from a logger window.
    static frm_Logger* logger(int slot) { return dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot)); }
    // Diagrams in slot order from 1 to the last slot, with empty slots skipped; snapshots are
    // compared by this order.
    static QList<frm_Diagramm*> diagramme() {
        QList<frm_Diagramm*> l;
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
            if (frm_Diagramm* d = DiagrammInSlot(i)) l << d;
        return l;
    }

    // Groups and series are counted from 1; each series is named by its source logger's title and
    // channel.
    static DiagrammBild bild(frm_Diagramm* d) {
        DiagrammBild b;
        b.name = d->MyName();
        for (int g = 1; g <= d->NumGroups(); ++g) {
            QList<SerienBild> serien;
            for (int s = 1; s <= d->NumSeries(g); ++s)
                serien << SerienBild{logger(d->QuellModul(g, s))->Titel(), d->QuellKanal(g, s)};
            b.gruppen << serien;
            b.y << std::pair{d->Ymin(g), d->Ymax(g)};
        }
        b.tmin = d->Tmin();
        b.tmax = d->Tmax();
        const DiagrammControl& c = *d->Diagram1;
        b.zoom = c.ZoomedX();
        b.cursor = c.Cursor();
        b.legende = c.Legende();
        b.symbole = c.Symbole();
        b.toolbar = c.Toolbar();
        b.legendenPlatz = int(c.legendenPlatz());
        for (int i = 1; i <= c.Lcount(); ++i)
            b.labels << QStringLiteral("%1/%2/%3 %4").arg(c.Lgroup(i)).arg(c.Lseries(i)).arg(c.Lpoint(i)).arg(c.Ltext(i));
        return b;
    }

    // Diagrams are closed first, then logger windows, each with its changed flag cleared first.
    // aufraeumen runs the pending events, and afterwards no window may be left open.
    void allesSchliessen() {
        for (frm_Diagramm* d : diagramme()) d->rahmen()->close();
        for (frm_Logger* f : u.fenster()) {
            f->setzeGeaendert(false);
            Umgebung::schliessen(f);
        }
        Umgebung::aufraeumen();
        QVERIFY(!FensterOffen());
    }

    // Queues the path as the answer of the save dialog and triggers Save View; the path is
    // returned so the written file can be read.
    QString speichern(const QString& name) {
        const QString p = u.pfad(name);
        u.dialoge->speichernAntworten << p;
        Aktionen().AnsichtSpeichern();
        return p;
    }
    // Queues the path as the open dialog's answer. aufraeumen afterwards lets the windows built by
    // the restore settle before the checks.
    void oeffnen(const QString& p) {
        u.dialoge->oeffnenAntworten << QStringList{p};
        Aktionen().AnsichtOeffnen();
        Umgebung::aufraeumen();
    }
    // Writes raw bytes as a view file in the test folder; the results of open and write are not
    // checked.
    QString ansichtDatei(const QString& name, const QByteArray& inhalt) {
        const QString p = u.pfad(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(inhalt);
        return p;
    }
    // The text of every message shown so far, in order.
    QStringList texte() const {
        QStringList l;
        for (const auto& m : u.meldungen->gezeigt) l << m.text;
        return l;
    }
    // A diagram over the ticked channels of every window with data.
    static frm_Diagramm* neuesDiagramm(const QString& name, std::function<bool(int quelle, int reihe)> haken = {}) {
        // Without haken the dialog's own ticks are kept. With it, each row r of each source q is
        // ticked by haken(q, r), and the diagram created by OK is looked up through the slot the
        // dialog reports.
        frm_DiagrammOeffnen dlg(true, 0);
        if (haken)
            for (int q = 1; q <= dlg.Kurven1()->Quellen(); ++q)
                for (int r = 1; r <= dlg.Kurven1()->ReihenAnzahl(q); ++r) dlg.Kurven1()->setMarkiert(q, r, haken(q, r));
        dlg.txb_Name()->setText(name);
        dlg.btn_OK_Click();
        return DiagrammInSlot(dlg.DiagrammIndex);
    }

    // What a view defines besides window places: per function window its functions with their
    // sources, per diagram its series, zoom, switches and labels. Sources are named by what they
    // are (the file, or connection and address), not by section numbers, which a save may renumber.
    static QStringList definitionen(const IniDatei& ini) {
        // References starting with "F", or without a comma, come back unchanged. Otherwise "L1,3"
        // or "1,3" is resolved through section Logger1: with Verbindung=Sim and Schnittstelle=13
        // it becomes "Sim@13,3", and with Pfad=/x/a.kv1 it becomes "/x/a.kv1,3".
        auto quelle = [&ini](const QString& verweis) {
            const int komma = int(verweis.indexOf(u','));
            if (verweis.startsWith(u'F') || komma < 0) return verweis;
            const QString a = QStringLiteral("Logger%1").arg(verweis.mid(verweis.startsWith(u'L') ? 1 : 0, komma - (verweis.startsWith(u'L') ? 1 : 0)));
            const QString pfad = ini.text(a, QStringLiteral("Pfad"));
            const QString wer = !pfad.isEmpty() ? pfad
                                                : ini.text(a, QStringLiteral("Verbindung")) + u'@' + ini.text(a, QStringLiteral("Schnittstelle"));
            return wer + verweis.mid(komma);
        };
        QStringList l;
        const QString mdi = QStringLiteral("MDI");
        // Per function window a header "FunktionN name count", then per function its fields and
        // resolved sources joined by "|".
        for (int n = 1; n <= ini.zahl(mdi, QStringLiteral("FunktionZahl"), 0); ++n) {
            const QString a = QStringLiteral("Funktion%1").arg(n);
            const int anzahl = ini.zahl(a, QStringLiteral("Anzahl"), -1);
            l << QStringLiteral("%1 %2 %3").arg(a, ini.text(a, QStringLiteral("Name"))).arg(anzahl);
            for (int i = 1; i <= anzahl; ++i) {
                QStringList f;
                for (const char* k : {"Art", "Name", "Einheit", "Stellen", "Skalierung", "Offset", "Werte"})
                    f << ini.text(a, QStringLiteral("F%1").arg(i) + QLatin1String(k));
                for (const QString& q : ini.text(a, QStringLiteral("F%1Quellen").arg(i)).split(u';')) f << quelle(q);
                l << f.join(u'|');
            }
        }
        for (int n = 1; n <= ini.zahl(mdi, QStringLiteral("DiagrammZahl"), 0); ++n) {
            const QString a = QStringLiteral("Diagramm%1").arg(n);
            QStringList d{a};
            // The series as a set: a view lists them in the order of the diagram's groups (one per
            // unit), which need not be the order of the file it was opened from.
            QStringList serien;
            // Kurve keys are read from 1 up to the first one missing.
            for (int j = 1; ini.hat(a, QStringLiteral("Kurve%1").arg(j)); ++j) serien << quelle(ini.text(a, QStringLiteral("Kurve%1").arg(j)));
            serien.sort();
            d << serien;
            // Keys absent from the file appear as "(none)", so a key that was dropped shows as a
            // difference. Value ranges are compared for groups 1 to 4 only.
            QStringList keys{QStringLiteral("Name"), QStringLiteral("Xmin"), QStringLiteral("Xmax"), QStringLiteral("Xall"),
                             QStringLiteral("Cursor"), QStringLiteral("Legende"), QStringLiteral("Symbole"), QStringLiteral("Lcount")};
            for (int g = 1; g <= 4; ++g) keys << QStringLiteral("%1Ymin").arg(g) << QStringLiteral("%1Ymax").arg(g);
            // The four label keys for each label up to Lcount.
            for (int i = 1; i <= ini.zahl(a, QStringLiteral("Lcount"), 0); ++i)
                for (const char* k : {"Ltext", "Lgroup", "Lseries", "Lpoint"}) keys << QLatin1String(k) + QString::number(i);
            for (const QString& k : keys) d << k + u'=' + ini.text(a, k, QStringLiteral("(none)"));
            l << d.join(u'|');
        }
        return l;
    }
    // The result of laden is not checked, so a file that cannot be read gives an empty IniDatei.
    static IniDatei lesen(const QString& p) {
        IniDatei ini;
        ini.laden(p);
        return ini;
    }
    // Presses OK or Cancel in the read dialog once it shows (the restore runs events before it does).
    void leseDialogKnopf(bool ok) {
        // Polls every 20 ms until a frm_LoggerLesen is the active modal widget. It then stops,
        // schedules its own deletion and clicks the button. It has to be armed before the call
        // that shows the dialog, because the test stays blocked inside that call.
        auto* t = new QTimer(this);
        t->setInterval(20);
        connect(t, &QTimer::timeout, this, [t, ok] {
            if (auto* dlg = qobject_cast<frm_LoggerLesen*>(QApplication::activeModalWidget())) {
                t->stop();
                t->deleteLater();
                (ok ? dlg->btn_OK() : dlg->btn_Cancel())->click();
            }
        });
        t->start();
    }
    static QStringList bildTexte(frm_Diagramm* d) {
        DiagrammControl& c = *d->Diagram1;
        // Draws the diagram at no less than 600 by 400 onto a TextAufnahme and returns the texts
        // drawn, which include the axis labels.
        TextAufnahme bild(std::max(c.width(), 600), std::max(c.height(), 400));
        QPainter p(&bild);
        c.Zeichnen(p, QRect(0, 0, std::max(c.width(), 600), std::max(c.height(), 400)));
        p.end();
        return bild.texte();
    }
    static bool datumNull(const QStringList& texte) {
        // True if any drawn text contains "1899" or the date text of serial day 0 or 1, the dates
        // an axis shows when built from zero time values.
        for (const QString& t : texte)
            for (const QString& v : {QStringLiteral("1899"), DatumText(0), DatumText(1)})
                if (t.contains(v)) return true;
        return false;
    }
    static QString serienText(frm_Diagramm* d) {
        QStringList l;
        const DiagrammModell& m = d->Diagram1->modell();
        // The legend text of every series, joined by "|", for checks on how missing data is
        // labelled.
        for (int g = 1; g <= m.NumGroups(); ++g)
            for (int s = 1; s <= m.NumSeries(g); ++s) l << LegendenText(*m.kurve(g, s));
        return l.join(u'|');
    }

private slots:
    // The simulator is registered once for the whole test run.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // The environment is ended and the interface closed; the library is reset and the "now"
    // function and the bus clock are cleared, so the next test's busStarten begins from scratch.
    void cleanup() {
        u.ende();
        SchnittstelleSchliessen();
        BibliothekZuruecksetzen();
        SetzeJetztFunktion({});
        SetzeBusUhr({});
    }

    void speichernSchliessenOeffnenStelltAllesWiederHer() {
        starten();
        // A window closed before saving leaves slot 1 free: the saved windows sit in slots 2 and 3.
        frm_Logger* x = u.oeffnen(u.datei("x.kv1", 1, 5));
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 3, 50));
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 2, 20));
        QVERIFY(x && a && b);
        Umgebung::schliessen(x);
        // With x closed, a sits in slot 2. Its name, cleared changed flag, comment page and
        // geometry must all come back after the reopen.
        QCOMPARE(a->MyIndex(), 2);
        a->setzeName(QStringLiteral("Kühlraum"));
        a->setzeGeaendert(false);
        a->Register()->setCurrentIndex(SeiteKommentar);
        a->rahmen()->setGeometry(30, 40, 700, 500);

        frm_Diagramm* d = neuesDiagramm(QStringLiteral("Übersicht"));
        // The diagram over all ticked channels is expected to hold two groups.
        QVERIFY(d && d->NumGroups() == 2);
        // Group 1 is zoomed to the times of a's records 5 and 30 and to values from -3.5 to 25.25.
        const double t5 = a->Daten().P_Daten_T(5), t30 = a->Daten().P_Daten_T(30);
        QVERIFY(d->ZoomErweitert(1, t5, t30, -3.5, 25.25));
        QVERIFY(d->Diagram1->LabelSetzen(1, 2, 10, QStringLiteral("Tür offen")));
        // Triggering the menu actions toggles the switches: the cursor goes on and the legend off,
        // as the check on vorher[0] confirms.
        d->aktion(QStringLiteral("mnu_DCursor"))->trigger();
        d->aktion(QStringLiteral("mnu_DLegende"))->trigger();
        d->Diagram1->setToolbar(false);
        d->Diagram1->setLegendenPlatz(LegendenPlatz::Rechts);
        Umgebung::aufraeumen();   // the new diagram sizes itself first
        d->rahmen()->setGeometry(100, 120, 600, 400);
        // A second diagram over source 2 (b) alone.
        neuesDiagramm(QStringLiteral("Nur b"), [](int q, int) { return q == 2; });

        QList<DiagrammBild> vorher;
        for (frm_Diagramm* dd : diagramme()) vorher << bild(dd);
        QVERIFY(vorher[0].zoom && vorher[0].cursor && !vorher[0].legende && !vorher[0].toolbar);

        // Saving shows no message and remembers the test folder as the views folder.
        const QString p = speichern(QStringLiteral("ansicht.tvw"));
        QVERIFY(u.meldungen->gezeigt.isEmpty());
        QCOMPARE(AktuelleVerzeichnisse().view, u.dir->path());
        IniDatei ini;
        QVERIFY(ini.laden(p));
        QCOMPARE(ini.text(QStringLiteral("MDI"), QStringLiteral("Program")), QStringLiteral("TRMVIEW32"));
        // Only two logger sections, because x was closed. Logger1 is a, although a sits in slot 2:
        // sections are numbered from 1 in window order.
        QCOMPARE(ini.zahl(QStringLiteral("MDI"), QStringLiteral("LoggerZahl"), 0), 2);
        QCOMPARE(ini.text(QStringLiteral("Logger1"), QStringLiteral("Pfad")), a->Titel());
        // Series name the logger's section, not its slot.
        QCOMPARE(ini.text(QStringLiteral("Diagramm2"), QStringLiteral("Kurve1")), QStringLiteral("2,1"));
        // LegendePlatz is 0 for the first diagram, set to Rechts, and 1 for the second, which kept
        // its default.
        QCOMPARE(ini.zahl(QStringLiteral("Diagramm1"), QStringLiteral("LegendePlatz"), -9), 0);
        QCOMPARE(ini.zahl(QStringLiteral("Diagramm2"), QStringLiteral("LegendePlatz"), -9), 1);

        allesSchliessen();
        oeffnen(p);
        QCOMPARE(texte(), QStringList{});
        // Both pause flags are back to false once the restore is done.
        QVERIFY(!G.PauseAnsichtLaden && !G.PauseAnsichtOeffnen);

        // The windows come back in saved order, with the file paths as titles; a's name, flag,
        // page and place come through.
        const QList<frm_Logger*> fenster = u.fenster();
        QCOMPARE(fenster.size(), 2);
        frm_Logger* a2 = fenster[0];
        QCOMPARE(a2->Titel(), u.pfad("a.kv1"));
        QCOMPARE(fenster[1]->Titel(), u.pfad("b.kv1"));
        QCOMPARE(a2->Daten().MyName(), QStringLiteral("Kühlraum"));
        QVERIFY(!a2->Geaendert());
        QCOMPARE(a2->Register()->currentIndex(), int(SeiteKommentar));
        QCOMPARE(a2->rahmen()->geometry(), QRect(30, 40, 700, 500));

        const QList<frm_Diagramm*> neu = diagramme();
        QCOMPARE(neu.size(), 2);
        QCOMPARE(neu[0]->rahmen()->geometry(), QRect(100, 120, 600, 400));
        // Each restored diagram is compared field by field with its snapshot, in slot order.
        for (int i = 0; i < 2; ++i) {
            const DiagrammBild n = bild(neu[i]);
            const DiagrammBild& v = vorher[i];
            QCOMPARE(n.name, v.name);
            QVERIFY(n.gruppen == v.gruppen);
            QCOMPARE(n.tmin, v.tmin);
            QCOMPARE(n.tmax, v.tmax);
            // On failure both value ranges are printed, the restored pair first and the saved pair
            // second.
            QVERIFY2(n.y == v.y, qPrintable(QStringLiteral("%1..%2 %3..%4 / %5..%6 %7..%8").arg(n.y.value(0).first).arg(n.y.value(0).second).arg(n.y.value(1).first).arg(n.y.value(1).second).arg(v.y.value(0).first).arg(v.y.value(0).second).arg(v.y.value(1).first).arg(v.y.value(1).second)));
            QCOMPARE(n.zoom, v.zoom);
            QCOMPARE(n.cursor, v.cursor);
            QCOMPARE(n.legende, v.legende);
            QCOMPARE(n.symbole, v.symbole);
            QCOMPARE(n.toolbar, v.toolbar);
            QCOMPARE(n.legendenPlatz, v.legendenPlatz);
            QCOMPARE(n.labels, v.labels);
        }
        // The menu check marks follow the restored switches.
        QVERIFY(neu[0]->aktion(QStringLiteral("mnu_DCursor"))->isChecked());
        QVERIFY(!neu[0]->aktion(QStringLiteral("mnu_DLegende"))->isChecked());
        QVERIFY(!neu[0]->aktion(QStringLiteral("mnu_DToolbar"))->isChecked());
    }

    // A data file gone: its diagrams stay, their series of that file without data; only a
    // diagram naming nothing the view holds (a section that is not there) cannot be restored.
    void fehlendeDateiUndDiagrammOhneSerien() {
        // a and b each have two channels. "Nur b" holds b's two series and "Beide" holds all four.
        // After saving, b.kv1 is deleted and a third diagram is added whose only series names
        // Logger7, a section the view lacks.
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 2, 30));
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 2, 30));
        QVERIFY(a && b);
        neuesDiagramm(QStringLiteral("Nur b"), [](int q, int) { return q == 2; });
        neuesDiagramm(QStringLiteral("Beide"));
        const QString p = speichern(QStringLiteral("v.tvw"));
        allesSchliessen();
        QVERIFY(QFile::remove(u.pfad("b.kv1")));
        IniDatei ini = lesen(p);
        ini.setzen(QStringLiteral("MDI"), QStringLiteral("DiagrammZahl"), 3);
        ini.setzen(QStringLiteral("Diagramm3"), QStringLiteral("Kurve1"), QStringLiteral("7,1"));
        QVERIFY(ini.speichern(p));

        oeffnen(p);
        // Two messages in order: key 719 with b's path for the missing file, then key 795 for the
        // diagram that cannot be restored; the first carries title key 18.
        QCOMPARE(texte(), (QStringList{LeseText(719) + QStringLiteral(": ") + u.pfad("b.kv1"), LeseText(795)}));
        QCOMPARE(u.meldungen->gezeigt[0].titel, LeseText(18));
        QCOMPARE(u.fenster().size(), 1);
        QCOMPARE(u.fenster()[0]->Titel(), u.pfad("a.kv1"));
        const QList<frm_Diagramm*> d = diagramme();
        QCOMPARE(d.size(), 2);
        QCOMPARE(d[0]->MyName(), QStringLiteral("Nur b"));
        QCOMPARE(d[1]->MyName(), QStringLiteral("Beide"));
        int vonA = 0, ohneQuelle = 0;
        for (frm_Diagramm* dd : d)
            for (int g = 1; g <= dd->NumGroups(); ++g)
                for (int s = 1; s <= dd->NumSeries(g); ++s) {
                    // Two series still come from a (both in "Beide"). The four series of b, two in
                    // each diagram, remain with the missing-source marker.
                    if (dd->QuellFormArt(g, s) == 0 && dd->QuellModul(g, s) == u.fenster()[0]->MyIndex()) ++vonA;
                    if (dd->QuellFormArt(g, s) == kFehlendeQuelle) ++ohneQuelle;
                }
        QCOMPARE(vonA, 2);
        QCOMPARE(ohneQuelle, 4);
        // The legend of a series without data reads text 2052 with its number, followed by text
        // 2050 in parentheses.
        QVERIFY(serienText(d[0]).contains(LeseText(2052).arg(1) + QStringLiteral(" (") + LeseText(2050) + u')'));
    }

    void fremdeDateiAendertNichts_data() {
        QTest::addColumn<QByteArray>("inhalt");
        // Each row is refused with message 724 under title key 5, and the open window, its place
        // and the diagram are left as they were.
        QTest::newRow("other program") << QByteArray("[MDI]\nVersion=7.24.0\nProgram=OTHER\nLoggerZahl=0\n");
        QTest::newRow("any ini file") << QByteArray("[General]\nLanguage=ENG\n");
        // The explicit length keeps the embedded zero bytes that would otherwise end the C string.
        QTest::newRow("binary") << QByteArray("\x7f" "ELF\0\0\0\x01[MDI]\nProgram=TRMVIEW32\n", 30);
        QTest::newRow("empty") << QByteArray();
    }
    void fremdeDateiAendertNichts() {
        QFETCH(QByteArray, inhalt);
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 2, 10));
        QVERIFY(a);
        neuesDiagramm(QStringLiteral("D"));
        const QRect lage = a->rahmen()->geometry();
        oeffnen(ansichtDatei(QStringLiteral("x.tvw"), inhalt));
        QCOMPARE(texte(), QStringList{LeseText(724)});
        QCOMPARE(u.meldungen->gezeigt[0].titel, LeseText(5));
        QCOMPARE(u.fenster(), QList<frm_Logger*>{a});
        QCOMPARE(a->rahmen()->geometry(), lage);
        QCOMPARE(diagramme().size(), 1);
    }

    void tabVersatzNachVersion_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("zusatz");
        QTest::addColumn<int>("seite");
        // The file says Tab=2. A file of version 7.12.0 opens page index 3, while 7.13.0, 8.1.2, a
        // version without a second dot and a file marked Erzeuger=KORVEDAT all open page 2.
        QTest::newRow("7.12 counts one lower") << "7.12.0" << "" << 3;
        QTest::newRow("7.13") << "7.13.0" << "" << 2;
        QTest::newRow("8.1") << "8.1.2" << "" << 2;
        QTest::newRow("no second dot") << "7.12" << "" << 2;
        QTest::newRow("this program's own files") << "1.0.0" << "Erzeuger=KORVEDAT\n" << 2;
    }
    void tabVersatzNachVersion() {
        QFETCH(QString, version);
        QFETCH(QString, zusatz);
        QFETCH(int, seite);
        starten();
        // The window comes from Pfad; the view names interface 256 as well.
        const QString datei = u.datei("a.kv1", 2, 10);
        const QString p = ansichtDatei(QStringLiteral("t.tvw"),
                                       QStringLiteral("[MDI]\nVersion=%1\nProgram=TRMVIEW32\n%2LoggerZahl=1\n"
                                                      "[Logger1]\nSchnittstelle=256\nPfad=%3\nIndex=1\nTab=2\n")
                                           .arg(version, zusatz, datei)
                                           .toUtf8());
        oeffnen(p);
        QCOMPARE(texte(), QStringList{});
        QCOMPARE(u.fenster().size(), 1);
        QCOMPARE(u.fenster()[0]->Register()->currentIndex(), seite);
    }

    void hauptfensterMaximiertUndIndexNull() {
        starten();
        const QString a = u.datei("a.kv1", 2, 10), b = u.datei("b.kv1", 2, 10);
        // The main window is shown normal first, so that State=2 in the MDI section is seen to
        // maximise it.
        u.mdi->showNormal();
        const QString p = ansichtDatei(
            QStringLiteral("m.tvw"),
            QStringLiteral("[MDI]\nVersion=7.24.0\nProgram=TRMVIEW32\nState=2\nLoggerZahl=2\nDiagrammZahl=1\n"
                           "[Logger1]\nPfad=%1\nIndex=0\n[Logger2]\nPfad=%2\nIndex=2\n"
                           "[Diagramm1]\nKurve1=1,1\nKurve2=2,1\nKurve3=x\nKurve4=2,2\n")
                .arg(a, b)
                .toUtf8());
        // Logger1 has Index 0 and is skipped, and with it Kurve1=1,1. Kurve3=x names no series,
        // while Kurve2 and Kurve4 of Logger2 remain: two series.
        oeffnen(p);
        QVERIFY(u.mdi->isMaximized());
        // The section with Index 0 is skipped, and so are the series that name it.
        QCOMPARE(u.fenster().size(), 1);
        QCOMPARE(u.fenster()[0]->Titel(), b);
        QCOMPARE(diagramme().size(), 1);
        frm_Diagramm* d = diagramme()[0];
        // Unnamed: "Diagram 1". "x" ends nothing but names no series; the list goes on after it.
        QCOMPARE(d->MyName(), LeseText(10) + QStringLiteral(" 1"));
        int serien = 0;
        for (int g = 1; g <= d->NumGroups(); ++g) serien += d->NumSeries(g);
        QCOMPARE(serien, 2);
    }

    void zoomUndLabels_data() {
        QTest::addColumn<int>("xall");
        // The data file has one channel and 50 records at 300 s each; record numbers are turned
        // into times by t below.
        QTest::addColumn<int>("von");       // record numbers of Xmin / Xmax (beyond 50: later times)
        QTest::addColumn<int>("bis");
        QTest::addColumn<QString>("xminText");   // replaces Xmin when not empty
        QTest::addColumn<QString>("lcount");
        QTest::addColumn<int>("erwVon");    // expected range; 0: not zoomed
        QTest::addColumn<int>("erwBis");
        QTest::addColumn<int>("labels");
        QTest::addColumn<int>("meldung");
        // A range inside the data is restored as it stands, with both labels.
        QTest::newRow("range inside the data") << 0 << 5 << 30 << "" << "2" << 5 << 30 << 2 << 0;
        // Xall=-1 leaves the time axis spanning records 1 to 50, while group 1 keeps its value
        // range.
        QTest::newRow("time axis unzoomed spans the data") << -1 << 5 << 30 << "" << "1" << 1 << 50 << 1 << 0;
        // 40 to 70 spans 30 intervals and ends past record 50, so the range is moved back to 20 to
        // 50 with its span kept.
        QTest::newRow("range past the data end keeps its span") << 0 << 40 << 70 << "" << "0" << 20 << 50 << 0 << 0;
        // A range longer than the data is cut to records 1 to 50.
        QTest::newRow("range longer than the data") << 0 << 1 << 90 << "" << "0" << 1 << 50 << 0 << 0;
        // An unreadable Xmin gives message 796 and no zoom, while both labels are still restored.
        QTest::newRow("invalid zoom data") << 0 << 5 << 30 << "31.02.x" << "2" << 0 << 0 << 2 << 796;
        // Lcount 100 restores no label, although labels 1 and 2 are in the file; a count that is
        // not a number restores none either.
        QTest::newRow("100 labels restore none") << 0 << 5 << 30 << "" << "100" << 5 << 30 << 0 << 0;
        QTest::newRow("non-numeric count") << 0 << 5 << 30 << "" << "zwei" << 5 << 30 << 0 << 0;
    }
    void zoomUndLabels() {
        QFETCH(int, xall);
        QFETCH(int, von);
        QFETCH(int, bis);
        QFETCH(QString, xminText);
        QFETCH(QString, lcount);
        QFETCH(int, erwVon);
        QFETCH(int, erwBis);
        QFETCH(int, labels);
        QFETCH(int, meldung);
        starten();
        const QString datei = u.datei("a.kv1", 1, 50);
        // The time of the first record is taken from fixture::beispiel with the same channel and
        // record counts.
        const double t1 = fixture::beispiel(1, 50).P_Daten_T(1);
        // t(i) is the serial time of record i: t(1) plus (i - 1) steps of 300 s expressed in days.
        auto t = [t1](int i) { return t1 + (i - 1) * 300.0 / 86400; };   // 300 s cycle
        const QString xmin = xminText.isEmpty() ? DatumZeitText(t(von)) : xminText;
        const QString p = ansichtDatei(
            QStringLiteral("z.tvw"),
            QStringLiteral("[MDI]\nVersion=7.24.0\nProgram=TRMVIEW32\nLoggerZahl=1\nDiagrammZahl=1\n"
                           "[Logger1]\nPfad=%1\nIndex=1\n[Diagramm1]\nKurve1=1,1\nXmin=%2\nXmax=%3\n"
                           "1Ymin=-4.5\n1Ymax=30\nXall=%4\nLcount=%5\n"
                           "Ltext1=Tür\nLgroup1=1\nLseries1=1\nLpoint1=3\nLtext2=Ende\nLgroup2=1\nLseries2=1\nLpoint2=40\n")
                .arg(datei, xmin, DatumZeitText(t(bis)))
                .arg(xall)
                .arg(lcount)
                .toUtf8());
        oeffnen(p);
        QCOMPARE(texte(), meldung ? QStringList{LeseText(meldung)} : QStringList{});
        QCOMPARE(diagramme().size(), 1);
        frm_Diagramm* d = diagramme()[0];
        // Times are compared to within one second, given in days.
        const double sekunde = 1.0 / 86400;
        if (erwVon == 0) {
            QVERIFY(!d->Zoomed(1));
        } else {
            QVERIFY(d->Zoomed(1));
            QVERIFY2(qAbs(d->Tmin() - t(erwVon)) < sekunde, qPrintable(DatumZeitText(d->Tmin())));
            QVERIFY2(qAbs(d->Tmax() - t(erwBis)) < sekunde, qPrintable(DatumZeitText(d->Tmax())));
            QCOMPARE(d->Ymin(1), -4.5);
            QCOMPARE(d->Ymax(1), 30.0);
        }
        QCOMPARE(d->Diagram1->Lcount(), labels);
        if (labels == 2) QCOMPARE(d->Diagram1->Ltext(2), QStringLiteral("Ende"));
    }

    void geraetefensterAnIhrenAdressen() {
        starten();
        busStarten();
        // The interface is opened on the simulated bus, and device windows are added at addresses
        // 5 and then 1, followed by a file window.
        QCOMPARE(SchnittstelleOeffnen(kSimPraefix + u.pfad(QStringLiteral("demo.json")), 0), 0);
        AktiverAnschluss() = QStringLiteral("Sim");
        for (int adresse : {5, 1}) NeuesLoggerfenster(QStringLiteral("L%1").arg(adresse), qint16(adresse), 0);
        Umgebung::aufraeumen();
        QCOMPARE(u.fenster().size(), 2);
        const QString datei = u.datei("a.kv1", 1, 10);
        u.oeffnen(datei);
        const QString p = speichern(QStringLiteral("g.tvw"));
        IniDatei ini;
        QVERIFY(ini.laden(p));
        // A device window's section names its connection and records its address under
        // Schnittstelle.
        QCOMPARE(ini.text(QStringLiteral("Logger1"), QStringLiteral("Verbindung")), QStringLiteral("Sim"));
        QCOMPARE(ini.zahl(QStringLiteral("Logger1"), QStringLiteral("Schnittstelle"), 0), 5);
        allesSchliessen();
        // After everything is closed the interface is checked and is no longer taken.
        CheckSchnittstelle();
        QVERIFY(!G.SchnittstelleBelegt);

        // The restore reopens the interface itself and builds the two device windows in saved
        // order (5, then 1) without data files. The file window follows them.
        oeffnen(p);
        QCOMPARE(texte(), QStringList{});
        auto& t = Fenstertabellen::instanz();
        const QList<frm_Logger*> f = u.fenster();
        QCOMPARE(f.size(), 3);
        QCOMPARE(t.status(f[0]->MyIndex()).Basisadresse, qint16(5));
        QCOMPARE(t.status(f[1]->MyIndex()).Basisadresse, qint16(1));
        QVERIFY(!f[0]->P_DatenDatei() && !f[1]->P_DatenDatei());
        // The window at address 5 is titled by the device number and type text the simulated bus
        // reports.
        QCOMPARE(f[0]->Titel(), QStringLiteral("01220001 ") + GeraetetypText(0x01220001));
        QCOMPARE(f[2]->Titel(), datei);
        QVERIFY(G.SchnittstelleBelegt);
    }

    void verbindungFehltLoggerFehltDatenFrage() {
        starten();
        busStarten();
        // Daten > 0 for a device window: the view held read data, the person is asked to read again.
        const QString p = ansichtDatei(
            QStringLiteral("v.tvw"),
            QByteArray("[MDI]\nVersion=7.24.0\nProgram=TRMVIEW32\nLoggerZahl=2\n"
                       "[Logger1]\nSchnittstelle=2\nVerbindung=Werkstatt\nIndex=1\nDaten=120\n"
                       "[Logger2]\nSchnittstelle=99\nVerbindung=Sim\nIndex=2\nDaten=5\n"));
        // One answer is queued for each of the three messages expected, in order; the last, a
        // yes/no question, is answered No.
        u.meldungen->antwortQueue << ID_OK << ID_OK << ID_NO;
        oeffnen(p);
        // Key 799 refers to Logger1, whose connection "Werkstatt" is not in the list. The next
        // text, keys 729 and 911 with " 99", refers to address 99 on Sim. Key 793 is the question
        // about reading data again.
        QCOMPARE(texte(), (QStringList{LeseText(799), LeseText(729) + QStringLiteral(": ") + LeseText(911) + QStringLiteral(" 99"),
                                       LeseText(793)}));
        QCOMPARE(u.meldungen->gezeigt[2].knoepfe, MB_YESNO + MB_ICONQUESTION);
        // Only Logger1's window, at address 2, remains; the one at address 99 is dropped.
        QCOMPARE(u.fenster().size(), 1);
        QCOMPARE(Fenstertabellen::instanz().status(u.fenster()[0]->MyIndex()).Basisadresse, qint16(2));
        // The connection chosen in the list stays the current one.
        QCOMPARE(CL_Connections().Name(), QStringLiteral("Sim"));
    }

    void verbindungScheitertBeendetWiederherstellung() {
        starten();
        busStarten();
        VerbindungsListe liste;
        liste.Laden();
        Verbindung v;
        v.Name = QStringLiteral("Kaputt");
        // "Kaputt" names a scenario file that does not exist, so opening its connection fails.
        v.Port = kSimPraefix + u.pfad(QStringLiteral("fehlt.json"));
        QVERIFY(liste.Uebernehmen(-1, v).ok());
        const QString datei = u.datei("a.kv1", 1, 10);
        const QString p = ansichtDatei(
            QStringLiteral("k.tvw"),
            QStringLiteral("[MDI]\nVersion=7.24.0\nProgram=TRMVIEW32\nLoggerZahl=2\nDiagrammZahl=1\n"
                           "[Logger1]\nSchnittstelle=1\nVerbindung=Kaputt\nIndex=1\n"
                           "[Logger2]\nPfad=%1\nIndex=2\n[Diagramm1]\nKurve1=2,1\n")
                .arg(datei)
                .toUtf8());
        oeffnen(p);
        // The failed connection ends the whole restore: the interface is not taken, not even
        // Logger2's file window opens, and both pause flags are reset.
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(!FensterOffen());
        QVERIFY(!G.PauseAnsichtLaden && !G.PauseAnsichtOeffnen);
    }

    // A maximised and a minimised window come back in that state and return to their saved size
    // when restored; a wheel zoom comes back as a time window whose values follow it, and only a
    // group whose values were fixed writes a value range.
    void zustaendeUndRadzoom() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 3, 50));
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 2, 20));
        QVERIFY(a && b);
        a->rahmen()->setGeometry(30, 40, 700, 500);
        b->rahmen()->setGeometry(60, 70, 640, 420);
        frm_Diagramm* d = neuesDiagramm(QStringLiteral("Rad"), [](int q, int) { return q == 1; });
        QVERIFY(d && d->NumGroups() == 2);
        Umgebung::aufraeumen();
        d->rahmen()->setGeometry(100, 120, 600, 400);
        DiagrammControl* c = d->Diagram1;
        const QPoint mitte = c->Zeichenflaeche().center();
        // An angle delta of 240, two wheel steps of 120, at the centre of the drawing area zooms
        // the time axis.
        QWheelEvent rad(mitte, c->mapToGlobal(mitte), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &rad);
        QVERIFY(c->ZoomedX());
        const double tmin = d->Tmin(), tmax = d->Tmax();
        // b is minimised and a maximised before saving, so both states have to be written.
        b->rahmen()->showMinimized();
        a->rahmen()->showMaximized();
        Umgebung::aufraeumen();

        const QString p = speichern(QStringLiteral("z.tvw"));
        IniDatei ini;
        QVERIFY(ini.laden(p));
        const QString l1 = QStringLiteral("Logger1"), l2 = QStringLiteral("Logger2"), d1 = QStringLiteral("Diagramm1");
        // State 2 for the maximised window and 1 for the minimised one. Width and Height hold the
        // normal geometry in twips, not the maximised size.
        QCOMPARE(ini.zahl(l1, QStringLiteral("State"), -1), 2);
        QCOMPARE(ini.zahl(l1, QStringLiteral("Width"), 0), int(qRound64(PixelZuTwipsX(700))));
        QCOMPARE(ini.zahl(l2, QStringLiteral("State"), -1), 1);
        QCOMPARE(ini.zahl(l2, QStringLiteral("Height"), 0), int(qRound64(PixelZuTwipsY(420))));
        QVERIFY(ini.hat(d1, QStringLiteral("Xmin")) && ini.hat(d1, QStringLiteral("Xmax")));
        // A wheel zoom writes only Xmin and Xmax, and no group value range.
        QVERIFY(!ini.hat(d1, QStringLiteral("1Ymin")) && !ini.hat(d1, QStringLiteral("2Ymin")));

        allesSchliessen();
        oeffnen(p);
        QCOMPARE(texte(), QStringList{});
        const QList<frm_Logger*> f = u.fenster();
        QCOMPARE(f.size(), 2);
        QVERIFY(f[0]->rahmen()->isMaximized());
        QVERIFY(f[1]->rahmen()->isMinimized());
        // Restored by the person (the maximised one first, as in any main window), each takes
        // its saved place and size.
        f[0]->rahmen()->showNormal();
        QCOMPARE(f[0]->rahmen()->geometry(), QRect(30, 40, 700, 500));
        f[1]->rahmen()->showNormal();
        QCOMPARE(f[1]->rahmen()->geometry(), QRect(60, 70, 640, 420));
        QCOMPARE(diagramme().size(), 1);
        frm_Diagramm* neu = diagramme()[0];
        const double sekunde = 1.0 / 86400;
        QVERIFY2(qAbs(neu->Tmin() - tmin) < sekunde && qAbs(neu->Tmax() - tmax) < sekunde,
                 qPrintable(DatumZeitText(neu->Tmin()) + QStringLiteral(" - ") + DatumZeitText(neu->Tmax())));
        // After the reopen no group has fixed values.
        QVERIFY(!neu->WerteFest(1) && !neu->WerteFest(2));

        // One group's values fixed: that group alone writes its range.
        QVERIFY(neu->ZoomErweitert(1, neu->Tmin(), neu->Tmax(), -3.5, 25.25));
        const QString p2 = speichern(QStringLiteral("y.tvw"));
        QVERIFY(ini.laden(p2));
        QCOMPARE(ini.text(d1, QStringLiteral("1Ymin")), QStringLiteral("-3.5"));
        QVERIFY(!ini.hat(d1, QStringLiteral("2Ymin")) && !ini.hat(d1, QStringLiteral("2Ymax")));
    }

    // The recording a window shows is the one its data came from, not a row picked since.
    void mehrfachNrIstDieGezeigteAufzeichnung() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 1, 10));
        QVERIFY(a);
        LoggerDaten& d = a->Daten();
        // The data came from recording 1, while recording 2 has been picked since; MehrfachNr has
        // to be 1.
        d.Info_LoggerMehrfach = true;
        d.DatenAusAufzeichnung = true;
        d.DatenAufzeichnungsIndex = 1;
        d.Info_LMA_AufzeichnungsIndex = 2;
        IniDatei ini;
        QVERIFY(ini.laden(speichern(QStringLiteral("m.tvw"))));
        QCOMPARE(ini.zahl(QStringLiteral("Logger1"), QStringLiteral("MehrfachNr"), -1), 1);
    }

    // Devices, FIFOs and folders picked as a view are refused with the format message at once.
    void besondereDateienAbgelehnt_data() {
        QTest::addColumn<QString>("art");
        QTest::newRow("device") << "device";
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("folder") << "folder";
    }
    void besondereDateienAbgelehnt() {
        QFETCH(QString, art);
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 1, 10));
        QVERIFY(a);
        // /dev/zero stands for a device and the test folder for a folder; the FIFO is made with
        // mkfifo. The test is skipped when mkfifo fails or the path does not exist.
        QString p = art == u"device" ? QStringLiteral("/dev/zero") : art == u"folder" ? u.dir->path() : u.pfad("f.tvw");
        if (art == u"fifo" && QProcess::execute(QStringLiteral("mkfifo"), {p}) != 0) QSKIP("no mkfifo");
        if (!QFileInfo::exists(p)) QSKIP("not on this machine");
        oeffnen(p);
        QCOMPARE(texte(), QStringList{LeseText(724)});
        QCOMPARE(u.fenster(), QList<frm_Logger*>{a});
        // As a data file: the same message, no window.
        u.meldungen->gezeigt.clear();
        // Opening as a data file returns nonzero and shows the same message 724.
        QVERIFY(DatendateiOeffnen(p) != 0);
        QCOMPARE(texte(), QStringList{LeseText(724)});
        QCOMPARE(u.fenster(), QList<frm_Logger*>{a});
    }

    // The file dialogs open in the folder last used for views, else in the documents folder.
    void ansichtsOrdner() {
        starten();
        // With no views folder remembered, the dialog is given DialogVerzeichnis of an empty text,
        // which is not the process's current folder.
        AktuelleVerzeichnisse().view.clear();
        Aktionen().AnsichtOeffnen();
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        QCOMPARE(u.dialoge->aufrufe[0].verzeichnisOderVorschlag, DialogVerzeichnis(QString()));
        QVERIFY(u.dialoge->aufrufe[0].verzeichnisOderVorschlag != QDir::currentPath());
        // After a save in the test folder, the next open dialog starts there.
        speichern(QStringLiteral("v.tvw"));
        Aktionen().AnsichtOeffnen();
        QCOMPARE(u.dialoge->aufrufe.last().verzeichnisOderVorschlag, u.dir->path());
    }

    void nichtsWaehrendEinesLesevorgangs() {
        starten();
        // While a read is running, both actions return without opening a dialog.
        G.LeseVorgangAktiv = true;
        Aktionen().AnsichtSpeichern();
        Aktionen().AnsichtOeffnen();
        QCOMPARE(u.dialoge->aufrufe.size(), 0);
        G.LeseVorgangAktiv = false;
        // With no answer queued the dialog counts as cancelled; it carries title key 18 and filter
        // key 405, and no message follows.
        Aktionen().AnsichtOeffnen();   // cancelled dialog: no message
        QCOMPARE(u.dialoge->aufrufe.size(), 1);
        QCOMPARE(u.dialoge->aufrufe[0].titel, LeseText(18));
        QCOMPARE(u.dialoge->aufrufe[0].filter, LeseText(405));
        QCOMPARE(texte(), QStringList{});
    }

    // A view whose data could not be read keeps every function and diagram definition: the read
    // dialog cancelled (the device window stays without records), a logger not answering and a
    // data file gone (no window at all). The functions wait and say so, the diagrams keep their
    // series without data (the legend says so, no axis shows a date), a view saved right after
    // defines the same as the original, and when the data come the functions compute, the series
    // fill and the view's zoom applies.
    void ohneDatenBleibtDieAnsicht_data() {
        // Each row leaves Logger1's data unavailable in a different way, while Logger2 is the file
        // a.kv1 with three channels and 40 records.
        QTest::addColumn<QString>("fall");
        QTest::newRow("read dialog cancelled") << QStringLiteral("abgebrochen");
        QTest::newRow("logger not answering") << QStringLiteral("stumm");
        QTest::newRow("file gone") << QStringLiteral("datei");
    }
    void ohneDatenBleibtDieAnsicht() {
        QFETCH(QString, fall);
        starten();
        functions::FunktionenVerdrahten();
        busStarten();
        const QString a = u.datei("a.kv1", 3, 40);
        const QString weg = u.pfad(QStringLiteral("weg.kv1"));
        // Logger1 is a missing file, or a device on Sim with Daten=100, which brings up the read
        // question. Its address is 99, which does not answer, for "stumm" and 13 otherwise.
        const QString logger1 = fall == u"datei" ? QStringLiteral("Pfad=%1\n").arg(weg)
                                                 : QStringLiteral("Schnittstelle=%1\nVerbindung=Sim\nDaten=100\n").arg(fall == u"stumm" ? 99 : 13);
        // The zoom runs from record 5 to record 20 at 300 s after t0, written as DatumZeitWert
        // texts.
        const double t0 = SerialAusDatum(2024, 3, 30, 23, 55, 0);
        const QString xmin = ansicht::DatumZeitWert(t0 + 5 * 300 / 86400.0), xmax = ansicht::DatumZeitWert(t0 + 20 * 300 / 86400.0);
        // F1 reads Logger1 channels 2 and 1, F2 reads Logger2, and F3 sums Logger1 channel 3 with
        // F1's output. Diagramm1 mixes Logger1, Logger2 and F1, while Diagramm2 reads Logger1
        // alone and so has no data at first.
        const QString original = ansichtDatei(
            QStringLiteral("o.tvw"),
            (QStringLiteral("[MDI]\nVersion=7.24.0\nProgram=TRMVIEW32\nLoggerZahl=2\nFunktionZahl=1\nDiagrammZahl=2\n"
                            "[Logger1]\n") + logger1 + QStringLiteral("Index=1\n[Logger2]\nPfad=%1\nIndex=2\n").arg(a) +
             QStringLiteral("[Funktion1]\nName=Klima\nAnzahl=3\n"
                            "F1Art=dewpoint\nF1Name=Td\nF1Einheit=°C\nF1Stellen=1\nF1Skalierung=1\nF1Offset=0\nF1Werte=10\nF1Quellen=L1,2;L1,1\n"
                            "F2Art=scale\nF2Name=S\nF2Einheit=°C\nF2Stellen=2\nF2Skalierung=2\nF2Offset=1\nF2Werte=10\nF2Quellen=L2,1\n"
                            "F3Art=sum\nF3Name=Summe\nF3Einheit=hPa\nF3Stellen=1\nF3Skalierung=1\nF3Offset=0\nF3Werte=10\nF3Quellen=L1,3;F1,1\n"
                            "[Diagramm1]\nKurve1=1,1\nKurve2=1,2\nKurve3=2,1\nKurve4=F1,1\nXmin=%1\nXmax=%2\n1Ymin=-5\n1Ymax=30\n"
                            "Name=Klima\nCursor=0\nLegende=-1\nSymbole=0\nXall=0\nLcount=1\nLtext1=Tür\nLgroup1=1\nLseries1=1\nLpoint1=3\n"
                            "[Diagramm2]\nKurve1=1,3\nXmin=%1\nXmax=%2\n1Ymin=990\n1Ymax=1020\nName=Druck\nCursor=0\nLegende=-1\n"
                            "Symbole=0\nXall=0\nLcount=1\nLtext1=Spitze\nLgroup1=1\nLseries1=1\nLpoint1=7\n")
                 .arg(xmin, xmax))
                .toUtf8());

        if (fall == u"abgebrochen") {
            // Yes to reading the loggers, then Cancel in the read dialog.
            u.meldungen->antwortQueue << ID_YES;
            leseDialogKnopf(false);
        }
        oeffnen(original);
        // The first message depends on the case: the read question (key 793), no answer at address
        // 99, or the missing file's path.
        const QStringList erwartet = fall == u"abgebrochen" ? QStringList{LeseText(793)}
                                     : fall == u"stumm"     ? QStringList{LeseText(729) + QStringLiteral(": ") + LeseText(911) + QStringLiteral(" 99")}
                                                            : QStringList{LeseText(719) + QStringLiteral(": ") + weg};
        // Besides: the question about the error values the test file holds, for the function reading it.
        QCOMPARE(texte().size(), 2);
        QCOMPARE(texte()[0], erwartet[0]);
        QVERIFY(texte()[1].startsWith(LeseText(797)));
        // Only the cancelled read keeps Logger1's device window, with no records in it.
        QCOMPARE(u.fenster().size(), fall == u"abgebrochen" ? 2 : 1);

        // The function window keeps its three functions; the ones reading the missing logger wait
        // and the window names them and their sources.
        const QList<functions::FunctionWindow*> fw = functions::AllFunctionWindows();
        QCOMPARE(fw.size(), 1);
        functions::FunctionWindow* w = fw.first();
        QCOMPARE(w->functions().size(), 3);
        // F1 and F3 depend on Logger1 and wait without results, while F2 computes one result for
        // each of a's 40 records.
        QVERIFY(w->functions()[0].sourceMissing && w->functions()[0].result.count() == 0);
        QVERIFY(!w->functions()[1].sourceMissing && w->functions()[1].result.count() == 40);
        QVERIFY(w->functions()[2].sourceMissing);
        // The notice is shown and names both waiting functions.
        QVERIFY(!w->notice()->isHidden());
        QVERIFY2(w->notice()->text().contains(QStringLiteral("Td")) && w->notice()->text().contains(QStringLiteral("Summe")),
                 qPrintable(w->notice()->text()));

        // Both diagrams are there with all their series and labels; the one without any data says
        // so and shows no date.
        const QList<frm_Diagramm*> d = diagramme();
        QCOMPARE(d.size(), 2);
        QCOMPARE(d[0]->MyName(), QStringLiteral("Klima"));
        QCOMPARE(d[1]->MyName(), QStringLiteral("Druck"));
        int serien0 = 0;
        for (int g = 1; g <= d[0]->NumGroups(); ++g) serien0 += d[0]->NumSeries(g);
        // Diagramm1 keeps all four series; both diagrams keep their single label.
        QCOMPARE(serien0, 4);
        QCOMPARE(d[0]->Diagram1->Lcount(), 1);
        QCOMPARE(d[1]->Diagram1->Lcount(), 1);
        // Diagramm2 has no data: its legend carries text 2050 and no axis shows a zero date.
        QVERIFY(!d[1]->Diagram1->modell().HatDaten());
        QVERIFY2(serienText(d[1]).contains(LeseText(2050)), qPrintable(serienText(d[1])));
        QVERIFY(!datumNull(bildTexte(d[1])));
        QVERIFY(!datumNull(bildTexte(d[0])));

        // When KV_BILDER is set, screenshots of both diagrams and the function window are saved
        // there; the checks do not depend on them.
        if (!qEnvironmentVariableIsEmpty("KV_BILDER")) {
            const QDir bilder(qEnvironmentVariable("KV_BILDER"));
            d[1]->rahmen()->resize(720, 460);
            d[0]->rahmen()->resize(720, 460);
            w->frame()->resize(720, 300);
            QCoreApplication::processEvents();
            d[1]->rahmen()->grab().save(bilder.filePath(QStringLiteral("diagramm_ohne_daten_%1.png").arg(fall)));
            d[0]->rahmen()->grab().save(bilder.filePath(QStringLiteral("diagramm_teils_%1.png").arg(fall)));
            w->frame()->grab().save(bilder.filePath(QStringLiteral("funktionen_warten_%1.png").arg(fall)));
        }
        // Saved right away: the same functions, series, zoom and labels as the original.
        const QString gespeichert = speichern(QStringLiteral("s.tvw"));
        // Sources are compared by what they name, so renumbered sections do not count as a
        // difference.
        QCOMPARE(definitionen(lesen(gespeichert)), definitionen(lesen(original)));

        // A logger that does not answer can never deliver data, so that case ends here.
        if (fall == u"stumm") return;
        // The data come: the file is there again and opened, or the logger is read.
        u.meldungen->gezeigt.clear();
        frm_Logger* quelle = nullptr;
        if (fall == u"datei") {
            // The missing file is written again with three channels and 40 records, then opened.
            QCOMPARE(u.datei("weg.kv1", 3, 40), weg);
            quelle = u.oeffnen(weg);
            QTest::qWait(120);   // the new window is looked at once it has read its file
        } else {
            quelle = u.fenster().first();
            leseDialogKnopf(true);
            Aktionen().LoggerLesen();
            Umgebung::aufraeumen();
        }
        QVERIFY(quelle && quelle->P_Daten_Datensaetze() > 0);
        // F1 now holds one result for each record of the source, and F3 no longer waits.
        QCOMPARE(w->functions()[0].result.count(), qint64(quelle->P_Daten_Datensaetze()));
        QVERIFY(!w->functions()[2].sourceMissing);
        QVERIFY(w->notice()->isHidden());
        for (frm_Diagramm* dd : d) {
            QVERIFY(dd->Diagram1->modell().HatDaten());
            // An empty pending-zoom key shows that the waiting zoom has been applied.
            QVERIFY(dd->vorgemerkterZoom.schluessel.isEmpty());
            for (int g = 1; g <= dd->NumGroups(); ++g)
                for (int s = 1; s <= dd->NumSeries(g); ++s) QVERIFY(dd->QuellFormArt(g, s) != kFehlendeQuelle);
        }
        // Diagramm2's series now reads from the source window's slot.
        QCOMPARE(d[1]->QuellModul(1, 1), quelle->MyIndex());
        QVERIFY(!serienText(d[1]).contains(LeseText(2050)));
        QCOMPARE(d[1]->Diagram1->Lcount(), 1);
        if (fall == u"datei") {
            // The waiting zoom of the view now holds: the saved time window and value range.
            QVERIFY(std::abs(d[1]->Tmin() - (t0 + 5 * 300 / 86400.0)) < 2.0 / 86400);
            QVERIFY(std::abs(d[1]->Tmax() - (t0 + 20 * 300 / 86400.0)) < 2.0 / 86400);
            QCOMPARE(d[1]->Ymin(1), 990.0);
        }
        // Nothing of the view went on the way (the logger's records lie elsewhere in time than
        // the view's zoom: there the zoom moved onto them, as for any view).
        if (fall == u"datei") QCOMPARE(definitionen(lesen(speichern(QStringLiteral("s2.tvw")))), definitionen(lesen(original)));
    }

    // The same view opened twice in a row is restored both times, each time as it was saved.
    void dieselbeAnsichtZweimal() {
        starten();
        functions::FunktionenVerdrahten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 2, 30));
        QVERIFY(a && u.oeffnen(u.datei("b.kv1", 1, 30)));
        neuesDiagramm(QStringLiteral("Beide"));
        // A function window whose one Scale function doubles channel 1 of a.
        const int slot = NeuesFunktionsfenster();
        functions::FunctionWindow* w = functions::FunctionWindowInSlot(slot);
        QVERIFY(w);
        functions::Definition def;
        def.kind = functions::Kind::Scale;
        def.name = QStringLiteral("Doppelt");
        def.scale = 2;
        functions::SourceRef r;
        r.window = a;
        r.channel = 1;
        r.name = QStringLiteral("a1");
        QVERIFY(w->setFunction(0, def, {r}));
        Umgebung::aufraeumen();
        const QString p = speichern(QStringLiteral("zwei.tvw"));
        const QStringList definiert = definitionen(lesen(p));
        // Each pass opens the same saved view and must find one message (key 797), two windows,
        // one diagram and one function window with its one function over 30 records. Saving again
        // must give the same definitions.
        for (int mal = 1; mal <= 2; ++mal) {
            u.meldungen->gezeigt.clear();
            oeffnen(p);
            // Only the question about the error values the test file holds, for the function.
            QCOMPARE(texte().size(), 1);
            QVERIFY(texte().first().startsWith(LeseText(797)));
            QCOMPARE(u.fenster().size(), 2);
            QCOMPARE(diagramme().size(), 1);
            QCOMPARE(functions::AllFunctionWindows().size(), 1);
            QCOMPARE(functions::AllFunctionWindows().first()->functions().size(), 1);
            QCOMPARE(functions::AllFunctionWindows().first()->data().P_Daten_Datensaetze(), 30);
            QCOMPARE(definitionen(lesen(speichern(QStringLiteral("nach%1.tvw").arg(mal)))), definiert);
        }
    }
};

// Windows are involved, so a full GUI application is used.
QTEST_MAIN(TestAnsichten)
#include "test_ansichten.moc"
