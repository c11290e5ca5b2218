// Judging excursions and sensor faults: the delay rule, ends, extremes, error values, and judging
// once — a series read in two overlapping parts gives the same events as read whole.

#include "alarms/ExcursionJudge.h"
#include "data/LoggerDaten.h"

#include <QtTest>
#include <map>

using namespace kv;
using namespace kv::alarms;

namespace {

constexpr double E = Fehlerwertgrenze + 7;   // a device error value, code 7
constexpr double T0 = 46000.0;               // a date serial at midnight

SeriesView view(const QList<double>& werte, int zyklusMinuten, double oben, double unten) {
    SeriesView v;
    v.values = werte.constData();
    v.count = werte.size();
    v.start = T0;
    v.cycleSeconds = zyklusMinuten * 60.0;
    v.hasLimits = oben != 0 || unten != 0;
    v.upperLimit = oben;
    v.lowerLimit = unten;
    return v;
}

// An event as "kind first-last" in record numbers from 0 (last empty while open), with the extreme
// of an excursion ("@record") and the code of a fault.
QString kurz(const Event& e, int zyklusMinuten) {
    const auto nr = [zyklusMinuten](double t) { return QString::number(qRound((t - T0) * 1440.0 / zyklusMinuten)); };
    QString s = kindKey(e.kind) + u' ' + nr(e.start) + u'-' + (e.end != 0 ? nr(e.end) : QString());
    if (e.kind == Kind::SensorError) s += QStringLiteral(" code ") + QString::number(e.code);
    else s += QStringLiteral(" %1@%2").arg(e.extreme).arg(nr(e.extremeTime));
    return s;
}

// A store as the archive keeps events: new ones get an id, known ones are replaced.
struct Speicher {
    std::map<qint64, Event> events;
    qint64 naechste = 1;
    void aufnehmen(const QList<Event>& changes, ChannelState& st) {
        for (Event e : changes) {
            if (e.id == 0) {
                e.id = naechste++;
                setStoredId(st, e, e.id);
            }
            events[e.id] = e;
        }
    }
    QStringList kurz(int zyklus) const {
        QStringList l;
        for (const auto& [id, e] : events) l << ::kurz(e, zyklus);
        return l;
    }
};

} // namespace

class TestAlarmJudge : public QObject {
    Q_OBJECT
private slots:
    void regeln_data() {
        QTest::addColumn<QList<double>>("werte");
        QTest::addColumn<int>("verzoegerung");
        QTest::addColumn<double>("oben");
        QTest::addColumn<double>("unten");
        QTest::addColumn<QStringList>("erwartet");
        // 5-minute cycle throughout: two records stand for 10 minutes.
        QTest::newRow("shorter than the delay") << QList<double>{5, 12, 12, 5} << 15 << 10.0 << 2.0 << QStringList{};
        QTest::newRow("as long as the delay") << QList<double>{5, 12, 13, 12, 5} << 15 << 10.0 << 2.0
                                              << QStringList{"above 1-4 13@2"};
        QTest::newRow("delay 0, one record") << QList<double>{5, 11, 5} << 0 << 10.0 << 2.0 << QStringList{"above 1-2 11@1"};
        QTest::newRow("on the limit counts") << QList<double>{5, 10, 5} << 0 << 10.0 << 2.0 << QStringList{"above 1-2 10@1"};
        QTest::newRow("still open") << QList<double>{5, 12, 12, 14} << 15 << 10.0 << 2.0 << QStringList{"above 1- 14@3"};
        QTest::newRow("below, lowest value") << QList<double>{5, 1, 0, 1, 5} << 10 << 10.0 << 2.0
                                             << QStringList{"below 1-4 0@2"};
        QTest::newRow("two excursions, one short") << QList<double>{5, 12, 5, 5, 12, 12, 12, 5} << 15 << 10.0 << 2.0
                                                   << QStringList{"above 4-7 12@4"};
        QTest::newRow("above straight to below") << QList<double>{12, 12, 1, 1, 5} << 10 << 10.0 << 2.0
                                                 << QStringList{"above 0-2 12@0", "below 2-4 1@2"};
        QTest::newRow("sensor fault, no delay") << QList<double>{5, E, E, 5} << 60 << 10.0 << 2.0
                                                << QStringList{"sensor-error 1-3 code 7"};
        QTest::newRow("fault inside an excursion") << QList<double>{5, 12, E, 12, 5} << 10 << 10.0 << 2.0
                                                   << QStringList{"above 1-4 12@1", "sensor-error 2-3 code 7"};
        QTest::newRow("no limits set") << QList<double>{5, 0, 0, 5} << 0 << 0.0 << 0.0 << QStringList{};
        QTest::newRow("no value is no excursion") << QList<double>{5, 12, qQNaN(), 12, 5} << 10 << 10.0 << 2.0
                                                  << QStringList{"above 1-4 12@1"};
    }
    void regeln() {
        QFETCH(QList<double>, werte);
        QFETCH(int, verzoegerung);
        QFETCH(double, oben);
        QFETCH(double, unten);
        QFETCH(QStringList, erwartet);
        ChannelState st;
        Speicher s;
        s.aufnehmen(judgeSeries(view(werte, 5, oben, unten), QStringLiteral("01230001"), 1, verzoegerung, st), st);
        QStringList ist = s.kurz(5);
        ist.sort();
        erwartet.sort();
        QCOMPARE(ist, erwartet);
        for (const auto& [id, e] : s.events) {
            QCOMPARE(e.logger, QStringLiteral("01230001"));
            QCOMPARE(e.channel, 1);
        }
    }

    // Every split of a series into two readouts, with every overlap, yields the events of the
    // whole: nothing twice, an excursion across the split one event, extended.
    void zweiLesungenWieEine() {
        const QList<double> werte{5, 12, 12, 5, 13, 14, 12, 12, 5, E, E, 1, 0, 0, 1, 5, 12, 12, 12, 12};
        const int verzoegerung = 15;
        ChannelState ganz;
        Speicher erwartet;
        erwartet.aufnehmen(judgeSeries(view(werte, 5, 10, 2), QStringLiteral("L"), 2, verzoegerung, ganz), ganz);
        QCOMPARE(erwartet.kurz(5), (QStringList{"above 4-8 14@5", "sensor-error 9-11 code 7", "below 11-15 0@12", "above 16- 12@16"}));
        for (int k = 1; k < werte.size(); ++k)
            for (int ueberlappung = 0; ueberlappung <= k; ueberlappung += 3) {
                ChannelState st;
                Speicher s;
                // The views point into these lists, so they must outlive the judging.
                const QList<double> erste = werte.mid(0, k);
                s.aufnehmen(judgeSeries(view(erste, 5, 10, 2), QStringLiteral("L"), 2, verzoegerung, st), st);
                // The second readout starts earlier than the first ended; its records before the
                // split were judged already.
                const int ab = k - ueberlappung;
                const QList<double> rest = werte.mid(ab);
                SeriesView zweite = view(rest, 5, 10, 2);
                zweite.start = T0 + ab * 5.0 / 1440.0;
                s.aufnehmen(judgeSeries(zweite, QStringLiteral("L"), 2, verzoegerung, st), st);
                QVERIFY2(s.kurz(5) == erwartet.kurz(5),
                         qPrintable(QStringLiteral("split %1, overlap %2: ").arg(k).arg(ueberlappung) + s.kurz(5).join(u" | ")));
                QCOMPARE(st.judgedUntil, ganz.judgedUntil);
            }
    }

    void schluessel() {
        for (int k = int(Kind::Above); k <= int(Kind::KeepAlive); ++k) {
            Kind zurueck = Kind::Above;
            QVERIFY(kindFromKey(kindKey(Kind(k)), zurueck));
            QCOMPARE(int(zurueck), k);
        }
        Kind x;
        QVERIFY(!kindFromKey(QStringLiteral("Above"), x));
    }
};

QTEST_GUILESS_MAIN(TestAlarmJudge)
#include "test_alarm_judge.moc"
