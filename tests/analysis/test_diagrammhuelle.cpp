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

    // Column envelope = for each column the plain min/max over the points whose time falls into it.
    void spalten_data() {
        QTest::addColumn<long long>("n");
        QTest::addColumn<int>("breite");
        QTest::addColumn<double>("vonAnteil");   // visible window as a share of the whole range
        QTest::addColumn<double>("bisAnteil");
        QTest::newRow("weniger Punkte als Spalten") << 50LL << 400 << 0.0 << 1.0;
        QTest::newRow("viele Punkte je Spalte") << 200000LL << 1400 << 0.0 << 1.0;
        QTest::newRow("ausschnitt") << 200000LL << 997 << 0.31 << 0.47;
        QTest::newRow("fenster ueber das ende hinaus") << 5000LL << 300 << 0.9 << 1.4;
        QTest::newRow("fenster vor den daten") << 5000LL << 300 << -0.5 << -0.1;
    }
    void spalten() {
        QFETCH(long long, n);
        QFETCH(int, breite);
        QFETCH(double, vonAnteil);
        QFETCH(double, bisAnteil);
        Kurve k;
        const double start = 45000.25, zyklus = 60.0 / 86400;
        for (long long i = 0; i < n; ++i) k.zeiten.push_back(start + double(i) * zyklus);
        const std::vector<double> w = zufallswerte(n, 11, 7);
        k.werte.setzen(w);
        const double dauer = double(n - 1) * zyklus;
        const double tmin = start + vonAnteil * dauer, tmax = start + bisAnteil * dauer;
        const std::vector<MinMax> spalten = SpaltenHuelle(k, tmin, tmax, breite);
        QCOMPARE(int(spalten.size()), breite);
        const double dt = (tmax - tmin) / breite;
        std::vector<MinMax> erwartet(static_cast<size_t>(breite));
        int c = 0;   // times ascend, so the column only moves right
        for (long long i = 0; i < n; ++i) {
            const double t = k.zeiten[size_t(i)];
            if (t < tmin || t > tmax || IstLuecke(w[size_t(i)])) continue;
            while (c + 1 < breite && t >= tmin + (c + 1) * dt) ++c;   // same column edges, found by walking
            erwartet[size_t(c)].nehmen(w[size_t(i)]);
        }
        for (int c = 0; c < breite; ++c) gleich(spalten[size_t(c)], erwartet[size_t(c)], "Spalte " + QByteArray::number(c));
    }
};

QTEST_GUILESS_MAIN(TestDiagrammHuelle)
#include "test_diagrammhuelle.moc"
