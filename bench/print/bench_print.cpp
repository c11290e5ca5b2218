// Printing a large table into a PDF file: pages per second and records per second.
// bench_print [records] [series] [pdf file] [data file to keep, .kv1]

#include "data/DatenDatei.h"
#include "data/LoggerDaten.h"
#include "print/Bericht.h"
#include "shell/core/Zeit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const qint32 n = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int s = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 4;
    QTemporaryDir dir;
    const QString pdf = argc > 3 ? QString::fromLocal8Bit(argv[3]) : dir.filePath(QStringLiteral("bench.pdf"));

    kv::LoggerDaten d;
    d.ID = 0x32012345;
    d.ProgVersion = 53;
    d.LoggerBezeichner = true;
    kv::DatenKopf k;
    k.Serien = s;
    k.Datensaetze = n;
    k.Zyklus = 60;
    k.Start = kv::SerialAusDatum(2024, 1, 1);
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren();
    for (int c = 1; c <= s; ++c) {
        kv::KanalDaten kd;
        kd.DP = 1;
        kd.EinheitCode = 1;
        kd.Einheit = QStringLiteral("°C");
        kd.Bezeichner = QStringLiteral("Channel %1").arg(c);
        d.FILE_SetKanal(c, kd, kv::ErweitertAusKanal(kd));
        kv::KanalAlarm a;
        a.MinGrenze = -5;
        a.MaxGrenze = 25;
        d.FILE_SetAlarm(c, a);
    }
    for (qint32 i = 1; i <= n; ++i)
        for (int c = 1; c <= s; ++c) d.SetzeY(c, i, std::round(100 * (10 + 20 * std::sin(i / 500.0 + c))) / 100);
    d.Kommentar = QStringLiteral("Benchmark data, a sine per channel.");
    d.SetzeMyName(QStringLiteral("Benchmark"));
    if (argc > 4) kv::DateiSpeichern(d, QString::fromLocal8Bit(argv[4]), false);

    QPrinter p(QPrinter::HighResolution);
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(pdf);
    p.setPageSize(QPageSize(QPageSize::A4));
    p.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    kv::LoggerQuelle q;
    q.daten = &d;
    q.name = d.MyName();
    q.idText = d.IDListe();
    q.caption = QStringLiteral("bench");
    kv::DruckVorgaben v;
    v.schrift = QApplication::font().family();

    QElapsedTimer t;
    t.start();
    kv::Bericht b(p, v);
    const bool ok = b.ReportLogger(q, 1, n);
    const double sek = t.nsecsElapsed() / 1e9;
    std::printf("records %d, series %d, ok %d\n", n, s, ok ? 1 : 0);
    std::printf("pages %d in %.2f s: %.1f pages/s, %.0f records/s\n", b.Seiten(), sek, b.Seiten() / sek, n / sek);
    return ok ? 0 : 1;
}
