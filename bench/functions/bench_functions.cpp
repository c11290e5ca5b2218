// bench_functions [records]
// Computes every kind of function over a data set of 13 series x records (default 1,000,000) and
// reports the time of each (best of five): scaling, a sum over three series, dew point, absolute
// humidity, a mean over 10 values, a dew point whose second source lies on a coarser grid (every
// value aligned by time), the same with error values replaced by the next valid one, and the
// window's table of three functions.

#include "data/LoggerDaten.h"
#include "functions/Function.h"
#include "functions/FunctionTable.h"
#include "BestZeit.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <cmath>
#include <functional>

using namespace kv;
using namespace kv::functions;

namespace {

QTextStream aus(stdout);

// Best of 5 runs.
double besteZeit(const std::function<void()>& f) { return ::besteZeit(f, 5); }

LoggerDaten datensatz(qint32 n, qint32 zyklus, bool fehler) {
    LoggerDaten d;
    DatenKopf k;
    k.Serien = 13;
    k.Datensaetze = n;
    k.Zyklus = zyklus;
    k.Start = 45000;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren(false);
    for (qint32 i = 1; i <= n; ++i) {
        double* y = d.Datensatz(i);
        y[0] = 40 + 30 * std::sin(i * 1e-3);          // relative humidity
        y[1] = 15 + 10 * std::cos(i * 7e-4);          // temperature
        for (int s = 2; s < 13; ++s) y[s] = s + std::sin(i * 1e-2 * s);
        if (fehler && i % 1000 == 0) y[0] = 16352 + 3;
    }
    return d;
}

void zeile(const char* name, long long n, double sek) {
    aus << QString::fromLatin1(name).leftJustified(34) << QStringLiteral("%1 ms  (%2 M records/s)")
                                                              .arg(sek * 1e3, 8, 'f', 1)
                                                              .arg(n / sek / 1e6, 7, 'f', 1)
        << Qt::endl;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const qint32 n = argc > 1 ? QByteArray(argv[1]).toInt() : 1000000;
    const LoggerDaten d = datensatz(n, 60, false);
    const LoggerDaten fehler = datensatz(n, 60, true);
    const LoggerDaten grob = datensatz(n / 5, 300, false);
    auto q = [](const LoggerDaten& x, int s) { return sourceFromData(x, s, QStringLiteral("s")); };
    aus << "bench_functions: " << n << " records" << Qt::endl;

    Definition def;
    Result r;
    def.kind = Kind::Scale;
    def.scale = 1.8;
    def.offset = 32;
    zeile("scale", n, besteZeit([&] { r = calculate(def, {q(d, 2)}, ErrorValues::Keep); }));
    def.kind = Kind::ScaleSum;
    zeile("sum of 3", n, besteZeit([&] { r = calculate(def, {q(d, 3), q(d, 4), q(d, 5)}, ErrorValues::Keep); }));
    def.kind = Kind::DewPoint;
    zeile("dew point", n, besteZeit([&] { r = calculate(def, {q(d, 1), q(d, 2)}, ErrorValues::Keep); }));
    def.kind = Kind::AbsoluteHumidity;
    zeile("absolute humidity", n, besteZeit([&] { r = calculate(def, {q(d, 1), q(d, 2)}, ErrorValues::Keep); }));
    def.kind = Kind::Mean;
    def.count = 10;
    zeile("mean over 10", n, besteZeit([&] { r = calculate(def, {q(d, 2)}, ErrorValues::Keep); }));
    def.kind = Kind::DewPoint;
    zeile("dew point, 2nd source 5x coarser", n, besteZeit([&] { r = calculate(def, {q(d, 1), q(grob, 2)}, ErrorValues::Keep); }));
    zeile("dew point, error values replaced", n, besteZeit([&] {
              (void)firstSourceWithErrorValues(def, {q(fehler, 1), q(fehler, 2)});
              r = calculate(def, {q(fehler, 1), q(fehler, 2)}, ErrorValues::UseNextValid);
          }));

    Definition a = def, b = def, c = def;
    a.kind = Kind::DewPoint;
    b.kind = Kind::AbsoluteHumidity;
    c.kind = Kind::Mean;
    const Result ra = calculate(a, {q(d, 1), q(d, 2)}, ErrorValues::Keep);
    const Result rb = calculate(b, {q(d, 1), q(d, 2)}, ErrorValues::Keep);
    const Result rc = calculate(c, {q(d, 2)}, ErrorValues::Keep);
    LoggerDaten tabelle;
    zeile("window table of 3 functions", n, besteZeit([&] { fillData(tabelle, {Column{a, ra}, Column{b, rb}, Column{c, rc}}); }));
    return r.count() > 0 && tabelle.P_Daten_Datensaetze() > 0 ? 0 : 1;
}
