/*
 * Checks the shell's time helpers: conversion between QDateTime and day-count serials, change
 * dates computed from month/weekday/occurrence rules, conversion between logger time (local
 * standard time) and clock time, and the duration, number, date and path texts. Zone rules reach
 * the conversions only through a replaceable source. Each zone test installs one with
 * SetzeZeitzonenQuelle, calls ZeitzoneLesen to load it, and only then converts; cleanup clears the
 * source and the clock function after every slot. Most expected values are compared through
 * SerialSekunden, so fractions of a day are judged in whole seconds. Language and regional formats
 * are fixed in initTestCase, so text results do not depend on the machine.
 */
#include "shell/core/Pfade.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QtTest>

using namespace kv;

namespace {
// Central European rules: last Sunday of March 02:00 (standard time), last Sunday of October 03:00.
ZeitzonenInfo mitteleuropa() {
    // Rule fields follow the order used in umstellungsDatum below: month, weekday (0 is Sunday),
    // occurrence (5 picks the last), then hour, minute and second. DaylightBias is in minutes;
    // aktuellerVersatz expects it back as -60/1440 of a day.
    ZeitzonenInfo z;
    z.DaylightDate = {3, 0, 5, 2, 0, 0};
    z.StandardDate = {10, 0, 5, 3, 0, 0};
    z.StandardBias = 0;
    z.DaylightBias = -60;
    return z;
}
// Southern hemisphere: daylight from first Sunday of October to first Sunday of April.
ZeitzonenInfo sueden() {
    // Daylight starts in October and ends in April, so the daylight period wraps over the new
    // year. StandardBias is not set here.
    ZeitzonenInfo z;
    z.DaylightDate = {10, 0, 1, 2, 0, 0};
    z.StandardDate = {4, 0, 1, 3, 0, 0};
    z.DaylightBias = -60;
    return z;
}
// Shorthand for test data: a serial from calendar parts, with the time defaulting to midnight.
// S(2024, 7, 1, 12) equals 45474.5, as in the noon row.
double S(int j, int m, int t, int h = 0, int mi = 0, int s = 0) { return SerialAusDatum(j, m, t, h, mi, s); }
} // namespace

class TestZeit : public QObject {
    Q_OBJECT
private slots:
    // Fixes the text language and resets the shared regional formats once, so the English unit
    // words and default separators expected below hold on any machine.
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        Region() = RegionaleFormate{};
    }
    // Runs after every slot. Several slots install their own zone source or clock function, and
    // clearing both keeps one slot's rules out of the next.
    void cleanup() {
        SetzeZeitzonenQuelle({});
        SetzeJetztFunktion({});
    }

    // Serials count days from the epoch row's day, with the time of day as a fraction. Noon adds
    // 0.5, and 18:00 on the day before the epoch lies 6 hours short of it, giving -0.25.
    void serialUmrechnung_data() {
        QTest::addColumn<QDateTime>("dt");
        QTest::addColumn<double>("serial");
        QTest::newRow("epoch") << QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::UTC) << 0.0;
        QTest::newRow("1990") << QDateTime(QDate(1990, 1, 1), QTime(0, 0), Qt::UTC) << 32874.0;
        QTest::newRow("noon") << QDateTime(QDate(2024, 7, 1), QTime(12, 0), Qt::UTC) << 45474.5;
        QTest::newRow("before epoch") << QDateTime(QDate(1899, 12, 29), QTime(18, 0), Qt::UTC) << -0.25;
    }
    // Both directions use exact double equality, which these values allow because 0.5 and 0.25 are
    // exact binary fractions.
    void serialUmrechnung() {
        QFETCH(QDateTime, dt);
        QFETCH(double, serial);
        QCOMPARE(SerialAusDatumZeit(dt), serial);
        QCOMPARE(DatumZeitAusSerial(serial), dt);
    }

    // Every second of a day survives the round trip, also where binary fractions are inexact.
    void serialSekundengenau() {
        // Samples every seventh second, 12343 times, so most minute and second values are hit. The
        // comparison is exact, so the round trip may not lose even one second to a fraction stored
        // slightly low.
        for (int s = 0; s < 86400; s += 7) {
            const QDateTime dt(QDate(2031, 3, 30), QTime(0, 0).addSecs(s), Qt::UTC);
            QCOMPARE(DatumZeitAusSerial(SerialAusDatumZeit(dt)), dt);
        }
    }

    // Occurrence 5 means the last such weekday: in March 2024 that is the 31st, and in March 2025
    // the 30th. Occurrence 0 carries no rule, and the result is then only the 02:00 time of day,
    // 2/24 of a day after the epoch.
    void umstellungsDatum_data() {
        QTest::addColumn<int>("monat");
        QTest::addColumn<int>("wochentag");
        QTest::addColumn<int>("vorkommen");
        QTest::addColumn<int>("jahr");
        QTest::addColumn<double>("erwartet");
        QTest::newRow("last Sunday March 2024") << 3 << 0 << 5 << 2024 << S(2024, 3, 31, 2);
        QTest::newRow("last Sunday March 2025") << 3 << 0 << 5 << 2025 << S(2025, 3, 30, 2);
        QTest::newRow("second Sunday March 2024") << 3 << 0 << 2 << 2024 << S(2024, 3, 10, 2);
        QTest::newRow("first Sunday Nov 2024") << 11 << 0 << 1 << 2024 << S(2024, 11, 3, 2);
        QTest::newRow("no rule") << 3 << 0 << 0 << 2024 << 2.0 / 24;
    }
    void umstellungsDatum() {
        QFETCH(int, monat);
        QFETCH(int, wochentag);
        QFETCH(int, vorkommen);
        QFETCH(int, jahr);
        QFETCH(double, erwartet);
        // The rule's time is fixed at 02:00:00 here. Comparing whole seconds keeps the added 2/24
        // fraction from failing on rounding.
        QCOMPARE(SerialSekunden(UmstellungsDatum({monat, wochentag, vorkommen, 2, 0, 0}, jahr)), SerialSekunden(erwartet));
    }

    // Logger time (standard) -> clock time, and typed clock time -> logger time, around both changes.
    // richtung: 0 both ways, 1 only logger -> clock, 2 only clock -> logger.
    void umrechnungUmDieUmstellungen_data() {
        // normal is the logger time and ort the clock time for the same instant. With the Central
        // European rules, standard 02:00:01 on the spring day shows 03:00:01, and every summer
        // standard time shows one hour later. One-way rows cover times where the directions
        // differ: a clock time in the repeated hour maps back to its first pass, one hour earlier.
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("richtung");
        QTest::addColumn<double>("normal");
        QTest::addColumn<double>("ort");
        QTest::newRow("winter") << 0 << 0 << S(2024, 1, 15, 12) << S(2024, 1, 15, 12);
        QTest::newRow("july noon") << 0 << 0 << S(2024, 7, 15, 12) << S(2024, 7, 15, 13);
        QTest::newRow("just before spring change") << 0 << 0 << S(2024, 3, 31, 1, 59, 59) << S(2024, 3, 31, 1, 59, 59);
        QTest::newRow("just after spring change") << 0 << 0 << S(2024, 3, 31, 2, 0, 1) << S(2024, 3, 31, 3, 0, 1);
        QTest::newRow("before autumn change") << 0 << 0 << S(2024, 10, 27, 1, 59, 59) << S(2024, 10, 27, 2, 59, 59);
        // The hour 02:00-03:00 is shown twice on the clock; logger time 02:00:01 is its second pass.
        QTest::newRow("after autumn change") << 0 << 1 << S(2024, 10, 27, 2, 0, 1) << S(2024, 10, 27, 2, 0, 1);
        // A typed time in the repeated hour is read as its first pass.
        QTest::newRow("typed in repeated hour") << 0 << 2 << S(2024, 10, 27, 1, 30) << S(2024, 10, 27, 2, 30);
        // After the repeated hour the clock runs on standard time again.
        QTest::newRow("typed after repeated hour") << 0 << 0 << S(2024, 10, 27, 3, 30) << S(2024, 10, 27, 3, 30);
        // At the very instant of a change the clock already shows the new time, in both hemispheres.
        QTest::newRow("spring change instant") << 0 << 0 << S(2024, 3, 31, 2) << S(2024, 3, 31, 3);
        // At the autumn instant, standard 02:00 is already the second pass and shows 02:00, but
        // typed 02:00 would be read as the first pass. So only logger to clock is checked.
        QTest::newRow("autumn change instant") << 0 << 1 << S(2024, 10, 27, 2) << S(2024, 10, 27, 2);
        QTest::newRow("typed end of repeated hour") << 0 << 0 << S(2024, 10, 27, 3) << S(2024, 10, 27, 3);
        // Southern rows: daylight runs from October to April, so January shows one hour ahead and
        // July stays on standard time. The change instants behave as in the north, at their own
        // dates.
        QTest::newRow("south spring change instant") << 1 << 0 << S(2024, 10, 6, 2) << S(2024, 10, 6, 3);
        QTest::newRow("south autumn change instant") << 1 << 1 << S(2024, 4, 7, 2) << S(2024, 4, 7, 2);
        QTest::newRow("south typed in repeated hour") << 1 << 2 << S(2024, 4, 7, 1, 30) << S(2024, 4, 7, 2, 30);
        QTest::newRow("south typed end of repeated hour") << 1 << 0 << S(2024, 4, 7, 3) << S(2024, 4, 7, 3);
        QTest::newRow("south summer january") << 1 << 0 << S(2024, 1, 15, 12) << S(2024, 1, 15, 13);
        QTest::newRow("south winter july") << 1 << 0 << S(2024, 7, 15, 12) << S(2024, 7, 15, 12);
    }
    void umrechnungUmDieUmstellungen() {
        QFETCH(int, zone);
        QFETCH(int, richtung);
        QFETCH(double, normal);
        QFETCH(double, ort);
        // The zone is chosen as a plain function, and ZeitzoneLesen must load it before any
        // conversion.
        SetzeZeitzonenQuelle(zone == 0 ? mitteleuropa : sueden);
        ZeitzoneLesen();
        // richtung 2 skips this direction and richtung 1 skips the reverse one, as the data
        // comment describes.
        if (richtung != 2) QCOMPARE(SerialSekunden(NormalzeitZuOrtszeit(normal)), SerialSekunden(ort));
        if (richtung != 1) QCOMPARE(SerialSekunden(OrtszeitZuNormalzeit(ort)), SerialSekunden(normal));
    }

    void ohneSommerzeitUnveraendert() {
        // A ZeitzonenInfo with no rules set makes both conversions the identity and the current
        // offset 0.
        SetzeZeitzonenQuelle([] { return ZeitzonenInfo{}; });
        ZeitzoneLesen();
        const double t = S(2024, 7, 15, 12);
        QCOMPARE(NormalzeitZuOrtszeit(t), t);
        QCOMPARE(OrtszeitZuNormalzeit(t), t);
        QCOMPARE(AktuellerZeitversatz(), 0.0);
    }

    void aktuellerVersatz() {
        // sommerzeitJetzt marks daylight as active now, so the offset is the daylight bias in
        // days: -60 minutes / 1440 minutes per day = -0.041666.
        SetzeZeitzonenQuelle([] { auto z = mitteleuropa(); z.sommerzeitJetzt = true; return z; });
        ZeitzoneLesen();
        QCOMPARE(AktuellerZeitversatz(), -60 / 1440.0);
    }

    // The rules read from the operating system reproduce its own idea of local time, in both hemispheres.
    void systemRegelnPassenZurSystemzeit_data() {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("Berlin") << QByteArray("Europe/Berlin");
        QTest::newRow("New York") << QByteArray("America/New_York");
        QTest::newRow("Sydney") << QByteArray("Australia/Sydney");
    }
    void systemRegelnPassenZurSystemzeit() {
        QFETCH(QByteArray, tz);
        // Reads the system rules under a given TZ and replays a year against QTimeZone's own local
        // times.
        const QByteArray alt = qgetenv("TZ");
        qputenv("TZ", tz);
        const ZeitzonenInfo z = SystemZeitzone();
        const QTimeZone zone = QTimeZone::systemTimeZone();
        // TZ is restored before any check, so a skip or failure below cannot leave the process in
        // the wrong zone for later slots.
        alt.isEmpty() ? qunsetenv("TZ") : qputenv("TZ", alt);
        // If the system ignored TZ, the zone id differs and the row cannot be judged.
        if (zone.id() != tz) QSKIP("time zone data not installed");
        QVERIFY(z.DaylightDate.monat != 0);
        QCOMPARE(z.DaylightBias, -60);
        SetzeZeitzonenQuelle([z] { return z; });
        ZeitzoneLesen();
        const int jahr = QDate::currentDate().year();
        // Samples every fifth hour from 00:30 UTC, 1752 samples, so none lies on a whole UTC hour.
        // normal is UTC plus the standard offset in seconds. ort is the local wall clock
        // relabelled as UTC, so both are plain serials without a zone.
        for (int stunde = 0; stunde < 365 * 24; stunde += 5) {
            const QDateTime utc = QDateTime(QDate(jahr, 1, 1), QTime(0, 30), Qt::UTC).addSecs(stunde * 3600);
            const QDateTime lokal = utc.toTimeZone(zone);
            const double normal = SerialAusDatumZeit(utc.addSecs(zone.standardTimeOffset(utc)));
            const double ort = SerialAusDatumZeit(QDateTime(lokal.date(), lokal.time(), Qt::UTC));
            QCOMPARE(SerialSekunden(NormalzeitZuOrtszeit(normal)), SerialSekunden(ort));
        }
    }

    // Logger times (local standard time) shown on the clock with the rules of their own year, from the
    // time zone database: hourly records across the changes, and years whose rules differ from today's.
    void datenbankZeiten_data() {
        // The normal and ort lists run in parallel, entry by entry.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<QStringList>("normal");
        QTest::addColumn<QStringList>("ort");
        const auto row = [](const char* name, const char* tz, QStringList n, QStringList o) {
            QTest::newRow(name) << QByteArray(tz) << n << o;
        };
        // Berlin autumn: standard 01:00 is the first pass of clock 02:00 and standard 02:00 the
        // second, so 02:00 appears twice in the expected list.
        row("Berlin autumn 2024", "Europe/Berlin",
            {"2024-10-27 00:00", "2024-10-27 01:00", "2024-10-27 02:00", "2024-10-27 03:00"},
            {"2024-10-27 01:00", "2024-10-27 02:00", "2024-10-27 02:00", "2024-10-27 03:00"});
        row("Berlin spring 2024", "Europe/Berlin",
            {"2024-03-31 00:00", "2024-03-31 01:00", "2024-03-31 02:00", "2024-03-31 03:00"},
            {"2024-03-31 00:00", "2024-03-31 01:00", "2024-03-31 03:00", "2024-03-31 04:00"});
        // Years with other rules show that each logger time is judged by its own year: a
        // mid-October noon stays standard in 1995 but shows 13:00 in 1996.
        row("Berlin 1995 ended in September", "Europe/Berlin",
            {"1995-09-24 00:00", "1995-09-24 01:00", "1995-09-24 02:00", "1995-10-15 12:00"},
            {"1995-09-24 01:00", "1995-09-24 02:00", "1995-09-24 02:00", "1995-10-15 12:00"});
        row("Berlin 1996 ends in October", "Europe/Berlin", {"1996-10-15 12:00"}, {"1996-10-15 13:00"});
        row("Sydney autumn April 2024", "Australia/Sydney",
            {"2024-04-07 00:00", "2024-04-07 01:00", "2024-04-07 02:00", "2024-04-07 03:00"},
            {"2024-04-07 01:00", "2024-04-07 02:00", "2024-04-07 02:00", "2024-04-07 03:00"});
        row("Sydney spring October 2024", "Australia/Sydney",
            {"2024-10-06 00:00", "2024-10-06 01:00", "2024-10-06 02:00", "2024-10-06 03:00"},
            {"2024-10-06 00:00", "2024-10-06 01:00", "2024-10-06 03:00", "2024-10-06 04:00"});
        row("Sydney 2007 ended in March", "Australia/Sydney", {"2007-04-01 12:00"}, {"2007-04-01 12:00"});
        row("Sydney 2008 ended in April", "Australia/Sydney", {"2008-04-01 12:00"}, {"2008-04-01 13:00"});
        row("New York 2006 old rules", "America/New_York",
            {"2006-03-20 12:00", "2006-04-02 01:00", "2006-04-02 02:00", "2006-10-30 12:00"},
            {"2006-03-20 12:00", "2006-04-02 01:00", "2006-04-02 03:00", "2006-10-30 12:00"});
        row("New York 2007 new rules", "America/New_York",
            {"2007-03-20 12:00", "2007-03-11 02:00", "2007-10-30 12:00", "2007-11-04 01:00"},
            {"2007-03-20 13:00", "2007-03-11 03:00", "2007-10-30 13:00", "2007-11-04 01:00"});
        row("Moscow 2010 had daylight time", "Europe/Moscow", {"2010-07-15 12:00", "2010-01-15 12:00"},
            {"2010-07-15 13:00", "2010-01-15 12:00"});
        row("Moscow 2012 had none", "Europe/Moscow", {"2012-07-15 12:00", "2012-01-15 12:00"},
            {"2012-07-15 12:00", "2012-01-15 12:00"});
    }
    void datenbankZeiten() {
        QFETCH(QByteArray, tz);
        QFETCH(QStringList, normal);
        QFETCH(QStringList, ort);
        const QTimeZone zone(tz);
        // QTimeZone is invalid where the system lacks the zone, so the row is skipped.
        if (!zone.isValid()) QSKIP("time zone data not installed");
        SetzeZeitzonenQuelle([zone] { return ZeitzoneAusDatenbank(zone); });
        ZeitzoneLesen();
        // Parses the text and rebuilds it as UTC, so the serial holds the written wall-clock
        // numbers unchanged.
        const auto serial = [](const QString& text) {
            return SerialAusDatumZeit(QDateTime(QDateTime::fromString(text, "yyyy-MM-dd hh:mm").date(),
                                                QDateTime::fromString(text, "yyyy-MM-dd hh:mm").time(), Qt::UTC));
        };
        // The format drops seconds, which matches the whole-minute data.
        const auto text = [](double t) { return DatumZeitAusSerial(t).toString("yyyy-MM-dd hh:mm"); };
        QStringList gezeigt;
        for (const QString& n : normal) gezeigt << text(NormalzeitZuOrtszeit(serial(n)));
        QCOMPARE(gezeigt, ort);
        // A shown clock time typed back gives a logger time that shows the same clock time.
        for (const QString& o : ort) QCOMPARE(text(NormalzeitZuOrtszeit(OrtszeitZuNormalzeit(serial(o)))), o);
    }

    // Over whole years, old and new, both hemispheres: every logger time is shown as the database's own
    // clock time, and a typed clock time comes back as the same logger time (the repeated hour: its first
    // pass, one hour before the second).
    void datenbankGanzeJahre_data() {
        // Whole years in both hemispheres, including years in which the rules changed.
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<int>("jahr");
        QTest::newRow("Berlin 1995") << QByteArray("Europe/Berlin") << 1995;
        QTest::newRow("Berlin 2025") << QByteArray("Europe/Berlin") << 2025;
        QTest::newRow("New York 2006") << QByteArray("America/New_York") << 2006;
        QTest::newRow("Moscow 2010") << QByteArray("Europe/Moscow") << 2010;
        QTest::newRow("Moscow 2011") << QByteArray("Europe/Moscow") << 2011;
        QTest::newRow("Sydney 2007") << QByteArray("Australia/Sydney") << 2007;
        QTest::newRow("Santiago 2016") << QByteArray("America/Santiago") << 2016;
    }
    void datenbankGanzeJahre() {
        QFETCH(QByteArray, tz);
        QFETCH(int, jahr);
        const QTimeZone zone(tz);
        if (!zone.isValid()) QSKIP("time zone data not installed");
        SetzeZeitzonenQuelle([zone] { return ZeitzoneAusDatenbank(zone); });
        ZeitzoneLesen();
        // 366*24*4 = 35136 quarter hours, so a non-leap year is covered in full and runs one day
        // into the next year.
        for (int viertel = 0; viertel < 366 * 24 * 4; ++viertel) {
            const QDateTime utc = QDateTime(QDate(jahr, 1, 1), QTime(0, 0), Qt::UTC).addSecs(viertel * 900);
            const QDateTime lokal = utc.toTimeZone(zone);
            const double normal = SerialAusDatumZeit(utc.addSecs(zone.standardTimeOffset(utc)));
            const double ort = SerialAusDatumZeit(QDateTime(lokal.date(), lokal.time(), Qt::UTC));
            QCOMPARE(SerialSekunden(NormalzeitZuOrtszeit(normal)), SerialSekunden(ort));
            const qint64 zurueck = SerialSekunden(OrtszeitZuNormalzeit(ort));
            // A sample counts as the second pass of a repeated hour when the zone's offset one
            // hour earlier was larger and the way back landed exactly 3600 seconds before. Only
            // then is the mismatch allowed, because typed times take the first pass.
            const bool wiederholt = zone.offsetFromUtc(utc.addSecs(-3600)) > zone.offsetFromUtc(utc) &&
                                    zurueck == SerialSekunden(normal) - 3600;
            if (!wiederholt) QCOMPARE(zurueck, SerialSekunden(normal));
        }
    }

    // art 0 selects SekundenText, 1 DauerText and 2 MinutenText. SekundenText and MinutenText use
    // no days, so 172800 seconds shows as 48 h, while DauerText splits 90061 into 86400 + 3600 +
    // 60 + 1. A text whose lower units are zero ends in a space, and 0 gives "0 sec" or "0 min".
    void dauerTexte_data() {
        QTest::addColumn<int>("art");
        QTest::addColumn<double>("wert");
        QTest::addColumn<QString>("text");
        QTest::newRow("sek 3725") << 0 << 3725.0 << "1 h 2 min 5 sec";
        QTest::newRow("sek 120") << 0 << 120.0 << "2 min ";
        QTest::newRow("sek 0") << 0 << 0.0 << "0 sec";
        QTest::newRow("sek 2 days as hours") << 0 << 172800.0 << "48 h ";
        QTest::newRow("dauer 1 day") << 1 << 90061.0 << "1 day 1 h 1 min 1 sec";
        QTest::newRow("dauer 3 days") << 1 << 259200.0 << "3 days ";
        QTest::newRow("dauer under an hour") << 1 << 59.0 << "59 sec";
        QTest::newRow("min 0") << 2 << 0.0 << "0 min";
        QTest::newRow("min 90") << 2 << 90.0 << "1 h 30 min";
        QTest::newRow("min 1500") << 2 << 1500.0 << "25 h ";
    }
    void dauerTexte() {
        QFETCH(int, art);
        QFETCH(double, wert);
        QFETCH(QString, text);
        // The casts match the argument types: qint32 seconds and qint16 minutes.
        const QString ist = art == 0 ? SekundenText(qint32(wert)) : art == 1 ? DauerText(wert) : MinutenText(qint16(wert));
        QCOMPARE(ist, text);
    }

    // Units may follow with or without a space and in either case. "Sek" is accepted but "STD" is
    // not. A bare number, a negative value, an empty text and 40000 h all give -1. The
    // decimal-hours row expects 3600.
    void zeitspanneAusText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sekunden");
        QTest::newRow("h min sec") << "1 h 30 min 5 sec" << 5405;
        QTest::newRow("MIN") << "15 MIN" << 900;
        QTest::newRow("10s") << "10s" << 10;
        QTest::newRow("plain number") << "90" << -1;
        QTest::newRow("STD") << "2 STD" << -1;
        QTest::newRow("sek") << "20 Sek" << 20;
        QTest::newRow("decimal hours") << "1,5 h" << 3600;
        QTest::newRow("not a number") << "x h" << -1;
        QTest::newRow("too large") << "40000 h" << -1;
        QTest::newRow("negative") << "-5 min" << -1;
        QTest::newRow("empty") << "" << -1;
    }
    void zeitspanneAusText() {
        QFETCH(QString, text);
        QFETCH(int, sekunden);
        QCOMPARE(ZeitspanneAusText(text), sekunden);
    }

    void wertUndDatumText() {
        // Changes the global regional formats for this slot only; the last line restores the
        // defaults that initTestCase set.
        Region().Dezimaltrenner = QStringLiteral(",");
        QCOMPARE(WertText(3.14159, 2), QStringLiteral("3,14"));
        // 2.5 with no decimals gives 3. -0.04 at one decimal gives 0,0 with no minus sign. A
        // precision of 7 still yields one decimal for 1.25, giving 1,3.
        QCOMPARE(WertText(2.5, 0), QStringLiteral("3"));
        QCOMPARE(WertText(-0.04, 1), QStringLiteral("0,0"));
        QCOMPARE(WertText(1.25, 7), QStringLiteral("1,3"));
        const double d = S(2024, 3, 9);
        Region().Datumstrenner = QStringLiteral(".");
        // Datumsfolge picks the order: 1 is day-month-year, 0 month-day-year and 2 year-month-day.
        // Datumstrenner supplies the separator.
        Region().Datumsfolge = 1;
        QCOMPARE(DatumText(d), QStringLiteral("09.03.2024"));
        Region().Datumsfolge = 0;
        Region().Datumstrenner = QStringLiteral("/");
        QCOMPARE(DatumText(d), QStringLiteral("03/09/2024"));
        Region().Datumsfolge = 2;
        Region().Datumstrenner = QStringLiteral("-");
        QCOMPARE(DatumText(d), QStringLiteral("2024-03-09"));
        Region() = RegionaleFormate{};
    }

    // code 0 accepts, and "---" as the date gives -1. fokus names the faulty field: 1 for the
    // time, 2 for the date, 0 for none. The last two rows bracket the earliest accepted date:
    // midnight at the start of 1990 passes, the day before fails.
    void pruefeDatumZeit_data() {
        QTest::addColumn<QString>("zeit");
        QTest::addColumn<QString>("datum");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("fokus");
        QTest::newRow("ok") << "12:30" << "15.06.2024" << 0 << 0;
        QTest::newRow("not entered") << "12:30" << "---" << -1 << 0;
        QTest::newRow("bad time") << "25:00" << "15.06.2024" << 716 << 1;
        QTest::newRow("bad date") << "12:00" << "31.02.2024" << 715 << 2;
        QTest::newRow("before 1990") << "12:00" << "31.12.1989" << 717 << 2;
        QTest::newRow("first 1990") << "00:00" << "01.01.1990" << 0 << 0;
    }
    void pruefeDatumZeit() {
        QFETCH(QString, zeit);
        QFETCH(QString, datum);
        QFETCH(int, code);
        QFETCH(int, fokus);
        const auto p = PruefeDatumZeitTexte(zeit, datum);
        QCOMPARE(p.code, code);
        QCOMPARE(p.fokus, fokus);
    }

    void pruefeStartzeit() {
        // The minimum itself passes, one minute earlier gives 718, and an unset date gives -1.
        const double minimum = S(2024, 6, 15, 12, 30);
        QCOMPARE(PruefeStartzeitTexte("12:30", "15.06.2024", minimum), 0);
        QCOMPARE(PruefeStartzeitTexte("12:29", "15.06.2024", minimum), 718);
        QCOMPARE(PruefeStartzeitTexte("12:30", "---", minimum), -1);
    }

    // PfadKuerzen writes the short form to its out parameter and returns its length. Folders just
    // before the file name are replaced by "..." until the path fits: "C:\a\b\c\file.kv1" (17)
    // becomes "C:\...\file.kv1" (15), while in "/home/user/data/x.kv1" only "data" goes. With one
    // separator nothing is cut, and a form still longer than max is returned as it is.
    void pfade_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("kurz");
        QTest::newRow("three steps") << "C:\\a\\b\\c\\file.kv1" << 15 << "C:\\...\\file.kv1";
        QTest::newRow("short enough") << "C:\\a\\file.kv1" << 40 << "C:\\a\\file.kv1";
        QTest::newRow("one separator") << "C:\\verylongfilename.kv1" << 5 << "C:\\verylongfilename.kv1";
        QTest::newRow("one step") << "/home/user/data/x.kv1" << 20 << "/home/user/.../x.kv1";
        QTest::newRow("cannot reach max") << "/a/b/verylongname.kv1" << 4 << "/.../verylongname.kv1";
    }
    void pfade() {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(QString, kurz);
        QString ist;
        // The returned length must equal the length of the text written.
        QCOMPARE(PfadKuerzen(text, ist, max), int(kurz.size()));
        QCOMPARE(ist, kurz);
    }

    void verzeichnisAusPfad() {
        // Both separator styles are handled, and a bare file name gives a null QString.
        QCOMPARE(VerzeichnisAusPfad(QStringLiteral("C:\\data\\x.kv1")), QStringLiteral("C:\\data"));
        QCOMPARE(VerzeichnisAusPfad(QStringLiteral("/home/u/x.kv1")), QStringLiteral("/home/u"));
        QCOMPARE(VerzeichnisAusPfad(QStringLiteral("x.kv1")), QString());
    }
};

// Runs without a GUI application. The moc include compiles the Q_OBJECT class declared in this
// file.
QTEST_GUILESS_MAIN(TestZeit)
#include "test_zeit.moc"
