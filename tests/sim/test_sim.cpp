// The simulated devices through the library, as the program sees them: the recording state machine
// over simulated days, stop-when-full and ring memory, read offsets and windows, refusals (-38) and
// adaptations (-44), several recordings, loggers without clock, converter behaviour (SX2000
// initialisation, SXW2 wake-up, cable) and faults.

#include "sentrax/SimFixture.h"

#include "protocol/Status.h"
#include "sim/Szenario.h"

#include <QTest>
#include <array>
#include <cmath>

using namespace sentrax;

namespace {
// Seconds in a day; the logger times read back with 231 and 233 are day counts, so expected
// seconds are divided by this before comparing.
constexpr double kTag = 86400;

// Builds a scenario with a simulated clock and one logger at address 1; felder is spliced in after
// the address and must hold at least one field, since an empty one leaves two commas in a row, and
// the default channel "{}" gives one channel with default settings.
QByteArray einLogger(const QByteArray& felder, const QByteArray& kanal = "{}") {
    return R"({"uhr":{"simuliert":true,"start":"2026-12-01T00:00:00"},"logger":[{"id":"01200001","adresse":1,)" + felder +
           R"(,"kanaele":[)" + kanal + "]}]}";
}

// Reads n values of the channel at `adresse` from start index s (one block).
QList<double> block(int adresse, int s, int n, int* status = nullptr) {
    // One block holds at most 255 values; p[0] carries the start index in and the values come back
    // over it.
    std::array<double, 255> p{};
    p[0] = s;
    // z goes in as the number wanted and comes back as the number delivered, which may be fewer at
    // the end of the data.
    qint32 z = n;
    qint16 k = 0;
    const int r = SXTransmit(adresse, 224, k, std::span<double>(p.data(), size_t(n)), z);
    if (status) *status = r;
    // A negative status yields an empty list, so callers that care must pass status to tell a
    // refusal from no data.
    return r < 0 ? QList<double>() : QList<double>(p.begin(), p.begin() + z);
}
} // namespace

// Each test opens its own SimFixture and talks to the simulated bus through Senden and SXTransmit,
// reading the simulator's state directly for the expected values.
class TestSim : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test function.
    void initTestCase() { sentrax::SimulatorRegistrieren(); }
    // Start at a time, at once, on no alarm, on an external signal: waiting states until the
    // condition holds, then recording with records at start + i * cycle.
    void startBedingungen_data() {
        QTest::addColumn<int>("aktion");
        QTest::addColumn<int>("minuten");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("signal");
        // minuten goes out as the value of command 227 and aktion as its number; the first row has
        // no delay, alarm or signal and so skips the waiting branch.
        QTest::newRow("sofort") << 6 << 0 << false << false;
        QTest::newRow("in 90 min") << 6 << 90 << false << false;
        QTest::newRow("kein alarm") << 2 << 30 << true << false;
        QTest::newRow("extern") << 4 << 0 << false << true;
    }
    void startBedingungen() {
        QFETCH(int, aktion);
        QFETCH(int, minuten);
        QFETCH(bool, alarm);
        QFETCH(bool, signal);
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":60,"alarm":)" + QByteArray(alarm ? "true" : "false"))), 0);
        sim::Logger& l = *f.bus().loggerMitId(0x01200001);
        // The logger's time before the start, the reference for the planned start and for the
        // alarm case.
        const double t0 = l.jetzt();
        QCOMPARE(Senden(1, 227, minuten, aktion).status, 0);
        if (minuten > 0 || alarm || signal) {
            Befehl z = Senden(1, 229);
            // While waiting, the state read with 229 equals the action that was sent.
            QCOMPARE(z.zahl, aktion);
            // The planned start as a day count: for the 90-minute row, t0 plus 5400 s, divided by
            // 86400.
            if (minuten > 0) QCOMPARE(Senden(1, 231).wert, (t0 + minuten * 60) / kTag);
            // a second start while waiting is refused
            QCOMPARE(Senden(1, 227, 0, 6).status, int(NichtAngeboten));
            // Ten minutes past the planned start, so a row waiting only on time must be recording
            // by now.
            f.bus().uhr.vorstellen(minuten * 60 + 600);
            QCOMPARE(Senden(1, 229).zahl, (alarm || signal) ? aktion : 1);
            if (alarm) l.alarm = false;
            if (signal) l.externesSignal = l.jetzt() - 300;
        }
        QCOMPARE(Senden(1, 229).zahl, 1);
        // The first record of the newest recording marks when recording began.
        const double beginn = l.aufzeichnungen.last().erster;
        // waiting for the alarm to clear: the recording begins when it cleared, not at the start time
        if (alarm) QVERIFY(beginn >= t0 + minuten * 60 + 600);
        if (signal) QCOMPARE(beginn, *l.externesSignal);
        f.bus().uhr.vorstellen(2 * kTag);
        const qint32 n = Senden(1, 228).zahl;
        // A record is written at the start itself, so after two days at a 60 s cycle the "sofort"
        // row counts 172800 / 60 + 1 = 2881.
        QCOMPARE(qint64(n), qint64(std::floor((l.jetzt() - beginn) / 60)) + 1);
        QCOMPARE(Senden(1, 231).wert, (beginn + (n - 1) * 60.0) / kTag);
        QCOMPARE(Senden(1, 227, 0, 0).status, 0);
        QCOMPARE(Senden(1, 229).zahl, 0);
        QCOMPARE(Senden(1, 228).zahl, n);   // a logger with clock keeps its data until cleared
        // Action 7 empties the memory, after which the count drops to 0.
        QCOMPARE(Senden(1, 227, 0, 7).status, 0);
        QCOMPARE(Senden(1, 228).zahl, 0);
    }

    // Stop-when-full halts at the memory size; a ring keeps the newest records and the read
    // offset and window address the ring correctly after it wrapped.
    void speicherVoll_data() {
        QTest::addColumn<bool>("ring");
        QTest::newRow("stop wenn voll") << false;
        QTest::newRow("ring") << true;
    }
    void speicherVoll() {
        QFETCH(bool, ring);
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":60,"speicher":1000,"ring":)" + QByteArray(ring ? "true" : "false"))), 0);
        // Command 32 with value 49 reads back the ring setting: 1 for ring, 0 for stop-when-full.
        QCOMPARE(Senden(1, 32, 49).zahl, ring ? 1 : 0);
        QCOMPARE(Senden(1, 227, 0, 6).status, 0);
        // 259200 s at a 60 s cycle are 4320 intervals, plus the record at the start.
        f.bus().uhr.vorstellen(3 * kTag);   // 4321 records written
        const sim::Logger& l = *f.bus().loggerMitId(0x01200001);
        QCOMPARE(Senden(1, 228).zahl, 1000);
        // The ring keeps recording (state 1) while stop-when-full halts in state 7.
        QCOMPARE(Senden(1, 229).zahl, ring ? 1 : 7);
        const qint64 geschrieben = ring ? 4321 : 1000;
        QCOMPARE(l.geschrieben(0), geschrieben);
        // offset 999: the read starts at the oldest record held
        QCOMPARE(Senden(1, 230, 0, 999).zahl, 999);
        const QList<double> v = block(1, 0, 255);
        QCOMPARE(v.size(), 255);
        // For the ring the oldest record held is number 4321 - 1000 = 3321, so index i holds
        // record 3321 + i; for stop-when-full it is record i.
        for (int i = 0; i < 255; ++i) QCOMPARE(v[i], l.erwarteterWert(0, 0, geschrieben - 1000 + i));
        // an offset beyond the memory is cut to the oldest record
        QCOMPARE(Senden(1, 230, 0, 5000).zahl, 999);
        QCOMPARE(Senden(1, 230, 0, -1).status, 0);
    }

    // 100000 records: the block index stays below 65536; command 230 with -C moves the window on.
    void lesefenster() {
        SimFixture f;
        // A 1 s cycle started 99999 s ago gives 99999 / 1 + 1 = 100000 records.
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":1,"speicher":200000,"zustand":1,"start":-99999)")), 0);
        const sim::Logger& l = *f.bus().loggerMitId(0x01200001);
        QCOMPARE(Senden(1, 228).zahl, 100000);
        QCOMPARE(Senden(1, 230, 0, 99999).zahl, 99999);
        // Index 65535 is the last one a block read can reach.
        QCOMPARE(block(1, 65535, 1), QList<double>{l.erwarteterWert(0, 0, 65535)});
        int status = 0;
        block(1, 65536, 1, &status);
        QCOMPARE(status, int(WertAusserBereich));
        // Moving the window by 65535 makes index 0 stand for record 65535, as the loop below
        // checks.
        QCOMPARE(Senden(1, 230, 0, -65535).status, 0);
        const QList<double> v = block(1, 0, 255);
        for (int i = 0; i < 255; ++i) QCOMPARE(v[i], l.erwarteterWert(0, 0, 65535 + i));
        // the end of the data: fewer values than wanted
        QCOMPARE(block(1, 100000 - 65535 - 10, 255).size(), 10);
    }

    // Writes refused while recording (-38), taken when stopped and cleared; values the logger
    // cannot hold are adapted (-44) and the value set comes back.
    void schreibenVerweigertUndAngepasst_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("wert");
        QTest::addColumn<int>("zahl");
        QTest::addColumn<int>("status");
        QTest::addColumn<double>("wertZurueck");
        QTest::addColumn<int>("zahlZurueck");
        QTest::newRow("alarm min") << 102 << -12.5 << 0 << 0 << -12.5 << 0;
        // -99 lies below the channel's "anzeige" range of -40 to 70 and comes back as -40.
        QTest::newRow("alarm min ausserhalb") << 102 << -99.0 << 0 << int(Angepasst) << -40.0 << 0;
        // The channel has one decimal place ("dp":1), so 30.04 is stored as 30.0.
        QTest::newRow("alarm max gerundet") << 103 << 30.04 << 0 << int(Angepasst) << 30.0 << 0;
        QTest::newRow("verzoegerung") << 104 << 0.0 << 90 << 0 << 0.0 << 90;
        QTest::newRow("verzoegerung zu lang") << 104 << 0.0 << 5000 << int(Angepasst) << 0.0 << 1440;
        // With "zyklusRaster":10 a cycle of 7 is set as 10.
        QTest::newRow("zyklus raster") << 226 << 0.0 << 7 << int(Angepasst) << 0.0 << 10;
        QTest::newRow("zyklus ok") << 226 << 0.0 << 120 << 0 << 0.0 << 120;
        QTest::newRow("flag 0") << 160 << 0.0 << 1 << 0 << 0.0 << 1;
        QTest::newRow("flag unbekannt") << 160 << 33.0 << 1 << int(NichtAngeboten) << 0.0 << 1;
        QTest::newRow("hoehe") << 221 << 0.0 << 12000 << int(Angepasst) << 0.0 << 9000;
        QTest::newRow("offset kein schnittstellenlogger") << 217 << 1.0 << 0 << int(NichtAngeboten) << 1.0 << 0;
    }
    void schreibenVerweigertUndAngepasst() {
        QFETCH(int, code);
        QFETCH(double, wert);
        QFETCH(int, zahl);
        QFETCH(int, status);
        QFETCH(double, wertZurueck);
        QFETCH(int, zahlZurueck);
        SimFixture f;
        // The logger has been recording for an hour, so the first write below must be refused.
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":60,"zyklusRaster":10,"zustand":1,"start":-3600,"flags":{"0":0})",
                                     R"({"hoehe":100,"dp":1,"anzeige":[-40,70]})")), 0);
        QCOMPARE(Senden(1, code, wert, zahl).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 227, 0, 0).status, 0);
        // Stopping alone is not enough; the logger still holds data and keeps refusing.
        QCOMPARE(Senden(1, code, wert, zahl).status, int(NichtAngeboten));   // still holds data
        QCOMPARE(Senden(1, 227, 0, 7).status, 0);
        const Befehl b = Senden(1, code, wert, zahl);
        QCOMPARE(b.status, status);
        // The returned value and number are only checked when the write was taken.
        if (status != int(NichtAngeboten)) {
            QCOMPARE(b.wert, wertZurueck);
            QCOMPARE(b.zahl, zahlZurueck);
        }
    }

    void nichtStoppbar() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("nichtStoppbar":true,"zustand":1,"start":-600)")), 0);
        // Command 32 with value 48 reads back the "nichtStoppbar" setting.
        QCOMPARE(Senden(1, 32, 48).zahl, 1);
        QCOMPARE(Senden(1, 227, 0, 0).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 229).zahl, 1);
    }

    void designationsUndStandardsignal() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("programm":75)", R"({"bezeichner":"Tank","dp":2})")), 0);
        qint16 k = 0, z = 0;
        QString t = QStringLiteral("Ein sehr langer Bezeichnertext");
        // The 30-character text is cut to 20 characters in t itself, and the status reports the
        // adaptation.
        QCOMPARE(SXTransmitString(1, 2, k, t, z), int(Angepasst));
        QCOMPARE(t.size(), 20);
        // Writing 5 with 195 is taken as 3, and 204 reads back that same 3.
        QCOMPARE(Senden(1, 195, 0, 5).zahl, 3);
        QCOMPARE(Senden(1, 204).zahl, 3);
        QCOMPARE(Senden(1, 194, 0, 10).status, 0);
        QCOMPARE(Senden(1, 202).zahl, 10);
    }

    // Several recordings: directory, selection, free memory, memory full, clear.
    void mehrereAufzeichnungen() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("mehrfach":true,"speicher":3000,"zyklus":60,"zustand":1,
            "aufzeichnungen":[{"zyklus":600,"datensaetze":1000,"neuester":-86400},
                              {"zyklus":60,"datensaetze":100,"neuester":0,"laufend":true}])")), 0);
        QCOMPARE(Senden(1, 236).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 237).zahl, 2);
        QCOMPARE(Senden(1, 264).zahl, 3000);
        // Free memory is 3000 - 1000 - 100 = 1900 records.
        QCOMPARE(Senden(1, 262).zahl, 1900);
        // Selects the first recording, which later reads give its 1000 records and 600 s cycle.
        QCOMPARE(Senden(1, 238, 0, 0).status, 0);
        std::array<double, 4> d{};
        qint32 n = 4;
        qint16 k = 0;
        // Asked for four values, 239 delivers three: the record count, the newest record's time
        // and the cycle.
        QCOMPARE(SXTransmit(1, 239, k, std::span<double>(d), n), 0);
        QCOMPARE(n, 3);
        QCOMPARE(d[0], 1000.0);
        QCOMPARE(d[2], 600.0);
        const double neuester = d[1];
        QCOMPARE(Senden(1, 228).zahl, 1000);
        // Offset 999 of 1000 makes block index 0 the oldest record of the selected recording.
        QCOMPARE(Senden(1, 230, 0, 999).zahl, 999);
        const sim::Logger& l = *f.bus().loggerMitId(0x01200001);
        QCOMPARE(block(1, 0, 3), (QList<double>{l.erwarteterWert(0, 0, 0), l.erwarteterWert(0, 0, 1), l.erwarteterWert(0, 0, 2)}));
        // Only two recordings exist, so selection 2 is out of range.
        QCOMPARE(Senden(1, 238, 0, 2).status, int(WertAusserBereich));
        // -1 selects the running recording, whose count is 100.
        QCOMPARE(Senden(1, 238, 0, -1).status, 0);
        QCOMPARE(Senden(1, 228).zahl, 100);
        // the running recording fills the rest and the logger halts; a new start is refused
        f.bus().uhr.vorstellen(3 * kTag);
        QCOMPARE(Senden(1, 229).zahl, 7);
        QCOMPARE(Senden(1, 262).zahl, 0);
        QCOMPARE(Senden(1, 227, 0, 0).status, 0);
        QCOMPARE(Senden(1, 226, 0, 300).status, 0);   // settings may change on a stopped logger with data
        QCOMPARE(Senden(1, 227, 0, 6).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 238, 0, 0).status, 0);
        QCOMPARE(Senden(1, 239).wert, 1000.0);
        Q_UNUSED(neuester);
        // Clearing removes every recording and frees the whole 3000 again.
        QCOMPARE(Senden(1, 227, 0, 7).status, 0);
        QCOMPARE(Senden(1, 237).zahl, 0);
        QCOMPARE(Senden(1, 262).zahl, 3000);
    }

    void loggerOhneUhr() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("uhr":false,"zyklus":30)")), 0);
        QCOMPARE(Senden(1, 233).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 231).status, int(NichtAngeboten));
        QCOMPARE(Senden(1, 160, 49, 1).status, int(NichtAngeboten));   // cannot do ring memory
        // 8192 minutes is refused as a delay, while 10 is taken.
        QCOMPARE(Senden(1, 227, 8192, 6).status, int(WertAusserBereich));
        QCOMPARE(Senden(1, 227, 10, 6).status, 0);
        Befehl z = Senden(1, 229);
        QCOMPARE(z.zahl, 6);
        QCOMPARE(z.wert, 10.0);   // minutes until the start
        // 600 s reach the start and 95 s more give floor(95 / 30) + 1 = 4 records.
        f.bus().uhr.vorstellen(600 + 95);
        z = Senden(1, 229);
        QCOMPARE(z.zahl, 1);
        QCOMPARE(z.wert, 25.0);   // 95 s in: records at 0, 30, 60, 90; the next in 25 s
        QCOMPARE(Senden(1, 228).zahl, 4);
        QCOMPARE(Senden(1, 227, 0, 0).status, 0);
        QCOMPARE(Senden(1, 228).zahl, 0);   // stopping forgets the data
    }

    void expliziterSpeicherMitFehlerwerten() {
        SimFixture f;
        // The explicit values make four records on each of two channels, with a fault object in
        // place of the second value of the first channel.
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":60,"zustand":7,"aufzeichnungen":[{"zyklus":60,"neuester":"2026-11-30T12:00:00",
            "werte":[[1.5,{"fehler":3},16351.9,-2],[10,20,30,40]]}])", R"({"dp":1},{"dp":0})")), 0);
        QCOMPARE(Senden(1, 228).zahl, 4);
        QCOMPARE(Senden(1, 231).wert, 46356.5);   // 30.11.2026 12:00, the newest record given
        QCOMPARE(Senden(1, 230, 0, 3).zahl, 3);
        // The fault with code 3 comes back as 100000000 + 3.
        QCOMPARE(block(1, 0, 4), (QList<double>{1.5, 100000003.0, 16351.9, -2}));
        // Address 2 reads the second channel's values; index 1 starts at its second record.
        QCOMPARE(block(2, 1, 3), (QList<double>{20, 30, 40}));
    }

    void sx2000Initialisierung() {
        SimFixture f;
        QCOMPARE(f.oeffnen(R"({"uhr":{"simuliert":true},"sx2000":{"initSekunden":30},
            "logger":[{"id":"01200001","adresse":3},{"id":"01200011","adresse":3}]})", 0), 0);
        QCOMPARE(Senden(4092, 14, 0, -1).status, int(UmsetzerBefehlFehlt));
        QCOMPARE(Senden(3, 12).status, int(KollisionAdresse));
        QCOMPARE(Senden(3, 208).status, int(KollisionDaten));
        QVERIFY(Senden(254, 254).wert >= 16);
        // Starts the initialisation, which lasts the configured 30 s.
        QCOMPARE(Senden(254, 240).status, 0);
        QCOMPARE(Senden(254, 254).status, int(SystemInitLaeuft));
        f.bus().uhr.vorstellen(29);
        QCOMPARE(Senden(254, 254).status, int(SystemInitLaeuft));
        // 29 + 2 = 31 s have passed, past the 30 s of initialisation.
        f.bus().uhr.vorstellen(2);
        QCOMPARE(Senden(254, 254).status, 0);
        // After initialisation the two loggers at address 3 answer at addresses 1 and 2 in order.
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        QCOMPARE(Senden(2, 12).zahl, 0x01200011);
    }

    void sxw2WeckenUndBatterie_data() {
        QTest::addColumn<bool>("leer");
        QTest::newRow("wach nach zwei") << false;
        QTest::newRow("batterie leer") << true;
    }
    void sxw2WeckenUndBatterie() {
        QFETCH(bool, leer);
        SimFixture f;
        QCOMPARE(f.oeffnen(QByteArray(R"({"sxw2":{"weckversuche":2,"batterieLeer":)") + (leer ? "true" : "false") +
                           R"(},"logger":[{"id":"01200001","adresse":1}]})", 6), 0);
        QList<int> r;
        // With "weckversuche":2 the first two tries go unanswered and the third gets through; with
        // an empty battery every try reports KollisionStart.
        for (int i = 0; i < 3; ++i) r.append(Senden(255, 14, 0, -1).status);
        if (leer) QCOMPARE(r, (QList<int>{KollisionStart, KollisionStart, KollisionStart}));
        else QCOMPARE(r, (QList<int>{KeineAntwort, KeineAntwort, 0}));
        QCOMPARE(Senden(4092, 14, 0, -1).status, int(KeineAntwort));
    }

    void sx3000Praesenz_data() {
        QTest::addColumn<int>("umsetzer");
        QTest::addColumn<int>("status");
        QTest::newRow("sx2000") << 0 << int(UmsetzerBefehlFehlt);
        QTest::newRow("sx3000") << 1 << 0;
        QTest::newRow("sxw2") << 6 << int(KeineAntwort);
        QTest::newRow("kabel") << 9 << int(KeineAntwort);
        QTest::newRow("generisch") << 3 << int(UmsetzerUnbekannt);
    }
    void sx3000Praesenz() {
        QFETCH(int, umsetzer);
        QFETCH(int, status);
        SimFixture f;
        QCOMPARE(f.oeffnen(R"({"logger":[{"id":"01200001","adresse":1}]})", umsetzer), 0);
        // Only converter 1 takes command 4092; each other converter answers in its own way.
        QCOMPARE(Senden(4092, 14, 0, -1).status, status);
    }

    // Resolving two modules at one address by hand: park one at 251, give each its own address.
    void adressenVergeben() {
        SimFixture f;
        QCOMPARE(f.oeffnen(R"({"logger":[{"id":"01200001","adresse":5},{"id":"01200011","adresse":5}]})"), 0);
        QCOMPARE(Senden(5, 12).status, int(KollisionAdresse));
        // Command 13 with an identity moves that module to the address the command is sent to,
        // here 251.
        QCOMPARE(Senden(251, 13, 0, 0x01200011).status, 0);
        QCOMPARE(Senden(5, 12).zahl, 0x01200001);
        QCOMPARE(Senden(251, 12).zahl, 0x01200011);
        // 240 at 251 sends every parked module back to its old address, so the collision returns.
        QCOMPARE(Senden(251, 240).status, 0);   // parked modules go back
        QCOMPARE(Senden(5, 12).status, int(KollisionAdresse));
        QCOMPARE(Senden(1, 13, 0, 0x01200001).status, 0);
        QCOMPARE(Senden(2, 13, 0, 0x01200011).status, 0);
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        QCOMPARE(Senden(2, 12).zahl, 0x01200011);
        // Both modules have left address 5, so nothing answers there.
        QCOMPARE(Senden(5, 12).status, int(KeineAntwort));
        QCOMPARE(Senden(3, 13, 0, 0x09999999).status, int(KeineAntwort));
    }

    void kabelUndStummeAdressen() {
        SimFixture f;
        QCOMPARE(f.oeffnen(R"({"logger":[{"id":"01200001","adresse":1,"kanaele":[{},{}]}]})", 9), 0);
        QCOMPARE(SXSearchAddresses(1), int(SucheNichtMoeglich));
        QCOMPARE(Senden(1, 12).zahl, 0x01200001);
        // The identity of the logger's second channel is answered with address 2.
        QCOMPARE(Senden(255, 14, 0, 0x01200002).zahl, 2);
        f.bus().stummeAdresse(2);
        QCOMPARE(Senden(2, 12).status, int(KeineAntwort));
        QCOMPARE(Senden(255, 14, 0, 0x01200002).status, int(KeineAntwort));
    }

    void kanalzahlAntworten_data() {
        QTest::addColumn<int>("antwort");
        QTest::newRow("null") << 0;
        QTest::newRow("minus eins") << -1;
        QTest::newRow("nicht angeboten") << -38;
    }
    void kanalzahlAntworten() {
        QFETCH(int, antwort);
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("kanalzahlAntwort":)" + QByteArray::number(antwort))), 0);
        // The first 208 answer is the configured one: 0 and -1 come back as the count, -38 as the
        // status.
        const Befehl b = Senden(1, 208, 0, 0x01200001);
        if (antwort == -38) {
            QCOMPARE(b.status, -38);
        } else {
            QCOMPARE(b.status, 0);
            QCOMPARE(b.zahl, antwort);
        }
        // asked again (after the address lookup), -1 turns into the real count; 0 stays 0
        if (antwort != -38) QCOMPARE(Senden(1, 208).zahl, antwort == -1 ? 1 : 0);
    }

    // A record written between the count and the next command: the count changes under the reader.
    void datensatzZwischenBefehlen() {
        SimFixture f;
        // 600 s at a 60 s cycle give 600 / 60 + 1 = 11 records.
        QCOMPARE(f.oeffnen(einLogger(R"("zyklus":60,"zustand":1,"start":-600)")), 0);
        // From the counts 11, 12, 13, 13, one record is added after each of the next two 228
        // commands at address 1.
        f.bus().datensatzNach(1, 228, 2);
        const qint32 a = Senden(1, 228).zahl;
        const qint32 b = Senden(1, 228).zahl;
        const qint32 c = Senden(1, 228).zahl;
        const qint32 d = Senden(1, 228).zahl;
        QCOMPARE(a, 11);
        QCOMPARE(b, 12);
        QCOMPARE(c, 13);
        QCOMPARE(d, 13);
    }

    void statusBitsUndBatterie() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("batterie":12,"batterieSchwach":true)", R"({"status":4096},{"messwertFehler":2})")), 0);
        // A measured value fault with code 2 reads as 100000000 + 2.
        QCOMPARE(Senden(2, 0).wert, 100000002.0);
        const Befehl wert = Senden(1, 0);
        // While the first channel's status bits are set, its value carries kennung 1; clearing
        // them with 100 drops it to 0.
        QCOMPARE(wert.kennung, qint16(1));
        QCOMPARE(Senden(1, 3).zahl, 4096);
        QCOMPARE(Senden(1, 100, 0, 0).status, 0);
        QCOMPARE(Senden(1, 3).zahl, 0);
        QCOMPARE(Senden(1, 0).kennung, qint16(0));
        // The low 15 bits of 203 hold the battery value 12; bit 15 shows the weak battery.
        QCOMPARE(Senden(1, 203).zahl & 0x7FFF, 12);
        QVERIFY(Senden(1, 203).zahl & 0x8000);
    }

    void uhrStellen() {
        SimFixture f;
        QCOMPARE(f.oeffnen(einLogger(R"("uhrAbweichung":-660,"zustand":1,"start":-3600)")), 0);
        const double pc = f.bus().uhr.serial();
        // The logger runs 660 s behind, which is 660 / 86400 of a day.
        QCOMPARE(Senden(1, 233).wert, pc - 660 / kTag);
        const qint32 vorher = Senden(1, 228).zahl;
        // Setting the clock to the PC's time removes the offset.
        QCOMPARE(Senden(1, 234, pc).status, 0);
        QCOMPARE(Senden(1, 233).wert, pc);
        QCOMPARE(Senden(1, 228).zahl, vorher);   // records keep their number when the clock is set
    }
};

// The tests need no widgets, so this main runs them on a QCoreApplication.
QTEST_GUILESS_MAIN(TestSim)
#include "test_sim.moc"
