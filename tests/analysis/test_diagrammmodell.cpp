// What a diagram holds: groups by unit, zoom and its history, the value range over the visible
// window only, updates from the source with error values as gaps, removing series and labels.

#include "analysis/DiagrammModell.h"

#include <QtTest>

using namespace kv;

namespace {

constexpr double kStart = 45000.0;
constexpr double kMinute = 1.0 / 1440;

std::vector<double> zeiten(int n) {
    std::vector<double> t;
    for (int i = 0; i < n; ++i) t.push_back(kStart + i * kMinute);
    return t;
}

// A ramp 0, 1, 2, ... with one spike in the second half, so the window decides the range.
std::vector<double> rampe(int n, double spitze) {
    std::vector<double> w;
    for (int i = 0; i < n; ++i) w.push_back(i);
    w[size_t(n * 3 / 4)] = spitze;
    return w;
}

} // namespace

class TestDiagrammModell : public QObject {
    Q_OBJECT
private slots:
    void gruppenNachEinheit() {
        DiagrammModell m;
        QVERIFY(m.KurveHinzufuegen("a", 0, 1, 1, zeiten(10), rampe(10, 100), "°C", "T", 0, 50));
        QVERIFY(m.KurveHinzufuegen("b", 0, 1, 2, zeiten(10), rampe(10, 5), "%rH", "F", 0, 100));
        QVERIFY(m.KurveHinzufuegen("c", 0, 2, 1, zeiten(10), rampe(10, 7), "°C", "T", 0, 50));
        QCOMPARE(m.NumGroups(), 2);
        QCOMPARE(m.NumSeries(1), 2);
        QCOMPARE(m.NumSeries(2), 1);
        QCOMPARE(m.QuellModul(1, 2), 2);
        QCOMPARE(m.QuellKanal(2, 1), 2);
        QCOMPARE(m.QuellFormArt(1, 1), 0);
        // Out-of-range indices read as nothing.
        QCOMPARE(m.NumSeries(3), 0);
        QCOMPARE(m.QuellModul(1, 3), 0);
        QVERIFY(m.kurve(1, 1)->farbe != m.kurve(1, 2)->farbe);
    }

    void zoomUndZurueck() {
        DiagrammModell m;
        m.KurveHinzufuegen("a", 0, 1, 1, zeiten(101), rampe(101, 1000), "°C", "T", 0, 50);
        m.KurveHinzufuegen("b", 0, 1, 2, zeiten(101), rampe(101, -40), "%rH", "F", 0, 100);
        m.ZoomAlles();
        QCOMPARE(m.Tmin(), kStart);
        QCOMPARE(m.Tmax(), kStart + 100 * kMinute);
        QCOMPARE(m.Ymax(1), 1000.0);
        QCOMPARE(m.Ymin(2), -40.0);
        QCOMPARE(m.ZoomStufe(1), 0);
        QVERIFY(!m.ZoomedX());

        // A time window before the spike: the values follow only what is visible.
        m.Zoomen(kStart + 10 * kMinute, kStart + 20 * kMinute);
        QCOMPARE(m.ZoomStufe(1), 1);
        QVERIFY(m.ZoomedX());
        QCOMPARE(m.Ymin(1), 10.0);
        QCOMPARE(m.Ymax(1), 20.0);
        QCOMPARE(m.Ymin(2), 10.0);
        // A rectangle fixes every group's values; panning keeps them.
        m.Zoomen(kStart + 12 * kMinute, kStart + 14 * kMinute, {{11.0, 19.0}, {12.0, 13.0}});
        QCOMPARE(m.ZoomStufe(2), 2);
        m.ZeitSetzen(kStart + 30 * kMinute, kStart + 32 * kMinute);
        QCOMPARE(m.Ymax(1), 19.0);
        QCOMPARE(m.ZoomStufe(1), 2);   // panning is no zoom step
        // Back twice: first the time window with following values, then everything.
        m.ZoomZurueck();
        QCOMPARE(m.Tmin(), kStart + 10 * kMinute);
        QCOMPARE(m.Ymax(1), 20.0);
        QCOMPARE(m.Ymax(2), 20.0);
        m.ZoomZurueck();
        QCOMPARE(m.Tmax(), kStart + 100 * kMinute);
        QCOMPARE(m.Ymax(1), 1000.0);
        QCOMPARE(m.ZoomStufe(1), 0);
        m.ZoomZurueck();   // nothing left to go back to
        QCOMPARE(m.Tmax(), kStart + 100 * kMinute);

        // The extended zoom of a view file: one group fixed, the others follow the window.
        QVERIFY(m.ZoomErweitert(2, kStart + 80 * kMinute, kStart + 90 * kMinute, -1, 1));
        QCOMPARE(m.Ymin(2), -1.0);
        QCOMPARE(m.Ymin(1), 80.0);
        QVERIFY(!m.ZoomErweitert(3, kStart, kStart + 1, 0, 1));
        QVERIFY(!m.ZoomErweitert(1, kStart + 1, kStart, 0, 1));
        QVERIFY(!m.ZoomErweitert(1, kStart, kStart + 1, 5, 5));
        m.ZoomAlles();
        QCOMPARE(m.ZoomStufe(1), 0);
        QCOMPARE(m.Ymax(2), 100.0);
    }

    void werteBereichSonderfaelle() {
        DiagrammModell m;
        // Only gaps: the channel's display range stands in. A flat line gets a small range round it.
        m.KurveHinzufuegen("luecken", 0, 1, 1, zeiten(5), std::vector<double>(5, Luecke), "°C", "T", -20, 70);
        m.KurveHinzufuegen("flach", 0, 1, 2, zeiten(5), std::vector<double>(5, 12.0), "V", "U", 0, 10);
        m.ZoomAlles();
        QCOMPARE(m.Ymin(1), -20.0);
        QCOMPARE(m.Ymax(1), 70.0);
        QVERIFY(m.Ymin(2) < 12.0 && m.Ymax(2) > 12.0);
        // A single record still has a time range to stand in.
        DiagrammModell e;
        e.KurveHinzufuegen("eins", 0, 1, 1, {kStart}, {3.0}, "°C", "T", 0, 1);
        e.ZoomAlles();
        QVERIFY(e.Tmin() < kStart && e.Tmax() > kStart);
    }

    void aktualisierenAusDerQuelle() {
        DiagrammModell m;
        m.KurveHinzufuegen("a", 0, 4, 2, zeiten(3), {1, 2, 3}, "°C", "T", 0, 50);
        m.KurveHinzufuegen("fremd", 0, 5, 2, zeiten(3), {7, 7, 7}, "°C", "T", 0, 50);
        m.ZoomAlles();
        // The window's whole table, record by record, 2 channels; error values arrive unfiltered.
        const std::vector<double> tabelle{10, 20, 11, 16356, 12, 13056, 13, 13057.5};
        QVERIFY(m.KurveAktualisieren(0, 4, 2, 4, zeiten(4), tabelle.data(), 2));
        const Kurve* k = m.kurve(1, 1);
        QCOMPARE(k->daten.anzahl, 4LL);
        QCOMPARE(k->daten.wert(0), 20.0);
        QVERIFY(IstLuecke(k->daten.wert(1)));
        QCOMPARE(k->daten.wert(2), 13056.0);   // the limit itself is a value
        QVERIFY(IstLuecke(k->daten.wert(3)));
        QCOMPARE(k->daten.letzteZeit(), kStart + 3 * kMinute);
        QCOMPARE(m.kurve(1, 2)->daten.wert(0), 7.0);   // another source is left alone
        // A source no series comes from, and a channel outside the table, change nothing.
        QVERIFY(!m.KurveAktualisieren(0, 9, 1, 4, zeiten(4), tabelle.data(), 2));
        QVERIFY(!m.KurveAktualisieren(0, 4, 3, 4, zeiten(4), tabelle.data(), 2));
    }

    void entfernenMitLabels() {
        DiagrammModell m;
        m.KurveHinzufuegen("a", 0, 1, 1, zeiten(10), rampe(10, 1), "°C", "T", 0, 1);
        m.KurveHinzufuegen("b", 0, 1, 2, zeiten(10), rampe(10, 1), "%rH", "F", 0, 1);
        m.KurveHinzufuegen("c", 0, 2, 1, zeiten(10), rampe(10, 1), "°C", "T", 0, 1);
        QVERIFY(m.LabelSetzen(1, 2, 4, "c4"));
        QVERIFY(m.LabelSetzen(2, 1, 10, "b10"));
        QVERIFY(m.LabelSetzen(1, 1, 1, "a1"));
        QVERIFY(!m.LabelSetzen(1, 1, 11, "hinter dem Ende"));
        QVERIFY(!m.LabelSetzen(3, 1, 1, "keine Gruppe"));
        QVERIFY(m.KurveEntfernen(1, 1));   // "a" goes, with its label; "c" moves up
        QCOMPARE(m.labels.size(), 2);
        QCOMPARE(m.labels[0].serie, 1);
        QCOMPARE(m.labels[0].text, QStringLiteral("c4"));
        QVERIFY(m.KurveEntfernen(1, 1));   // the °C group is now empty and goes; %rH moves to 1
        QCOMPARE(m.NumGroups(), 1);
        QCOMPARE(m.labels.size(), 1);
        QCOMPARE(m.labels[0].gruppe, 1);
        QVERIFY(m.KurveEntfernen(1, 5));   // no such series: still series left
        QVERIFY(!m.KurveEntfernen(1, 1));  // the last one
        QCOMPARE(m.NumGroups(), 0);
        QVERIFY(!m.KurveEntfernen(1, 1));
    }
};

QTEST_GUILESS_MAIN(TestDiagrammModell)
#include "test_diagrammmodell.moc"
