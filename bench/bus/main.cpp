// bench_bus: reads the newest N records (default 65,535) of one channel through the bus library from
// the in-process simulator with the 4800-baud line timing on, the way the readout does it (offset,
// blocks of 255, window moves), and prints values per second next to what the line allows for our
// frame layout and next to the old estimate of 6.8125 ms per value.
//
//   bench_bus [--records N] [--dp D] [--no-timing]
//
// --dp 1 (default) gives a logger's usual slowly changing values (one byte per value);
// --dp 4 makes every step a two-byte value, the coding's common worst case.

#include "bus/sentrax/Sentrax.h"
#include "bus/sentrax/SentraxTest.h"
#include "sim/Bus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <array>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    int n = 65535, dp = 1;
    bool timing = true;
    for (int i = 1; i < a.size(); ++i) {
        if (a[i] == u"--records" && i + 1 < a.size()) n = a[++i].toInt();
        else if (a[i] == u"--dp" && i + 1 < a.size()) dp = a[++i].toInt();
        else if (a[i] == u"--no-timing") timing = false;
        else {
            std::fprintf(stderr, "usage: bench_bus [--records N] [--dp D] [--no-timing]\n");
            return 2;
        }
    }
    if (n < 1 || dp < 0 || dp > 4) return 2;

    QTemporaryDir dir;
    const QString pfad = dir.filePath(QStringLiteral("bench.json"));
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly)) return 1;
    f.write(QStringLiteral(R"({"uhr":{"simuliert":true,"start":"2026-12-01T00:00:00"},"logger":[
        {"id":"01200001","adresse":1,"zyklus":60,"speicher":%1,"zustand":1,"start":%2,
         "kanaele":[{"dp":%3,"basis":20,"amplitude":5}]}]})")
                .arg(n + 10).arg(-60.0 * (n + 5)).arg(dp).toUtf8());
    f.close();
    if (sentrax::SXOpenCom(QStringLiteral("SIM:") + pfad, 4800, 3) != 0) return 1;
    sim::Bus& bus = *sentrax::TestSimulator();
    bus.baudTiming = timing;
    const sim::Logger& logger = *bus.logger().front();

    constexpr int B = 255, C = 65535;   // block size and read window of a direct connection
    QElapsedTimer uhr;
    uhr.start();
    qint16 k = 0;
    double w = 0;
    qint32 z = n - 1;
    if (sentrax::SXTransmit(1, 230, k, w, z) != 0 || z != n - 1) return 1;
    const qint64 erster = logger.geschrieben(0) - n;
    std::array<double, B> puffer{};
    qint64 gelesen = 0, falsch = 0;
    int v = 0;
    for (int w0 = 0; gelesen < n; w0 += B) {
        if (w0 - v * C >= C) {
            z = -C;
            if (sentrax::SXTransmit(1, 230, k, w, z) != 0) return 1;
            ++v;
        }
        puffer[0] = w0 - v * C;
        qint32 anzahl = qint32(std::min<qint64>(B, n - gelesen));
        const int r = sentrax::SXTransmit(1, 224, k, std::span<double>(puffer.data(), size_t(anzahl)), anzahl);
        if (r != 0 || anzahl <= 0) {
            std::fprintf(stderr, "block at %d: status %d\n", w0, r);
            return 1;
        }
        for (int i = 0; i < anzahl; ++i) falsch += puffer[i] != logger.erwarteterWert(0, 0, erster + gelesen + i);
        gelesen += anzahl;
    }
    const double sekunden = uhr.nsecsElapsed() / 1e9;
    sentrax::SXCloseCom();

    const double bytes = double(bus.bytesEmpfangen() + bus.bytesGesendet());
    const double bytesProWert = bytes / double(gelesen);
    const double grenze = 480.0 / bytesProWert;
    const double alt = 1.0 / 0.0068125;
    QTextStream o(stdout);
    o << "records read         " << gelesen << " (" << falsch << " differing from the generator)\n"
      << "line timing          " << (timing ? "4800 baud, 8N1" : "off") << ", dp " << dp << "\n"
      << "time                 " << QString::number(sekunden, 'f', 2) << " s\n"
      << "line bytes           " << qint64(bytes) << " (" << QString::number(bytesProWert, 'f', 3) << " per value, all frames)\n"
      << "values per second    " << QString::number(gelesen / sekunden, 'f', 1) << "\n"
      << "line limit (layout)  " << QString::number(grenze, 'f', 1) << " values/s at 480 bytes/s\n"
      << "old estimate         " << QString::number(alt, 'f', 1) << " values/s (6.8125 ms per value)\n"
      << "ratio to old         " << QString::number(gelesen / sekunden / alt, 'f', 2) << " (goal >= 1.50)\n";
    return falsch == 0 ? 0 : 1;
}
