// The search for loggers against simulated buses: which loggers a search lists on each kind of
// converter and line, collisions and address assignment, the OK pass that opens device windows,
// and the line watch of a dial-up connection.

#include "BusDialogFixture.h"

#include "bus/dialoge/frm_LoggerOeffnen.h"
#include "bus/ui/CL_Logger.h"
#include "shell/core/Einstellungen.h"
#include "shell/core/Meldung.h"

#include <QCheckBox>
#include <QPushButton>
#include <QtTest>

using namespace kv;

namespace {

// Entries as "address:label|label".
QStringList eintraege(const QList<LetzterLogger>& liste) {
    // Turns found loggers into "address:label|label" strings, for example "2:Supply|Return|Room",
    // or "2:" for a logger with no labels.
    QStringList r;
    for (const LetzterLogger& l : liste)
        r << QString::number(l.Adresse) + u':' + l.Labels.join(u'|');
    return r;
}

// A simulated clock for every scenario. bus() puts it in front of each scenario's own members.
const QByteArray kUhr = R"("uhr":{"simuliert":true,"start":"2026-12-01T08:00:00"})";

// Wraps JSON members into one object. A fragment that adds members in front of another must end in
// its own comma.
QByteArray bus(const QByteArray& rest) {
    return "{" + kUhr + "," + rest + "}";
}

// Loggers at addresses 1, 2 and 4 (a gap at 3).
const QByteArray kLuecke = R"("logger":[
    {"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"Cold store"}]},
    {"id":"01200002","adresse":2,"kanaele":[{"bezeichner":"Freezer"}]},
    {"id":"38100004","adresse":4,"kanaele":[{"bezeichner":"Interface"}]}])";

} // namespace

// fx is set up again before each test and torn down after it, so each test gets a fresh settings
// folder, global state and window tables.
class TestSuche : public QObject {
    Q_OBJECT
    BusDialogFixture fx;

    // Runs one search the way "New Search" does and returns the dialog for inspection.
    std::unique_ptr<frm_LoggerOeffnen> suchen(bool schnell = true) {
        // The dialog stores its results under connection "Test", where LetzteLoggerLesen reads
        // them back.
        auto d = std::make_unique<frm_LoggerOeffnen>(QStringLiteral("Test"));
        d->chk_Fast()->setChecked(schnell);
        // verbinden() sets FernverbindungOffen for a dial-up scenario, which selects the remote
        // search.
        if (G.FernverbindungOffen)
            d->NeueSucheRemote();
        else
            d->NeueSucheLocal();
        return d;
    }

private slots:
    // Registers the simulator once; connecting opens it per test.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    void init() { fx.einrichten(); }
    void cleanup() { fx.aufraeumen(); }

    // umsetzer is the converter type passed to verbinden(), fern chooses dial-up, and schnell
    // ticks fast search. antworten are queued answers to questions, in order.
    void suche_data() {
        QTest::addColumn<QByteArray>("szenario");
        QTest::addColumn<int>("umsetzer");
        QTest::addColumn<bool>("fern");
        QTest::addColumn<bool>("schnell");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QStringList>("erwartet");
        QTest::addColumn<QList<int>>("texte"); // messages shown, by the text they start with

        // The scan passes the silent address 3 and still finds 4.
        QTest::newRow("SX2000 scans 1 to 9")
            << bus(kLuecke) << 0 << false << true << QList<int>{}
            << QStringList{"1:Cold store", "2:Freezer", "4:Interface"} << QList<int>{};
        // Over the telephone line the scan stops at the silent address 3, so 4 is never reached.
        QTest::newRow("dial-up stops at the first silent address")
            << bus(R"("modem":{},)" + kLuecke) << 0 << true << true << QList<int>{}
            << QStringList{"1:Cold store", "2:Freezer"} << QList<int>{};
        // One module with three channels gives a single entry with its three labels.
        QTest::newRow("three channels listed once")
            << bus(R"("logger":[{"id":"01210001","adresse":2,
                 "kanaele":[{"bezeichner":"Supply"},{"bezeichner":"Return"},{"bezeichner":"Room"}]}])")
            << 1 << false << true << QList<int>{} << QStringList{"2:Supply|Return|Room"} << QList<int>{};
        QTest::newRow("channels at scattered addresses")
            << bus(R"("logger":[{"id":"01210009","adresse":3,"kanalAdressen":[3,7],
                 "kanaele":[{"bezeichner":"In"},{"bezeichner":"Out"}]}])")
            << 0 << false << true << QList<int>{} << QStringList{"3:In|Out"} << QList<int>{};
        // A channel without a label is listed as "---".
        QTest::newRow("label not offered")
            << bus(R"("logger":[{"id":"01200001","adresse":1,"kanaele":[{"bezeichner":null},{"bezeichner":"B"}]}])")
            << 1 << false << true << QList<int>{} << QStringList{"1:---|B"} << QList<int>{};
        // A family-23 module alone yields no entry and message 750.
        QTest::newRow("family 23 alone") << bus(R"("module":[{"id":"02300001","adresse":1}])") << 0 << false
                                         << true << QList<int>{} << QStringList{} << QList<int>{750};
        QTest::newRow("family 23 counted, not listed")
            << bus(R"("module":[{"id":"02300001","adresse":1}],"logger":[{"id":"01200005","adresse":2}])")
            << 1 << false << true << QList<int>{} << QStringList{"2:"} << QList<int>{};
        // A module of another family is skipped, and only the logger at address 2 is listed.
        QTest::newRow("other families ignored")
            << bus(R"("logger":[{"id":"01320001","adresse":1},{"id":"01200002","adresse":2}])") << 1 << false
            << true << QList<int>{} << QStringList{"2:"} << QList<int>{};
        // Two loggers share address 5. Yes renumbers them 1 and 2 in their order in the scenario.
        QTest::newRow("SX3000 collision, Yes assigns 1..n")
            << bus(R"("logger":[{"id":"01200001","adresse":5,"kanaele":[{"bezeichner":"A"}]},
                                {"id":"01200002","adresse":5,"kanaele":[{"bezeichner":"B"}]}])")
            << 1 << false << true << QList<int>{ID_YES} << QStringList{"1:A", "2:B"} << QList<int>{787};
        QTest::newRow("SX3000 collision, No and nothing else on the bus")
            << bus(R"("logger":[{"id":"01200001","adresse":5},{"id":"01200002","adresse":5}])") << 1 << false
            << true << QList<int>{ID_NO} << QStringList{} << QList<int>{787};
        // Declining the new addresses leaves out only what shares an address.
        QTest::newRow("SX3000 collision, No keeps the logger alone on its address")
            << bus(R"("logger":[{"id":"01200001","adresse":5},{"id":"01200002","adresse":5},
                                {"id":"01200003","adresse":2,"kanaele":[{"bezeichner":"C"}]}])")
            << 1 << false << true << QList<int>{ID_NO} << QStringList{"2:C"} << QList<int>{787};
        QTest::newRow("SX3000 collision, No leaves out a logger whose second channel collides")
            << bus(R"("logger":[{"id":"01210001","adresse":5,"kanalAdressen":[5,6],"kanaele":[{"bezeichner":"A1"},{"bezeichner":"A2"}]},
                                {"id":"01200007","adresse":6},
                                {"id":"01200003","adresse":2,"kanaele":[{"bezeichner":"C"}]}])")
            << 1 << false << true << QList<int>{ID_NO} << QStringList{"2:C"} << QList<int>{787};
        // Factory address 0 with fast search off: a multi-channel logger gets question 786, and
        // single-channel loggers get question 785 in the next row.
        QTest::newRow("factory addresses 0, multi-channel")
            << bus(R"("logger":[{"id":"01210001","adresse":0,"kanalAdressen":[0,0],"kanaele":[{"bezeichner":"X"},{"bezeichner":"Y"}]}])")
            << 1 << false << false << QList<int>{ID_YES} << QStringList{"1:X|Y"} << QList<int>{786};
        QTest::newRow("factory addresses 0, single channels")
            << bus(R"("logger":[{"id":"01200001","adresse":0},{"id":"01200002","adresse":0}])") << 1 << false
            << false << QList<int>{ID_YES} << QStringList{"1:", "2:"} << QList<int>{785};
        // With converter 5 a collision leads straight to initialisation, without any question, and
        // numbers the loggers 1 and 2.
        QTest::newRow("generic converter: collision leads to system initialisation")
            << bus(R"("logger":[{"id":"01200007","adresse":3},{"id":"01200003","adresse":3}])") << 5 << false
            << true << QList<int>{} << QStringList{"1:", "2:"} << QList<int>{};
        // The initialisation lasts 20 simulated seconds, and its message 746 is answered with OK.
        QTest::newRow("SX2000 collision, initialisation finishes")
            << bus(R"("sx2000":{"initSekunden":20},"logger":[{"id":"01200009","adresse":3},{"id":"01200001","adresse":3}])")
            << 0 << false << true << QList<int>{ID_OK} << QStringList{"1:", "2:"} << QList<int>{746};
        QTest::newRow("SX2000 cannot initialise")
            << bus(R"("sx2000":{"faehigkeit":8},"logger":[{"id":"01200009","adresse":3},{"id":"01200001","adresse":3}])")
            << 0 << false << true << QList<int>{} << QStringList{} << QList<int>{745};
        // The scenario's converter differs from the connection's type, so nothing is listed and
        // message 747 is shown.
        QTest::newRow("SX3000 found on an SX2000 connection")
            << bus(R"("umsetzer":1,)" + kLuecke) << 0 << false << true << QList<int>{} << QStringList{}
            << QList<int>{747};
        QTest::newRow("no SX3000 on an SX3000 connection")
            << bus(R"("umsetzer":9,)" + kLuecke) << 1 << false << true << QList<int>{} << QStringList{}
            << QList<int>{748};
        QTest::newRow("only unknown modules on a dial-up line")
            << bus(R"("modem":{},"logger":[{"id":"01320001","adresse":1}])") << 1 << true << true
            << QList<int>{} << QStringList{} << QList<int>{750};
        QTest::newRow("dial-up collision, Yes moves every module")
            << bus(R"("modem":{},"logger":[{"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"A"}]},
                 {"id":"01200002","adresse":1,"kanaele":[{"bezeichner":"B"}]},
                 {"id":"01200003","adresse":2,"kanaele":[{"bezeichner":"C"}]}])")
            << 1 << true << true << QList<int>{ID_YES} << QStringList{"1:A", "2:B", "3:C"} << QList<int>{787};
        // With converter 5 the renumbering gives B, formerly at 1, address 1, then A and C from
        // address 2 in scenario order.
        QTest::newRow("dial-up collision, generic converter")
            << bus(R"("modem":{},"logger":[{"id":"01200001","adresse":2,"kanaele":[{"bezeichner":"A"}]},
                 {"id":"01200002","adresse":1,"kanaele":[{"bezeichner":"B"}]},
                 {"id":"01200003","adresse":2,"kanaele":[{"bezeichner":"C"}]}])")
            << 5 << true << true << QList<int>{ID_YES} << QStringList{"1:B", "2:A", "3:C"} << QList<int>{787};
        QTest::newRow("dial-up collision, No")
            << bus(R"("modem":{},"logger":[{"id":"01200001","adresse":1},{"id":"01200002","adresse":1}])") << 1
            << true << true << QList<int>{ID_NO} << QStringList{} << QList<int>{787};
        QTest::newRow("dial-up collision, No keeps the logger behind it")
            << bus(R"("modem":{},"logger":[{"id":"01200001","adresse":1},{"id":"01200002","adresse":1},
                 {"id":"01200003","adresse":2,"kanaele":[{"bezeichner":"C"}]}])")
            << 1 << true << true << QList<int>{ID_NO} << QStringList{"2:C"} << QList<int>{787};
        // Cancelling the initialisation keeps the logger that did not collide.
        QTest::newRow("SX2000 collision, Cancel keeps the others")
            << bus(R"("sx2000":{"initSekunden":20},"logger":[{"id":"01200009","adresse":3},{"id":"01200001","adresse":3},
                 {"id":"01200004","adresse":1,"kanaele":[{"bezeichner":"D"}]}])")
            << 0 << false << true << QList<int>{ID_CANCEL} << QStringList{"1:D"} << QList<int>{746};
        QTest::newRow("SXW2 over a telephone line is woken first")
            << bus(R"("modem":{},"sxw2":{"weckversuche":4},"logger":[{"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"A"}]},
                 {"id":"01200002","adresse":2,"kanaele":[{"bezeichner":"B"}]}])")
            << 6 << true << true << QList<int>{} << QStringList{"1:A", "2:B"} << QList<int>{};
        // Initialisation numbers all ten loggers 1 to 10, past the 9 of a plain scan.
        QTest::newRow("SX2000 initialisation numbers ten loggers")
            << bus(R"("logger":[{"id":"01200001","adresse":3},{"id":"01200002","adresse":3},
                 {"id":"01200003","adresse":1},{"id":"01200004","adresse":2},{"id":"01200005","adresse":4},
                 {"id":"01200006","adresse":5},{"id":"01200007","adresse":6},{"id":"01200008","adresse":7},
                 {"id":"01200009","adresse":8},{"id":"01200010","adresse":9}])")
            << 0 << false << true << QList<int>{ID_OK}
            << QStringList{"1:", "2:", "3:", "4:", "5:", "6:", "7:", "8:", "9:", "10:"} << QList<int>{746};
        // The scan goes on past 9 while addresses answer. 11 is silent, so 12 is never asked.
        QTest::newRow("SX2000 scan goes on past 9 while addresses answer")
            << bus(R"("logger":[{"id":"01200001","adresse":8},{"id":"01200002","adresse":9},
                 {"id":"01200003","adresse":10},{"id":"01200004","adresse":12}])")
            << 0 << false << true << QList<int>{} << QStringList{"8:", "9:", "10:"} << QList<int>{};
        // Three fault codes during the presence check, one per converter kind, each shown as
        // message 1252.
        QTest::newRow("line fault on the presence check, SX2000")
            << bus(R"("fehler":{"sx3000Pruefung":-22},)" + kLuecke) << 0 << false << true << QList<int>{}
            << QStringList{} << QList<int>{1252};
        QTest::newRow("line fault on the presence check, SX3000")
            << bus(R"("fehler":{"sx3000Pruefung":-20},)" + kLuecke) << 1 << false << true << QList<int>{}
            << QStringList{} << QList<int>{1252};
        QTest::newRow("line fault on the presence check, generic full search")
            << bus(R"("fehler":{"sx3000Pruefung":-21},)" + kLuecke) << 5 << false << false << QList<int>{}
            << QStringList{} << QList<int>{1252};
        // Yes gives the factory-fresh module address 1 and moves the old one to 2.
        QTest::newRow("factory-fresh module alone at address 0, Yes")
            << bus(R"("logger":[{"id":"01200007","adresse":0,"kanaele":[{"bezeichner":"New"}]},
                 {"id":"01200001","adresse":1,"kanaele":[{"bezeichner":"Old"}]}])")
            << 1 << false << false << QList<int>{ID_YES} << QStringList{"1:New", "2:Old"} << QList<int>{785};
        QTest::newRow("factory-fresh module alone at address 0, No")
            << bus(R"("logger":[{"id":"01200007","adresse":0},{"id":"01200001","adresse":1}])") << 1 << false
            << false << QList<int>{ID_NO} << QStringList{"1:"} << QList<int>{785};
        // A silent dial-up line: OK on message 750, then No on question 733.
        QTest::newRow("nothing on a dial-up line, SX3000")
            << bus(R"("modem":{})") << 1 << true << true << QList<int>{ID_OK, ID_NO} << QStringList{}
            << QList<int>{750, 733};
    }
    void suche() {
        QFETCH(QByteArray, szenario);
        QFETCH(int, umsetzer);
        QFETCH(bool, fern);
        QFETCH(bool, schnell);
        QFETCH(QList<int>, antworten);
        QFETCH(QStringList, erwartet);
        QFETCH(QList<int>, texte);
        // verbinden() returns 0 when the port opened.
        QCOMPARE(fx.verbinden(szenario, umsetzer, fern), 0);
        for (int a : antworten)
            fx.meldungen->antwortQueue << a;
        auto d = suchen(schnell);
        QCOMPARE(eintraege(d->Liste), erwartet);
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, texte, fehler), qPrintable(fehler));
        // The list control has as many lines as the dialog's list has entries.
        QCOMPARE(d->cl_Logger()->Anzahl(), int(erwartet.size()));
        if (fern) QVERIFY(G.FernverbindungOffen); // a search never drops the line unasked
        // OK can be pressed only when something was found.
        QCOMPARE(d->btn_OK()->isEnabled(), !erwartet.isEmpty());
        // a successful search is kept for this connection, a failed one leaves the old list
        QList<LetzterLogger> gespeichert;
        // LetzteLoggerLesen returns the stored count, or -1 when nothing is stored. The settings
        // folder is fresh for each test, so a failed search leaves -1.
        QCOMPARE(LetzteLoggerLesen(QStringLiteral("Test"), gespeichert),
                 erwartet.isEmpty() ? -1 : int(erwartet.size()));
        if (!erwartet.isEmpty()) {
            QCOMPARE(eintraege(gespeichert), erwartet);
            // A list line shows the id text, a space and the type name, which is never empty.
            QCOMPARE(d->cl_Logger()->Text(1), IdText(d->Liste[0].ID) + u' ' + d->Liste[0].Typ);
            QVERIFY(!d->Liste[0].Typ.isEmpty());
        }
    }

    // A full search that renumbers the modules asks first while device windows are open, and
    // goes ahead only when every one of them closed: none may stay on an address that then
    // belongs to another logger.
    void umadressierenMitOffenenFenstern_data() {
        QTest::addColumn<int>("umsetzer");
        QTest::addColumn<bool>("schnell");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<bool>("verweigert"); // the window keeps itself open (unsaved data)
        QTest::addColumn<QList<int>>("texte");
        QTest::addColumn<bool>("umadressiert");
        // 01200005 at 1 and 01200001 at 2: an initialisation numbers them the other way round.
        QTest::newRow("full search, Yes") << 5 << false << QList<int>{ID_YES} << false << QList<int>{1250} << true;
        QTest::newRow("full search, No") << 5 << false << QList<int>{ID_NO} << false << QList<int>{1250} << false;
        QTest::newRow("full search, window stays")
            << 5 << false << QList<int>{ID_YES} << true << QList<int>{1250, 1251} << false;
        QTest::newRow("fast search collision, window stays")
            << 1 << true << QList<int>{ID_YES} << true << QList<int>{787, 1251} << false;
        QTest::newRow("SX2000 initialisation, window stays")
            << 0 << true << QList<int>{ID_OK} << true << QList<int>{746, 1251} << false;
    }
    void umadressierenMitOffenenFenstern() {
        QFETCH(int, umsetzer);
        QFETCH(bool, schnell);
        QFETCH(QList<int>, antworten);
        QFETCH(bool, verweigert);
        QFETCH(QList<int>, texte);
        QFETCH(bool, umadressiert);
        // the two at address 2 collide for the converters that need a collision to renumber
        const QByteArray module = umsetzer == 5 ? R"("logger":[{"id":"01200005","adresse":1},{"id":"01200001","adresse":2}])"
                                                : R"("logger":[{"id":"01200005","adresse":1},{"id":"01200001","adresse":2},
                                                               {"id":"01200003","adresse":2}])";
        QCOMPARE(fx.verbinden(bus(module), umsetzer), 0);
        // A device window on address 1 for logger 0x01200005, so renumbering would hand its
        // address to another logger.
        const int slot = NeuesLoggerfenster(IdText(0x01200005), 1, 0);
        fx.fenster[slot]->schliessenVerweigern = verweigert;
        for (int a : antworten)
            fx.meldungen->antwortQueue << a;
        auto d = suchen(schnell);
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, texte, fehler), qPrintable(fehler));
        // The question asked before renumbering offers Yes and No with the question icon.
        if (texte.first() == 1250) QCOMPARE(fx.meldungen->gezeigt[0].knoepfe, MB_YESNO + MB_ICONQUESTION);
        // Renumbering happens only once every device window has closed, so open windows mean
        // nothing was renumbered.
        QCOMPARE(fx.offeneGeraete().isEmpty(), umadressiert);
        // Not renumbered: a full search found nothing it may use; after a collision the logger alone
        // on its address (the one whose window stays) is still listed.
        if (umadressiert)
            QVERIFY(!d->Liste.isEmpty());
        else
            QCOMPARE(eintraege(d->Liste), umsetzer == 5 ? QStringList{} : QStringList{"1:"});
        // whatever window is still open talks to the logger it was opened for
        qint32 id = 0;
        qint16 k = 0;
        double w = 0;
        // Command 12 reads back the identity at an address. A window left open on 1 must still
        // find 0x01200005 there.
        QCOMPARE(BusBefehl(1, 12, k, w, id), 0);
        QCOMPARE(quint32(id), umadressiert ? 0x01200001u : 0x01200005u);
    }

    // Without device windows nothing is asked: the search renumbers as before.
    void vollsucheOhneFensterFragtNicht() {
        // Converter 5, full search, no windows: no question, and the loggers are renumbered so
        // that 0x01200001 moves from address 2 to 1.
        QCOMPARE(fx.verbinden(bus(R"("logger":[{"id":"01200005","adresse":1},{"id":"01200001","adresse":2}])"), 5), 0);
        auto d = suchen(false);
        QVERIFY(fx.meldungen->gezeigt.isEmpty());
        QCOMPARE(eintraege(d->Liste), (QStringList{"1:", "2:"}));
        QCOMPARE(d->Liste[0].ID, 0x01200001);
    }

    // A fault of the line during the presence check is told as what it is.
    void pruefungsFehlerText() {
        // Fault -22 during the presence check on an SX2000 connection.
        QCOMPARE(fx.verbinden(bus(R"("fehler":{"sx3000Pruefung":-22},)" + kLuecke), 0), 0);
        auto d = suchen();
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        // The message is 1252, the bus error text for -22 and texts 751 to 754, one per line.
        QCOMPARE(fx.meldungen->gezeigt[0].text, LeseText(1252) + u'\n' + BusFehlertext(-22) + u'\n' + LeseText(751) +
                                                    u'\n' + LeseText(752) + u'\n' + LeseText(753) + u'\n' +
                                                    LeseText(754));
        QVERIFY(!fx.meldungen->gezeigt[0].text.contains(LeseText(747)));
        // the same fault in the OK pass opens nothing
        fx.bus().umsetzer.pruefungFehler = 0;
        fx.meldungen->gezeigt.clear();
        auto e = suchen();
        QCOMPARE(e->Liste.size(), 3);
        fx.bus().umsetzer.pruefungFehler = -20;
        e->btn_OK_Click();
        QString fehler;
        // OK's own presence check fails as well: message 1252, no window and Cancelled set.
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, {1252}, fehler), qPrintable(fehler));
        QVERIFY(fx.offeneGeraete().isEmpty());
        QVERIFY(e->Cancelled);
    }

    // The only logger of the list was swapped: the new one opens under its own type.
    void getauschterLoggerBekommtSeinenTyp() {
        QCOMPARE(fx.verbinden(bus(R"("logger":[{"id":"01200001","adresse":1}])"), 1), 0);
        auto d = suchen();
        QCOMPARE(d->Liste.size(), 1);
        // After the search, every module gets an id of another type, so OK finds a different
        // logger at the listed address.
        for (sim::BusModul& m : fx.bus().module)
            m.id = 0x38100004;
        QVERIFY(GeraetetypText(0x38100004) != GeraetetypText(0x01200001));
        d->btn_OK_Click();
        const QMap<int, int> offen = fx.offeneGeraete();
        QCOMPARE(offen.size(), 1);
        // The window's title comes from the new id, not from the type stored by the search.
        QCOMPARE(fx.fenster[offen.firstKey()]->windowTitle(), IdText(0x38100004) + u' ' + GeraetetypText(0x38100004));
        QList<LetzterLogger> gespeichert;
        LetzteLoggerLesen(QStringLiteral("Test"), gespeichert);
        // The stored list is updated with the new id and type.
        QCOMPARE(gespeichert[0].ID, 0x38100004);
        QCOMPARE(gespeichert[0].Typ, GeraetetypText(0x38100004));
    }

    void stilleLeitungWirdAufgelegt() {
        QCOMPARE(fx.verbinden(bus(R"("modem":{})"), 0, true), 0);
        // OK on 750, then Yes on 733, which hangs up.
        fx.meldungen->antwortQueue << ID_OK << ID_YES;
        auto d = suchen();
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, {750, 733}, fehler), qPrintable(fehler));
        QVERIFY(fx.meldungen->gezeigt[0].text.endsWith(LeseText(755))); // SX2000: was it initialised?
        // After Yes the line is released and the dialog closes as rejected.
        QVERIFY(!G.FernverbindungOffen && !G.SchnittstelleBelegt);
        QVERIFY(d->Cancelled);
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }

    void kollisionsfrageNenntAdresse() {
        QCOMPARE(fx.verbinden(bus(R"("logger":[{"id":"01200001","adresse":5},{"id":"01200002","adresse":5},
                                                 {"id":"01200003","adresse":9}])"),
                              1),
                 0);
        // Yes renumbers the two modules that share address 5, along with the one at 9.
        fx.meldungen->antwortQueue << ID_YES;
        auto d = suchen();
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);
        // The question puts the shared address between texts 787 and 788, followed by 789 and 790
        // on separate lines.
        QCOMPARE(fx.meldungen->gezeigt[0].text,
                 LeseText(787) + u'5' + LeseText(788) + u'\n' + LeseText(789) + u'\n' + LeseText(790));
        QCOMPARE(fx.meldungen->gezeigt[0].knoepfe, MB_YESNO + MB_ICONINFORMATION);
        // the modules really moved: each identity answers at its new address
        for (int a = 1; a <= 3; ++a) {
            qint32 id = 0;
            qint16 k = 0;
            double w = 0;
            QCOMPARE(BusBefehl(a, 12, k, w, id), 0);
            QCOMPARE(quint32(id), 0x01200000u + quint32(a));
        }
        QCOMPARE(eintraege(d->Liste), (QStringList{"1:", "2:", "3:"}));
    }

    void sx2000InitialisierungZeitlimit() {
        // The initialisation would take far longer than the program waits, so OK on 746 is
        // followed by the critical message 749.
        QCOMPARE(fx.verbinden(bus(R"("sx2000":{"initSekunden":100000},
                    "logger":[{"id":"01200009","adresse":3},{"id":"01200001","adresse":3}])"),
                              0),
                 0);
        fx.meldungen->antwortQueue << ID_OK;
        auto d = suchen();
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, {746, 749}, fehler), qPrintable(fehler));
        QCOMPARE(fx.meldungen->gezeigt[1].knoepfe, int(MB_ICONCRITICAL));
        // five minutes of the bus clock, asked every half second
        QVERIFY2(fx.uhrMs > 300000 && fx.uhrMs <= 301000, qPrintable(QString::number(fx.uhrMs)));
        QVERIFY(d->Liste.isEmpty());
        QCOMPARE(d->LoggerAnzahl, 0);
    }

    void initialisierungSchliesstGeraetefenster() {
        QCOMPARE(
            fx.verbinden(bus(R"("logger":[{"id":"01200009","adresse":3},{"id":"01200001","adresse":3}])"), 0),
            0);
        // A window already open on address 3, where the two loggers collide.
        NeuesLoggerfenster(QStringLiteral("old"), 3, 0);
        QCOMPARE(fx.offeneGeraete().size(), 1);
        fx.meldungen->antwortQueue << ID_OK;
        auto d = suchen();
        QCOMPARE(d->Liste.size(), 2);
        // After OK the initialisation has closed it, and both loggers are listed.
        QCOMPARE(fx.offeneGeraete().size(), 0);
    }

    void sucheHaeltAbfrageAn() {
        // device windows are polled by the main timer; while a search talks to the bus they wait
        QCOMPARE(fx.verbinden(bus(kLuecke), 0), 0);
        suchen(); // from now on the connection has a stored list: opening the dialog pauses nothing
        frm_LoggerOeffnen d(QStringLiteral("Test"));
        QVERIFY(!G.PauseVerbinden);
        int gesendet = 0, pausiert = 0;
        // Wraps the transmit function to count every call and those made while polling is paused.
        // All of them must fall in the pause.
        auto echt = Bibliothek().SXTransmit;
        Bibliothek().SXTransmit = [&](int a, int c, qint16& k, double& w, qint32& z) {
            ++gesendet;
            pausiert += G.PollingPausiert();
            return echt(a, c, k, w, z);
        };
        d.NeueSucheLocal();
        QVERIFY(gesendet > 9);
        QCOMPARE(pausiert, gesendet);
        // The pause during a search is not the connection pause.
        QVERIFY(!G.PauseVerbinden);
    }

    void gespeicherteListeOhneSuche() {
        QCOMPARE(fx.verbinden(bus(kLuecke), 0), 0);
        suchen();
        const qint64 anfragen = fx.bus().anfragen();
        frm_LoggerOeffnen d(QStringLiteral("Test"));
        d.Aktivieren();
        // The request count of the simulated bus is unchanged, and LoggerAnzahl comes from the
        // stored list.
        QCOMPARE(fx.bus().anfragen(), anfragen); // shown from the settings, the bus is not asked
        QCOMPARE(d.LoggerAnzahl, 3);
        QCOMPARE(d.cl_Logger()->Anzahl(), 3);
        QCOMPARE(d.cl_Logger()->Bezeichner(3), QStringList{"Interface"});
        QVERIFY(!G.PauseVerbinden);
        // another connection has no list yet: the dialog searches and pauses the polling meanwhile
        frm_LoggerOeffnen neu(QStringLiteral("Other"));
        // LoggerAnzahl -1 marks no stored list. Such a dialog sets PauseVerbinden and searches.
        QCOMPARE(neu.LoggerAnzahl, -1);
        QVERIFY(G.PauseVerbinden);
    }

    void okOeffnetAngehakte() {
        QCOMPARE(fx.verbinden(bus(R"("logger":[{"id":"01200001","adresse":1},
            {"id":"01210001","adresse":2,"kanaele":[{"bezeichner":"A"},{"bezeichner":"B"},{"bezeichner":"C"}]},
            {"id":"01200005","adresse":5}])"),
                              1),
                 0);
        auto d = suchen();
        QCOMPARE(d->Liste.size(), 3);
        d->cl_Logger()->setMarkiert(3, false);
        d->btn_OK_Click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        const QMap<int, int> offen = fx.offeneGeraete();
        QCOMPARE(offen.values(), (QList<int>{1, 2}));
        const int slot = offen.key(2);
        // The window on address 2 holds the three-channel logger and is titled with its type.
        QCOMPARE(fx.fenster[slot]->windowTitle(), IdText(0x01210001) + u' ' + GeraetetypText(0x01210001));
        QVERIFY(G.SchnittstelleBelegt);
        // the ticks are kept with the list
        QList<LetzterLogger> gespeichert;
        LetzteLoggerLesen(QStringLiteral("Test"), gespeichert);
        QCOMPARE(gespeichert[0].Checked, true);
        QCOMPARE(gespeichert[2].Checked, false);
        // OK again with a window already open for a ticked address opens no second one
        d->btn_OK_Click();
        QCOMPARE(fx.offeneGeraete().size(), 2);
        // a second search leaves the loggers with open windows unticked
        d->btn_Suchen_Click();
        QCOMPARE(d->Liste.size(), 3);
        for (int i = 1; i <= 3; ++i)
            QCOMPARE(d->cl_Logger()->Markiert(i), fx.offeneGeraete().key(d->Liste[i - 1].Adresse) == 0);
        // Destroys the dialog before the windows close, so only the windows still hold the
        // connection.
        d.reset();
        // closing the device windows frees their slots; then nothing uses the connection
        for (int s : offen.keys())
            delete fx.fenster[s];
        QCOMPARE(fx.offeneGeraete().size(), 0);
        QVERIFY(Fenstertabellen::instanz().loggerFrei(slot));
        // With no window and no dialog left, the check closes the connection and the simulator
        // goes away.
        CheckSchnittstelle();
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(!sentrax::TestSimulator());
    }

    // What a declined re-addressing keeps listed can be opened: OK opens a window on its address,
    // and the colliding modules are left where they were.
    void neinLaesstUebrigeNutzbar() {
        QCOMPARE(fx.verbinden(bus(R"("logger":[{"id":"01200001","adresse":5},{"id":"01200002","adresse":5},
                                              {"id":"01200003","adresse":2}])"),
                              1),
                 0);
        // No leaves both loggers on address 5 and lists only the one at 2.
        fx.meldungen->antwortQueue << ID_NO;
        auto d = suchen();
        QCOMPARE(eintraege(d->Liste), QStringList{"2:"});
        QVERIFY(d->btn_OK()->isEnabled());
        d->btn_OK_Click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QCOMPARE(fx.offeneGeraete().values(), QList<int>{2});
        // Only the renumbering question is shown. OK itself adds no message.
        QCOMPARE(fx.meldungen->gezeigt.size(), 1);   // the question, nothing after it
        for (const sim::BusModul& m : sentrax::TestSimulator()->module)
            QCOMPARE(int(m.adresse), m.id == 0x01200003 ? 2 : 5);
    }

    void okPrueftJedenLogger_data() {
        // fall says what changes on the bus between search and OK: "tausch" swaps the id at 1,
        // "stumm" silences 1, and otherwise the converter becomes SX3000.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QList<int>>("texte");
        QTest::addColumn<QList<int>>("geoeffnet");
        QTest::addColumn<bool>("wiederGezeigt");
        QTest::newRow("swapped logger")
            << "tausch" << QList<int>{} << QList<int>{840} << QList<int>{4} << false;
        QTest::newRow("logger gone, OK goes on")
            << "stumm" << QList<int>{ID_OK} << QList<int>{729} << QList<int>{4} << false;
        QTest::newRow("logger gone, Cancel back to the list")
            << "stumm" << QList<int>{ID_CANCEL} << QList<int>{729} << QList<int>{} << true;
        QTest::newRow("SX3000 appeared")
            << "sx3000" << QList<int>{} << QList<int>{747} << QList<int>{} << false;
    }
    void okPrueftJedenLogger() {
        QFETCH(QString, fall);
        QFETCH(QList<int>, antworten);
        QFETCH(QList<int>, texte);
        QFETCH(QList<int>, geoeffnet);
        QFETCH(bool, wiederGezeigt);
        QCOMPARE(fx.verbinden(bus(kLuecke), 0), 0);
        auto d = suchen();
        d->show();
        QCOMPARE(d->Liste.size(), 3);
        d->cl_Logger()->setMarkiert(2, false);
        if (fall == u"tausch") {
            for (sim::BusModul& m : fx.bus().module)
                if (m.adresse == 1) m.id = 0x01200099;
        } else if (fall == u"stumm") {
            fx.bus().stummeAdresse(1);
        } else {
            fx.bus().umsetzer.typ = sim::SX3000;
        }
        for (int a : antworten)
            fx.meldungen->antwortQueue << a;
        d->btn_OK_Click();
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, texte, fehler), qPrintable(fehler));
        if (fall == u"tausch")
            QCOMPARE(fx.meldungen->gezeigt[0].text, LeseText(840) + QStringLiteral(" 1 ") + LeseText(841));
        QCOMPARE(fx.offeneGeraete().values(), geoeffnet);
        QCOMPARE(d->isVisible(), wiederGezeigt);
        // Cancelled is set when an SX3000 appears, or when OK goes on past a silent logger, but
        // not when Cancel returns to the list.
        QCOMPARE(d->Cancelled, fall == u"sx3000" || (fall == u"stumm" && !wiederGezeigt));
    }

    void abbrechenSchliesstUnbenutzteVerbindung() {
        QCOMPARE(fx.verbinden(bus(kLuecke), 0), 0);
        auto d = suchen();
        // Cancel with no device window open closes the connection and lifts the connection pause.
        d->btn_Cancel_Click();
        QVERIFY(d->Cancelled);
        QVERIFY(!G.SchnittstelleBelegt);
        QVERIFY(!sentrax::TestSimulator());
        QVERIFY(!G.PauseVerbinden);
    }

    void trennenSchliesstLeitungUndFenster() {
        QCOMPARE(fx.verbinden(bus(R"("modem":{},)" + kLuecke), 0, true), 0);
        auto d = suchen();
        // On a dial-up line the dialog watches the line every 6000 ms.
        QVERIFY(d->tmr_RemotePolling().isActive());
        QCOMPARE(d->tmr_RemotePolling().interval(), 6000);
        d->btn_OK_Click();
        QCOMPARE(fx.offeneGeraete().size(), 3 - 1); // only 1 and 2 are reachable by telephone
        // A second dialog on the open telephone line offers the disconnect button, which hangs up
        // and closes the device windows.
        frm_LoggerOeffnen zwei(QStringLiteral("Test"));
        QVERIFY(!zwei.btn_trennen()->isHidden());
        zwei.btn_trennen_Click();
        QVERIFY(!G.FernverbindungOffen && !G.SchnittstelleBelegt);
        QCOMPARE(fx.offeneGeraete().size(), 0);
    }

    void leitungswache_data() {
        // offen is whether the line and the dialog stay open after one watch tick.
        QTest::addColumn<QString>("fall");
        QTest::addColumn<QList<int>>("antworten");
        QTest::addColumn<QList<int>>("texte");
        QTest::addColumn<bool>("offen");
        QTest::newRow("bus answers") << "gut" << QList<int>{} << QList<int>{} << true;
        QTest::newRow("line lost") << "weg" << QList<int>{} << QList<int>{843} << false;
        QTest::newRow("no modules, keep") << "still" << QList<int>{ID_CANCEL} << QList<int>{842} << true;
        QTest::newRow("no modules, hang up") << "still" << QList<int>{ID_OK} << QList<int>{842} << false;
    }
    void leitungswache() {
        QFETCH(QString, fall);
        QFETCH(QList<int>, antworten);
        QFETCH(QList<int>, texte);
        QFETCH(bool, offen);
        // A dial-up connection with one module at address 1.
        QCOMPARE(fx.verbinden(bus(R"("modem":{},"logger":[{"id":"01200001","adresse":1}])"), 1, true), 0);
        frm_LoggerOeffnen d(QStringLiteral("Test"));
        d.show();
        if (fall == u"weg") fx.bus().verbindungAbbrechenNach(0);
        if (fall == u"still") fx.bus().module.clear(); // every module unplugged, the line stays up
        for (int a : antworten)
            fx.meldungen->antwortQueue << a;
        // Calls the watch slot directly instead of waiting six seconds for the timer.
        d.tmr_RemotePolling_Timer();
        QString fehler;
        QVERIFY2(MeldungenBeginnenMit(fx.meldungen->gezeigt, texte, fehler), qPrintable(fehler));
        QCOMPARE(G.FernverbindungOffen, offen);
        // The dialog is hidden when the watch closes the line.
        QCOMPARE(d.isVisible(), offen);
    }
};

// Creates the QApplication and runs the slots. init() and cleanup() wrap every test and every data
// row.
QTEST_MAIN(TestSuche)
#include "test_suche.moc"
