// The min/max envelope against a plain scan: any index range, and the per-pixel-column envelope
// the widget draws, for sizes around the block boundaries and with gaps.

#include "analysis/DiagrammModell.h"
#include "analysis/Huelle.h"

#include <QtTest>
#include <random>

using namespace kv;

namespace {

std::vector<double> zufallswerte(long long n, unsigned saat, int lueckeJe) {
    std::mt19937 gen(saat);
    std::uniform_real_distribution<double> v(-50, 50);
    std::vector<double> w(static_cast<size_t>(n));
    for (long long i = 0; i < n; ++i) w[size_t(i)] = (lueckeJe && gen() % lueckeJe == 0) ? Luecke : v(gen);
    return w;
}

MinMax scan(const std::vector<double>& w, long long von, long long bis) {
    MinMax m;
    for (long long i = std::max(von, 0LL); i < std::min<long long>(bis, (long long)w.size()); ++i)
        if (!IstLuecke(w[size_t(i)])) m.nehmen(w[size_t(i)]);
    return m;
}

void gleich(const MinMax& a, const MinMax& b, const QByteArray& wo) {
    QVERIFY2(a.leer() == b.leer(), wo.constData());
    if (!a.leer()) {
        QVERIFY2(a.min == b.min, wo.constData());
        QVERIFY2(a.max == b.max, wo.constData());
    }
}

} // namespace

class TestDiagrammHuelle : public QObject {
    Q_OBJECT
private slots:
    void bereiche_data() {
        QTest::addColumn<long long>("n");
        QTest::addColumn<int>("lueckeJe");   // 0: no gaps
        QTest::newRow("leer") << 0LL << 0;
        QTest::newRow("7, kleiner als ein Block") << 7LL << 0;
        QTest::newRow("8, genau ein Block") << 8LL << 0;
        QTest::newRow("65") << 65LL << 3;
        QTest::newRow("4097 mit Luecken") << 4097LL << 5;
        QTest::newRow("100000") << 100000LL << 0;
        QTest::newRow("nur Luecken") << 300LL << 1;
    }
    void bereiche() {
        QFETCH(long long, n);
        QFETCH(int, lueckeJe);
        const std::vector<double> w = zufallswerte(n, unsigned(n) + 1, lueckeJe);
        const Huelle h(w);
        std::mt19937 gen(7);
        for (int probe = 0; probe < 300; ++probe) {
            long long a = n ? (long long)(gen() % (n + 2)) - 1 : 0;
            long long b = n ? (long long)(gen() % (n + 2)) : 1;
            if (probe == 0) a = 0, b = n;   // the whole series
            gleich(h.bereich(a, b), scan(w, a, b), QByteArray::number(a) + ".." + QByteArray::number(b));
        }
    }

    // Column envelope = for each column the plain min/max over the points whose time falls into
    // it, whether the times are a list, a fixed cycle, or the series is one channel of a shared
    // record-wise block (every third value).
    void spalten_data() {
        QTest::addColumn<int>("art");   // 0 time list, 1 fixed cycle, 2 channel 2 of a 3-series block
        QTest::addColumn<long long>("n");
        QTest::addColumn<int>("breite");
        QTest::addColumn<double>("vonAnteil");   // visible window as a share of the whole range
        QTest::addColumn<double>("bisAnteil");
        for (int art : {0, 1, 2}) {
            const QByteArray a = QByteArray::number(art) + ": ";
            QTest::newRow(a + "weniger Punkte als Spalten") << art << 50LL << 400 << 0.0 << 1.0;
            QTest::newRow(a + "viele Punkte je Spalte") << art << 200000LL << 1400 << 0.0 << 1.0;
            QTest::newRow(a + "ausschnitt") << art << 200000LL << 997 << 0.31 << 0.47;
            QTest::newRow(a + "fenster ueber das ende hinaus") << art << 5000LL << 300 << 0.9 << 1.4;
            QTest::newRow(a + "fenster vor den daten") << art << 5000LL << 300 << -0.5 << -0.1;
            QTest::newRow(a + "spalte kuerzer als ein zyklus") << art << 20LL << 500 << 0.2 << 0.6;
        }
    }
    void spalten() {
        QFETCH(int, art);
        QFETCH(long long, n);
        QFETCH(int, breite);
        QFETCH(double, vonAnteil);
        QFETCH(double, bisAnteil);
        const double start = 45000.25;
        // A cycle of no whole second keeps its time list; a whole-second one needs none.
        const double zyklus = art == 0 ? 60.5 : 60;
        std::vector<double> zeiten;
        for (long long i = 0; i < n; ++i) zeiten.push_back(start + double(i) * zyklus / 86400.0);
        const std::vector<double> w = zufallswerte(n, 11, 7);
        Kurve k;
        if (art < 2) {
            k.daten = ReihenDaten::AusListen(zeiten, w);
            k.huelle = std::make_shared<Huelle>(k.daten);
            QCOMPARE(!k.daten.zeitListe, art == 1);
        } else {
            auto block = std::make_shared<std::vector<double>>();
            for (long long i = 0; i < n; ++i)   // neighbours must not leak in
                block->insert(block->end(), {-1e6, w[size_t(i)], 1e6});
            DatenBlock b{block, block->data(), 3, n, start, 60, {}};
            k.daten = b.reihe(2);
            k.huelle = BlockHuelle(b, 2);
        }
        for (long long i = 0; i < n; ++i) QCOMPARE(k.daten.zeit(i), zeiten[size_t(i)]);
        const double dauer = double(n - 1) * zyklus / 86400;
        const double tmin = start + vonAnteil * dauer, tmax = start + bisAnteil * dauer;
        const std::vector<MinMax> spalten = SpaltenHuelle(k, tmin, tmax, breite);
        QCOMPARE(int(spalten.size()), breite);
        const double dt = (tmax - tmin) / breite;
        std::vector<MinMax> erwartet(static_cast<size_t>(breite));
        int c = 0;   // times ascend, so the column only moves right
        for (long long i = 0; i < n; ++i) {
            const double t = zeiten[size_t(i)];
            if (t < tmin || t > tmax || IstLuecke(w[size_t(i)])) continue;
            while (c + 1 < breite && t >= tmin + (c + 1) * dt) ++c;   // same column edges, found by walking
            erwartet[size_t(c)].nehmen(w[size_t(i)]);
        }
        for (int c = 0; c < breite; ++c) gleich(spalten[size_t(c)], erwartet[size_t(c)], "Spalte " + QByteArray::number(c));
    }

    // Index from time on a fixed cycle, without a search, exactly at and between record times.
    void indexAusZeit() {
        const ReihenDaten r = ReihenDaten::AusListen({45000.0, 45000.0 + 10.0 / 86400, 45000.0 + 2 * 10.0 / 86400.0},
                                                     {1, 2, 3});
        QVERIFY(!r.zeitListe);
        QCOMPARE(r.IndexAb(r.zeit(1)), 1LL);
        QCOMPARE(r.IndexNach(r.zeit(1)), 2LL);
        QCOMPARE(r.IndexAb(r.zeit(1) + 1e-9), 2LL);
        QCOMPARE(r.IndexAb(44999.0), 0LL);
        QCOMPARE(r.IndexNach(45001.0), 3LL);
        QCOMPARE(r.IndexNaechster(r.zeit(1) + 4.0 / 86400), 1LL);
        QCOMPARE(r.IndexNaechster(r.zeit(1) + 6.0 / 86400), 2LL);
        // Irregular times keep their list and are searched.
        QVERIFY(ReihenDaten::AusListen({1.0, 2.0, 2.5}, {1, 2, 3}).zeitListe);
    }

    // The block's envelopes are shared by all its series and held only while a diagram uses one;
    // beyond the values they hold less than a fifth of the values' size.
    void blockHuellenGeteilt() {
        const long long n = 100000;
        auto block = std::make_shared<std::vector<double>>(size_t(n) * 13, 1.0);
        std::weak_ptr<std::vector<double>> schwach = block;
        DatenBlock b{block, block->data(), 13, n, 45000, 10, {}};
        auto h1 = BlockHuelle(b, 1);
        auto h13 = BlockHuelle(b, 13);
        QCOMPARE(BlockHuelle(b, 1).get(), h1.get());
        QCOMPARE(h13->anzahl(), n);
        QVERIFY(h1->zusatzBytes() * 13 < size_t(n) * 13 * sizeof(double) / 5);
        block.reset();
        b.halter.reset();
        QVERIFY(!schwach.expired());   // the envelopes keep the values alive
        h1.reset();
        h13.reset();
        QVERIFY(schwach.expired());
    }
};

QTEST_GUILESS_MAIN(TestDiagrammHuelle)
#include "test_diagrammhuelle.moc"
