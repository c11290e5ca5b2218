// bench_xlsx [records] [folder] [runs]
// The .xlsx export against the delimited-text export of the same data: 13 series x records (default
// 1,000,000) with 4 decimal places and a few error values, each export to a file in folder (default:
// the system's temporary folder). Reports each one's time (best of runs, default 3), the workbook
// against the text, and both sizes; the zone is Europe/Berlin, so the ISO forms do real work.
// Beside them, the spreadsheet library alone writing the same cells (record number, date, 13 values
// with their formats) straight from the array: the floor any workbook export with this library has.

#include "data/Export.h"
#include "data/ExportXlsx.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "BestZeit.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <xlsxwriter.h>

namespace {
QTextStream aus(stdout);

// The library's own share: the same rows of cells, no header block, no time zone, no text of ours.
bool nurBibliothek(const QString& pfad, const kv::LoggerDaten& d) {
    const QByteArray name = QFile::encodeName(pfad), ordner = QFile::encodeName(QFileInfo(pfad).absolutePath());
    lxw_workbook_options o{};
    o.constant_memory = LXW_TRUE;
    o.tmpdir = const_cast<char*>(ordner.constData());
    lxw_workbook* m = workbook_new_opt(name.constData(), &o);
    if (!m) return false;
    lxw_format* datum = workbook_add_format(m);
    format_set_num_format(datum, "yyyy-mm-dd hh:mm:ss");
    lxw_format* wert = workbook_add_format(m);
    format_set_num_format(wert, "0.0000");
    lxw_worksheet* b = workbook_add_worksheet(m, "bench");
    const int S = d.P_Daten_Serien();
    const qint32 N = d.P_Daten_Datensaetze();
    for (qint32 i = 1; i <= N; ++i) {
        const lxw_row_t r = lxw_row_t(i);
        worksheet_write_number(b, r, 0, i, nullptr);
        worksheet_write_number(b, r, 1, d.P_Daten_T(i), datum);
        const double* y = d.Datensatz(i);
        for (int s = 0; s < S; ++s)
            if (y[s] <= kv::FehlerwertgrenzeExport) worksheet_write_number(b, r, lxw_col_t(2 + s), y[s], wert);
    }
    return workbook_close(m) == LXW_NO_ERROR;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 N = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench-XXXXXX") : QString());
    const int laeufe = argc > 3 ? std::max(1, QByteArray(argv[3]).toInt()) : 3;
    if (!tmp.isValid() || N <= 0) {
        aus << "usage: bench_xlsx [records] [folder] [runs]" << Qt::endl;
        return 2;
    }
    kv::Speicher::SetzeVerzeichnis(tmp.filePath(QStringLiteral("settings")));
    kv::SetzeSprachBasis(kv::Englisch);
    const QTimeZone berlin("Europe/Berlin");
    if (berlin.isValid()) kv::SetzeZeitzonenQuelle([berlin] { return kv::ZeitzoneAusDatenbank(berlin); });
    kv::ZeitzoneLesen();
    const int S = kv::MaxSerien;

    kv::LoggerDaten d;
    kv::DatenKopf k;
    k.Serien = S;
    k.Datensaetze = N;
    k.Zyklus = 60;
    k.Start = kv::SerialAusDatum(2024, 1, 1);
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    d.LoggerBezeichner = true;
    for (int s = 1; s <= S; ++s) d.SetzeBezeichner(s, QStringLiteral("Series %1").arg(s));
    double* w = d.Werte().data();
    for (qint64 i = 0; i < qint64(N) * S; ++i)
        w[i] = std::round((20 + 5 * std::sin(i * 1e-4) + (i % 7) * 0.01) * 1e4) / 1e4;
    for (qint64 i = 0; i < qint64(N) * S; i += 100003) w[i] = kv::Fehlerwertgrenze + 2;
    d.Kommentar = QStringLiteral("benchmark");
    aus << "data: " << S << " series x " << N << " records, best of " << laeufe << " runs" << Qt::endl;

    const QString csv = tmp.filePath(QStringLiteral("gross.csv"));
    const QString xlsx = tmp.filePath(QStringLiteral("gross.xlsx"));
    struct Fall {
        const char* name;
        int iso;
    };
    double tCsvZahl = 0, tXlsxZahl = 0;   // the default case: the references of the library alone
    for (const Fall& fall : {Fall{"date as number (default)", 0}, Fall{"ISO 8601 with offset", 1}}) {
        kv::ExportEinstellungen e{2, 1, 3, 0, 0};
        e.DatumsformatIso = fall.iso;
        const kv::ExportFormat f = kv::ExportFormatAus(e);
        const double tCsv = besteZeit([&] { kv::DateiExport(d, QStringLiteral("bench"), csv, f); }, laeufe);
        const double tXlsx = besteZeit([&] { kv::DateiExportXlsx(d, QStringLiteral("bench"), xlsx, f); }, laeufe);
        if (fall.iso == 0) tCsvZahl = tCsv, tXlsxZahl = tXlsx;
        aus << fall.name << ":" << Qt::endl;
        aus << QStringLiteral("  csv   %1 s  (%2 MB)").arg(tCsv, 0, 'f', 3).arg(QFileInfo(csv).size() / 1e6, 0, 'f', 1) << Qt::endl;
        aus << QStringLiteral("  xlsx  %1 s  (%2 MB, %3 sheet(s))")
                   .arg(tXlsx, 0, 'f', 3)
                   .arg(QFileInfo(xlsx).size() / 1e6, 0, 'f', 1)
                   .arg(kv::XlsxBlattAnzahl(d, f))
            << Qt::endl;
        aus << QStringLiteral("  xlsx / csv time ratio %1").arg(tXlsx / tCsv, 0, 'f', 2) << Qt::endl;
    }
    const QString roh = tmp.filePath(QStringLiteral("bibliothek.xlsx"));
    bool ok = true;
    const double tRoh = besteZeit([&] { ok = nurBibliothek(roh, d) && ok; }, laeufe);
    aus << "the library alone, the same cells (no header block):" << Qt::endl;
    aus << QStringLiteral("  xlsx  %1 s  (%2 MB)%3")
               .arg(tRoh, 0, 'f', 3)
               .arg(QFileInfo(roh).size() / 1e6, 0, 'f', 1)
               .arg(ok ? QString() : QStringLiteral("  FAILED"))
        << Qt::endl;
    aus << QStringLiteral("  library / csv time ratio %1").arg(tRoh / tCsvZahl, 0, 'f', 2) << Qt::endl;
    aus << QStringLiteral("  export (default case) / library time ratio %1").arg(tXlsxZahl / tRoh, 0, 'f', 2) << Qt::endl;
    return ok ? 0 : 1;
}
