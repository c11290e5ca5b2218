// Frames and payloads: round trips, every kind of damage refused, resynchronisation after garbage,
// and the compact value coding (lossless, with its byte counts).

#include "protocol/Nachricht.h"
#include "protocol/Rahmen.h"

#include <QTest>
#include <cmath>
#include <random>

using namespace sentrax::protokoll;

class TestRahmen : public QObject {
    Q_OBJECT

    static QList<QByteArray> alle(RahmenLeser& l) {
        QList<QByteArray> r;
        QByteArray n;
        while (l.naechster(n)) r.append(n);
        return r;
    }

private slots:
    void crcBekannterWert() {
        // CRC-16/CCITT-FALSE check value
        QCOMPARE(Crc16("123456789", 9), quint16(0x29B1));
    }

    void rundreise_data() {
        QTest::addColumn<QByteArray>("nutzlast");
        QTest::newRow("leer") << QByteArray();
        // A payload full of start bytes tests that 0x7E inside the content is not taken for the
        // start of a new frame.
        QTest::newRow("startbyte im inhalt") << QByteArray("\x7E\x7E\x00\x7E", 4);
        // This row uses the largest payload a frame may carry.
        QTest::newRow("gross") << QByteArray(kMaxNutzlast, '\xA5');
    }
    void rundreise() {
        QFETCH(QByteArray, nutzlast);
        RahmenLeser l;
        const QByteArray r = RahmenBauen(nutzlast);
        // The frame overhead is fixed. The four-byte payload with three 0x7E bytes gives a frame
        // of exactly 4 + `kRahmenZusatz` bytes.
        QCOMPARE(r.size(), nutzlast.size() + kRahmenZusatz);
        // byte by byte, as a slow line delivers it
        QList<QByteArray> gelesen;
        for (char c : r) {
            l.hinzufuegen(QByteArray(1, c));
            gelesen += alle(l);
        }
        // The payload must come out exactly once, and no byte may remain once the last one is in.
        QCOMPARE(gelesen, QList<QByteArray>{nutzlast});
        QVERIFY(l.leer());
    }

    // Every single-bit error anywhere in a frame, every truncation and a wrong length are refused;
    // a good frame right behind the damaged one is still found.
    void beschaedigteRahmenWerdenVerworfen() {
        const QByteArray gut = RahmenBauen("Nutzlast 1234");
        const QByteArray danach = RahmenBauen("danach");
        int geprueft = 0;
        for (int i = 0; i < gut.size(); ++i)
            for (int b = 0; b < 8; ++b) {
                QByteArray d = gut;
                // Flips bit `b` of byte `i`: one case of the single-bit errors.
                d[i] = char(d[i] ^ (1 << b));
                RahmenLeser l;
                // The good frame directly behind the damaged one checks that the reader still
                // finds the next start.
                l.hinzufuegen(d + danach);
                QList<QByteArray> r = alle(l);
                // A flip in the header can leave bytes the reader holds back. Signalling
                // `stillstand` until the buffer is empty collects everything the reader will ever
                // return.
                while (!l.leer()) {
                    l.stillstand();
                    r += alle(l);
                }
                QVERIFY2(!r.contains("Nutzlast 1234"), qPrintable(QStringLiteral("byte %1 bit %2").arg(i).arg(b)));
                QVERIFY2(r.contains("danach"), qPrintable(QStringLiteral("byte %1 bit %2").arg(i).arg(b)));
                ++geprueft;
            }
        // This count confirms that every bit of every byte was tried.
        QCOMPARE(geprueft, gut.size() * 8);
        // No proper prefix of a good frame yields anything; a frame is returned only once all its
        // bytes are in.
        for (int n = 1; n < gut.size(); ++n) {
            RahmenLeser l;
            l.hinzufuegen(gut.left(n));
            QByteArray x;
            QVERIFY(!l.naechster(x));
        }
    }

    void resyncNachMuell() {
        RahmenLeser l;
        // garbage with false start bytes, a plausible-looking header and modem text
        QByteArray muell("\x7E\x05\x00\xFA\x01\x02\r\nNO CARRIER\r\n\x7E\x7E", 22);
        // The stray zero and start byte between the frames must not swallow "zwei".
        l.hinzufuegen(muell + RahmenBauen("eins") + QByteArray("\x00\x7E", 2) + RahmenBauen("zwei"));
        QList<QByteArray> r = alle(l);
        while (!l.leer()) {
            l.stillstand();
            r += alle(l);
        }
        QCOMPARE(r, (QList<QByteArray>{"eins", "zwei"}));
        // Text that is not part of any frame is kept, so a modem message such as NO CARRIER stays
        // visible to the caller.
        QVERIFY(l.fremdtext().contains("NO CARRIER"));
    }

    // Random garbage between frames, delivered in random pieces: every frame comes out intact and
    // in order, nothing else does.
    void zufaelligerMuell() {
        // The fixed seed makes every round reproducible.
        std::mt19937 z(4711);
        for (int runde = 0; runde < 300; ++runde) {
            QByteArray strom;
            QList<QByteArray> erwartet;
            for (int i = 0; i < 5; ++i) {
                const int m = int(z() % 40);
                // About one garbage byte in three is a start byte, which provokes false frame
                // starts.
                for (int j = 0; j < m; ++j) strom.append(char(z() % 3 == 0 ? 0x7E : z() & 0xFF));
                // Payloads are 0 to 59 bytes long, the empty payload included.
                QByteArray n(int(z() % 60), Qt::Uninitialized);
                for (char& c : n) c = char(z() & 0xFF);
                erwartet.append(n);
                strom.append(RahmenBauen(n));
            }
            RahmenLeser l;
            QList<QByteArray> r;
            for (qsizetype p = 0; p < strom.size();) {
                // Pieces of 1 to 30 bytes split frames at varying places across the rounds.
                const qsizetype stueck = 1 + z() % 30;
                l.hinzufuegen(strom.mid(p, stueck));
                p += stueck;
                r += alle(l);
            }
            while (!l.leer()) {
                l.stillstand();
                r += alle(l);
            }
            QCOMPARE(r, erwartet);
        }
    }

    void befehlRundreise() {
        const BefehlAnfrage a{255, 14, -3, -1.5e-7, -1};
        // The header carries sequence number 7 and the command opcode, and `KopfLesen` must return
        // that sequence number.
        const QByteArray n = Kodieren({7, quint8(Op::Befehl)}, a);
        Kopf k;
        QVERIFY(KopfLesen(n, k));
        QCOMPARE(k.seq, quint8(7));
        const auto b = BefehlAnfrageLesen(n);
        QVERIFY(b);
        QCOMPARE(b->adresse, a.adresse);
        QCOMPARE(b->befehl, a.befehl);
        QCOMPARE(b->kennung, a.kennung);
        // A tiny negative value compares exactly, so the value is carried without loss.
        QCOMPARE(b->wert, a.wert);
        QCOMPARE(b->zahl, a.zahl);
        // one byte short or one too many: refused
        QVERIFY(!BefehlAnfrageLesen(n.chopped(1)));
        QVERIFY(!BefehlAnfrageLesen(n + '\0'));
    }

    void werteKodierung_data() {
        QTest::addColumn<QList<double>>("werte");
        QTest::addColumn<int>("dp");
        QTest::addColumn<int>("hoechstensBytes");
        // Steps of 0.1 at one decimal place: the first value takes two bytes and each later one
        // takes one, so six values fit in 7 bytes.
        QTest::newRow("glatt dp1") << QList<double>{20.0, 20.1, 20.1, 20.0, 19.9, 20.3} << 1 << 7;
        QTest::newRow("spruenge") << QList<double>{0, 819.1, -819.2, 0} << 1 << 9;
        QTest::newRow("grosse spruenge") << QList<double>{0, 100000, -100000, 2e8} << 0 << 20;
        // Error values at `kFehlerwertBasis` and above must come back exactly like any other
        // value.
        QTest::newRow("fehlerwerte") << QList<double>{21.5, kFehlerwertBasis + 3, 21.6, kFehlerwertBasis} << 1 << 9;
        // Values with more places than `dp` must still come back exactly, at a higher byte cost.
        QTest::newRow("mehr stellen als dp") << QList<double>{1.25, 3.14159, -0.0001} << 1 << 27;
        QTest::newRow("sonderwerte") << QList<double>{1e300, -1e-300, 16351.9, 16352} << 1 << 40;
        // An empty list codes to zero bytes.
        QTest::newRow("leer") << QList<double>{} << 2 << 0;
    }
    void werteKodierung() {
        QFETCH(QList<double>, werte);
        QFETCH(int, dp);
        QFETCH(int, hoechstensBytes);
        const QByteArray k = WerteKodieren(werte, dp);
        QVERIFY2(k.size() <= hoechstensBytes, qPrintable(QString::number(k.size())));
        qsizetype pos = 0;
        QList<double> zurueck;
        // The decoder is given the value count and `dp`; the coded bytes carry neither.
        QVERIFY(WerteDekodieren(k, pos, int(werte.size()), dp, zurueck));
        // The decoder must consume exactly the bytes the encoder wrote, no more and no fewer.
        QCOMPARE(pos, k.size());
        QCOMPARE(zurueck, werte);
        // cut anywhere: refused, never read past the end
        for (qsizetype n = 0; n < k.size(); ++n) {
            qsizetype p = 0;
            QList<double> z;
            // Every shorter prefix, down to zero bytes, must be refused.
            QVERIFY(!WerteDekodieren(k.left(n), p, int(werte.size()), dp, z));
        }
    }

    void blockAntwortRundreise() {
        BlockAntwort a;
        // The 255 values follow a slow sine rounded to one decimal place, matching the `dp` of 1
        // passed to `Kodieren`.
        for (int i = 0; i < 255; ++i) a.werte.append(std::round((20 + 5 * std::sin(i / 40.0)) * 10) / 10);
        const QByteArray n = Kodieren({1, quint8(Op::Block) | kAntwortBit}, a, 1);
        // a slowly changing signal needs one byte per value (the first one two)
        QVERIFY2(n.size() <= 7 + 256, qPrintable(QString::number(n.size())));
        const auto b = BlockAntwortLesen(n);
        QVERIFY(b);
        QCOMPARE(b->werte, a.werte);
        // The reader refuses both a missing byte and a trailing extra byte.
        QVERIFY(!BlockAntwortLesen(n.chopped(1)));
        QVERIFY(!BlockAntwortLesen(n + 'x'));
    }

    void sucheAntwortPrueftLaenge() {
        SucheAntwort a;
        a.status = 2;
        // Each module entry is an ID paired with its bus address.
        a.module = {{0x01200001, 1}, {0x01200002, 2}};
        const QByteArray n = Kodieren({1, 0x84}, a);
        const auto b = SucheAntwortLesen(n);
        QVERIFY(b);
        QCOMPARE(b->module.size(), 2);
        QCOMPARE(b->module[1].id, quint32(0x01200002));
        QByteArray falsch = n;
        falsch[4] = 100;   // claims 100 modules
        // The count byte claims more modules than the payload holds, and the reader refuses it
        // instead of reading past the end.
        QVERIFY(!SucheAntwortLesen(falsch));
    }
};

QTEST_GUILESS_MAIN(TestRahmen)
#include "test_rahmen.moc"
