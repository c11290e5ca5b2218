// bench_data [records] [folder]
// Creates a data file of 13 series x records (default 1,000,000), then reports in MB/s:
//   plain read  - the file read sequentially in large blocks (the reference),
//   load        - the program's reader (checks, 8-place rounding, model),
//   save        - the program's writer (complete file aside, then replaced),
//   read whole  - the file read into freshly allocated memory (the least work a load does),
//   plain write - the same bytes written to a new file without replacing or flushing,
//   export      - the program's delimited-text export (MB/s of CSV text written), with dates as
//                 numbers and as year-month-day text, and with quoted numbers (divider and decimal ",").
// and the memory held for the loaded data against the size of its values.
// Each figure is the best of three runs, with the file in the page cache.

#include "data/DatenDatei.h"
#include "data/Export.h"
#include "shell/core/EinstellungsSpeicher.h"
#include "shell/core/Meldung.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"
#include "BestZeit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <functional>

namespace {

QTextStream aus(stdout);

// Resident memory in bytes where the system tells it (Linux), else 0.
qint64 residentBytes() {
#ifdef Q_OS_LINUX
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> teile = f.readAll().split(' ');
    return teile.value(1).toLongLong() * 4096;
#else
    return 0;
#endif
}

// Best of 3 runs.
double besteZeit(const std::function<void()>& f) { return ::besteZeit(f, 3); }

void zeile(const char* name, double bytes, double sekunden, double referenz) {
    const double mbs = bytes / 1e6 / sekunden;
    aus << QStringLiteral("%1 %2 MB/s  (%3 MB in %4 s)")
               .arg(QString::fromLatin1(name).leftJustified(12), 0)
               .arg(mbs, 9, 'f', 1)
               .arg(bytes / 1e6, 0, 'f', 1)
               .arg(sekunden, 0, 'f', 3);
    if (referenz > 0) aus << QStringLiteral("   ratio to plain read %1").arg(mbs / referenz, 0, 'f', 2);
    aus << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 N = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    QTemporaryDir tmp(argc > 2 ? QString::fromLocal8Bit(argv[2]) + QStringLiteral("/bench-XXXXXX")
                               : QString());
    if (!tmp.isValid() || N <= 0) {
        aus << "usage: bench_data [records] [folder]" << Qt::endl;
        return 2;
    }
    kv::Speicher::SetzeVerzeichnis(tmp.filePath(QStringLiteral("settings")));
    kv::SetzeSprachBasis(kv::Englisch);
    const int S = kv::MaxSerien;

    // The data set: a slowly varying signal with 4 decimal places, as loggers deliver.
    auto d = std::make_unique<kv::LoggerDaten>();
    {
        kv::DatenKopf k;
        k.Serien = S;
        k.Datensaetze = N;
        k.Zyklus = 60;
        k.Start = kv::SerialAusDatum(2024, 1, 1);
        d->FILE_SetDaten(k);
        d->FILE_DatenRedimensionieren();
        d->LoggerBezeichner = true;
        for (int s = 1; s <= S; ++s)
            d->SetzeBezeichner(s, QStringLiteral("Series %1").arg(s));
        double* w = d->Werte().data();
        for (qint64 i = 0; i < qint64(N) * S; ++i)
            w[i] = std::round((20 + 5 * std::sin(i * 1e-4) + (i % 7) * 0.01) * 1e4) / 1e4;
        d->Kommentar = QStringLiteral("benchmark");
    }
    const double werteBytes = double(d->Werte().size()) * 8;
    const QString datei = tmp.filePath(QStringLiteral("gross.kv1"));
    if (kv::DateiSpeichern(*d, datei, true) != 0) return 1;
    const double dateiBytes = double(QFileInfo(datei).size());
    aus << "data: " << S << " series x " << N << " records, file " << dateiBytes / 1e6 << " MB" << Qt::endl;

    // Plain sequential read in 4 MB blocks: the reference.
    QByteArray block(4 << 20, Qt::Uninitialized);
    const double tRead = besteZeit([&] {
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        while (f.read(block.data(), block.size()) > 0) {
        }
    });
    const double refMBs = dateiBytes / 1e6 / tRead;
    zeile("plain read", dateiBytes, tRead, 0);
    // The same read into freshly allocated memory of the file's size: the least work a load does.
    const double tReadAll = besteZeit([&] {
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        QByteArray alles = f.readAll();
        if (alles.size() != qsizetype(dateiBytes)) std::abort();
    });
    const double refAllMBs = dateiBytes / 1e6 / tReadAll;
    zeile("read whole", dateiBytes, tReadAll, refMBs);
    // A plain write of the same bytes (no replace, no flush to disk): the reference for saving.
    const QByteArray inhalt = [&] {
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    const double tWrite = besteZeit([&] {
        QFile f(tmp.filePath(QStringLiteral("roh.bin")));
        f.open(QIODevice::WriteOnly);
        f.write(inhalt);
    });
    zeile("plain write", dateiBytes, tWrite, refMBs);

    const QString kopie = tmp.filePath(QStringLiteral("kopie.kv1"));
    const double tSave = besteZeit([&] { kv::DateiSchreiben(*d, kopie, true); });
    zeile("save", dateiBytes, tSave, refMBs);
    aus << QStringLiteral("             save against plain write %1").arg(tWrite / tSave, 0, 'f', 2)
        << Qt::endl;

    d.reset();
    const qint64 vorher = residentBytes();
    Q_UNUSED(refAllMBs);
    auto geladen = std::make_unique<kv::LoggerDaten>();
    const double tLoad = besteZeit([&] {
        geladen = std::make_unique<kv::LoggerDaten>();
        if (kv::DatenDateiLesen(datei, *geladen) != 0) std::abort();
    });
    const qint64 nachher = residentBytes();
    zeile("load", dateiBytes, tLoad, refMBs);
    aus << QStringLiteral("             load against read whole %1").arg(tReadAll / tLoad, 0, 'f', 2)
        << Qt::endl;

    const QString csv = tmp.filePath(QStringLiteral("gross.csv"));
    const kv::ExportFormat format = kv::ExportFormatAus(kv::ExportEinstellungen{2, 1, 3, 0, 0});
    const double tExport = besteZeit([&] { kv::DateiExport(*geladen, datei, csv, format); });
    zeile("export", double(QFileInfo(csv).size()), tExport, 0);
    const kv::ExportFormat iso = kv::ExportFormatAus(kv::ExportEinstellungen{1, 2, 2, 0, -1});
    const double tIso = besteZeit([&] { kv::DateiExport(*geladen, datei, csv, iso); });
    zeile("export iso", double(QFileInfo(csv).size()), tIso, 0);
    // Comma divider with comma decimal: every number is quoted so it stays one cell.
    const kv::ExportFormat zitiert = kv::ExportFormatAus(kv::ExportEinstellungen{0, 1, 3, 0, 0});
    const double tZitiert = besteZeit([&] { kv::DateiExport(*geladen, datei, csv, zitiert); });
    zeile("export quoted", double(QFileInfo(csv).size()), tZitiert, 0);

    if (vorher > 0)
        aus << QStringLiteral("memory held after load: %1 MB for %2 MB of values (%3 x)")
                   .arg((nachher - vorher) / 1e6, 0, 'f', 1)
                   .arg(werteBytes / 1e6, 0, 'f', 1)
                   .arg(double(nachher - vorher) / werteBytes, 0, 'f', 2)
            << Qt::endl;
    return 0;
}
