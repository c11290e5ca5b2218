// The transaction layer on its own: repetition rules, texts, and the opening and closing of direct
// and dial-up connections against the in-process simulator.

#include "bus/sentrax/Sentrax.h"
#include "bus/transaktion/BusBibliothek.h"
#include "bus/transaktion/BusOberflaeche.h"
#include "bus/transaktion/SENTRAX_Deklarationen.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "sim/Bus.h"
#include "simtransport/SimulatorPorts.h"
#include "support/Skript.h"

#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

QStringList protokoll;
void protokollSammeln(QtMsgType, const QMessageLogContext& ctx, const QString& text) {
    if (QByteArray(ctx.category) == "korvedat.bus") protokoll << text;
}

} // namespace

class TestBusTransaktion : public QObject {
    Q_OBJECT
    std::shared_ptr<SkriptMeldungen> meldungen;
    // Lives as long as the test object, so scenario files written by szenario stay readable by the
    // simulator for the whole test.
    QTemporaryDir dir;

    // Writes the scenario JSON to the same file s.json on every call, overwriting the previous
    // one. It returns "SIM:" plus the file path, which the tests pass as a port name so the
    // registered simulator serves that scenario. The result of open is not checked.
    QString szenario(const QByteArray& json) {
        const QString pfad = dir.filePath(QStringLiteral("s.json"));
        QFile f(pfad);
        f.open(QIODevice::WriteOnly);
        f.write(json);
        return QStringLiteral("SIM:") + pfad;
    }

    // Plays a list of results for SXTransmit and records the transfer values each call got.
    struct Gespielt {
        // Results handed out in call order; once the list is used up, value() yields 0, so extra
        // calls succeed. For example, {-25, 0} called three times returns -25, 0, 0.
        QList<int> ergebnisse;
        // Input values are recorded before the stub alters them, so a test can see what each
        // attempt started from.
        QList<qint32> zahlenEin;
        QList<double> werteEin;
        // Counts calls and also serves as the index into ergebnisse.
        int aufrufe = 0;
    };
    // Replaces SXTransmit in Bibliothek() with a scripted stub. State is held in a shared_ptr so
    // the lambda and the test share it after this function returns. The stub stays installed until
    // BibliothekZuruecksetzen runs in cleanup or init.
    std::shared_ptr<Gespielt> spielen(const QList<int>& ergebnisse) {
        auto g = std::make_shared<Gespielt>();
        g->ergebnisse = ergebnisse;
        Bibliothek().SXTransmit = [g](int, int, qint16&, double& w, qint32& z) {
            g->zahlenEin << z;
            g->werteEin << w;
            z += 1000; // the library writes its answer into the values, also when it fails
            w += 0.5;
            return g->ergebnisse.value(g->aufrufe++, 0);
        };
        return g;
    }

private slots:
    // Runs once per test run. It registers the simulator so SIM: ports open, fixes English texts
    // for the text comparisons, and enables debug output of korvedat.bus so trace lines reach
    // protokollSammeln.
    void initTestCase() {
        sentrax::SimulatorRegistrieren();
        SetzeSprachBasis(Englisch);
        QLoggingCategory::setFilterRules(QStringLiteral("korvedat.bus.debug=true"));
        qInstallMessageHandler(protokollSammeln);
    }
    void init() {
        // The global state is rebuilt from scratch for each test, which also clears the error
        // prefix, so that prefix is set again on the next line.
        G = GlobalerZustand{};
        G.FehlerPraefix = LeseText(702) + u' ';
        BibliothekZuruecksetzen();
        SetzeBusUhr({});
        // A default-constructed surface drops the progress, menu and password hooks that earlier
        // tests installed.
        Oberflaeche() = BusOberflaeche{};
        // A fresh recorder per test; tests count its gezeigt entries and feed answers through
        // antwortQueue.
        meldungen = SkriptMeldungen::installieren();
        protokoll.clear();
        BusTrace = false;
        Blockgroesse = 0;
        ModemInitString.clear();
    }
    void cleanup() {
        // An interface left open would make the next test's open a no-op, because oeffnenDirekt
        // shows a second open leaves the port alone while it is in use.
        if (G.SchnittstelleBelegt || G.FernverbindungOffen) SchnittstelleSchliessen();
        BibliothekZuruecksetzen();
        sentrax::SXCloseCom();
    }

    // Rows expect that a direct line makes one attempt only, and that dial-up repeats -25, -24,
    // -22 and -14 up to three attempts. The codes -36, -38, -44 and any positive result end at
    // once.
    void wiederholung_data() {
        QTest::addColumn<bool>("fern");
        QTest::addColumn<QList<int>>("ergebnisse");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("aufrufe");
        QTest::newRow("direct -25 once") << false << QList<int>{-25, 0} << -25 << 1;
        QTest::newRow("dial-up -25 -25 0") << true << QList<int>{-25, -25, 0} << 0 << 3;
        // Three failures use up the attempts, so the trailing 0 is never reached and the last
        // result, -14, is returned.
        QTest::newRow("dial-up three failures") << true << QList<int>{-25, -24, -14, 0} << -14 << 3;
        QTest::newRow("dial-up -36 not repeated") << true << QList<int>{-36, 0} << -36 << 1;
        QTest::newRow("dial-up -38 not repeated") << true << QList<int>{-38, 0} << -38 << 1;
        QTest::newRow("dial-up -44 not repeated") << true << QList<int>{-44, 0} << -44 << 1;
        // A retry that yields -38 stops there after two calls, returning -38.
        QTest::newRow("dial-up -38 on retry ends") << true << QList<int>{-22, -38, 0} << -38 << 2;
        QTest::newRow("dial-up positive on retry ends") << true << QList<int>{-22, 5, 0} << 5 << 2;
        QTest::newRow("dial-up success at once") << true << QList<int>{0} << 0 << 1;
    }
    void wiederholung() {
        QFETCH(bool, fern);
        QFETCH(QList<int>, ergebnisse);
        QFETCH(int, erwartet);
        QFETCH(int, aufrufe);
        G.FernverbindungOffen = fern;
        auto g = spielen(ergebnisse);
        qint16 k = 0;
        double wert = 2.25;
        qint32 zahl = 77;
        QCOMPARE(BusBefehl(3, 225, k, wert, zahl), erwartet);
        QCOMPARE(g->aufrufe, aufrufe);
        // every attempt starts from the values the caller passed, not from a failed answer
        for (int i = 0; i < aufrufe; ++i) {
            QCOMPARE(g->zahlenEin[i], 77);
            QCOMPARE(g->werteEin[i], 2.25);
        }
        // The stub adds 1000 on each call, yet the caller sees 1077 even after three attempts, not
        // 3077. So the answer comes only from the last attempt, made on the original value 77.
        QCOMPARE(zahl, 1077);
        // a repetition is reported on the trace channel, with the first or the last result
        if (aufrufe > 1) {
            // BusTrace is false here, set so by init, so this single line is written for the
            // repetition itself, not by the trace switch.
            QCOMPARE(protokoll.size(), 1);
            // For example, row "dial-up -25 -25 0" expects the text ", a3, c225: 3 Versuche".
            QVERIFY2(protokoll[0].contains(QStringLiteral(", a3, c225: %1 Versuche").arg(aufrufe)),
                     qPrintable(protokoll[0]));
            // The ending is checked only for negative results other than -38. So the "-38 on retry
            // ends" row and the positive-result row are not checked for it.
            if (erwartet < 0 && erwartet != -38)
                QVERIFY(protokoll[0].endsWith(
                    QStringLiteral("letztes Ergebnis %1 - Versuch abgebrochen.").arg(erwartet)));
        } else {
            // A command settled by its first attempt writes nothing to the bus category.
            QVERIFY(protokoll.isEmpty());
        }
    }

    // Text commands allow one attempt more than numeric ones on dial-up. For example, -25, -25,
    // -25, -22 makes four calls and returns -22.
    void textWiederholung_data() {
        QTest::addColumn<bool>("fern");
        QTest::addColumn<QList<int>>("ergebnisse");
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("aufrufe");
        QTest::newRow("direct") << false << QList<int>{-25, 0} << -25 << 1;
        QTest::newRow("dial-up four attempts") << true << QList<int>{-25, -25, -25, -22, 0} << -22 << 4;
        QTest::newRow("dial-up second works") << true << QList<int>{-25, 0} << 0 << 2;
        QTest::newRow("dial-up -38") << true << QList<int>{-38, 0} << -38 << 1;
    }
    void textWiederholung() {
        QFETCH(bool, fern);
        QFETCH(QList<int>, ergebnisse);
        QFETCH(int, erwartet);
        QFETCH(int, aufrufe);
        G.FernverbindungOffen = fern;
        int n = 0;
        QStringList gesendet;
        // The stub overwrites the buffer with "garbled", so the check below shows every attempt
        // resends the caller's original text.
        Bibliothek().SXTransmitString = [&](int, int, qint16&, QString& puffer, qint16&) {
            gesendet << puffer;
            puffer = QStringLiteral("garbled");
            return ergebnisse.value(n++, 0);
        };
        QString text = QStringLiteral("Cold store");
        QCOMPARE(BusTextBefehl(4, 2, text), erwartet);
        QCOMPARE(n, aufrufe);
        // Builds a list of aufrufe copies of "Cold store", one per expected attempt.
        QCOMPARE(gesendet, QStringList(aufrufe, QStringLiteral("Cold store")));
    }

    void texte() {
        // Library messages are looked up at the error code plus 4096. For example, -23 reads entry
        // 4073, preceded by "Error -23: ".
        QCOMPARE(BusFehlertext(-23), QStringLiteral("Error -23: ") + sentrax::GetErrorMessageRet(-23 + 4096));
        QVERIFY(!sentrax::GetErrorMessageRet(-23 + 4096).isEmpty());
        bool warnung = false, fehler = false;
        // Rows: 0x8004 gives status message 15 with both flags set, 0x0003 gives message 1 with
        // neither, and 0x8003 gives message 15 with only the error flag.
        QCOMPARE(BusStatusText(0x8004, warnung, fehler), sentrax::GetStatusMessage(15 + 4096));
        QVERIFY(warnung && fehler);
        QCOMPARE(BusStatusText(0x0003, warnung, fehler), sentrax::GetStatusMessage(1 + 4096));
        QVERIFY(!warnung && !fehler);
        QCOMPARE(BusStatusText(0x8003, warnung, fehler), sentrax::GetStatusMessage(15 + 4096));
        QVERIFY(!warnung && fehler);
        // Measured-value code 16355, that is 16352 plus 3, maps to the library's floating error
        // 100000003 plus 4096.
        QCOMPARE(MesswertFehlertext(16352 + 3), sentrax::GetErrorMessageFL(100000003.0 + 4096));
        // Exactly these four codes count as collisions; the neighbours -23 and -27, and 0, do not.
        QVERIFY(Kollisionsfehler(-26) && Kollisionsfehler(-25) && Kollisionsfehler(-24) &&
                Kollisionsfehler(-14));
        QVERIFY(!Kollisionsfehler(-23) && !Kollisionsfehler(-27) && !Kollisionsfehler(0));
        // The device type text follows the language base, so the English base is restored
        // afterwards for later tests.
        QCOMPARE(GeraetetypText(0x01200001), QStringLiteral("QUADRIS data logger"));
        SetzeSprachBasis(Deutsch);
        QCOMPARE(GeraetetypText(0x01200001), QStringLiteral("QUADRIS Datenlogger"));
        SetzeSprachBasis(Englisch);
        // Conversion stops at the first NUL byte, caps the length at 255 characters, and turns an
        // empty QString into an empty result.
        QCOMPARE(BytesZuText(QByteArray("abc\0def", 7)), QStringLiteral("abc"));
        QCOMPARE(BytesZuText(QByteArray(300, 'x')).size(), 255);
        QCOMPARE(BytesZuText(QString()), QString());
    }

    void dllVersion_data() {
        QTest::addColumn<int>("version");
        QTest::addColumn<QString>("text");
        // The high byte is the major number and the low byte is printed as two hex digits: 536 is
        // 0x0218, giving "2.18", and 0x020A gives "2.0A".
        QTest::newRow("536") << 536 << "DLL-Version 2.18";
        QTest::newRow("hex minor") << 0x020A << "DLL-Version 2.0A";
        QTest::newRow("library") << sentrax::GetVersionNumber() << "DLL-Version 3.01";
    }
    void dllVersion() {
        QFETCH(int, version);
        QFETCH(QString, text);
        // Overrides only the version query, so the third row feeds in the simulator library's own
        // number.
        Bibliothek().GetVersionNumber = [version] { return version; };
        QCOMPARE(BusDllVersion(), text);
    }

    void ladezeit_data() {
        QTest::addColumn<bool>("fern");
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("sekunden"); // -1: "-"
        // No values, or a negative count, yield "-" instead of a time.
        QTest::newRow("none") << false << 0 << 0 << -1;
        QTest::newRow("negative") << false << 0 << -4 << -1;
        // One byte per value plus 37 frame bytes and 5 ms turnaround per block, 480 bytes a second,
        // and a second for the commands around the blocks: 242, 375 and 416 values a second.
        QTest::newRow("1000 direct, 40 per block") << false << 40 << 1000 << 5;
        QTest::newRow("24000 direct, 140 per block") << false << 140 << 24000 << 65;
        QTest::newRow("24000 direct, 255 per block") << false << 255 << 24000 << 59;
        // Blockgroesse 0 is treated like 255 bytes per block, giving the same 59 seconds.
        QTest::newRow("block unknown: the largest") << false << 0 << 24000 << 59;
        // the modem adds 0.3 s per block
        QTest::newRow("dial-up, 250 per block") << true << 250 << 10000 << 37;
    }
    void ladezeit() {
        QFETCH(bool, fern);
        QFETCH(int, block);
        QFETCH(int, n);
        QFETCH(int, sekunden);
        G.FernverbindungOffen = fern;
        Blockgroesse = block;
        QCOMPARE(LadezeitText(n), sekunden < 0 ? QStringLiteral("-") : SekundenText(sekunden));
    }

    void oeffnenDirekt() {
        QStringList fortschritt;
        int menues = 0;
        // Both hooks are installed before opening, so the test can check that the open reports
        // progress (text 267 followed by the port name) and refreshes the menus at least once.
        Oberflaeche().fortschrittZeigen = [&](const QString& t, const QString&) { fortschritt << t; };
        Oberflaeche().menuesPruefen = [&] { ++menues; };
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("DEMO"), 0), 0);
        QVERIFY(G.SchnittstelleBelegt);
        QCOMPARE(G.SchnittstellenText, QStringLiteral("DEMO (SX2000)"));
        QCOMPARE(fortschritt, QStringList{LeseText(267) + QStringLiteral("DEMO")});
        QVERIFY(menues > 0);
        // a second open while the connection is in use leaves the port alone
        int geoeffnet = 0;
        // The comma expression counts the call and then reports success.
        Bibliothek().SXOpenCom = [&](const QString&, int, int) { return ++geoeffnet, 0; };
        // The second open still returns 0, but the port function is never called and the shown
        // text stays that of the first port.
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("7"), 1), 0);
        QCOMPARE(geoeffnet, 0);
        QCOMPARE(G.SchnittstellenText, QStringLiteral("DEMO (SX2000)"));
        SchnittstelleSchliessen();
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(G.SchnittstellenText.isEmpty());
        // After closing, no simulator instance remains.
        QVERIFY(!sentrax::TestSimulator());
    }

    // Rows expect that codes -3 and -2 add the checklist texts 761, 762 and 751 to the message,
    // while -4 does not.
    void oeffnenFehler_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("pruefliste");
        QTest::newRow("busy") << -3 << true;
        QTest::newRow("wrong") << -2 << true;
        QTest::newRow("other") << -4 << false;
    }
    void oeffnenFehler() {
        QFETCH(int, code);
        QFETCH(bool, pruefliste);
        Bibliothek().SXOpenCom = [code](const QString&, int, int) { return code; };
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("3"), 1), code);
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(G.SchnittstellenText.isEmpty());
        QCOMPARE(meldungen->gezeigt.size(), 1);
        const AufgezeichneteMeldung& m = meldungen->gezeigt[0];
        // The single message starts with text 718, then ": ", then the error text of the returned
        // code.
        QVERIFY(m.text.startsWith(LeseText(718) + QStringLiteral(": ") + BusFehlertext(code)));
        QCOMPARE(m.text.contains(LeseText(761)) && m.text.contains(LeseText(762)) &&
                     m.text.contains(LeseText(751)),
                 pruefliste);
        // Only the warning icon flag is expected, with no extra button flags.
        QCOMPARE(m.knoepfe, int(MB_ICONWARNING));
        QCOMPARE(m.titel, QStringLiteral("KORVEDAT"));
    }

    void sxw2WirdGeweckt() {
        // The converter type is 6, and the scenario makes the converter ignore the first three
        // wake attempts.
        const QString port = szenario(R"({"umsetzer":6,"sxw2":{"weckversuche":3},
            "logger":[{"id":"01200001","adresse":1}]})");
        int pruefungen = 0;
        // Wraps the simulator call to count address 255, code 14 requests while leaving their
        // results unchanged.
        Bibliothek().SXTransmit = [&](int a, int c, qint16& k, double& w, qint32& z) {
            if (a == 255 && c == 14) ++pruefungen;
            return sentrax::SXTransmit(a, c, k, w, z);
        };
        QCOMPARE(SchnittstelleOeffnen(port, 6), 0);
        QCOMPARE(pruefungen, 4); // three asleep, the fourth answers
        // A simulator port keeps its plain name as the shown text, unlike "DEMO", which gets "
        // (SX2000)" appended.
        QCOMPARE(G.SchnittstellenText, port);
        QCOMPARE(BusBefehl(1, 12), 0);
    }

    void sxw2WeckenEndetNachEinerSekunde() {
        // a converter that never wakes: the loop gives up after 1000 ms of the bus clock
        qint64 ms = 0;
        // Each clock read moves 7 ms forward, so about 143 reads cover one second. The accepted
        // range of 100 to 200 leaves room for the number of reads per pass.
        SetzeBusUhr({[&] { return ms += 7; }, {}});
        int pruefungen = 0;
        Bibliothek().SXOpenCom = [](const QString&, int, int) { return 0; };
        // -23 is not a collision code, so the loop keeps trying until the time runs out; the open
        // still returns 0.
        Bibliothek().SXTransmit = [&](int, int, qint16&, double&, qint32&) { return ++pruefungen, -23; };
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("2"), 6), 0);
        QVERIFY2(pruefungen > 100 && pruefungen < 200, qPrintable(QString::number(pruefungen)));
        // a collision answer ends it at once: modules are there
        pruefungen = 0;
        // Clearing the flag lets the second open run instead of being skipped as already in use.
        G.SchnittstelleBelegt = false;
        Bibliothek().SXTransmit = [&](int, int, qint16&, double&, qint32&) { return ++pruefungen, -24; };
        QCOMPARE(SchnittstelleOeffnen(QStringLiteral("2"), 6), 0);
        QCOMPARE(pruefungen, 1);
    }

    void waehlen_data() {
        QTest::addColumn<QByteArray>("modem");
        QTest::addColumn<QString>("init");
        // One of these three texts is the one that appears in the message when an open fails.
        QTest::addColumn<QString>("passwort"); // what the person types; empty: cancels
        QTest::addColumn<int>("erwartet");
        QTest::addColumn<int>("meldungen");
        // The dialled number matches the scenario's number, and "ATZ" goes out as the init string.
        QTest::newRow("no password") << QByteArray(R"({"rufnummer":"0301234"})") << "ATZ"
                                     << "" << 0 << 0;
        QTest::newRow("password accepted") << QByteArray(R"({"passwort":"geheim7"})") << ""
                                           << "geheim7" << 0 << 0;
        // Cancelling the password prompt fails with -57 without any message box.
        QTest::newRow("password cancelled") << QByteArray(R"({"passwort":"geheim7"})") << ""
                                            << "" << -57 << 0;
        QTest::newRow("init refused") << QByteArray(R"({"initAblehnen":true})") << "AT&F"
                                      << "" << -51 << 1;
        QTest::newRow("busy") << QByteArray(R"({"besetzt":true})") << ""
                              << "" << -55 << 1;
        QTest::newRow("wrong number") << QByteArray(R"({"rufnummer":"999"})") << ""
                                      << "" << -56 << 1;
    }
    void waehlen() {
        QFETCH(QByteArray, modem);
        QFETCH(QString, init);
        QFETCH(QString, passwort);
        QFETCH(int, erwartet);
        QFETCH(int, meldungen);
        const QString port =
            szenario(R"({"umsetzer":1,"modem":)" + modem + R"(,"logger":[{"id":"01200001"}]})");
        QStringList abgefragt;
        // The prompt forwards the typed password to the library. An empty entry counts as cancel
        // and returns false.
        Oberflaeche().passwortAbfragen = [&](const QString& name) {
            abgefragt << name;
            return !passwort.isEmpty() && Bibliothek().SXModemEnterPassword(passwort) == 0;
        };
        ModemInitString = init;
        QString nummer = QStringLiteral("0301234");
        // On success the number passed by reference is rewritten with the dial prefix. The final 2
        // leads to AutoTrennenSekunden of 120, that is 2 times 60.
        QCOMPARE(VerbindungOeffnen(port, 1, nummer, QStringLiteral("Plant"), true, 2), erwartet);
        QCOMPARE(this->meldungen->gezeigt.size(), meldungen);
        // The prompt appears only when the modem scenario has a password.
        QCOMPARE(abgefragt.size(), modem.contains("passwort") ? 1 : 0);
        QCOMPARE(G.FernverbindungOffen, erwartet == 0);
        QCOMPARE(G.SchnittstelleBelegt, erwartet == 0);
        if (erwartet == 0) {
            QCOMPARE(nummer, QStringLiteral("ATDT0301234"));
            QVERIFY2(LetzteVerbindung.startsWith(QStringLiteral("Last connection CONNECT")),
                     qPrintable(LetzteVerbindung));
            QCOMPARE(G.VerbindungsName, QStringLiteral("Plant"));
            QCOMPARE(G.AutoTrennenSekunden, 120);
            QVERIFY(G.AutoTrennen);
            QCOMPARE(BusBefehl(1, 12), 0);
        } else {
            QVERIFY(!sentrax::TestSimulator()); // the port was closed again
            // Failed dial-ups that show a message start it with the error text of the returned
            // code.
            if (meldungen) QVERIFY(this->meldungen->gezeigt[0].text.startsWith(BusFehlertext(erwartet)));
        }
        // the password travels only to the far end, never into a trace line
        for (const QString& z : std::as_const(protokoll))
            QVERIFY(!z.contains(QStringLiteral("geheim7")));
    }

    void trennenFragtBeiStehenderLeitung() {
        const QString port = szenario(R"({"umsetzer":1,"modem":{},"logger":[{"id":"01200001"}]})");
        QString nummer = QStringLiteral("1");
        // Opened with automatic disconnect switched off.
        QCOMPARE(VerbindungOeffnen(port, 1, nummer, QStringLiteral("Plant"), false, 10), 0);
        // Queues the answer to the disconnect question that VerbindungTrennen asks next.
        meldungen->antwortQueue << ID_NO;
        G.SchnittstelleBelegt = false; // as CheckSchnittstelle leaves it when nothing uses the line
        // With the line still standing, question text 733 is asked; answering No keeps the
        // connection and marks the interface busy again.
        VerbindungTrennen();
        QCOMPARE(meldungen->gezeigt.size(), 1);
        QCOMPARE(meldungen->gezeigt[0].text, LeseText(733));
        QVERIFY(G.SchnittstelleBelegt && G.FernverbindungOffen);
        meldungen->antwortQueue << ID_YES;
        VerbindungTrennen();
        QVERIFY(!G.SchnittstelleBelegt && !G.FernverbindungOffen);
        QVERIFY(!sentrax::TestSimulator());
        // The last bus trace line comes from closing the port.
        QVERIFY(protokoll.last().startsWith(QStringLiteral("CloseCOM ")));
        // a line that is already gone is closed without asking
        QCOMPARE(VerbindungOeffnen(port, 1, nummer, QStringLiteral("Plant"), false, 10), 0);
        // Makes the simulator drop the line, so the following command fails on a line that is
        // gone.
        sentrax::TestSimulator()->verbindungAbbrechenNach(0);
        BusBefehl(1, 12);
        VerbindungTrennen();
        // No answer was queued this time, and exactly one more message is counted.
        QCOMPARE(meldungen->gezeigt.size(), 2);
        QVERIFY(!G.FernverbindungOffen);
    }

    void traceNurWennEingeschaltet() {
        // Two successful scripted calls, one for each command below.
        spielen({0, 0});
        // Makes the same call as the one traced below, with the switch still off.
        BusBefehl(7, 225, 5, 1.5);
        QVERIFY(protokoll.isEmpty());
        BusTrace = true;
        BusBefehl(7, 225, 5, 1.5);
        QCOMPARE(protokoll.size(), 1);
        // The line shows the inputs 5 and 1.5 beside the stub's outputs 1005 and 2.0, with a
        // two-digit address, a three-digit result and floats padded to 5.3 digits.
        QVERIFY2(protokoll[0].contains(QStringLiteral(
                     " Adr 07 Code 225 ret 000 Flin 00001.500 FLout 00002.000 INTin 5 INTout 1005")),
                 qPrintable(protokoll[0]));
    }
};

// Runs the tests under a core application, with no GUI.
QTEST_GUILESS_MAIN(TestBusTransaktion)
#include "test_bustransaktion.moc"
