// bench_statistics [records] [series]
// Statistics of `series` series (default 13) of `records` records (default 1,000,000) held as a
// logger window holds them (record by record), every series a temperature with alarm limits, so
// every figure including the mean kinetic temperature is computed. Reports the best of five runs:
//   all        - every series over the whole data
//   half       - every series over the middle half (a zoomed diagram)
//   one series - a single series over the whole data
// and, for reference, one plain pass summing the whole block.

#include "data/LoggerDaten.h"
#include "statistics/LoggerSeries.h"
#include "statistics/SeriesStatistics.h"
#include "BestZeit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cmath>
#include <functional>
#include <random>

namespace {

QTextStream aus(stdout);

// Best of 5 runs.
double besteZeit(const std::function<void()>& f) { return ::besteZeit(f, 5); }

volatile double senke = 0; // keeps the results alive

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int serien = argc > 2 ? QByteArray(argv[2]).toInt() : 13;
    if (n < 1 || serien < 1 || serien > kv::MaxSerien) {
        aus << "usage: bench_statistics [records >= 1] [series 1..13]\n";
        return 2;
    }

    kv::LoggerDaten d;
    kv::DatenKopf k;
    k.Serien = serien;
    k.Datensaetze = n;
    k.Zyklus = 60;
    k.Start = 46000;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren(false);
    std::mt19937 zufall(1);
    std::normal_distribution<double> rauschen(0, 0.3);
    double* w = d.Werte().data();
    for (qint32 i = 0; i < n; ++i)
        for (int s = 0; s < serien; ++s) {
            // Daily swing plus noise, one device error value in a thousand.
            const double v = 20 + 5 * std::sin(i * 2 * M_PI / 1440.0 + s) + rauschen(zufall);
            w[qsizetype(i) * serien + s] = i % 1000 == 999 ? 16352 + 3 : std::round(v * 10) / 10;
        }
    for (int s = 0; s < serien; ++s) {
        d.Kanal[s].EinheitCode = 1;
        d.Kanal[s].Einheit = QStringLiteral("°C");
        d.Kanal[s].DP = 1;
        d.Alarm[s].MaxGrenze = 24;
        d.Alarm[s].MinGrenze = 16;
    }
    const QList<kv::SeriesView> alle = kv::AllLoggerSeries(d);

    const double mitte0 = d.P_Daten_T(n / 4 + 1), mitte1 = d.P_Daten_T(3 * (n / 4));
    const double tAlle = besteZeit([&] { senke = kv::ComputeStatistics(alle, kv::StatisticsRange::all()).first().mkt; });
    const double tHalb = besteZeit(
        [&] { senke = kv::ComputeStatistics(alle, kv::StatisticsRange::between(mitte0, mitte1)).first().mean; });
    const double tEine = besteZeit([&] { senke = kv::ComputeStatistics(alle.first(), kv::StatisticsRange::all()).mkt; });
    const double tSumme = besteZeit([&] {
        double s = 0;
        for (qsizetype i = 0; i < qsizetype(n) * serien; ++i) s += w[i];
        senke = s;
    });

    auto zeile = [](const char* name, double sekunden, double werte) {
        aus << QStringLiteral("%1 %2 ms  (%3 values/µs)\n")
                   .arg(QString::fromLatin1(name).leftJustified(12))
                   .arg(sekunden * 1e3, 9, 'f', 1)
                   .arg(werte / sekunden / 1e6, 0, 'f', 0);
    };
    aus << n << " records x " << serien << " series (temperatures with alarm limits)\n";
    zeile("all", tAlle, double(n) * serien);
    zeile("half", tHalb, double(n / 2) * serien);
    zeile("one series", tEine, double(n));
    zeile("plain sum", tSumme, double(n) * serien);
    return 0;
}
