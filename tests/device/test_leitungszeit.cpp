// A readout on the in-process simulator with the 4800-baud line timing on and the simulated clock
// carrying the line time: it never beats the bytes it moved, and the estimate before it and the
// countdown during it follow what it really takes.

#include "GeraetFixture.h"

#include "bus/transaktion/Ladezeit.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"

#include <QtTest>

using namespace kv;

namespace {

// One recording logger with n records of `kanaele` channels at dp decimal places.
QJsonObject logger(qint64 n, int kanaele, int dp) {
    QJsonArray k;
    for (int i = 0; i < kanaele; ++i)
        k.append(QJsonObject{{QStringLiteral("bezeichner"), QStringLiteral("K%1").arg(i + 1)},
                             {QStringLiteral("dp"), dp}, {QStringLiteral("basis"), 20 + i}, {QStringLiteral("amplitude"), 5}});
    return GeraetUmgebung::einLogger(
        {{QStringLiteral("zyklus"), 60}, {QStringLiteral("speicher"), 200000}, {QStringLiteral("zustand"), 1},
         {QStringLiteral("kanaele"), k},
         {QStringLiteral("aufzeichnungen"),
          QJsonArray{QJsonObject{{QStringLiteral("zyklus"), 60}, {QStringLiteral("datensaetze"), n},
                                 {QStringLiteral("neuester"), 0}, {QStringLiteral("laufend"), true}}}}});
}

struct Messpunkt {
    double zeit;    // simulated seconds
    qint32 rest;    // countdown shown
};

} // namespace

class TestLeitungszeit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void cleanup() { SetzeLeseUhr({}); }

    void lesen_data() {
        QTest::addColumn<int>("umsetzer");
        QTest::addColumn<int>("datensaetze");
        QTest::addColumn<int>("kanaele");
        QTest::addColumn<int>("dp");
        QTest::addColumn<bool>("ueblicheWerte");   // one byte per value, as the estimate assumes
        QTest::newRow("SX2000, 40 per block") << 0 << 3000 << 2 << 1 << true;
        QTest::newRow("SX3000, 140 per block") << 1 << 6000 << 2 << 1 << true;
        QTest::newRow("cable, 255 per block") << 9 << 12000 << 1 << 1 << true;
        QTest::newRow("cable, two bytes a value") << 9 << 6000 << 1 << 4 << false;
    }
    void lesen() {
        QFETCH(int, umsetzer);
        QFETCH(int, datensaetze);
        QFETCH(int, kanaele);
        QFETCH(int, dp);
        QFETCH(bool, ueblicheWerte);
        GeraetUmgebung u;
        QVERIFY(u.oeffnen(logger(datensaetze, kanaele, dp), umsetzer));
        QVERIFY(u.verbinden(1));
        sim::Bus& bus = u.sim.bus();
        bus.baudTiming = true;
        SetzeLeseUhr([&bus] { return bus.uhr.sekunden(); });

        double start = u.geraet->LeseStart(), stop = u.geraet->LeseStopp();
        LeseRestwerte = u.geraet->LLS_CalcNrOfValuesWanted(start, stop) * kanaele;
        const double schaetzung = LadezeitSekunden(LeseRestwerte);
        QList<Messpunkt> countdown;
        u.anzeige.nachFortschritt = [&](int) { countdown.append({bus.uhr.sekunden(), LeseRestSekunden}); };

        const sentrax::LeitungsBytes vorher = sentrax::TestLeitungsBytes();
        const double beginn = bus.uhr.sekunden();
        u.geraet->LLS_LeseLoggerspeicher(start, stop);
        const double dauer = bus.uhr.sekunden() - beginn;
        const sentrax::LeitungsBytes nachher = sentrax::TestLeitungsBytes();
        QCOMPARE(u.daten.P_Daten_Datensaetze(), datensaetze);
        QVERIFY(u.meldungen->gezeigt.isEmpty());

        // Every byte the library wrote and read, both ways, at 10 bits per byte on 4800 baud.
        const double bytes = double(nachher.gesendet - vorher.gesendet + nachher.empfangen - vorher.empfangen);
        QVERIFY(bytes > double(datensaetze) * kanaele);
        const double leitung = bytes * 10.0 / 4800.0;
        QVERIFY2(dauer >= leitung, qPrintable(QStringLiteral("%1 s for %2 s of bytes").arg(dauer).arg(leitung)));

        qInfo("%.0f values: %.1f s on the simulated line (%.1f s of bytes), estimate %.1f s", double(datensaetze) * kanaele,
              dauer, leitung, schaetzung);
        // The estimate holds for ordinary values; the countdown, from the readout's own pace, always.
        if (ueblicheWerte)
            QVERIFY2(std::abs(schaetzung - dauer) <= 0.2 * dauer,
                     qPrintable(QStringLiteral("estimate %1 s, readout %2 s").arg(schaetzung).arg(dauer)));
        const double ende = beginn + dauer;
        int geprueft = 0;
        for (const Messpunkt& m : countdown) {
            const double wirklich = ende - m.zeit;
            if (wirklich < 0.1 * dauer) continue;   // the last seconds round to whole ones
            QVERIFY2(std::abs(m.rest - wirklich) <= 0.2 * wirklich + 1,
                     qPrintable(QStringLiteral("countdown %1 s with %2 s left").arg(m.rest).arg(wirklich)));
            ++geprueft;
        }
        QVERIFY(geprueft >= 10);
    }
};

QTEST_GUILESS_MAIN(TestLeitungszeit)
#include "test_leitungszeit.moc"
