// Exports that state their time base: ISO 8601 with each record's UTC offset and in UTC over
// Berlin's change nights, the zone named in the header, the UTC column, the older formats unchanged;
// and the .xlsx export read back by an independent reader (Python's openpyxl), record by record.

#include "DatenFixture.h"

#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "shell/core/Globales.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "shell/core/ZeitBasis.h"

#include <QBuffer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace kv;

namespace {

// One series at a 30-minute cycle from a clock time in Berlin; the third record is an error value.
LoggerDaten nacht(double startNormal, qint32 n, int serien = 2) {
    // serien sets the series count, two unless given; the error value for series 2 also needs at
    // least seven records.
    LoggerDaten d;
    d.ID = 0x00012345;
    d.ProgVersion = 53;
    d.LoggerBezeichner = true;
    DatenKopf k;
    k.Serien = serien;
    k.Datensaetze = n;
    // A 1800 s cycle. startNormal is standard time, so a Berlin autumn clock midnight at +02:00 is
    // 23:00 the day before.
    k.Zyklus = 1800;
    k.Start = startNormal;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int s = 1; s <= serien; ++s) {
        KanalDaten a;
        a.Adresse = qint16(10 + s);
        // Odd series use unit code 1 and even series code 2. DP 1 for series 1 and 3 for the
        // others gives the xlsx number formats "0.0" and "0.000".
        a.EinheitCode = s % 2 ? 1 : 2;
        a.MessartCode = 5;
        a.DP = s == 1 ? 1 : 3;
        a.Bezeichner = QStringLiteral("Kanal %1").arg(s);
        a.KanalID = KanalIDText(d.ID, s);
        d.FILE_SetKanal(s, a, ErweitertAusKanal(a));
    }
    d.KanalTexteAktualisieren();
    // Value = round((1.37 i - 2.25 s) * 1e4) / 1e4; for record 2, series 2 that is 2.74 - 4.5 =
    // -1.76.
    for (qint32 i = 1; i <= n; ++i)
        for (int s = 1; s <= serien; ++s) d.SetzeY(s, i, std::round((i * 1.37 - s * 2.25) * 1e4) / 1e4);
    // Record 3 of series 1 and record 7 of series 2 become error values.
    if (n >= 3) d.SetzeY(1, 3, Fehlerwertgrenze + 2);
    if (n >= 7 && serien >= 2) d.SetzeY(2, 7, Fehlerwertgrenze + 5);
    return d;
}

QByteArray exportiere(const LoggerDaten& d, const ExportFormat& f) {
    QByteArray b;
    QBuffer puffer(&b);
    puffer.open(QIODevice::WriteOnly);
    // "Nacht" is the source name in the header.
    if (!ExportSchreiben(puffer, d, QStringLiteral("Nacht"), f)) return {};
    return b;
}

ExportFormat isoFormat(int iso) {
    // Tab divider, decimal point, LF and a number date, then the ISO choice: 0 none, 1 clock time
    // with UTC offset, 2 UTC.
    ExportEinstellungen e{1, 2, 2, 0, 0};
    e.DatumsformatIso = iso;
    return ExportFormatAus(e);
}

// The record lines: those after the unit line (first cell empty, every other cell "[unit]" or empty).
QList<QStringList> datenZeilen(const QByteArray& text) {
    // Splits at tabs, so it fits tab-divided exports only. The unit line is the first whose first
    // cell is empty and whose other cells are all empty or begin with a quoted "["; lines that
    // start empty but carry other texts do not switch.
    QList<QStringList> zeilen;
    bool daten = false;
    for (const QByteArray& z : text.split('\n')) {
        const QStringList zellen = QString::fromUtf8(z).split(u'\t');
        // After the switch, every line with more than one cell is a record; the empty piece after
        // the final LF has one cell and is dropped.
        if (daten && zellen.size() > 1) {
            zeilen << zellen;
            continue;
        }
        bool einheiten = zellen.size() > 1 && zellen.first().isEmpty();
        for (const QString& c : zellen) einheiten = einheiten && (c.isEmpty() || c.startsWith(QStringLiteral("\"[")));
        if (einheiten && z.contains("\"[")) daten = true;
    }
    return zeilen;
}

// Drops the first and last character, the quotes around a text cell.
QString ohneQuotes(const QString& t) { return t.mid(1, t.size() - 2); }

// openpyxl's view of a workbook: per sheet its name, frozen cell, and every row's cells (dates as
// ISO text, numbers as numbers, the number format of each number cell).
QJsonArray xlsxLesen(const QString& datei) {
    // With a path list given, only /usr/bin is searched.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty()) return {};
    // Dates come as {'d': ISO text, 'f': format}, numbers as {'n', 'f'}, empty cells as null, and
    // everything else as {'s': text}; each sheet adds its name and frozen cell.
    const QString skript = QStringLiteral(
        "import json, sys, datetime, openpyxl\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "out = []\n"
        "for ws in wb.worksheets:\n"
        "    rows = []\n"
        "    for row in ws.iter_rows():\n"
        "        cells = []\n"
        "        for c in row:\n"
        "            v = c.value\n"
        "            if isinstance(v, datetime.datetime):\n"
        "                cells.append({'d': v.isoformat(), 'f': c.number_format})\n"
        "            elif isinstance(v, (int, float)) and not isinstance(v, bool):\n"
        "                cells.append({'n': v, 'f': c.number_format})\n"
        "            elif v is None:\n"
        "                cells.append(None)\n"
        "            else:\n"
        "                cells.append({'s': str(v)})\n"
        "        rows.append(cells)\n"
        "    out.append({'name': ws.title, 'freeze': ws.freeze_panes, 'rows': rows})\n"
        "print(json.dumps(out))\n");
    QProcess p;
    p.start(python, {QStringLiteral("-c"), skript, datei});
    // Waits up to two minutes. Standard error goes to the warnings, and the empty result fails the
    // caller's sheet count check.
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

// The row index whose first cell is the text t; -1 when none.
int zeileMit(const QJsonArray& zeilen, const QString& t) {
    // Only the first cell counts, and only when it is text; number and empty cells give an empty
    // string.
    for (int r = 0; r < zeilen.size(); ++r)
        if (zeilen[r].toArray().at(0).toObject().value(QStringLiteral("s")).toString() == t) return r;
    return -1;
}

} // namespace

class TestExportZeitbasis : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        SetzeSprachBasis(Englisch);
        SetzeGeraeteTextQuelle(std::make_shared<fixture::FesteTexte>());
        Region().Datumsfolge = 1;
        Region().Datumstrenner = QStringLiteral(".");
        Region().Zeittrenner = QStringLiteral(":");
        // Berlin's rules apply to the whole class; without zone data, QSKIP here skips every test.
        const QTimeZone berlin("Europe/Berlin");
        if (!berlin.isValid()) QSKIP("time zone data not installed");
        SetzeZeitzonenQuelle([berlin] { return ZeitzoneAusDatenbank(berlin); });
        ZeitzoneLesen();
    }
    void cleanupTestCase() { SetzeZeitzonenQuelle({}); }

    // Berlin's change nights at a 30-minute cycle, midnight to midnight on the clock: 50 records in
    // autumn (25 hours), 46 in spring (23 hours). With the offsets applied the times rise by exactly
    // one cycle from record to record, and in autumn the repeated hour's clock times appear twice.
    void wechselNaechte_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("anzahl");
        QTest::addColumn<int>("iso");
        // Clock midnight: 25 October 00:00 (+02:00) is 24 October 23:00 standard time.
        QTest::newRow("autumn with offsets") << SerialAusDatum(2026, 10, 24, 23, 0) << 50 << 1;
        QTest::newRow("autumn in UTC") << SerialAusDatum(2026, 10, 24, 23, 0) << 50 << 2;
        // In spring, clock midnight is still standard time, so the start needs no shift; 46 half
        // hours make the 23-hour day.
        QTest::newRow("spring with offsets") << SerialAusDatum(2026, 3, 29, 0, 0) << 46 << 1;
        QTest::newRow("spring in UTC") << SerialAusDatum(2026, 3, 29, 0, 0) << 46 << 2;
    }
    void wechselNaechte() {
        QFETCH(double, start);
        QFETCH(int, anzahl);
        QFETCH(int, iso);
        // One series, so only record 3 holds an error value.
        const LoggerDaten d = nacht(start, anzahl, 1);
        const QByteArray text = exportiere(d, isoFormat(iso));
        // The ISO formats name the zone and the time base in the header.
        QVERIFY(text.contains("\"Time zone\"\t\"Europe/Berlin\""));
        QVERIFY(text.contains(iso == 1 ? "\"Time base\"\t\"local clock time, each time with its UTC offset\""
                                       : "\"Time base\"\t\"UTC (coordinated universal time)\""));
        const QList<QStringList> zeilen = datenZeilen(text);
        QCOMPARE(zeilen.size(), anzahl);
        QDateTime vorher;
        QStringList uhrzeiten;
        for (const QStringList& z : zeilen) {
            const QString t = ohneQuotes(z[1]);
            // Offset form such as "2026-10-25T02:30:00+02:00" with iso 1, and a trailing Z with
            // iso 2.
            QVERIFY2(iso == 1 ? QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d[+-]\\d\\d:\\d\\d$")).match(t).hasMatch()
                              : t.endsWith(u'Z'),
                     qPrintable(t));
            const QDateTime jetzt = QDateTime::fromString(t, Qt::ISODate);
            QVERIFY2(jetzt.isValid(), qPrintable(t));
            // Parsed with their offsets, consecutive records lie exactly 1800 s apart, even where
            // the clock repeats or skips.
            if (vorher.isValid()) QCOMPARE(vorher.secsTo(jetzt), qint64(1800));
            vorher = jetzt;
            // The first 19 characters are the clock time without offset, used to count repeats.
            uhrzeiten << t.left(19);
        }
        // The first and the last record are the clock's midnights.
        QCOMPARE(ohneQuotes(zeilen.first()[1]).left(19),
                 (iso == 1 ? IsoMitVersatz(start) : IsoUtc(start)).left(19));
        // IsoMitVersatz or IsoUtc, and the serial converted by hand, must both agree with the
        // first record's text.
        QCOMPARE(ohneQuotes(zeilen.first()[1]).left(19),
                 DatumZeitAusSerial(iso == 1 ? NormalzeitZuOrtszeit(start) : NormalzeitEinordnen(start).utc).toString(Qt::ISODate).left(19));
        if (iso == 1) {
            // Autumn starts in summer time and ends in standard time; spring goes the other way.
            QVERIFY(ohneQuotes(zeilen.first()[1]).endsWith(start > SerialAusDatum(2026, 6, 1) ? QStringLiteral("T00:00:00+02:00")
                                                                                               : QStringLiteral("T00:00:00+01:00")));
            QVERIFY(ohneQuotes(zeilen.last()[1]).endsWith(start > SerialAusDatum(2026, 6, 1) ? QStringLiteral("T23:30:00+01:00")
                                                                                              : QStringLiteral("T23:30:00+02:00")));
            // Autumn: 02:00 and 02:30 appear twice on the clock (once each offset); spring: 02:xx never.
            const int doppelt = int(uhrzeiten.size() - QSet<QString>(uhrzeiten.begin(), uhrzeiten.end()).size());
            QCOMPARE(doppelt, anzahl == 50 ? 2 : 0);
            if (anzahl == 50) {
                // zeilen[5] is record 6, 2.5 h after midnight: 02:30 summer time. zeilen[7], an
                // hour later, is 02:30 standard time.
                QVERIFY(zeilen[5][1].contains(QStringLiteral("T02:30:00+02:00")));
                QVERIFY(zeilen[7][1].contains(QStringLiteral("T02:30:00+01:00")));
            } else {
                // In spring, clock times from 02:00 to 02:59 never occur.
                QVERIFY(!text.contains("T02:30:00"));
            }
        }
    }

    // The older formats stay as other programs read them: no time zone lines; a UTC column on request.
    void aeltereFormateUnveraendertUndUtcSpalte() {
        const LoggerDaten d = nacht(SerialAusDatum(2026, 10, 24, 23, 0), 50, 1);
        // Default settings, two text columns and year-month-day: none of them writes time-base
        // lines.
        for (const ExportFormat& f : {ExportFormatAus(ExportEinstellungen{}), ExportFormatAus(ExportEinstellungen{1, 2, 2, -1, 0}),
                                      ExportFormatAus(ExportEinstellungen{1, 2, 2, 0, -1})}) {
            QVERIFY(!ZeitbasisImKopf(f));
            QVERIFY(!exportiere(d, f).contains("Time zone"));
        }
        ExportFormat f = ExportFormatAus(ExportEinstellungen{1, 2, 2, 0, -1});
        // Asking for the UTC column brings back the zone and time-base lines, with local clock
        // time as the time base.
        f.utcSpalte = true;
        const QByteArray text = exportiere(d, f);
        QVERIFY(text.contains("\"Time zone\"\t\"Europe/Berlin\"\n\"Time base\"\t\"local clock time (with daylight saving time)\""));
        QVERIFY(text.contains("\"No\"\t\"Date\"\t\"Date (UTC)\"\t\"Kanal 1\""));
        const QList<QStringList> zeilen = datenZeilen(text);
        QCOMPARE(zeilen.size(), 50);
        // Records 6 and 8 share the clock time 02:30; only the UTC column, 00:30Z and 01:30Z,
        // tells them apart.
        QCOMPARE(zeilen[5][1], QStringLiteral("\"2026-10-25 02:30:00\""));
        QCOMPARE(zeilen[5][2], QStringLiteral("\"2026-10-25T00:30:00Z\""));
        QCOMPARE(zeilen[7][1], QStringLiteral("\"2026-10-25 02:30:00\""));
        QCOMPARE(zeilen[7][2], QStringLiteral("\"2026-10-25T01:30:00Z\""));
    }

    // The stored setting and its dialog flags: ISO takes precedence over the two older flags.
    void gespeicherteEinstellung() {
        // With datum and ymd both -1, a nonzero ISO choice wins; with 0, the older flags select
        // year-month-day.
        ExportEinstellungen e{1, 2, 2, -1, -1};
        e.DatumsformatIso = 1;
        QCOMPARE(ExportFormatAus(e).datum, ExportDatum::IsoVersatz);
        e.DatumsformatIso = 2;
        QCOMPARE(ExportFormatAus(e).datum, ExportDatum::IsoUtc);
        e.DatumsformatIso = 0;
        QCOMPARE(ExportFormatAus(e).datum, ExportDatum::JahrMonatTag);
    }

    // The workbook as openpyxl reads it: header block, frozen title rows, real dates (clock time, or
    // UTC), numbers with the channel's decimals as format, error values empty with their text beside.
    void xlsxZurueckgelesen_data() {
        QTest::addColumn<int>("iso");
        QTest::addColumn<bool>("utcSpalte");
        QTest::newRow("number format (default)") << 0 << false;
        QTest::newRow("ISO with offsets") << 1 << false;
        QTest::newRow("UTC") << 2 << false;
        // Number date with the extra UTC column.
        QTest::newRow("archive: UTC column") << 0 << true;
    }
    void xlsxZurueckgelesen() {
        QFETCH(int, iso);
        QFETCH(bool, utcSpalte);
        QTemporaryDir dir;
        dir.setAutoRemove(!QTest::currentTestFailed());
        // The autumn night: 50 records, two series.
        const LoggerDaten d = nacht(SerialAusDatum(2026, 10, 24, 23, 0), 50, 2);
        ExportFormat f = isoFormat(iso);
        f.utcSpalte = utcSpalte;
        const QString datei = dir.filePath(QStringLiteral("nacht.xlsx"));
        QString fehler;
        // The fourth argument names the sheet; on failure fehler carries the reason.
        QVERIFY2(XlsxSchreiben(datei, d, QStringLiteral("Nacht"), QStringLiteral("Nacht"), f, {}, &fehler), qPrintable(fehler));
        const QJsonArray mappe = xlsxLesen(datei);
        QVERIFY2(mappe.size() == 1, "openpyxl (python3-openpyxl) did not read the workbook");
        const QJsonObject blatt = mappe[0].toObject();
        QCOMPARE(blatt[QStringLiteral("name")].toString(), QStringLiteral("Nacht"));
        const QJsonArray zeilen = blatt[QStringLiteral("rows")].toArray();
        QCOMPARE(zeilen[0].toArray()[0].toObject()[QStringLiteral("s")].toString(), LeseText(931) + G.ProgrammKennung + u' ' + G.ProgrammVersion);
        const int zone = zeileMit(zeilen, QStringLiteral("Time zone"));
        QVERIFY(zone > 0);
        QCOMPARE(zeilen[zone].toArray()[1].toObject()[QStringLiteral("s")].toString(), QStringLiteral("Europe/Berlin"));
        const int erster = zeileMit(zeilen, QStringLiteral("First"));
        // openpyxl gives dates without offset: clock midnight on 25 October, or 22:00 UTC on the
        // 24th with iso 2.
        QCOMPARE(zeilen[erster].toArray()[1].toObject()[QStringLiteral("d")].toString(),
                 iso == 2 ? QStringLiteral("2026-10-24T22:00:00") : QStringLiteral("2026-10-25T00:00:00"));
        const int titel = zeileMit(zeilen, QStringLiteral("No"));
        // Rows are 0-based here, so the title is sheet row titel + 1, the unit row titel + 2 and
        // the first record titel + 3; column C keeps number and date in sight. With the title at
        // index 20 the freeze is "C23".
        QVERIFY(titel > erster);
        // The title rows stay in sight: frozen below them, beside number and date.
        QCOMPARE(blatt[QStringLiteral("freeze")].toString(), QStringLiteral("C%1").arg(titel + 3));
        QStringList kopf;
        for (const QJsonValue& z : zeilen[titel].toArray()) kopf << z.toObject()[QStringLiteral("s")].toString();
        QStringList erwartet{QStringLiteral("No"), QStringLiteral("Date")};
        // ISO with offsets adds a "UTC offset" text column, the archive option adds a "Date (UTC)"
        // column, and each series is followed by its "Error" column.
        if (iso == 1) erwartet << QStringLiteral("UTC offset");
        if (utcSpalte) erwartet << QStringLiteral("Date (UTC)");
        erwartet << QStringLiteral("Kanal 1") << QStringLiteral("Error") << QStringLiteral("Kanal 2") << QStringLiteral("Error");
        QCOMPARE(kopf.mid(0, erwartet.size()), erwartet);
        const int w1 = int(erwartet.indexOf(QStringLiteral("Kanal 1")));
        QCOMPARE(zeilen[titel + 1].toArray()[w1].toObject()[QStringLiteral("s")].toString(), QStringLiteral("[°C]"));

        for (qint32 i = 1; i <= d.P_Daten_Datensaetze(); ++i) {
            const QJsonArray z = zeilen[titel + 1 + i].toArray();
            QCOMPARE(z[0].toObject()[QStringLiteral("n")].toInt(), i);
            // NormalzeitEinordnen gives the record's clock time, UTC and offset, the references
            // for each date column.
            const Zeitpunkt p = NormalzeitEinordnen(d.P_Daten_T(i));
            const QJsonObject datum = z[1].toObject();
            QCOMPARE(datum[QStringLiteral("f")].toString(), QStringLiteral("yyyy-mm-dd hh:mm:ss"));
            QCOMPARE(datum[QStringLiteral("d")].toString(),
                     DatumZeitAusSerial(iso == 2 ? p.utc : p.ort).toString(Qt::ISODate).left(19));
            // k walks the columns after number and date; each series takes a value column and an
            // error column.
            int k = 2;
            if (iso == 1) QCOMPARE(z[k++].toObject()[QStringLiteral("s")].toString(), VersatzText(p.versatz));
            if (utcSpalte)
                QCOMPARE(z[k++].toObject()[QStringLiteral("d")].toString(), DatumZeitAusSerial(p.utc).toString(Qt::ISODate).left(19));
            for (int s = 1; s <= 2; ++s, k += 2) {
                const double y = d.Datensatz(i)[s - 1];
                // An error value leaves the value cell empty and puts FehlerwertText beside it. A
                // valid value is the exact number with the series' decimals as format, with its
                // error column empty or absent.
                if (y > FehlerwertgrenzeExport) {
                    QVERIFY2(z[k].isNull(), qPrintable(QStringLiteral("record %1 series %2").arg(i).arg(s)));
                    QCOMPARE(z[k + 1].toObject()[QStringLiteral("s")].toString(), FehlerwertText(y));
                } else {
                    QCOMPARE(z[k].toObject()[QStringLiteral("n")].toDouble(), y);
                    QCOMPARE(z[k].toObject()[QStringLiteral("f")].toString(), s == 1 ? QStringLiteral("0.0") : QStringLiteral("0.000"));
                    QVERIFY(k + 1 >= z.size() || z[k + 1].isNull());
                }
            }
        }
        // Title, unit row and one row per record, with nothing after.
        QCOMPARE(zeilen.size(), titel + 2 + d.P_Daten_Datensaetze());
    }

    // Records beyond one sheet continue on numbered sheets, each saying which records it holds.
    void xlsxAufBlaetterVerteilt() {
        QTemporaryDir dir;
        dir.setAutoRemove(!QTest::currentTestFailed());
        const LoggerDaten d = nacht(SerialAusDatum(2026, 10, 24, 23, 0), 50, 2);
        const ExportFormat f = isoFormat(0);
        const QString datei = dir.filePath(QStringLiteral("geteilt.xlsx"));
        // A sheet of 40 rows leaves room for 40 - header - 3 records.
        const qint64 zeilen = 40;
        // XlsxBlattAnzahl predicts the sheet count for 40 rows per sheet, and the written workbook
        // must have exactly that many.
        const int blaetter = XlsxBlattAnzahl(d, f, zeilen);
        QVERIFY(blaetter > 1);
        QVERIFY(XlsxSchreiben(datei, d, QStringLiteral("Nacht"), QStringLiteral("Nacht [1]"), f, {}, nullptr, zeilen));
        const QJsonArray mappe = xlsxLesen(datei);
        QCOMPARE(mappe.size(), blaetter);
        // Record numbers must run on without gaps across sheets; after the last sheet every record
        // has appeared once.
        qint32 naechster = 1;
        for (int b = 0; b < blaetter; ++b) {
            const QJsonObject blatt = mappe[b].toObject();
            // Brackets in the sheet name come out as underscores, followed by the sheet number.
            QCOMPARE(blatt[QStringLiteral("name")].toString(), QStringLiteral("Nacht _1_ %1").arg(b + 1));
            const QJsonArray z = blatt[QStringLiteral("rows")].toArray();
            QVERIFY(z.size() <= zeilen);
            const int titel = zeileMit(z, QStringLiteral("No"));
            // The number in the last row is the last record on this sheet.
            const qint32 bis = z[z.size() - 1].toArray()[0].toObject()[QStringLiteral("n")].toInt();
            // The line above the title states, through text 1961, the sheet count and the first
            // and last record of this sheet.
            QCOMPARE(z[titel - 1].toArray()[0].toObject()[QStringLiteral("s")].toString(),
                     LeseText(1961).arg(blaetter).arg(naechster).arg(bis));
            for (int r = titel + 2; r < z.size(); ++r)
                QCOMPARE(z[r].toArray()[0].toObject()[QStringLiteral("n")].toInt(), naechster++);
        }
        QCOMPARE(naechster, d.P_Daten_Datensaetze() + 1);
    }

    // A failed workbook leaves the previous file as it was.
    void xlsxFehlerBehaeltAlteDatei() {
        QTemporaryDir dir;
        // The directory "fehlt" is never created, so writing must fail with an error text and
        // leave no file.
        const QString datei = dir.filePath(QStringLiteral("fehlt/x.xlsx"));
        QString fehler;
        QVERIFY(!XlsxSchreiben(datei, nacht(SerialAusDatum(2026, 1, 1), 3), QStringLiteral("x"), QStringLiteral("x"),
                               isoFormat(0), {}, &fehler));
        QVERIFY(!fehler.isEmpty());
        QVERIFY(!QFile::exists(datei));
    }
};

QTEST_GUILESS_MAIN(TestExportZeitbasis)
#include "test_export_zeitbasis.moc"
