// Function windows in the running main window: the Function menu in every window, a dew point
// from a logger window's series in the table and in a diagram, error values both ways, the limit
// of ten functions, a closed source, the clipboard text and a view saved and restored.

#include "analysis/DiagrammUebergabe.h"
#include "analysis/DiagrammVerdrahten.h"
#include "analysis/frm_Diagramm.h"
#include "bus/ui/CL_Kurven.h"
#include "functions/FunctionTable.h"
#include "functions/Humidity.h"
#include "functions/ui/FunctionDialog.h"
#include "functions/ui/FunctionWindow.h"
#include "functions/ui/FunctionWiring.h"
#include "functions/FunktionsDaten.h"
#include "loggerfenster/Umgebung.h"
#include "print/frm_Drucken.h"
#include "views/Ansichtformat.h"

#include <QAction>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QScrollBar>
#include <QTreeWidget>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QSpinBox>

using namespace kv;
using namespace kv::functions;

class TestFunktionsfenster : public QObject {
    Q_OBJECT
    Umgebung u;

    // A file window with humidity (series 1) and temperature (series 2), `n` records a minute apart.
    frm_Logger* klimaFenster(const QString& name, qint32 n, const std::function<void(LoggerDaten&)>& aendern = {}) {
        LoggerDaten d = funktionsdaten::klima(n, 60);
        if (aendern) aendern(d);
        const QString p = u.pfad(name);
        if (DateiSpeichern(d, p, false) != 0) return nullptr;
        return u.oeffnen(p);
    }

    FunctionWindow* neuesFensterUeberMenue() {
        u.mdi->aktion(QStringLiteral("mnu_FNeu"))->trigger();
        QCoreApplication::processEvents();
        const QList<FunctionWindow*> alle = AllFunctionWindows();
        return alle.isEmpty() ? nullptr : alle.last();
    }

    static SourceRef quelle(QWidget* w, int kind, int kanal) {
        SourceRef r;
        r.kind = kind;
        r.window = w;
        r.channel = kanal;
        r.name = QStringLiteral("q%1").arg(kanal);
        return r;
    }

    static Definition taupunkt(const QString& name = QStringLiteral("Td")) {
        Definition d;
        d.kind = Kind::DewPoint;
        d.name = name;
        d.unit = QStringLiteral("°C");
        d.decimals = 2;
        return d;
    }

    // Every action a key can reach while frame r is active: the menu bar (the main window's menus
    // and the active window's own), the frame's system menu and the actions put on visible widgets.
    QList<QAction*> erreichbareAktionen(QMdiSubWindow* r) {
        QList<QAction*> l;
        std::function<void(const QList<QAction*>&)> sammeln = [&](const QList<QAction*>& aktionen) {
            for (QAction* a : aktionen) {
                if (a->isSeparator()) continue;
                if (a->menu()) sammeln(a->menu()->actions());
                else if (!l.contains(a)) l << a;
            }
        };
        sammeln(u.mdi->menuBar()->actions());
        if (r->systemMenu()) sammeln(r->systemMenu()->actions());
        for (QWidget* w : u.mdi->findChildren<QWidget*>())
            if (w->isVisible() && !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w)) sammeln(w->actions());
        return l;
    }

private slots:
    void init() {
        u.start();
        DiagrammeVerdrahten();
        AnsichtenVerdrahten();
        FunktionenVerdrahten();
    }
    void cleanup() {
        u.ende();
        QGuiApplication::clipboard()->clear();
    }

    void menueInJedemFenster() {
        QMenu* haupt = u.mdi->findChild<QMenu*>(QStringLiteral("mnu_Funktion"));
        QVERIFY(haupt);
        QCOMPARE(haupt->title(), LeseText(140));
        frm_Logger* logger = klimaFenster(QStringLiteral("a.kv1"), 10);
        QVERIFY(logger);
        const int diagramm = NeuesDiagrammfenster(QStringLiteral("D"));
        for (KindFenster* k : QList<KindFenster*>{logger, DiagrammInSlot(diagramm)}) {
            const QList<QMenu*> menues = k->Menues();
            QVERIFY(std::any_of(menues.cbegin(), menues.cend(), [](QMenu* m) { return m->objectName() == u"mnu_Funktion"; }));
        }
        // Without a function window only the new-window command can run.
        QVERIFY(FunctionCommandPossible(FunktionsfensterNeu));
        QVERIFY(!FunctionCommandPossible(FunktionHinzufuegen));
        FunctionWindow* w = neuesFensterUeberMenue();
        QVERIFY(w);
        QCOMPARE(w->title(), LeseText(30) + QStringLiteral(" 1"));
        QVERIFY(FunctionCommandPossible(FunktionHinzufuegen));
        QVERIFY(!FunctionCommandPossible(FunktionBearbeiten));
        // The function window's own menus carry the Function menu too.
        const QList<QMenu*> eigene = w->Menues();
        QVERIFY(std::any_of(eigene.cbegin(), eigene.cend(), [](QMenu* m) { return m->objectName() == u"mnu_Funktion"; }));
        w->setTitle(QStringLiteral("Feuchte"));
        QCOMPARE(w->frame()->windowTitle(), QStringLiteral("Feuchte"));
    }

    // The dialog: the dew point reads the humidity and the temperature chosen for their roles,
    // and the table, the diagram and a closed source follow.
    void taupunktImFensterUndDiagramm() {
        frm_Logger* logger = klimaFenster(QStringLiteral("k.kv1"), 50);
        QVERIFY(logger);
        FunctionWindow* w = neuesFensterUeberMenue();
        QVERIFY(w);
        {
            FunctionDialog dlg(w, 0);
            dlg.kindList()->setCurrentRow(int(Kind::DewPoint));
            QCOMPARE(dlg.unitEdit()->text(), QStringLiteral("°C"));
            QVERIFY(dlg.description()->text().contains(LeseText(62).trimmed()));
            QCOMPARE(dlg.sourceList()->Quellen(), 1);
            // One source fits each role: both are proposed. Without one the dialog asks for it.
            QCOMPARE(dlg.humidityBox()->currentIndex(), 1);
            QCOMPARE(dlg.temperatureBox()->currentIndex(), 2);
            dlg.humidityBox()->setCurrentIndex(0);
            QVERIFY(!dlg.ok());
            QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(2057));
            dlg.humidityBox()->setCurrentIndex(1);
            const QList<SourceRef> s = dlg.chosenSources();
            QCOMPARE(s.size(), 2);
            QCOMPARE(s[0].channel, 1);
            QCOMPARE(s[1].channel, 2);
            QVERIFY(dlg.ok());
            QVERIFY(w->setFunction(0, dlg.definition, dlg.sources));
        }
        const LoggerDaten& d = w->data();
        QCOMPARE(d.P_Daten_Datensaetze(), 50);
        QCOMPARE(d.Kopf().Start, logger->Daten().Kopf().Start);
        for (int i : {1, 17, 50})
            QVERIFY(std::abs(d.P_Daten_Y(1, i) - *dewPoint(funktionsdaten::feuchte(i - 1), funktionsdaten::temperatur(i - 1))) < 1e-9);
        // The table shows the first record with the function's decimal places.
        Gitter* g = w->page()->grd_Daten();
        // The proposed name is the kind's name without its unit.
        QCOMPARE(w->functions().first().definition.name, LeseText(60).section(u'[', 0, 0).trimmed());
        QCOMPARE(g->text(0, 3), w->functions().first().definition.name);
        QCOMPARE(g->text(2, 3), ZahlMitStellen(d.P_Daten_Y(1, 1), d.Kanal[0].DP));

        // In a diagram: listed as a further source and shown as series kind 1.
        const int slot = NeuesDiagrammfenster(QStringLiteral("D"));
        const QList<WeitereKurvenQuelle> quellen = WeitereKurvenQuellen()();
        QCOMPARE(quellen.size(), 1);
        QVERIFY(ZeigeDiagrammReihe(quellen.first(), slot, 1));
        frm_Diagramm* dia = DiagrammInSlot(slot);
        QCOMPARE(dia->NumGroups(), 1);
        QCOMPARE(dia->QuellFormArt(1, 1), 1);
        QCOMPARE(dia->QuellModul(1, 1), w->MyIndex());

        // The source window closes: message 800, the function has no records, and so has its
        // series in the diagram.
        u.meldungen->gezeigt.clear();
        QVERIFY(Umgebung::schliessen(logger));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QVERIFY(u.meldungen->gezeigt.first().text.startsWith(LeseText(800)));
        QCOMPARE(w->data().P_Daten_Datensaetze(), 0);
        QVERIFY(w->functions().first().sourceMissing);
        QCOMPARE(dia->Diagram1->modell().kurve(1, 1)->daten.anzahl, 0);
    }

    void fehlerwerteFrage_data() {
        QTest::addColumn<int>("antwort");
        QTest::addColumn<bool>("ersetzt");
        QTest::newRow("yes: next valid value") << int(ID_YES) << true;
        QTest::newRow("no: error value") << int(ID_NO) << false;
    }
    void fehlerwerteFrage() {
        QFETCH(int, antwort);
        QFETCH(bool, ersetzt);
        constexpr double fehler = 16352.0 + 3;
        frm_Logger* logger = klimaFenster(QStringLiteral("f.kv1"), 20, [](LoggerDaten& d) {
            d.SetzeY(1, 5, fehler);
            d.SetzeY(2, 9, fehler);
        });
        QVERIFY(logger);
        FunctionWindow* w = neuesFensterUeberMenue();
        u.meldungen->gezeigt.clear();
        u.meldungen->antwortQueue.enqueue(antwort);
        // Two functions over the same sources: one question for the whole calculation.
        QVERIFY(w->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        u.meldungen->antwortQueue.enqueue(antwort);
        Definition ah = taupunkt(QStringLiteral("AF"));
        ah.kind = Kind::AbsoluteHumidity;
        QVERIFY(w->setFunction(0, ah, {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        int fragen = 0;
        for (const auto& m : u.meldungen->gezeigt) {
            if (!m.text.startsWith(LeseText(797))) continue;
            ++fragen;
            QVERIFY(m.text.contains(LeseText(798)));
            QVERIFY(m.text.contains(QStringLiteral("q1")));
        }
        QCOMPARE(fragen, 2);   // once per calculation: the first and the second one
        const LoggerDaten& d = w->data();
        using funktionsdaten::feuchte;
        using funktionsdaten::temperatur;
        if (ersetzt) {
            QCOMPARE(d.P_Daten_Y(1, 5), *dewPoint(feuchte(5), temperatur(4)));
            QCOMPARE(d.P_Daten_Y(1, 9), *dewPoint(feuchte(8), temperatur(9)));
            QCOMPARE(d.P_Daten_Y(2, 5), *absoluteHumidity(feuchte(5), temperatur(4)));
        } else {
            QCOMPARE(d.P_Daten_Y(1, 5), fehler);
            QCOMPARE(d.P_Daten_Y(1, 9), fehler);
            QCOMPARE(d.P_Daten_Y(2, 9), fehler);
            QCOMPARE(w->page()->grd_Daten()->text(2 + 4, 3), FehlerwertText(fehler));
        }
        QCOMPARE(d.P_Daten_Y(1, 1), *dewPoint(feuchte(0), temperatur(0)));
    }

    void unmoeglicheRechnungEinmalGemeldet() {
        frm_Logger* logger = klimaFenster(QStringLiteral("n.kv1"), 10, [](LoggerDaten& d) {
            d.SetzeY(1, 2, 0.0);
            d.SetzeY(1, 3, 0.0);
        });
        FunctionWindow* w = neuesFensterUeberMenue();
        u.meldungen->gezeigt.clear();
        QVERIFY(w->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QVERIFY(u.meldungen->gezeigt.first().text.startsWith(LeseText(801)));
        QCOMPARE(w->data().P_Daten_Y(1, 2), calculationErrorValue());
        QCOMPARE(w->data().P_Daten_Y(1, 3), calculationErrorValue());
    }

    void hoechstensZehn() {
        frm_Logger* logger = klimaFenster(QStringLiteral("z.kv1"), 5);
        FunctionWindow* w = neuesFensterUeberMenue();
        Definition d;
        d.name = QStringLiteral("s");
        for (int i = 0; i < kMaxFunctions; ++i) QVERIFY(w->setFunction(0, d, {quelle(logger, 0, 2)}));
        u.meldungen->gezeigt.clear();
        QVERIFY(!w->setFunction(0, d, {quelle(logger, 0, 2)}));
        QCOMPARE(w->functions().size(), kMaxFunctions);
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt.first().text, LeseText(802));
        // Replacing one is still possible.
        QVERIFY(w->setFunction(3, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        QCOMPARE(w->data().P_Daten_Serien(), kMaxFunctions);
    }

    void zwischenablage() {
        frm_Logger* logger = klimaFenster(QStringLiteral("c.kv1"), 30);
        FunctionWindow* w = neuesFensterUeberMenue();
        Definition skal;
        skal.name = QStringLiteral("T x 2");
        skal.unit = QStringLiteral("K");
        skal.decimals = 2;
        skal.scale = 2;
        QVERIFY(w->setFunction(0, skal, {quelle(logger, 0, 2)}));
        QVERIFY(w->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        const QStringList zeilen = w->clipboardText(3, 4).split(u'\n');
        QCOMPARE(zeilen.size(), 5);   // heading, units, two records, the end of the last line
        QCOMPARE(zeilen[0], LeseText(908) + u'\t' + LeseText(909) + u'\t' + LeseText(910) + QStringLiteral("\tT x 2\tTd"));
        QCOMPARE(zeilen[1], QStringLiteral("\t\t\t[K]\t[°C]"));
        const double t = NormalzeitZuOrtszeit(w->data().P_Daten_T(3));
        QCOMPARE(zeilen[2], QStringLiteral("3\t") + DatumText(t) + u'\t' + ZeitText(t) + u'\t' +
                                ZahlMitStellen(2 * funktionsdaten::temperatur(2), 2) + u'\t' +
                                ZahlMitStellen(*dewPoint(funktionsdaten::feuchte(2), funktionsdaten::temperatur(2)), 2));
        QVERIFY(zeilen[3].startsWith(QStringLiteral("4\t")));
        // The visible rows go to the clipboard as they are shown.
        w->copyVisible();
        const QString kopiert = QGuiApplication::clipboard()->text();
        QVERIFY(kopiert.startsWith(zeilen[0] + u'\n' + zeilen[1] + QStringLiteral("\n1\t")));
        const int zeilenSichtbar = w->page()->sichtbareZeilen() - 2;
        QCOMPARE(int(kopiert.count(u'\n')), 2 + qMin(zeilenSichtbar, 30));
    }

    // The table report of a function window: its title, the function names and the values.
    void tabellenbericht() {
        frm_Logger* logger = klimaFenster(QStringLiteral("p.kv1"), 40);
        FunctionWindow* w = neuesFensterUeberMenue();
        w->setTitle(QStringLiteral("Halle 2"));
        QVERIFY(w->setFunction(0, taupunkt(QStringLiteral("Taupunkt")), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        frm_Drucken d(w->printTarget());
        d.cmb_Printer()->setCurrentText(PdfDruckerName());
        const QString pdf = u.pfad(QStringLiteral("f.pdf"));
        u.dialoge->speichernAntworten.enqueue(pdf);
        QVERIFY(d.drucken());
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        const QString text = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(text.contains(QStringLiteral("Halle 2")), qPrintable(text.left(400)));
        QVERIFY(text.contains(QStringLiteral("Taupunkt")));
        QVERIFY(text.contains(ZahlMitStellen(w->data().P_Daten_Y(1, 40), 2)));
    }

    // Functions reading functions: within the window and from another window; deleting one moves
    // the references behind it up.
    void funktionenAusFunktionen() {
        frm_Logger* logger = klimaFenster(QStringLiteral("ff.kv1"), 40);
        FunctionWindow* a = neuesFensterUeberMenue();
        QVERIFY(a->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        Definition mittel;
        mittel.kind = Kind::Mean;
        mittel.name = QStringLiteral("M");
        mittel.count = 5;
        QVERIFY(a->setFunction(0, mittel, {quelle(a, 1, 1)}));
        QCOMPARE(a->data().P_Daten_Y(2, 5), (a->data().P_Daten_Y(1, 1) + a->data().P_Daten_Y(1, 2) + a->data().P_Daten_Y(1, 3) +
                                            a->data().P_Daten_Y(1, 4) + a->data().P_Daten_Y(1, 5)) / 5);
        FunctionWindow* b = neuesFensterUeberMenue();
        Definition plus;
        plus.kind = Kind::Scale;
        plus.name = QStringLiteral("M+1");
        plus.offset = 1;
        QVERIFY(b->setFunction(0, plus, {quelle(a, 1, 2)}));
        QCOMPARE(b->data().P_Daten_Datensaetze(), 36);
        QCOMPARE(b->data().P_Daten_Y(1, 1), a->data().P_Daten_Y(2, 5) + 1);
        QVERIFY(b->dependsOn(a));
        QVERIFY(!a->dependsOn(b));
        // The dialog of window a does not offer window b (it would make a loop).
        FunctionDialog dlg(a, 0);
        for (int k = 1; k <= dlg.sourceList()->Quellen(); ++k) QVERIFY(dlg.sourceList()->QuellenName(k) != b->title());

        a->removeFunction(1);
        QCOMPARE(b->functions().first().sources.first().channel, 1);
        // Function 1 of a (the mean) has lost its source: message 800, no records; b follows.
        QVERIFY(a->functions().first().sourceMissing);
        QCOMPARE(b->data().P_Daten_Datensaetze(), 0);
    }

    void ansichtHinUndZurueck() {
        frm_Logger* logger = klimaFenster(QStringLiteral("v.kv1"), 60);
        FunctionWindow* a = neuesFensterUeberMenue();
        a->setTitle(QStringLiteral("Klima"));
        QVERIFY(a->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        Definition summe;
        summe.kind = Kind::ScaleSum;
        summe.name = QStringLiteral("Summe");
        summe.unit = QStringLiteral("x");
        summe.decimals = 3;
        summe.scale = 0.5;
        summe.offset = -1.25;
        QVERIFY(a->setFunction(0, summe, {quelle(logger, 0, 2), quelle(a, 1, 1)}));
        FunctionWindow* b = neuesFensterUeberMenue();
        Definition mittel;
        mittel.kind = Kind::Mean;
        mittel.name = QStringLiteral("Mittel");
        mittel.count = 7;
        QVERIFY(b->setFunction(0, mittel, {quelle(a, 1, 2)}));
        const int slot = NeuesDiagrammfenster(QStringLiteral("D"));
        for (const WeitereKurvenQuelle& q : WeitereKurvenQuellen()())
            if (q.modul == b->MyIndex()) QVERIFY(ZeigeDiagrammReihe(q, slot, 1));
        QCOMPARE(DiagrammInSlot(slot)->NumGroups(), 1);
        const LoggerDaten vorherA = a->data(), vorherB = b->data();

        const QString ansicht = u.pfad(QStringLiteral("f.tvw"));
        QCOMPARE(AnsichtSchreiben(ansicht), 0);
        u.meldungen->gezeigt.clear();
        QVERIFY(!AnsichtLaden(ansicht));
        QVERIFY2(u.meldungen->gezeigt.isEmpty(), qPrintable(u.meldungen->gezeigt.value(0).text));

        const QList<FunctionWindow*> alle = AllFunctionWindows();
        QCOMPARE(alle.size(), 2);
        FunctionWindow* a2 = alle[0];
        FunctionWindow* b2 = alle[1];
        QCOMPARE(a2->title(), QStringLiteral("Klima"));
        QCOMPARE(a2->functions().size(), 2);
        const Definition& s2 = a2->functions()[1].definition;
        QCOMPARE(s2.kind, Kind::ScaleSum);
        QCOMPARE(s2.name, QStringLiteral("Summe"));
        QCOMPARE(s2.unit, QStringLiteral("x"));
        QCOMPARE(s2.decimals, 3);
        QCOMPARE(s2.scale, 0.5);
        QCOMPARE(s2.offset, -1.25);
        QCOMPARE(a2->functions()[1].sources[1].window.data(), static_cast<QWidget*>(a2));
        QCOMPARE(b2->functions()[0].definition.count, 7);
        QCOMPARE(b2->functions()[0].sources[0].window.data(), static_cast<QWidget*>(a2));
        // The same values come back.
        QCOMPARE(a2->data().Werte(), vorherA.Werte());
        QCOMPARE(b2->data().Werte(), vorherB.Werte());
        QCOMPARE(b2->data().Kopf().Start, vorherB.Kopf().Start);
        // And the diagram shows the function series again.
        auto& t = Fenstertabellen::instanz();
        frm_Diagramm* d2 = nullptr;
        for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
            if (DiagrammInSlot(i)) d2 = DiagrammInSlot(i);
        QVERIFY(d2);
        QCOMPARE(d2->QuellFormArt(1, 1), 1);
        QCOMPARE(d2->QuellModul(1, 1), b2->MyIndex());
    }

    // Quitting asks every logger window with unsaved data before any window closes: a Cancel at
    // any of them leaves every window (diagrams and function windows too) as it was, and a No given
    // earlier is asked again at the next try.
    void beendenFragtAlleVorDemSchliessen_data() {
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<bool>("beendet");
        QTest::newRow("cancel at the first") << QList<int>{ID_CANCEL} << false;
        QTest::newRow("no, then cancel") << QList<int>{ID_NO, ID_CANCEL} << false;
        QTest::newRow("no, no, cancel") << QList<int>{ID_NO, ID_NO, ID_CANCEL} << false;
        QTest::newRow("no to all") << QList<int>{ID_NO, ID_NO, ID_NO} << true;
    }
    void beendenFragtAlleVorDemSchliessen() {
        QFETCH(QList<int>, antworten);
        QFETCH(bool, beendet);
        QList<frm_Logger*> logger;
        for (const char* n : {"q1.kv1", "q2.kv1", "q3.kv1"}) {
            frm_Logger* f = klimaFenster(QString::fromLatin1(n), 10);
            QVERIFY(f);
            f->setzeGeaendert(true);
            logger << f;
        }
        const int diagramm = NeuesDiagrammfenster(QStringLiteral("D"));
        QVERIFY(DiagrammInSlot(diagramm));
        FunctionWindow* w = neuesFensterUeberMenue();
        QVERIFY(w);
        QVERIFY(w->setFunction(0, taupunkt(), {quelle(logger[0], 0, 1), quelle(logger[0], 0, 2)}));
        u.meldungen->gezeigt.clear();
        for (int a : antworten) u.meldungen->antwortQueue.enqueue(a);
        QCOMPARE(u.mdi->close(), beendet);
        Umgebung::aufraeumen();
        QCOMPARE(u.meldungen->gezeigt.size(), antworten.size());
        for (const auto& m : u.meldungen->gezeigt) QCOMPARE(m.text, LeseText(722));
        if (beendet) {
            QVERIFY(u.fenster().isEmpty());
            QVERIFY(AllFunctionWindows().isEmpty());
            return;
        }
        QCOMPARE(u.fenster().size(), 3);
        for (frm_Logger* f : u.fenster()) QVERIFY(f->Geaendert());
        QVERIFY(DiagrammInSlot(diagramm));
        QCOMPARE(AllFunctionWindows().size(), 1);
        QCOMPARE(AllFunctionWindows().first()->data().P_Daten_Datensaetze(), 10);
        // The windows answered No before are asked again: nothing was dropped behind the user's back.
        u.meldungen->gezeigt.clear();
        for (int i = 0; i < 3; ++i) u.meldungen->antwortQueue.enqueue(ID_CANCEL);
        QVERIFY(!u.mdi->close());
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        for (frm_Logger* f : u.fenster()) f->setzeGeaendert(false);
    }

    // No key may mean two things in any window: two enabled actions on one key make Qt run
    // neither. Ctrl+W (the frame's system menu had it too) closes the active window of every kind.
    void tastenEindeutigUndStrgWSchliesst() {
        frm_Logger* logger = klimaFenster(QStringLiteral("k.kv1"), 10);
        QVERIFY(logger);
        const int diagramm = NeuesDiagrammfenster(QStringLiteral("D"));
        QVERIFY(DiagrammInSlot(diagramm));
        FunctionWindow* funktion = neuesFensterUeberMenue();
        QVERIFY(funktion);
        QMdiArea* bereich = u.mdi->mdiBereich();
        const QList<QMdiSubWindow*> rahmen = bereich->subWindowList();
        QCOMPARE(rahmen.size(), 3);
        for (QMdiSubWindow* r : rahmen) {
            bereich->setActiveSubWindow(r);
            QCoreApplication::processEvents();
            QHash<QKeySequence, QStringList> belegt;
            for (QAction* a : erreichbareAktionen(r)) {
                if (!a->isEnabled() || a->shortcutContext() == Qt::WidgetShortcut) continue;
                for (const QKeySequence& k : a->shortcuts())
                    belegt[k] << (a->objectName().isEmpty() ? a->text() : a->objectName());
            }
            for (auto it = belegt.cbegin(); it != belegt.cend(); ++it)
                QVERIFY2(it.value().size() == 1, qPrintable(r->windowTitle() + QStringLiteral(": ") + it.key().toString() + QStringLiteral(" → ") +
                                                            it.value().join(u", ")));
        }
        // Ctrl+W through the window system's key path, one window after the other.
        u.mdi->show();
        QApplication::setActiveWindow(u.mdi.get());
        QVERIFY(QTest::qWaitForWindowActive(u.mdi.get()));
        for (int offen = 3; offen > 0; --offen) {
            QMdiSubWindow* aktiv = bereich->activeSubWindow();
            if (!aktiv) bereich->setActiveSubWindow(aktiv = bereich->subWindowList().first());
            QVERIFY(aktiv);
            aktiv->widget()->setFocus();
            QTest::keyClick(aktiv->widget(), Qt::Key_W, Qt::ControlModifier);
            Umgebung::aufraeumen();
            QCOMPARE(bereich->subWindowList().size(), offen - 1);
        }
    }

    // A view whose source file has gone: the function window comes back with its functions, which
    // wait for the file; an unreadable function is reported with 794.
    void ansichtMitFehlendenTeilen() {
        frm_Logger* logger = klimaFenster(QStringLiteral("weg.kv1"), 10);
        FunctionWindow* a = neuesFensterUeberMenue();
        QVERIFY(a->setFunction(0, taupunkt(), {quelle(logger, 0, 1), quelle(logger, 0, 2)}));
        const QString ansicht = u.pfad(QStringLiteral("w.tvw"));
        QCOMPARE(AnsichtSchreiben(ansicht), 0);
        QFile f(ansicht);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray inhalt = f.readAll();
        f.close();
        inhalt.replace("F1Art=dewpoint", "F1Art=dewpoint\r\nF2Art=unknown");
        inhalt.replace("Anzahl=1", "Anzahl=2");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(inhalt);
        f.close();
        QVERIFY(QFile::remove(u.pfad(QStringLiteral("weg.kv1"))));
        u.meldungen->gezeigt.clear();
        AnsichtLaden(ansicht);
        QStringList texte;
        for (const auto& m : u.meldungen->gezeigt) texte << m.text;
        // The file gone is reported once (by the restore); the function keeps its sources and
        // the window says that it waits for them.
        QVERIFY2(texte.contains(LeseText(719) + QStringLiteral(": ") + u.pfad(QStringLiteral("weg.kv1"))), qPrintable(texte.join(u'|')));
        QVERIFY(std::none_of(texte.cbegin(), texte.cend(), [](const QString& t) { return t.startsWith(LeseText(800)); }));
        QVERIFY(texte.contains(LeseText(794)));
        const QList<FunctionWindow*> alle = AllFunctionWindows();
        QCOMPARE(alle.size(), 1);
        QCOMPARE(alle.first()->functions().size(), 1);
        QCOMPARE(alle.first()->functions().first().sources.size(), 2);
        QVERIFY(alle.first()->functions().first().sources[0].absent > 0);
        QVERIFY(!alle.first()->notice()->isHidden());
        QCOMPARE(alle.first()->data().P_Daten_Datensaetze(), 0);
    }

    // Dew point and absolute humidity take each source for its role, whatever was chosen first;
    // a source whose unit does not fit its role (hPa as temperature, °C as humidity) is named in
    // the dialog and taken only when the person says so; one source cannot take both roles.
    void rollenUndEinheiten() {
        frm_Logger* klima = klimaFenster(QStringLiteral("r.kv1"), 20);
        // The unit texts of the test files know hPa too (code 4, as the bus library has it).
        struct MitHektopascal : fixture::FesteTexte {
            QString EinheitTextIn(int code, int offset) const override {
                return code == 4 ? QStringLiteral("hPa") : fixture::FesteTexte::EinheitTextIn(code, offset);
            }
        };
        SetzeGeraeteTextQuelle(std::make_shared<MitHektopascal>());
        frm_Logger* druck = klimaFenster(QStringLiteral("p.kv1"), 20, [](LoggerDaten& d) {
            d.Kanal[1].EinheitCode = 4;
            d.Kanal[1].Einheit = QStringLiteral("hPa");
        });
        QCOMPARE(druck->Daten().P_Daten_Einheit(2), QStringLiteral("hPa"));
        QVERIFY(klima && druck);
        FunctionWindow* w = neuesFensterUeberMenue();
        QVERIFY(w);
        FunctionDialog dlg(w, 0);
        dlg.kindList()->setCurrentRow(int(Kind::AbsoluteHumidity));
        QVERIFY(dlg.humidityBox()->isVisibleTo(&dlg) && dlg.temperatureBox()->isVisibleTo(&dlg));
        QVERIFY(!dlg.sourceList()->isVisibleTo(&dlg));
        // (choose) and the four series, named by window and series.
        QCOMPARE(dlg.humidityBox()->count(), 5);
        QVERIFY(dlg.humidityBox()->itemText(4).startsWith(druck->Titel()));
        // Two humidities: none proposed; one temperature in °C: proposed.
        QCOMPARE(dlg.humidityBox()->currentIndex(), 0);
        QCOMPARE(dlg.temperatureBox()->currentIndex(), 2);
        QVERIFY(!dlg.ok());
        QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(2057));

        // Temperature chosen first, humidity second: the humidity is still the first source.
        dlg.temperatureBox()->setCurrentIndex(2);
        dlg.humidityBox()->setCurrentIndex(3);
        QList<SourceRef> s = dlg.chosenSources();
        QCOMPARE(s.size(), 2);
        QVERIFY(s[0].window == druck && s[0].channel == 1);
        QVERIFY(s[1].window == klima && s[1].channel == 2);
        QVERIFY(dlg.unitWarning()->isHidden());

        // hPa as temperature: said at once, asked on OK; No keeps the dialog open.
        dlg.temperatureBox()->setCurrentIndex(4);
        QVERIFY(!dlg.unitWarning()->isHidden());
        const QString warnung = LeseText(2054).arg(dlg.chosenSources()[1].name, QStringLiteral("hPa"),
                                                   LeseText(1606).trimmed());
        QCOMPARE(dlg.unitWarning()->text(), warnung);
        u.meldungen->antwortQueue << ID_NO;
        QVERIFY(!dlg.ok());
        QCOMPARE(u.meldungen->gezeigt.last().text, warnung + QStringLiteral("\n\n") + LeseText(2055));
        QCOMPARE(u.meldungen->gezeigt.last().knoepfe, MB_YESNO + MB_ICONWARNING + MB_DEFBUTTON2);
        QCOMPARE(dlg.result(), 0);

        // °C as humidity as well: both named.
        dlg.humidityBox()->setCurrentIndex(2);
        QCOMPARE(dlg.unitWarning()->text().count(u'\n'), 1);
        // The same series in both roles is refused.
        dlg.temperatureBox()->setCurrentIndex(2);
        QVERIFY(!dlg.ok());
        QCOMPARE(u.meldungen->gezeigt.last().text, LeseText(2058));
        // Yes to both questions takes them as chosen.
        dlg.temperatureBox()->setCurrentIndex(4);
        u.meldungen->antwortQueue << ID_YES << ID_YES;
        QVERIFY(dlg.ok());
        QCOMPARE(dlg.sources.size(), 2);
        QVERIFY(dlg.sources[0].window == klima && dlg.sources[0].channel == 2);
        QVERIFY(dlg.sources[1].window == druck && dlg.sources[1].channel == 2);

        // Editing the function shows its sources in their roles again.
        QVERIFY(w->setFunction(0, dlg.definition, dlg.sources));
        FunctionDialog bearbeiten(w, 1);
        QCOMPARE(bearbeiten.humidityBox()->currentIndex(), 2);
        QCOMPARE(bearbeiten.temperatureBox()->currentIndex(), 4);
    }

    void einheitPasstZurRolle_data() {
        QTest::addColumn<int>("rolle");
        QTest::addColumn<QString>("einheit");
        QTest::addColumn<bool>("passt");
        const int f = int(FunctionDialog::Role::Humidity), t = int(FunctionDialog::Role::Temperature);
        QTest::newRow("%rF humidity") << f << QStringLiteral("%rF") << true;
        QTest::newRow("%RH humidity") << f << QStringLiteral("%RH") << true;
        QTest::newRow("% humidity") << f << QStringLiteral(" % ") << true;
        QTest::newRow("°C humidity") << f << QStringLiteral("°C") << false;
        QTest::newRow("g/m³ humidity") << f << QStringLiteral("g/m³") << false;
        QTest::newRow("°C temperature") << t << QStringLiteral("°C") << true;
        QTest::newRow("°F temperature") << t << QStringLiteral("°F") << false;
        QTest::newRow("hPa temperature") << t << QStringLiteral("hPa") << false;
        QTest::newRow("%rF temperature") << t << QStringLiteral("%rF") << false;
        QTest::newRow("empty temperature") << t << QString() << false;
    }
    void einheitPasstZurRolle() {
        QFETCH(int, rolle);
        QFETCH(QString, einheit);
        QFETCH(bool, passt);
        QCOMPARE(FunctionDialog::unitFits(FunctionDialog::Role(rolle), einheit), passt);
    }

    // Ticking sources never moves the list: the order of ticking has its own room beside it from
    // the start; switching the kind does not move it either.
    void listeBleibtStehen() {
        QVERIFY(klimaFenster(QStringLiteral("a.kv1"), 10));
        QVERIFY(klimaFenster(QStringLiteral("b.kv1"), 10));
        FunctionWindow* w = neuesFensterUeberMenue();
        FunctionDialog dlg(w, 0);
        dlg.kindList()->setCurrentRow(int(Kind::ScaleSum));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        CL_Kurven* liste = dlg.sourceList();
        const QRect lage(liste->mapTo(&dlg, QPoint(0, 0)), liste->size());
        const QSize groesse = dlg.size();
        const QList<QPair<int, int>> haken{{2, 2}, {1, 1}, {2, 1}, {1, 2}};
        for (int i = 0; i < haken.size(); ++i) {
            liste->setMarkiert(haken[i].first, haken[i].second, true);
            emit liste->MarkierungGeaendert();
            QCoreApplication::processEvents();
            QCOMPARE(QRect(liste->mapTo(&dlg, QPoint(0, 0)), liste->size()), lage);
            QCOMPARE(dlg.size(), groesse);
            QCOMPARE(dlg.orderList()->count(), i + 1);
        }
        // In the order ticked, with whole names.
        QVERIFY(dlg.orderList()->item(0)->text().endsWith(dlg.chosenSources()[0].name));
        QCOMPARE(dlg.chosenSources()[0].channel, 2);
        for (Kind k : {Kind::Mean, Kind::Scale, Kind::ScaleSum}) {
            dlg.kindList()->setCurrentRow(int(k));
            QCoreApplication::processEvents();
            QCOMPARE(QRect(liste->mapTo(&dlg, QPoint(0, 0)), liste->size()), lage);
        }
    }

    // In every language the kind list, the source list, the role choices and the name field show
    // whole names (a long file path and long function names included). With KV_BILDER set the
    // dialog is also saved as a picture per language.
    void ganzeNamenInJederSprache_data() {
        QTest::addColumn<int>("sprache");
        QTest::addColumn<QString>("kuerzel");
        QTest::newRow("de") << int(Deutsch) << QStringLiteral("de");
        QTest::newRow("en") << int(Englisch) << QStringLiteral("en");
        QTest::newRow("cs") << int(Tschechisch) << QStringLiteral("cs");
        QTest::newRow("fr") << int(Franzoesisch) << QStringLiteral("fr");
    }
    void ganzeNamenInJederSprache() {
        QFETCH(int, sprache);
        QFETCH(QString, kuerzel);
        const int vorher = SprachBasis();
        SetzeSprachBasis(sprache);
        QVERIFY(QDir(u.dir->path()).mkpath(QStringLiteral("Messungen Kühlhaus Nord/Sommer 2026")));
        QVERIFY(klimaFenster(QStringLiteral("Messungen Kühlhaus Nord/Sommer 2026/Halle 3 Feuchte und Temperatur.kv1"), 10));
        QVERIFY(klimaFenster(QStringLiteral("Halle 4.kv1"), 10));
        FunctionWindow* w = neuesFensterUeberMenue();
        FunctionDialog dlg(w, 0);
        dlg.kindList()->setCurrentRow(int(Kind::AbsoluteHumidity));
        dlg.nameEdit()->setText(LeseText(kindTextBase(Kind::AbsoluteHumidity)).trimmed() + QStringLiteral(" Halle 3 Nordseite"));
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QCoreApplication::processEvents();
        auto passt = [](QWidget* w, const QString& text, int rand) {
            return w->fontMetrics().horizontalAdvance(text) + rand <= w->contentsRect().width();
        };
        for (int i = 0; i < dlg.kindList()->count(); ++i)
            QVERIFY2(passt(dlg.kindList()->viewport(), dlg.kindList()->item(i)->text(), 8), qPrintable(dlg.kindList()->item(i)->text()));
        QVERIFY2(passt(dlg.nameEdit(), dlg.nameEdit()->text(), 6), qPrintable(dlg.nameEdit()->text()));
        // The role boxes: their open lists show every name whole (a path may be longer than any
        // box), each name also as its tip; the labels in front of them are whole.
        for (QComboBox* c : {dlg.humidityBox(), dlg.temperatureBox()}) {
            for (int i = 0; i < c->count(); ++i) {
                QVERIFY2(c->fontMetrics().horizontalAdvance(c->itemText(i)) <= c->view()->minimumWidth(), qPrintable(c->itemText(i)));
                if (i > 0) QCOMPARE(c->itemData(i, Qt::ToolTipRole).toString(), c->itemText(i));
            }
            QVERIFY(c->fontMetrics().horizontalAdvance(c->itemText(0)) <= c->width());
        }
        for (int k : {1605, 1606}) {
            bool gefunden = false;
            for (QLabel* label : dlg.findChildren<QLabel*>())
                if (label->text() == LeseText(k).trimmed() && label->isVisible()) {
                    gefunden = true;
                    QVERIFY2(passt(label, label->text(), 0), qPrintable(label->text()));
                }
            QVERIFY(gefunden);
        }
        if (!qEnvironmentVariableIsEmpty("KV_BILDER"))
            dlg.grab().save(QDir(qEnvironmentVariable("KV_BILDER")).filePath(QStringLiteral("funktionsdialog_%1_rollen.png").arg(kuerzel)));
        // The tick list: the sources' names and the headings whole, without scrolling sideways
        // (the short file; the long path above may need more than the screen).
        dlg.kindList()->setCurrentRow(int(Kind::ScaleSum));
        dlg.sourceList()->setMarkiert(2, 2, true);
        dlg.sourceList()->setMarkiert(2, 1, true);
        emit dlg.sourceList()->MarkierungGeaendert();
        QCoreApplication::processEvents();
        auto* baum = dlg.sourceList()->findChild<QTreeWidget*>();
        QVERIFY(baum);
        for (int c = 0; c < baum->columnCount(); ++c)
            QVERIFY2(baum->header()->sectionSize(c) >= baum->header()->sectionSizeHint(c), qPrintable(baum->headerItem()->text(c)));
        for (int i = 0; i < baum->topLevelItem(1)->childCount(); ++i) {
            QTreeWidgetItem* z = baum->topLevelItem(1)->child(i);
            QVERIFY2(baum->visualItemRect(z).left() + baum->header()->sectionPosition(1) + baum->fontMetrics().horizontalAdvance(z->text(1)) <=
                         baum->viewport()->width(),
                     qPrintable(z->text(1)));
        }
        if (!qEnvironmentVariableIsEmpty("KV_BILDER"))
            dlg.grab().save(QDir(qEnvironmentVariable("KV_BILDER")).filePath(QStringLiteral("funktionsdialog_%1_liste.png").arg(kuerzel)));
        SetzeSprachBasis(vorher);
    }
};

QTEST_MAIN(TestFunktionsfenster)
#include "test_funktionsfenster.moc"
