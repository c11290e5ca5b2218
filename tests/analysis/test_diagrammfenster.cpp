// Diagram windows in the running main window: the new-diagram dialog and its ticks, series from
// logger windows (values, times, error values as gaps), slots and captions, adding series,
// following the sources (new data, a closed window) and the toolbar with a diagram active.

#include "analysis/DiagrammUebergabe.h"
#include "analysis/DiagrammVerdrahten.h"
#include "analysis/frm_Diagramm.h"
#include "analysis/frm_DiagrammOeffnen.h"
#include "bus/ui/CL_Kurven.h"
#include "loggerfenster/Umgebung.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

using namespace kv;

class TestDiagrammFenster : public QObject {
    Q_OBJECT
    Umgebung u;

    void starten() {
        u.start();
        DiagrammeVerdrahten();
    }

    QList<frm_Diagramm*> diagramme() const {
        QList<frm_Diagramm*> l;
        auto& t = Fenstertabellen::instanz();
        for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
            if (frm_Diagramm* d = DiagrammInSlot(i)) l << d;
        return l;
    }

    // A new diagram over every series of every window that holds data; returns its slot.
    static int neuesDiagramm() {
        frm_DiagrammOeffnen dlg(true, 0);
        dlg.btn_OK_Click();
        return dlg.DiagrammIndex;
    }

    static QString caption(int slot) { return Fenstertabellen::instanz().diagrammRahmen(slot)->windowTitle(); }

    static void schliessen(frm_Diagramm* d) {
        d->rahmen()->close();
        Umgebung::aufraeumen();
    }

private slots:
    void cleanup() { u.ende(); }

    void dialogListetFensterUndHaengtSerienAn() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 3, 50));
        frm_Logger* leer = u.oeffnen(u.datei("leer.kv1", 2, 0));
        QVERIFY(a && leer);
        // Above 13056 a value counts as an error for diagrams, below the device error codes too.
        a->Daten().SetzeY(1, 5, 13056.5);
        a->Daten().SetzeY(1, 6, 13056.0);
        frm_DiagrammOeffnen dlg(true, 0);
        QCOMPARE(dlg.windowTitle(), LeseText(11));
        CL_Kurven* liste = dlg.Kurven1();
        // Only the window with data is a group; every entry starts ticked.
        QCOMPARE(liste->Quellen(), 1);
        QCOMPARE(liste->QuellenName(1), a->Titel());
        QCOMPARE(liste->ReihenAnzahl(1), 3);
        QCOMPARE(liste->ReihenName(1, 2), QStringLiteral("Raum 2 [%rH]"));
        QVERIFY(liste->Markiert(1, 1) && liste->Markiert(1, 2) && liste->Markiert(1, 3));
        QVERIFY(dlg.btn_OK()->isEnabled());
        QVERIFY(dlg.txb_Name()->isEnabled());
        QCOMPARE(dlg.txb_Name()->text(), LeseText(10) + QStringLiteral(" 1"));   // two windows open

        liste->setMarkiert(1, 2, false);
        dlg.txb_Name()->setText(QStringLiteral("Kühlraum"));
        dlg.btn_OK_Click();
        QCOMPARE(dlg.DiagrammIndex, 1);
        frm_Diagramm* d = DiagrammInSlot(1);
        QVERIFY(d);
        QCOMPARE(caption(1), LeseText(10) + QStringLiteral(" 1"));
        QCOMPARE(d->MyName(), QStringLiteral("Kühlraum"));
        QCOMPARE(d->property("Tag").toString(), QStringLiteral("1"));
        QCOMPARE(d->P_DatenKommentar(), QString());
        // Channels 1 and 3 share the unit °C: one group, two series.
        QCOMPARE(d->NumGroups(), 1);
        QCOMPARE(d->NumSeries(1), 2);
        QCOMPARE(d->QuellModul(1, 2), a->MyIndex());
        QCOMPARE(d->QuellKanal(1, 2), 3);
        const Kurve* k = d->Diagram1->modell().kurve(1, 1);
        const LoggerDaten& daten = a->Daten();
        QCOMPARE(k->name, a->Filename() + QStringLiteral(" - ") + daten.Kanal[0].KanalID + QStringLiteral(" - Raum 1"));
        QCOMPARE(k->einheit, daten.P_Daten_Einheit(1));
        QCOMPARE(k->daten.anzahl, 50LL);
        QCOMPARE(k->daten.zeit(0), daten.P_Daten_T(1));
        QCOMPARE(k->daten.zeit(49), daten.P_Daten_T(50));
        QCOMPARE(k->daten.wert(1), daten.P_Daten_Y(1, 2));
        QVERIFY(IstLuecke(k->daten.wert(2)));   // the device error value in record 3
        QVERIFY(IstLuecke(k->daten.wert(4)));
        QCOMPARE(k->daten.wert(5), 13056.0);
        // The diagram reads the window's own values: no copy, no time stamps of its own.
        QCOMPARE(k->daten.basis, daten.WerteGeteilt()->data());
        QVERIFY(!k->daten.zeitListe);
        // The whole data is in view after adding.
        QCOMPARE(d->Tmin(), daten.P_Daten_T(1));
        QCOMPARE(d->Tmax(), daten.P_Daten_T(50));
        QVERIFY(!d->Zoomed(1));
        QCOMPARE(d->Ymax(1), 13056.0);   // the error value 13056.5 takes no part in the range
    }

    void dialogOhneDatenOderOhneHaken() {
        starten();
        u.oeffnen(u.datei("leer.kv1", 2, 0));
        {
            frm_DiagrammOeffnen dlg(true, 0);
            QCOMPARE(dlg.Kurven1()->Quellen(), 0);
            QVERIFY(!dlg.btn_OK()->isEnabled());
        }
        u.oeffnen(u.datei("b.kv1", 2, 5));
        frm_DiagrammOeffnen dlg(true, 0);
        dlg.Kurven1()->setMarkiert(1, 1, false);
        dlg.Kurven1()->setMarkiert(1, 2, false);
        dlg.btn_OK_Click();
        QCOMPARE(dlg.DiagrammIndex, 0);
        QVERIFY(diagramme().isEmpty());
    }

    void loggerOhneBezeichnerUndNamenskuerzung() {
        starten();
        // One window open: the name is the diagram text and the window's caption, shortened.
        QDir(u.dir->path()).mkpath(QStringLiteral("tief/unten"));
        frm_Logger* f = u.oeffnen(u.datei("tief/unten/x.kv1", 3, 4, false));
        QVERIFY(f);
        frm_DiagrammOeffnen dlg(true, 0);
        QCOMPARE(dlg.Kurven1()->ReihenAnzahl(1), 1);
        QCOMPARE(dlg.Kurven1()->ReihenName(1, 1), QStringLiteral("--- [") + f->Daten().P_Daten_Einheit(1) + u']');
        const QString titel = f->Titel();
        const QString erwartet = LeseText(10) + u' ' + titel.left(titel.indexOf(u'/') + 1) + QStringLiteral("...") +
                                 titel.mid(titel.lastIndexOf(u'/'));
        QCOMPARE(dlg.txb_Name()->text(), erwartet);
        dlg.btn_OK_Click();
        frm_Diagramm* d = DiagrammInSlot(dlg.DiagrammIndex);
        QVERIFY(d);
        QCOMPARE(d->NumSeries(1), 1);
        QCOMPARE(d->QuellKanal(1, 1), 1);
        // Without identifiers the series name is the file and the channel ID only.
        QCOMPARE(d->Diagram1->modell().kurve(1, 1)->name, f->Filename() + QStringLiteral(" - ") + f->Daten().Kanal[0].KanalID);
    }

    void slotsUndBeschriftungen() {
        starten();
        u.oeffnen(u.datei("a.kv1", 1, 5));
        QCOMPARE(neuesDiagramm(), 1);
        QCOMPARE(neuesDiagramm(), 2);
        QCOMPARE(caption(2), QStringLiteral("Diagram 2"));
        schliessen(DiagrammInSlot(1));
        QVERIFY(Fenstertabellen::instanz().diagrammFrei(1));
        // The dialog proposes the slot the next window will take, and that slot is reused.
        frm_DiagrammOeffnen dlg(true, 0);
        dlg.Kurven1()->setMarkiert(1, 1, true);
        QCOMPARE(NaechsterDiagrammSlot(), 1);
        dlg.btn_OK_Click();
        QCOMPARE(dlg.DiagrammIndex, 1);
        QCOMPARE(caption(1), QStringLiteral("Diagram 1"));
        QCOMPARE(diagramme().size(), 2);
    }

    void serienHinzufuegen() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 1, 5));
        const int slot = neuesDiagramm();
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 2, 8));
        frm_DiagrammOeffnen dlg(false, slot);
        QCOMPARE(dlg.windowTitle(), LeseText(12));
        QVERIFY(!dlg.txb_Name()->isEnabled());
        QCOMPARE(dlg.txb_Name()->text(), QStringLiteral("Diagram 1"));
        QCOMPARE(dlg.Kurven1()->Quellen(), 2);
        dlg.Kurven1()->setMarkiert(1, 1, false);   // "a" is shown already
        dlg.btn_OK_Click();
        QCOMPARE(dlg.DiagrammIndex, slot);
        QCOMPARE(diagramme().size(), 1);
        frm_Diagramm* d = DiagrammInSlot(slot);
        QCOMPARE(d->NumGroups(), 2);   // °C and %rH
        QCOMPARE(d->NumSeries(1), 2);
        QCOMPARE(d->QuellModul(1, 1), a->MyIndex());
        QCOMPARE(d->QuellModul(1, 2), b->MyIndex());
        QCOMPARE(d->QuellModul(2, 1), b->MyIndex());
        // The time axis spans both windows' data.
        QCOMPARE(d->Tmax(), std::max(a->Daten().P_Daten_T(5), b->Daten().P_Daten_T(8)));
    }

    void geschlossenesQuellfensterEntferntSerien() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 2, 5));
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 1, 5));
        const int beide = neuesDiagramm();
        frm_DiagrammOeffnen nurA(true, 0);
        nurA.Kurven1()->setMarkiert(2, 1, false);
        nurA.btn_OK_Click();
        const int vonA = nurA.DiagrammIndex;
        QCOMPARE(DiagrammInSlot(vonA)->NumGroups(), 2);
        QVERIFY(Umgebung::schliessen(a));
        // The diagram of a alone has closed without a question; the other keeps b's series.
        QVERIFY(u.meldungen->gezeigt.isEmpty());
        QVERIFY(!DiagrammInSlot(vonA));
        QVERIFY(Fenstertabellen::instanz().diagrammFrei(vonA));
        frm_Diagramm* d = DiagrammInSlot(beide);
        QVERIFY(d);
        QCOMPARE(d->NumGroups(), 1);
        QCOMPARE(d->NumSeries(1), 1);
        QCOMPARE(d->QuellModul(1, 1), b->MyIndex());
        QVERIFY(Umgebung::schliessen(b));
        QVERIFY(diagramme().isEmpty());
    }

    void neueDatenErreichenDieDiagramme() {
        starten();
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 2, 10));
        frm_Logger* b = u.oeffnen(u.datei("b.kv1", 1, 10));
        const int slot = neuesDiagramm();
        frm_Diagramm* d = DiagrammInSlot(slot);
        const double tEnde = d->Tmax();
        // A readout puts more records into a's data, with an error value.
        LoggerDaten& daten = a->Daten();
        const DatenKopf alt = daten.Kopf();
        daten.DatenDimensionieren(2, 30, alt.Start, alt.Zyklus);
        for (int i = 1; i <= 30; ++i) {
            daten.SetzeY(1, i, 100 + i);
            daten.SetzeY(2, i, -i);
        }
        daten.SetzeY(1, 7, 16352 + 2);
        a->DatenGelesen();
        const Kurve* k = d->Diagram1->modell().kurve(1, 1);
        QCOMPARE(k->daten.anzahl, 30LL);
        QCOMPARE(k->daten.wert(29), 130.0);
        QVERIFY(IstLuecke(k->daten.wert(6)));
        QCOMPARE(d->QuellModul(1, 2), b->MyIndex());
        QCOMPARE(d->Diagram1->modell().kurve(1, 2)->daten.anzahl, 10LL);   // b's series unchanged
        // The time axis was not zoomed, so it shows the longer data at once.
        QVERIFY(d->Tmax() > tEnde);
        QCOMPARE(d->Tmax(), daten.P_Daten_T(30));
        QCOMPARE(d->Ymax(1), 130.0);
        // Zoomed in time, a further readout leaves the view where it is.
        QVERIFY(d->ZoomErweitert(1, daten.P_Daten_T(2), daten.P_Daten_T(4), 0, 200));
        daten.DatenDimensionieren(2, 40, alt.Start, alt.Zyklus);
        a->DatenGelesen();
        QCOMPARE(d->Diagram1->modell().kurve(1, 1)->daten.anzahl, 40LL);
        QCOMPARE(d->Tmax(), daten.P_Daten_T(4));
        QVERIFY(d->Zoomed(1));
    }

    // The mouse on the plot: a drag zooms to exactly the dragged times and values, a narrow
    // drag only the time (values follow), a click does nothing, the wheel keeps the time under
    // the mouse, and Zoom Back from the menu walks back.
    void zoomMitDerMaus() {
        starten();
        u.oeffnen(u.datei("a.kv1", 1, 200));
        frm_Diagramm* d = DiagrammInSlot(neuesDiagramm());
        DiagrammControl* c = d->Diagram1;
        c->resize(900, 600);
        const QRect r = c->Zeichenflaeche();
        const double t0 = c->Tmin(), t1 = c->Tmax(), y0 = c->Ymin(1), y1 = c->Ymax(1);
        auto zeit = [&](int x) { return t0 + (t1 - t0) * double(x - r.left()) / r.width(); };
        auto wert = [&](int y) { return y0 + (y1 - y0) * double(r.bottom() - y) / r.height(); };
        auto ziehen = [c](QPoint von, QPoint bis) {
            QMouseEvent druck(QEvent::MouseButtonPress, von, c->mapToGlobal(von), Qt::LeftButton, Qt::LeftButton, {});
            QMouseEvent zug(QEvent::MouseMove, bis, c->mapToGlobal(bis), Qt::NoButton, Qt::LeftButton, {});
            QMouseEvent los(QEvent::MouseButtonRelease, bis, c->mapToGlobal(bis), Qt::LeftButton, Qt::NoButton, {});
            QApplication::sendEvent(c, &druck);
            QApplication::sendEvent(c, &zug);
            QApplication::sendEvent(c, &los);
        };
        const QPoint a(r.left() + 100, r.top() + 50), b(r.left() + 400, r.top() + 300);
        ziehen(a, b);
        QVERIFY(d->Zoomed(1));
        QCOMPARE(c->Tmin(), zeit(a.x()));
        QCOMPARE(c->Tmax(), zeit(b.x()));
        QCOMPARE(c->Ymax(1), wert(a.y()));
        QCOMPARE(c->Ymin(1), wert(b.y()));
        const double t2 = c->Tmin(), t3 = c->Tmax();
        ziehen(QPoint(r.left() + 10, r.top() + 100), QPoint(r.left() + 12, r.top() + 200));   // a click
        QCOMPARE(c->Tmin(), t2);
        QCOMPARE(c->ZoomStufe(1), 1);
        // Narrow in height: a time zoom, the values fit what is visible.
        ziehen(QPoint(r.left() + 300, r.top() + 100), QPoint(r.left() + 600, r.top() + 102));
        QCOMPARE(c->ZoomStufe(1), 2);
        const MinMax sichtbar = SichtbarerBereich(*c->modell().kurve(1, 1), c->Tmin(), c->Tmax());
        QCOMPARE(c->Ymin(1), sichtbar.min);
        QCOMPARE(c->Ymax(1), sichtbar.max);
        // The wheel zooms in around the mouse: the time under it stays under it.
        const QPoint maus(r.left() + 200, r.top() + 100);
        const double unterMaus = c->Tmin() + (c->Tmax() - c->Tmin()) * 200.0 / r.width();
        const double breiteVorher = c->Tmax() - c->Tmin();
        QWheelEvent rad(maus, c->mapToGlobal(maus), {}, QPoint(0, 120), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(c, &rad);
        QVERIFY(c->Tmax() - c->Tmin() < breiteVorher);
        QVERIFY(qAbs(c->Tmin() + (c->Tmax() - c->Tmin()) * 200.0 / r.width() - unterMaus) < 1e-9);
        d->aktion(QStringLiteral("mnu_DZoomZurueck"))->trigger();
        QCOMPARE(c->Tmin(), t2);
        QCOMPARE(c->Tmax(), t3);
        d->aktion(QStringLiteral("mnu_DZoomAlles"))->trigger();
        QVERIFY(!d->Zoomed(1));
        QCOMPARE(c->Tmin(), t0);
        QCOMPARE(c->Ymax(1), y1);
    }

    void toolbarMitAktivemDiagramm() {
        starten();
        QAction* diagrammKnopf = u.mdi->knopf(QStringLiteral("diagram"));
        QVERIFY(!diagrammKnopf->isEnabled());
        frm_Logger* a = u.oeffnen(u.datei("a.kv1", 1, 5));
        QVERIFY(diagrammKnopf->isEnabled());
        // The toolbar button opens the dialog; a scripted OK takes every series.
        QTimer::singleShot(0, [] {
            if (auto* dlg = qobject_cast<frm_DiagrammOeffnen*>(QApplication::activeModalWidget())) dlg->btn_OK_Click();
        });
        u.mdi->toolbarKlick(QStringLiteral("diagram"));
        QCOMPARE(diagramme().size(), 1);
        frm_Diagramm* d = diagramme().first();
        u.mdi->mdiBereich()->setActiveSubWindow(d->rahmen());
        QCoreApplication::processEvents();
        QVERIFY(u.mdi->knopf(QStringLiteral("print"))->isEnabled());
        QVERIFY(!u.mdi->knopf(QStringLiteral("save"))->isEnabled());
        QVERIFY(diagrammKnopf->isEnabled());
        QVERIFY(d->aktion(QStringLiteral("mnu_DNeuesDiagramm"))->isEnabled());
        QVERIFY(!d->aktion(QStringLiteral("mnu_DLabelsLoeschen"))->isVisible());
        QVERIFY(d->Diagram1->LabelSetzen(1, 1, 2, QStringLiteral("Tür offen")));
        QVERIFY(d->aktion(QStringLiteral("mnu_DLabelsLoeschen"))->isVisible());
        // The diagram window's own menus are in the menu bar.
        QVERIFY(u.mdi->menuBar()->actions().contains(d->Menues()[2]->menuAction()));
        // Menu check marks follow the control.
        d->aktion(QStringLiteral("mnu_DCursor"))->trigger();
        QVERIFY(d->Diagram1->Cursor());
        QVERIFY(d->aktion(QStringLiteral("mnu_DCursor"))->isChecked());
        d->Diagram1->LegendeUmschalten();
        QVERIFY(!d->aktion(QStringLiteral("mnu_DLegende"))->isChecked());
        // While a readout runs, the diagram commands do nothing.
        G.LeseVorgangAktiv = true;
        d->aktion(QStringLiteral("mnu_DNeuesDiagramm"))->trigger();
        G.LeseVorgangAktiv = false;
        QCOMPARE(diagramme().size(), 1);
        // Closing the logger window closes its diagram; "diagram" goes off with the data.
        QVERIFY(Umgebung::schliessen(a));
        QVERIFY(diagramme().isEmpty());
        u.mdi->CheckMDIMenues();
        QVERIFY(!diagrammKnopf->isEnabled());
    }

    // Removing series: some of them keeps the window; all of them asks and closes it, so no
    // empty diagram is left (one that a view could not restore); "No" keeps everything.
    void letzteSerieEntfernen() {
        starten();
        u.oeffnen(u.datei("a.kv1", 3, 20));
        frm_Diagramm* d = DiagrammInSlot(neuesDiagramm());
        QVERIFY(d && d->NumSeries(1) + d->NumSeries(2) == 3);
        auto entfernen = [&](QList<int> zeilen) {
            QTimer::singleShot(0, [zeilen] {
                QWidget* w = QApplication::activeModalWidget();
                auto* liste = w ? w->findChild<QListWidget*>() : nullptr;
                if (!liste) return;
                for (int z : zeilen) liste->item(z)->setCheckState(Qt::Checked);
                static_cast<QDialog*>(w)->accept();
            });
            d->aktion(QStringLiteral("mnu_DKurvenLoeschen"))->trigger();
            Umgebung::aufraeumen();
        };
        entfernen({0});
        QCOMPARE(diagramme().size(), 1);
        QVERIFY(u.meldungen->gezeigt.isEmpty());
        QCOMPARE(d->NumSeries(1) + d->NumSeries(2), 2);

        u.meldungen->antwortQueue.enqueue(ID_NO);
        entfernen({0, 1});
        QCOMPARE(u.meldungen->gezeigt.size(), 1);
        QCOMPARE(u.meldungen->gezeigt[0].text, LeseText(1150));
        QCOMPARE(u.meldungen->gezeigt[0].knoepfe, MB_YESNO + MB_ICONQUESTION);
        QCOMPARE(diagramme().size(), 1);
        QCOMPARE(d->NumSeries(1) + d->NumSeries(2), 2);

        u.meldungen->antwortQueue.enqueue(ID_YES);
        entfernen({0, 1});
        QVERIFY(diagramme().isEmpty());
    }
};

QTEST_MAIN(TestDiagrammFenster)
#include "test_diagrammfenster.moc"
