// Ports the bus library names but does not drive itself ("DEMO", "SIM:") get their transport
// from whoever registered one. This suite links no simulator: without a registration such a port
// fails as a missing port does, and a registered factory is what the connection runs on.

#include "bus/sentrax/Sentrax.h"
#include "bus/sentrax/SentraxTest.h"
#include "bus/sentrax/TransportRegister.h"
#include "protocol/Status.h"

#include <QTest>

using namespace sentrax;

namespace {
struct StummerTransport : Transport {
    int oeffnenErgebnis = OK;
    int oeffnen() override { return oeffnenErgebnis; }
    void schliessen() override {}
    bool schreiben(const QByteArray&) override { return true; }
    QByteArray lesen(int) override { return {}; }
    bool synchron() const override { return true; }
};
} // namespace

class TestTransportRegister : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        SXCloseCom();
        TransportRegistrieren(QStringLiteral("SIM:"), {});
    }

    void ohneRegistrierung_data() {
        QTest::addColumn<QString>("port");
        QTest::newRow("demo bus") << "DEMO";
        QTest::newRow("scenario") << "SIM:/tmp/bus.json";
        QTest::newRow("scenario, lower case") << " sim: bus.json";
    }
    void ohneRegistrierung() {
        QFETCH(QString, port);
        QVERIFY(PortGueltig(port));   // a configured connection stays valid, it just cannot open here
        QCOMPARE(SXOpenCom(port, 4800, 1), int(PortFehlt));
        QVERIFY(!TestTransport());
        QCOMPARE(SXSearchAddresses(1), int(NichtOffen));
        QString puffer = QStringLiteral("ATDT123");
        QCOMPARE(SXModemOpenCom(port, 1, puffer), int(PortFehlt));
    }

    // The factory gets the text after the prefix and the converter type, and the connection runs
    // on the transport it made until it is closed.
    void registrierteFabrik() {
        QString gesehen;
        int umsetzer = -1;
        Transport* gemacht = nullptr;
        TransportRegistrieren(QStringLiteral("SIM:"), [&](const QString& rest, int u, QString&) {
            gesehen = rest;
            umsetzer = u;
            auto t = std::make_unique<StummerTransport>();
            gemacht = t.get();
            return std::unique_ptr<Transport>(std::move(t));
        });
        QCOMPARE(SXOpenCom(QStringLiteral(" sim:  /tmp/two loggers.json "), 4800, 3), int(OK));
        QCOMPARE(gesehen, QStringLiteral("/tmp/two loggers.json"));
        QCOMPARE(umsetzer, 3);
        QVERIFY(gemacht);
        QCOMPARE(TestTransport(), gemacht);
        // Another port kind is not served by it.
        QCOMPARE(SXOpenCom(QStringLiteral("DEMO"), 4800, 1), int(PortFehlt));
        QVERIFY(!TestTransport());
    }

    // A factory that cannot build its transport, or a transport that cannot open, leaves nothing
    // open; taking the registration back makes the port unknown again.
    void fabrikVersagt() {
        int aufrufe = 0;
        int oeffnenErgebnis = OK;
        TransportRegistrieren(QStringLiteral("SIM:"), [&](const QString& rest, int, QString& fehler) {
            ++aufrufe;
            if (rest == u"fehlt.json") {
                fehler = QStringLiteral("no such file");
                return std::unique_ptr<Transport>();
            }
            auto t = std::make_unique<StummerTransport>();
            t->oeffnenErgebnis = oeffnenErgebnis;
            return std::unique_ptr<Transport>(std::move(t));
        });
        QCOMPARE(SXOpenCom(QStringLiteral("SIM:fehlt.json"), 4800, 1), int(PortFehlt));
        QVERIFY(!TestTransport());
        oeffnenErgebnis = PortBelegt;
        QCOMPARE(SXOpenCom(QStringLiteral("SIM:da.json"), 4800, 1), int(PortBelegt));
        QVERIFY(!TestTransport());
        QCOMPARE(aufrufe, 2);

        TransportRegistrieren(QStringLiteral("sim:"), {});
        QCOMPARE(SXOpenCom(QStringLiteral("SIM:da.json"), 4800, 1), int(PortFehlt));
        QCOMPARE(aufrufe, 2);
    }
};

QTEST_GUILESS_MAIN(TestTransportRegister)
#include "test_transportregister.moc"
