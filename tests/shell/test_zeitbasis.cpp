// Logger times on the time line: ISO 8601 texts with each time's UTC offset and in UTC at both
// changes in both hemispheres (and in years whose rules differ from today's), and typed times at the
// changes: a skipped time refused, a repeated one read as its first pass unless an offset says more.

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QtTest>

using namespace kv;

namespace {

// Parses "yyyy-MM-dd HH:mm" and relabels the result as UTC, so the serial carries the written
// logger time with no zone shift.
double serial(const QString& text) {
    const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    return SerialAusDatumZeit(QDateTime(t.date(), t.time(), Qt::UTC));
}

// Installs and loads the database rules for a zone id. Returns false when the system has no data
// for that id, and callers turn that into a skip.
bool zoneSetzen(const QByteArray& tz) {
    const QTimeZone zone(tz);
    if (!zone.isValid()) return false;
    SetzeZeitzonenQuelle([zone] { return ZeitzoneAusDatenbank(zone); });
    ZeitzoneLesen();
    return true;
}

} // namespace

class TestZeitBasis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        Region() = RegionaleFormate{};
    }
    // Only the zone source is reset here; no slot in this class sets the clock function.
    void cleanup() { SetzeZeitzonenQuelle({}); }

    // (zone, logger time = local standard time, format) -> text. Format 0: ISO with offset, 1: UTC.
    void isoTexte_data() {
        // art 0 asks for IsoMitVersatz and 1 for IsoUtc. Logger time is standard time, so the UTC
        // text is always the logger time minus the standard offset. Berlin standard 02:30 is
        // 01:30Z whether or not daylight applies, while the offset text shows 03:30+02:00 after
        // the spring change.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<int>("art");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, const char* tz, const char* n, int art, const char* t) {
            QTest::newRow(name) << QByteArray(tz) << QString::fromLatin1(n) << art << QString::fromLatin1(t);
        };
        // Berlin 2026: spring 29 March 02:00 -> 03:00, autumn 25 October 03:00 -> 02:00.
        row("Berlin before spring", "Europe/Berlin", "2026-03-29 01:30", 0, "2026-03-29T01:30:00+01:00");
        row("Berlin before spring UTC", "Europe/Berlin", "2026-03-29 01:30", 1, "2026-03-29T00:30:00Z");
        row("Berlin after spring", "Europe/Berlin", "2026-03-29 02:30", 0, "2026-03-29T03:30:00+02:00");
        row("Berlin after spring UTC", "Europe/Berlin", "2026-03-29 02:30", 1, "2026-03-29T01:30:00Z");
        // In the repeated autumn hour the logger time picks the pass. Standard 01:30 is the first
        // pass at +02:00 and standard 02:30 the second at +01:00; both show clock 02:30.
        row("Berlin autumn first pass", "Europe/Berlin", "2026-10-25 01:30", 0, "2026-10-25T02:30:00+02:00");
        row("Berlin autumn first pass UTC", "Europe/Berlin", "2026-10-25 01:30", 1, "2026-10-25T00:30:00Z");
        row("Berlin autumn second pass", "Europe/Berlin", "2026-10-25 02:30", 0, "2026-10-25T02:30:00+01:00");
        row("Berlin autumn second pass UTC", "Europe/Berlin", "2026-10-25 02:30", 1, "2026-10-25T01:30:00Z");
        // West Berlin's first daylight saving time since 1949 ended on 28 September 1980; 1979 had none.
        row("Berlin 1979 summer", "Europe/Berlin", "1979-07-01 12:00", 0, "1979-07-01T12:00:00+01:00");
        row("Berlin 1980 summer", "Europe/Berlin", "1980-07-01 12:00", 0, "1980-07-01T13:00:00+02:00");
        row("Berlin 1980 autumn second pass", "Europe/Berlin", "1980-09-28 02:30", 0, "1980-09-28T02:30:00+01:00");
        row("Berlin 1980 autumn first pass", "Europe/Berlin", "1980-09-28 01:30", 0, "1980-09-28T02:30:00+02:00");
        // New York 2026: spring 8 March, autumn 1 November; 2006 and 2007 had different rules.
        row("New York spring", "America/New_York", "2026-03-08 02:30", 0, "2026-03-08T03:30:00-04:00");
        row("New York spring UTC", "America/New_York", "2026-03-08 02:30", 1, "2026-03-08T07:30:00Z");
        row("New York autumn first pass", "America/New_York", "2026-11-01 00:30", 0, "2026-11-01T01:30:00-04:00");
        row("New York autumn second pass", "America/New_York", "2026-11-01 01:30", 0, "2026-11-01T01:30:00-05:00");
        row("New York autumn second pass UTC", "America/New_York", "2026-11-01 01:30", 1, "2026-11-01T06:30:00Z");
        row("New York 2006 March still standard", "America/New_York", "2006-03-20 12:00", 0, "2006-03-20T12:00:00-05:00");
        row("New York 2007 March daylight", "America/New_York", "2007-03-20 12:00", 0, "2007-03-20T13:00:00-04:00");
        row("New York 2006 end of October standard", "America/New_York", "2006-10-30 12:00", 0, "2006-10-30T12:00:00-05:00");
        row("New York 2007 end of October daylight", "America/New_York", "2007-10-30 12:00", 0, "2007-10-30T13:00:00-04:00");
        // Sydney 2026: autumn 5 April 03:00 -> 02:00, spring 4 October 02:00 -> 03:00.
        row("Sydney autumn first pass", "Australia/Sydney", "2026-04-05 01:30", 0, "2026-04-05T02:30:00+11:00");
        // Sydney's +10:00 standard offset moves UTC texts to the previous day: standard 01:30
        // becomes 15:30Z the day before.
        row("Sydney autumn first pass UTC", "Australia/Sydney", "2026-04-05 01:30", 1, "2026-04-04T15:30:00Z");
        row("Sydney autumn second pass", "Australia/Sydney", "2026-04-05 02:30", 0, "2026-04-05T02:30:00+10:00");
        row("Sydney spring", "Australia/Sydney", "2026-10-04 02:30", 0, "2026-10-04T03:30:00+11:00");
        row("Sydney spring UTC", "Australia/Sydney", "2026-10-04 02:30", 1, "2026-10-03T16:30:00Z");
        row("Sydney winter", "Australia/Sydney", "2026-07-01 12:00", 0, "2026-07-01T12:00:00+10:00");
    }
    void isoTexte() {
        QFETCH(QByteArray, tz);
        QFETCH(QString, normal);
        QFETCH(int, art);
        QFETCH(QString, text);
        // A zone the system lacks is skipped, not failed.
        if (!zoneSetzen(tz)) QSKIP("time zone data not installed");
        QCOMPARE(art == 0 ? IsoMitVersatz(serial(normal)) : IsoUtc(serial(normal)), text);
        // For a database zone, the reported name is the zone id itself.
        QCOMPARE(ZeitzonenName(), QString::fromLatin1(tz));
        // Both texts name the same instant as the time zone database does.
        const QDateTime gelesen = QDateTime::fromString(text, Qt::ISODate);
        QVERIFY(gelesen.isValid());
        // The text is read back through Qt and UtcZuNormalzeit and must land on the same logger
        // second, so each format names exactly one instant.
        QCOMPARE(SerialSekunden(UtcZuNormalzeit(SerialAusDatumZeit(gelesen.toUTC()))), SerialSekunden(serial(normal)));
    }

    // Typed times: separate date and time fields (the dialogs) or one ISO 8601 text in the date field.
    // code 0: read, normal is the logger time taken; doppelt: the clock showed it twice and nothing
    // said which pass.
    void eingaben_data() {
        // The time field may carry its own offset, with or without a space, or Z. With an empty
        // time field, the date field holds a whole ISO text. Rows in the spring gap expect 1950
        // unless an offset is given.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("normal");
        QTest::addColumn<bool>("doppelt");
        const auto row = [](const char* name, const char* tz, const char* z, const char* d, int code, const char* n,
                            bool doppelt) {
            QTest::newRow(name) << QByteArray(tz) << QString::fromLatin1(z) << QString::fromLatin1(d) << code
                                << QString::fromLatin1(n) << doppelt;
        };
        row("Berlin ordinary", "Europe/Berlin", "12:00", "15.07.2026", 0, "2026-07-15 11:00", false);
        row("Berlin spring gap", "Europe/Berlin", "02:30", "29.03.2026", 1950, "", false);
        row("Berlin spring gap start", "Europe/Berlin", "02:00", "29.03.2026", 1950, "", false);
        // The first clock time after the gap, 03:00, is standard 02:00, the change instant itself.
        row("Berlin just after gap", "Europe/Berlin", "03:00", "29.03.2026", 0, "2026-03-29 02:00", false);
        row("Berlin autumn repeated", "Europe/Berlin", "02:30", "25.10.2026", 0, "2026-10-25 01:30", true);
        row("Berlin autumn second by offset", "Europe/Berlin", "02:30+01:00", "25.10.2026", 0, "2026-10-25 02:30", false);
        row("Berlin autumn first by offset", "Europe/Berlin", "02:30 +02:00", "25.10.2026", 0, "2026-10-25 01:30", false);
        // 01:30Z plus the standard hour is logger 02:30, the second pass, so nothing is left open.
        row("Berlin autumn in UTC", "Europe/Berlin", "01:30Z", "25.10.2026", 0, "2026-10-25 02:30", false);
        row("Berlin ISO with offset", "Europe/Berlin", "", "2026-10-25T02:30:00+01:00", 0, "2026-10-25 02:30", false);
        row("Berlin ISO Z", "Europe/Berlin", "", "2026-10-25T00:30:00Z", 0, "2026-10-25 01:30", false);
        row("Berlin ISO without offset", "Europe/Berlin", "", "2026-10-25T02:30", 0, "2026-10-25 01:30", true);
        row("Berlin ISO in the gap", "Europe/Berlin", "", "2026-03-29T02:15:00", 1950, "", false);
        // An offset names the moment, so a time the clock skipped is no fault with one.
        row("Berlin gap with offset", "Europe/Berlin", "", "2026-03-29T02:15:00+01:00", 0, "2026-03-29 02:15", false);
        row("bad offset", "Europe/Berlin", "02:30+25:00", "25.10.2026", 716, "", false);
        row("bad ISO date", "Europe/Berlin", "", "2026-02-30T10:00:00Z", 715, "", false);
        row("Berlin 1980 autumn repeated", "Europe/Berlin", "02:30", "28.09.1980", 717, "", false);
        row("New York spring gap", "America/New_York", "02:30", "08.03.2026", 1950, "", false);
        // In 2006 the database puts New York's spring change in April. A March 02:30 is therefore
        // ordinary, while the April one falls in the gap.
        row("New York 2006 no gap in March", "America/New_York", "02:30", "12.03.2006", 0, "2006-03-12 02:30", false);
        row("New York 2006 gap in April", "America/New_York", "02:30", "02.04.2006", 1950, "", false);
        row("New York autumn repeated", "America/New_York", "01:30", "01.11.2026", 0, "2026-11-01 00:30", true);
        row("New York autumn second by offset", "America/New_York", "01:30-05:00", "01.11.2026", 0, "2026-11-01 01:30", false);
        row("Sydney spring gap", "Australia/Sydney", "02:30", "04.10.2026", 1950, "", false);
        row("Sydney autumn repeated", "Australia/Sydney", "02:30", "05.04.2026", 0, "2026-04-05 01:30", true);
        row("Sydney autumn second by offset", "Australia/Sydney", "", "2026-04-05T02:30:00+10:00", 0, "2026-04-05 02:30", false);
    }
    void eingaben() {
        QFETCH(QByteArray, tz);
        QFETCH(QString, zeit);
        QFETCH(QString, datum);
        QFETCH(int, code);
        QFETCH(QString, normal);
        QFETCH(bool, doppelt);
        if (!zoneSetzen(tz)) QSKIP("time zone data not installed");
        // On success the slot checks the logger time taken, the doppelt flag, the clock time and,
        // for repeated times, the second pass.
        const DatumZeitPruefung p = PruefeDatumZeitTexte(zeit, datum);
        QCOMPARE(p.code, code);
        // normal, wert and zweiter are checked only for accepted rows.
        if (code != 0) return;
        QCOMPARE(SerialSekunden(p.normal), SerialSekunden(serial(normal)));
        QCOMPARE(p.doppelt, doppelt);
        // The clock time reported is the one the logger time shows.
        QCOMPARE(SerialSekunden(p.wert), SerialSekunden(NormalzeitZuOrtszeit(p.normal)));
        // For a repeated time typed without an offset, zweiter holds the other reading. It must
        // lie 3600 seconds later and show the same clock time.
        if (doppelt) {
            // The second pass lies one hour later on the logger's (standard) time.
            QCOMPARE(SerialSekunden(p.zweiter) - SerialSekunden(p.normal), qint64(3600));
            QCOMPARE(SerialSekunden(NormalzeitZuOrtszeit(p.zweiter)), SerialSekunden(p.wert));
        }
    }

    // Tables and reports: the repeated hour carries its offset, every other time stays as it was.
    void eindeutigeZeitTexte() {
        // ZeitTextEindeutig adds an offset only inside the repeated hour. Standard 00:30 and 03:00
        // show plain 01:30:00 and 03:00:00. Standard 01:30 and 02:30 both show 02:30:00 and are
        // told apart by +02:00 and +01:00. A time after the spring gap stays plain.
        if (!zoneSetzen("Europe/Berlin")) QSKIP("time zone data not installed");
        QCOMPARE(ZeitTextEindeutig(serial("2026-10-25 00:30")), QStringLiteral("01:30:00"));
        QCOMPARE(ZeitTextEindeutig(serial("2026-10-25 01:30")), QStringLiteral("02:30:00 +02:00"));
        QCOMPARE(ZeitTextEindeutig(serial("2026-10-25 02:30")), QStringLiteral("02:30:00 +01:00"));
        QCOMPARE(ZeitTextEindeutig(serial("2026-10-25 03:00")), QStringLiteral("03:00:00"));
        QCOMPARE(ZeitTextEindeutig(serial("2026-03-29 02:30")), QStringLiteral("03:30:00"));
        // UhrZurueckgestellt holds for a span containing the autumn change. It does not hold for a
        // span over the spring change, nor for one starting after the autumn change.
        QVERIFY(UhrZurueckgestellt(serial("2026-10-24 12:00"), serial("2026-10-25 12:00")));
        QVERIFY(!UhrZurueckgestellt(serial("2026-03-28 12:00"), serial("2026-03-30 12:00")));
        QVERIFY(!UhrZurueckgestellt(serial("2026-10-25 12:00"), serial("2026-10-26 12:00")));
    }

    // A zone the database does not describe: the rules and the standard offset given.
    void regelZoneOhneDatenbank() {
        // Without a database zone, the rules and normalVersatz stand alone. normalVersatz is in
        // seconds, so 3600 gives the name UTC+01:00.
        SetzeZeitzonenQuelle([] {
            ZeitzonenInfo z;
            z.DaylightDate = {3, 0, 5, 2, 0, 0};
            z.StandardDate = {10, 0, 5, 3, 0, 0};
            z.DaylightBias = -60;
            z.normalVersatz = 3600;
            return z;
        });
        ZeitzoneLesen();
        QCOMPARE(ZeitzonenName(), QStringLiteral("UTC+01:00"));
        QCOMPARE(IsoMitVersatz(serial("2026-10-25 01:30")), QStringLiteral("2026-10-25T02:30:00+02:00"));
        QCOMPARE(IsoMitVersatz(serial("2026-10-25 02:30")), QStringLiteral("2026-10-25T02:30:00+01:00"));
        QCOMPARE(IsoUtc(serial("2026-10-25 02:30")), QStringLiteral("2026-10-25T01:30:00Z"));
        // Rule zones get the same gap and repeated-hour handling. 02:30 on the spring day is
        // refused, and on the autumn day it is read as the first pass, standard 01:30.
        QCOMPARE(PruefeDatumZeitTexte(QStringLiteral("02:30"), QStringLiteral("29.03.2026")).code, 1950);
        const DatumZeitPruefung p = PruefeDatumZeitTexte(QStringLiteral("02:30"), QStringLiteral("25.10.2026"));
        QVERIFY(p.doppelt);
        QCOMPARE(SerialSekunden(p.normal), SerialSekunden(serial("2026-10-25 01:30")));
    }
};

QTEST_GUILESS_MAIN(TestZeitBasis)
#include "test_zeitbasis.moc"
