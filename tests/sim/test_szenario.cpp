// Scenario files: the demo bus has every kind of logger, bad scenarios are refused with a reason.

#include "sentrax/SimFixture.h"

#include "sim/Szenario.h"

#include <QDir>
#include <QTest>
#include <cmath>

using namespace sentrax;

class TestSzenario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // The demo bus lives for the whole run; each test here starts from the shipped one.
    void init() { DemoBusVergessen(); }
    void cleanup() {
        SXCloseCom();
        DemoBusVergessen();
    }

    // Every alarm limit of the demo bus fits its channel: the values it makes stay inside, so no
    // humidity or pressure channel shows red against limits meant for temperatures.
    void demoAlarmgrenzenPassen() {
        const auto bus = sim::DemoBus();
        int geprueft = 0;
        for (const auto& l : bus->logger())
            for (const sim::Kanal& k : l->kanaele) {
                if (!k.hatAlarm) continue;
                const double rand = 3 * std::pow(10.0, -k.dp);   // the generator's noise
                QVERIFY2(k.alarmMin < k.basis - k.amplitude - rand && k.basis + k.amplitude + rand < k.alarmMax,
                         qPrintable(QStringLiteral("%1: %2 .. %3").arg(QString::fromLatin1(k.bezeichner)).arg(k.alarmMin).arg(k.alarmMax)));
                ++geprueft;
            }
        QVERIFY(geprueft > 10);
    }

    // The demo bus keeps what was done to its loggers when the line is closed and opened again,
    // as real loggers do: a started recording, a name, a limit, the clock.
    void demoBusBleibtUeberSchliessen() {
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        sim::Bus* bus = TestSimulator();
        QVERIFY(bus);
        sim::Logger* l = bus->loggerMitId(0x01200001);
        QVERIFY(l);
        l->kanaele[0].bezeichner = "Umbenannt";
        l->kanaele[0].alarmMax = -16;
        const int zustand = l->zustand;
        SXCloseCom();
        QVERIFY(!TestSimulator());
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        QCOMPARE(TestSimulator(), bus);
        QCOMPARE(l->kanaele[0].bezeichner, QByteArray("Umbenannt"));
        QCOMPARE(l->kanaele[0].alarmMax, -16.0);
        QCOMPARE(l->zustand, zustand);
        SXCloseCom();
        // Dropped on purpose, it comes back as shipped.
        DemoBusVergessen();
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        QCOMPARE(TestSimulator()->loggerMitId(0x01200001)->kanaele[0].bezeichner, QByteArray("Cold store"));
        QCOMPARE(TestSimulator()->loggerMitId(0x01200001)->kanaele[0].alarmMax, -15.0);
    }

    void demoBus() {
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        sim::Bus* bus = TestSimulator();
        QVERIFY(bus);
        const int n = SXSearchAddresses(1);
        QCOMPARE(n, int(bus->module.size()));
        QSet<int> familien, typBytes;
        bool fe7 = false, mehrfach = false, ohneUhr = false, laeuftMitDaten = false, drei = false, prog75 = false;
        for (int i = 0; i < n; ++i) {
            const quint32 id = quint32(SXReadID(i));
            Befehl b = Senden(SXReadAddress(i), 12);
            QCOMPARE(b.status, 0);
            QCOMPARE(quint32(b.zahl), id);
            familien.insert(int(id >> 20));
            typBytes.insert(int((id >> 20) & 0xFF));
            const sim::Logger* l = bus->loggerMitId(id);
            if (!l) {
                QCOMPARE(Senden(SXReadAddress(i), 208).status, -38);   // only tells its identity
                continue;
            }
            fe7 |= (Senden(SXReadAddress(i), 3).zahl & 4096) != 0;
            mehrfach |= Senden(SXReadAddress(i), 237).status == 0 && Senden(SXReadAddress(i), 237).zahl > 1;
            ohneUhr |= Senden(SXReadAddress(i), 233).status == -38;
            laeuftMitDaten |= Senden(SXReadAddress(i), 229).zahl == 1 && Senden(SXReadAddress(i), 228).zahl > 0;
            drei |= Senden(SXReadAddress(i), 208).zahl == 3;
            prog75 |= Senden(SXReadAddress(i), 254).zahl == 75;
        }
        QVERIFY(familien.contains(0x381));
        QVERIFY(familien.contains(0x981));
        QVERIFY(familien.contains(0x023));   // a module of family 23
        QVERIFY(typBytes.contains(0x12));
        QVERIFY(typBytes.contains(0x32));    // pulse channel
        QVERIFY(typBytes.contains(0x23));
        QVERIFY(fe7 && mehrfach && ohneUhr && laeuftMitDaten && drei && prog75);
        SXCloseCom();
    }

    // The settings probe writes back what it read; on a stopped, empty logger every probe of the
    // demo bus must be taken unchanged (status 0 or -38 for what a logger does not offer).
    void demoBusProbenUnveraendert() {
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        sim::Bus& bus = *TestSimulator();
        const QList<QPair<int, int>> proben = {{22, 102}, {23, 103}, {24, 104}, {220, 221}, {216, 217}, {214, 215}, {200, 192}};
        for (const sim::BusModul& m : bus.module) {
            if (!m.logger) continue;
            Senden(m.adresse, 227, 0, 0);
            Senden(m.adresse, 227, 0, 7);
            for (const auto& [lesen, schreiben] : proben) {
                const Befehl r = Senden(m.adresse, lesen);
                if (r.status != 0) continue;
                const Befehl w = Senden(m.adresse, schreiben, r.wert, r.zahl);
                QVERIFY2(w.status == 0 || w.status == -38,
                         qPrintable(QStringLiteral("address %1 command %2: %3").arg(m.adresse).arg(schreiben).arg(w.status)));
            }
        }
        SXCloseCom();
    }

    // The demo bus serves a direct connection and, when dialled, a dial-up one.
    void demoBusGewaehlt() {
        QString puffer = QStringLiteral("ATZ");
        QCOMPARE(SXModemInitString(QStringLiteral("DEMO"), puffer), 0);
        puffer = QStringLiteral("ATDT 0123");
        QCOMPARE(SXModemOpenCom(QStringLiteral("DEMO"), 1, puffer), 0);
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        QCOMPARE(SXModemCheckLine(), 0);
        SXCloseCom();
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), 0);
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        SXCloseCom();
    }

    // Every shipped scenario loads, and on the cable the logger sits at address 1.
    void mitgelieferteSzenarien() {
        const QDir d(QStringLiteral(SZENARIEN));
        const QStringList dateien = d.entryList({QStringLiteral("*.json")});
        QVERIFY(dateien.contains(QStringLiteral("demo.json")));
        for (const QString& n : dateien) {
            QString fehler;
            QVERIFY2(sim::SzenarioDatei(d.filePath(n), fehler), qPrintable(n + QStringLiteral(": ") + fehler));
        }
        QCOMPARE(SXOpenCom(QStringLiteral("SIM:") + d.filePath(QStringLiteral("kabel_puls.json")), 4800, 9), 0);
        QCOMPARE(Senden(1, 12).zahl, 0x13200001);
        QCOMPARE(Senden(1, 216).wert, 3600.0 - 2048);
        QCOMPARE(Senden(1, 218).zahl, 1234);
        SXCloseCom();
    }

    void fehlerhafteSzenarien_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("meldung");
        QTest::newRow("kein json") << QByteArray("[1,2") << "JSON";
        QTest::newRow("falsche id") << QByteArray(R"({"logger":[{"id":"xyz"}]})") << "identity";
        QTest::newRow("id ausserhalb 32 bit") << QByteArray(R"({"logger":[{"id":4.9e223}]})") << "identity";
        QTest::newRow("id negativ") << QByteArray(R"({"module":[{"id":-1}]})") << "identity";
        QTest::newRow("falsche zeit") << QByteArray(R"({"uhr":{"simuliert":true,"start":"gestern"}})") << "time";
        QTest::newRow("zu viele kanaele") << QByteArray(R"({"logger":[{"id":"01200001","kanaele":[{},{},{},{},{},{},{},{},{},{},{}]}]})") << "10 channels";
        QTest::newRow("werte ungleich lang") << QByteArray(R"({"logger":[{"id":"01200001","kanaele":[{},{}],"aufzeichnungen":[{"werte":[[1,2],[3]]}]}]})") << "same number";
        QTest::newRow("werte kein zahl") << QByteArray(R"({"logger":[{"id":"01200001","aufzeichnungen":[{"werte":[["a"]]}]}]})") << "number";
        QTest::newRow("einzel mit zwei") << QByteArray(R"({"logger":[{"id":"01200001","aufzeichnungen":[{},{}]}]})") << "single";
        QTest::newRow("speicher null") << QByteArray(R"({"logger":[{"id":"01200001","speicher":0}]})") << "positive";
        QTest::newRow("adresse") << QByteArray(R"({"logger":[{"id":"01200001","adresse":250,"kanaele":[{},{},{}]}]})") << "0 to 251";
        QTest::newRow("angehalten leer") << QByteArray(R"({"logger":[{"id":"01200001","zustand":7}]})") << "halted";
    }
    void fehlerhafteSzenarien() {
        QFETCH(QByteArray, json);
        QFETCH(QString, meldung);
        QString fehler;
        QVERIFY(!sim::SzenarioLaden(json, fehler));
        QVERIFY2(fehler.contains(meldung), qPrintable(fehler));
    }

    void kanalIdentitaeten_data() {
        QTest::addColumn<quint32>("id");
        QTest::addColumn<int>("k");
        QTest::addColumn<quint32>("erwartet");
        QTest::newRow("kanal 2") << 0x12345678u << 2 << 0x12345679u;
        QTest::newRow("dezimaler uebertrag") << 0x12345679u << 2 << 0x12345680u;
        QTest::newRow("kanal 3 ueber 99") << 0x01200099u << 3 << 0x01200101u;
    }
    void kanalIdentitaeten() {
        QFETCH(quint32, id);
        QFETCH(int, k);
        QFETCH(quint32, erwartet);
        QCOMPARE(sim::KanalId(id, k), erwartet);
    }
};

QTEST_GUILESS_MAIN(TestSzenario)
#include "test_szenario.moc"
