// bench_alarm_judge [records] [series]
// A data file of `series` series (default 13) of `records` records (default 1,000,000), every
// series a temperature with alarm limits and a 15-minute delay that it crosses a few times a day.
// Reports the best of five runs of
//   read   - loading the file (.kv1) into a logger window's data
//   judge  - judging every series for excursions and sensor faults, from the start (no state)
// and their ratio.

#include "alarms/ExcursionJudge.h"
#include "data/DatenDatei.h"
#include "data/LoggerDaten.h"
#include "statistics/LoggerSeries.h"
#include "BestZeit.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <cmath>
#include <random>

namespace {
QTextStream aus(stdout);
volatile qsizetype senke = 0; // keeps the results alive
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const int serien = argc > 2 ? QByteArray(argv[2]).toInt() : 13;
    if (n < 1 || serien < 1 || serien > kv::MaxSerien) {
        aus << "usage: bench_alarm_judge [records >= 1] [series 1..13]\n";
        return 2;
    }
    kv::LoggerDaten d;
    d.ID = 0x01230001;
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
            // A daily swing that reaches past the limits, noise, one device error value in a thousand.
            const double v = 20 + 5 * std::sin(i * 2 * M_PI / 1440.0 + s) + rauschen(zufall);
            w[qsizetype(i) * serien + s] = i % 1000 == 999 ? kv::Fehlerwertgrenze + 3 : std::round(v * 10) / 10;
        }
    for (int s = 0; s < serien; ++s) {
        d.Kanal[s].EinheitCode = 1;
        d.Kanal[s].Einheit = QStringLiteral("°C");
        d.Kanal[s].DP = 1;
        d.Alarm[s].MaxGrenze = 24;
        d.Alarm[s].MinGrenze = 16;
        d.Alarm[s].VerzoegerungVorhanden = true;
        d.Alarm[s].Verzoegerung = 15;
    }
    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bench.kv1"));
    if (kv::DateiSpeichern(d, pfad, false) != 0) {
        aus << "cannot write " << pfad << "\n";
        return 1;
    }

    kv::LoggerDaten gelesen;
    const double tLesen = besteZeit([&] {
        gelesen = kv::LoggerDaten{};
        senke = kv::DateiLaden(pfad, gelesen) == 0 ? gelesen.P_Daten_Datensaetze() : -1;
    }, 5);
    qsizetype ereignisse = 0;
    const double tPruefen = besteZeit([&] {
        ereignisse = 0;
        for (int s = 1; s <= gelesen.P_Daten_Serien(); ++s) {
            kv::alarms::ChannelState st;
            ereignisse += kv::alarms::judgeSeries(kv::LoggerSeries(gelesen, s), QStringLiteral("01230001"), s,
                                                  gelesen.Alarm[s - 1].Verzoegerung, st).size();
        }
        senke = ereignisse;
    }, 5);
    aus << n << " records x " << serien << " series, " << ereignisse << " events\n";
    aus << QStringLiteral("read   %1 ms\n").arg(tLesen * 1e3, 9, 'f', 1);
    aus << QStringLiteral("judge  %1 ms\n").arg(tPruefen * 1e3, 9, 'f', 1);
    aus << QStringLiteral("judge/read %1\n").arg(tPruefen / tLesen, 0, 'f', 2);
    return 0;
}
