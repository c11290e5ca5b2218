// Printing a large table into a PDF file: pages per second and records per second, beside a plain
// QPdfWriter that draws the same rows (the same texts, font, rules and number of pages) with no
// report logic at all: the ratio is what the report costs on top of the PDF engine.
// bench_print [records] [series] [pdf file] [data file to keep, .kv1]

#include "data/DatenDatei.h"
#include "data/LoggerDaten.h"
#include "print/Bericht.h"
#include "shell/core/Zeit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace {

// CPU seconds of this process: on a busy machine the wall clock says more about the neighbours.
double cpuSekunden() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

// The same rows as the report's table, drawn straight onto a QPdfWriter page by page: cell texts
// formatted the same way, a rule under every row and at both sides, the same font and resolution.
struct Dauer {
    double wand, cpu;
};
Dauer plainPdfSekunden(const kv::LoggerDaten& d, int seiten, int aufloesung, const QString& datei) {
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSekunden();
    QPdfWriter w(datei);
    w.setPageSize(QPageSize(QPageSize::A4));
    w.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    w.setResolution(aufloesung);
    QPainter p(&w);
    QFont f(QApplication::font().family());
    f.setPointSize(8);
    p.setFont(f);
    const QFontMetricsF fm(f, &w);
    const double mm = aufloesung / 25.4;
    const double zeile = fm.height() + mm;
    const qint32 n = d.P_Daten_Datensaetze();
    const int serien = d.P_Serien;
    const qint32 proSeite = (n + seiten - 1) / std::max(1, seiten);
    const double spalte = 22 * mm, rechts = (2 + serien) * spalte;
    qint32 r = 1;
    for (int seite = 0; seite < seiten && r <= n; ++seite) {
        if (seite > 0) w.newPage();
        double y = 20 * mm;
        for (qint32 i = 0; i < proSeite && r <= n; ++i, ++r) {
            const double zeit = kv::NormalzeitZuOrtszeit(d.P_Daten_T(r));
            p.setPen(Qt::black);
            p.drawText(QPointF(10 * mm, y + fm.ascent()), kv::DatumText(zeit));
            p.drawText(QPointF(10 * mm + spalte, y + fm.ascent()), kv::ZeitText(zeit));
            const double* werte = d.Datensatz(r);
            for (int s = 0; s < serien; ++s) {
                const QString z = kv::ZahlMitStellen(werte[s], d.Kanal[s].DP);
                p.drawText(QPointF(10 * mm + (s + 3) * spalte - fm.horizontalAdvance(z), y + fm.ascent()), z);
            }
            p.drawLine(QPointF(10 * mm, y + zeile), QPointF(10 * mm + rechts, y + zeile));
            p.drawLine(QPointF(10 * mm, y), QPointF(10 * mm, y + zeile));
            p.drawLine(QPointF(10 * mm + rechts, y), QPointF(10 * mm + rechts, y + zeile));
            y += zeile;
        }
    }
    p.end();
    return {t.nsecsElapsed() / 1e9, cpuSekunden() - cpu0};
}

} // namespace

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
    const double cpu0 = cpuSekunden();
    kv::Bericht b(p, v);
    const bool ok = b.ReportLogger(q, 1, n);
    const double sek = t.nsecsElapsed() / 1e9, cpu = cpuSekunden() - cpu0;
    std::printf("records %d, series %d, ok %d\n", n, s, ok ? 1 : 0);
    std::printf("pages %d in %.2f s: %.1f pages/s, %.0f records/s\n", b.Seiten(), sek, b.Seiten() / sek, n / sek);
    const Dauer plain = plainPdfSekunden(d, b.Seiten(), p.resolution(), dir.filePath(QStringLiteral("plain.pdf")));
    std::printf("plain QPdfWriter, same rows on %d pages at %d dpi: %.2f s wall, %.2f s CPU\n", b.Seiten(),
                p.resolution(), plain.wand, plain.cpu);
    std::printf("report: %.2f s CPU; report / plain = %.2f (wall %.2f)\n", cpu, cpu / plain.cpu, sek / plain.wand);
    return ok ? 0 : 1;
}
