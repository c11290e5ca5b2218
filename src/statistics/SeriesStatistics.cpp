/*
 * Computes statistics of measured series over a record range. ComputeStatistics first turns the
 * range into 0-based record indices for each series with RecordsInRange. It then walks all series
 * side by side in slices of SliceRecords records, feeding each slice to walk, which adds to one
 * Accumulator per series. Last, finish turns each accumulator's running sums into mean, deviation,
 * limit durations and mean kinetic temperature. An accumulator carries its state from slice to
 * slice, so the slices of one series must reach walk in ascending order, and finish must run only
 * after the last one.
 */
#include "statistics/SeriesStatistics.h"

#include "data/LoggerDaten.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace kv {

namespace {

// Logged values carry few decimals, so a series repeats the same values over and over: the terms
// exp(x - top) of the values seen last are kept in a small direct-mapped table. A new top makes
// every kept term stale (the generation changes).
struct TermCache {
    // 11 bits give 2048 slots; two values that land in the same slot simply overwrite each other's
    // entry.
    static constexpr int Bits = 11;
    double value[1 << Bits];
    double term[1 << Bits];
    // Generations start at 0 while current starts at 1, so no slot of a fresh table matches; the
    // check on the generation comes first, so value and term are never read before they are
    // written.
    quint32 generation[1 << Bits] = {};
    quint32 current = 1;

    static int slot(double v) {
        quint64 b;
        std::memcpy(&b, &v, sizeof b);
        // Multiplies the value's 64-bit pattern by an odd constant and keeps the top Bits bits,
        // giving a slot from 0 to 2047.
        return int((b * 0x9E3779B97F4A7C15ull) >> (64 - Bits));
    }
};

// Running sums of one series while its records are walked.
struct Accumulator {
    SeriesStatistics r;
    qsizetype minIndex = -1, maxIndex = -1;
    double shift = 0;      // first valid value: sums of differences stay exact for long series
    double sum = 0, sumSquares = 0;
    qsizetype above = 0, below = 0;
    double timedAbove = 0, timedBelow = 0;  // series with a time per record
    // Mean kinetic temperature as a scaled sum: sum(exp(x_i)) = mktSum * exp(mktTop), x_i = -dH/(R T_i).
    double mktSum = 0, mktTop = -std::numeric_limits<double>::infinity();
    bool mktInvalid = false;  // a value at or below absolute zero
    // Built on first use, and only for temperature series.
    std::unique_ptr<TermCache> mktCache;
};

// One slice [a, b) of a series' records (0-based).
void walk(const SeriesView& s, Accumulator& acc, qsizetype a, qsizetype b, double energyOverR) {
    const double* p = s.values + a * s.stride;
    const qsizetype step = s.stride;
    // Minimum and maximum go on from the earlier slices; before the first valid value they start
    // at ±infinity, so that value replaces both.
    double lo = acc.r.count ? acc.r.minimum : std::numeric_limits<double>::infinity();
    double hi = acc.r.count ? acc.r.maximum : -std::numeric_limits<double>::infinity();
    double sum = acc.sum, squares = acc.sumSquares;
    // The running figures are copied into locals for the loop and written back at its end.
    qsizetype count = acc.r.count, errors = acc.r.errors, above = acc.above, below = acc.below;
    const double upper = s.upperLimit, lower = s.lowerLimit;
    const bool limits = s.hasLimits;
    for (qsizetype i = a; i < b; ++i, p += step) {
        const double v = *p;
        // NaN from a damaged source counts as an error value as well.
        if (!(v <= FehlerwertgrenzeExport)) {
            ++errors;
            continue;
        }
        // count carries over from the earlier slices, so shift is the first valid value of the
        // whole range. For the values 20.1 and 20.3 the sums add 0 and 0.2.
        if (count == 0) acc.shift = v;
        ++count;
        const double d = v - acc.shift;
        sum += d;
        squares += d * d;
        // The strict comparisons keep the index of the first occurrence when a value repeats.
        if (v < lo) {
            lo = v;
            acc.minIndex = i;
        }
        if (v > hi) {
            hi = v;
            acc.maxIndex = i;
        }
        if (limits) {
            // Each bool adds 0 or 1. A value can count both above and below when the upper limit
            // is not higher than the lower one.
            above += v >= upper;
            below += v <= lower;
            // Only series with their own times add weighted seconds here; for equidistant series,
            // finish multiplies the counts by the cycle.
            if (s.times && (v >= upper || v <= lower)) {
                const double w = s.weightSeconds(i);
                if (v >= upper) acc.timedAbove += w;
                if (v <= lower) acc.timedBelow += w;
            }
        }
    }
    // A second pass over the same slice, made only for temperature series, while the slice is
    // still in the cache.
    if (s.temperature != TemperatureScale::None) {
        if (!acc.mktCache) acc.mktCache = std::make_unique<TermCache>();
        TermCache& cache = *acc.mktCache;
        double mktSum = acc.mktSum;
        p = s.values + a * step;
        for (qsizetype i = a; i < b; ++i, p += step) {
            const double v = *p;
            if (!(v <= FehlerwertgrenzeExport)) continue;
            const int slot = TermCache::slot(v);
            // A cached term is used only if it was made under the current top; terms are always
            // relative to mktTop.
            if (cache.generation[slot] == cache.current && cache.value[slot] == v) {
                mktSum += cache.term[slot];
                continue;
            }
            const double k = ToKelvin(v, s.temperature);
            // A value at or below 0 K (or NaN after conversion) marks the whole series invalid,
            // and finish then gives no MKT.
            if (!(k > 0)) {
                acc.mktInvalid = true;
                continue;
            }
            // With the default 83.144 kJ/mol, energyOverR is 10000 K; 20 °C = 293.15 K gives x ≈
            // -34.11.
            const double x = -energyOverR / k;
            // A new top rescales the sum by exp(old top - x) ≤ 1, so every term stays at or below
            // 1 and cannot overflow. Moving current makes all cached terms stale.
            if (x > acc.mktTop) {
                mktSum *= std::exp(acc.mktTop - x);
                acc.mktTop = x;
                ++cache.current;
            }
            const double term = std::exp(x - acc.mktTop);
            cache.value[slot] = v;
            cache.term[slot] = term;
            cache.generation[slot] = cache.current;
            mktSum += term;
        }
        acc.mktSum = mktSum;
    }
    acc.r.count = count;
    acc.r.errors = errors;
    acc.r.minimum = lo;
    acc.r.maximum = hi;
    acc.sum = sum;
    acc.sumSquares = squares;
    acc.above = above;
    acc.below = below;
}

SeriesStatistics finish(const SeriesView& s, Accumulator& acc, double energyOverR) {
    SeriesStatistics& r = acc.r;
    // records counts error values as well; an empty range (last = first - 1) gives 0.
    r.records = r.last >= r.first ? r.last - r.first + 1 : 0;
    if (r.records > 0) {
        r.rangeFrom = s.time(r.first);
        r.rangeTo = s.time(r.last);
    }
    r.hasLimits = s.hasLimits;
    // Example: 10 records above the upper limit with a 60 s cycle give 600 s.
    r.secondsAbove = s.times ? acc.timedAbove : double(acc.above) * s.cycleSeconds;
    r.secondsBelow = s.times ? acc.timedBelow : double(acc.below) * s.cycleSeconds;
    // Without a valid value, minimum and maximum go from ±infinity back to 0, and there is neither
    // a deviation nor an MKT.
    if (r.count == 0) {
        r.minimum = r.maximum = 0;
        return r;
    }
    const double n = double(r.count);
    const double meanShifted = acc.sum / n;
    r.mean = acc.shift + meanShifted;
    if (r.count > 1) {
        // This is the sample variance of the shifted values; max guards against rounding that
        // would go below 0. Example: 20 and 22 give shift 20, sum 2, squares 4, mean 21, variance
        // (4 - 2) / 1 = 2, deviation ≈ 1.414.
        const double variance = std::max(0.0, (acc.sumSquares - acc.sum * meanShifted) / (n - 1));
        r.deviation = std::sqrt(variance);
    }
    // The indices are absolute 0-based records, as s.time expects.
    r.minimumTime = s.time(acc.minIndex);
    r.maximumTime = s.time(acc.maxIndex);
    if (s.temperature != TemperatureScale::None && !acc.mktInvalid && acc.mktSum > 0) {
        // ln(sum / n) = ln(mktSum) + mktTop - ln(n)
        const double logMean = std::log(acc.mktSum) + acc.mktTop - std::log(n);
        r.hasMkt = true;
        // Example with one value of 293.15 K: logMean = -10000 / 293.15, so MKT = 293.15 K, shown
        // as 20 °C.
        r.mkt = FromKelvin(energyOverR / -logMean, s.temperature);
    }
    return r;
}

// Records per slice: the slice of every series of one block stays in the cache while the series
// are walked one after the other.
constexpr qsizetype SliceRecords = 4096;

} // namespace

double SeriesView::weightSeconds(qsizetype i) const {
    // times are date serials in days, so ×86400 gives seconds. Example: two records one minute
    // apart weigh 60 s. A series of a single record weighs 0.
    if (!times) return cycleSeconds;
    if (i + 1 < count) return (times[i + 1] - times[i]) * 86400.0;
    return i > 0 ? (times[i] - times[i - 1]) * 86400.0 : 0.0;
}

void RecordsInRange(const SeriesView& s, const StatisticsRange& r, qsizetype& first, qsizetype& last) {
    first = 0;
    last = s.count - 1;
    if (r.whole || s.count <= 0) return;
    // A hundredth of a second absorbs the rounding of date serials.
    constexpr double tolerance = 0.01;
    if (s.times) {
        const double* end = s.times + s.count;
        // lower_bound finds the first time ≥ from - tolerance; upper_bound - 1 finds the last time
        // ≤ to + tolerance. Both need ascending times.
        first = std::lower_bound(s.times, end, r.from - tolerance / 86400.0) - s.times;
        last = (std::upper_bound(s.times, end, r.to + tolerance / 86400.0) - s.times) - 1;
        if (last < first) last = first - 1;
        return;
    }
    // Without a cycle every record has the start time, so the whole series is either in the range
    // or out of it.
    if (s.cycleSeconds <= 0) {
        const bool inside = s.start >= r.from - tolerance / 86400.0 && s.start <= r.to + tolerance / 86400.0;
        if (!inside) last = -1;
        return;
    }
    // Fractional record positions. Example: a 60 s cycle with from = start + 90 s gives a just
    // under 1.5, so first = 2; to = start + 300 s gives b just over 5, so last = 5.
    const double a = (r.from - s.start) * 86400.0 / s.cycleSeconds - tolerance / s.cycleSeconds;
    const double b = (r.to - s.start) * 86400.0 / s.cycleSeconds + tolerance / s.cycleSeconds;
    // Clamp before converting: a far-off range must not overflow the record numbers.
    first = qsizetype(std::ceil(std::clamp(a, -1.0, double(s.count))));
    last = qsizetype(std::floor(std::clamp(b, -1.0, double(s.count))));
    first = std::max<qsizetype>(first, 0);
    last = std::min<qsizetype>(last, s.count - 1);
    // An empty range always ends up as last = first - 1.
    if (last < first) last = first - 1;
}

QList<SeriesStatistics> ComputeStatistics(const QList<SeriesView>& series, const StatisticsRange& range,
                                          double activationEnergy) {
    // kJ/mol to J/mol, divided by R, gives kelvin: 83.144 × 1000 / 8.3144 = 10000.
    const double energyOverR = activationEnergy * 1000.0 / GasConstant;
    std::vector<Accumulator> acc(series.size());
    qsizetype longest = 0;
    for (qsizetype k = 0; k < series.size(); ++k) {
        RecordsInRange(series[k], range, acc[k].r.first, acc[k].r.last);
        // An empty range adds 0, so longest is 0 when no series has records in the range.
        longest = std::max(longest, acc[k].r.last - acc[k].r.first + 1);
    }
    for (qsizetype offset = 0; offset < longest; offset += SliceRecords) {
        for (qsizetype k = 0; k < series.size(); ++k) {
            // The offset counts from each series' own first record, so series with different
            // ranges each still get their slices in order.
            const qsizetype a = acc[k].r.first + offset;
            const qsizetype b = std::min(a + SliceRecords, acc[k].r.last + 1);
            if (a < b) walk(series[k], acc[k], a, b, energyOverR);
        }
    }
    QList<SeriesStatistics> out;
    out.reserve(series.size());
    // The results come in the same order as the series.
    for (qsizetype k = 0; k < series.size(); ++k) out.append(finish(series[k], acc[k], energyOverR));
    return out;
}

SeriesStatistics ComputeStatistics(const SeriesView& s, const StatisticsRange& r, double activationEnergy) {
    return ComputeStatistics(QList<SeriesView>{s}, r, activationEnergy).first();
}

double MeanKineticTemperatureKelvin(const double* kelvin, qsizetype n, double activationEnergy) {
    SeriesView s;
    s.values = kelvin;
    s.count = n;
    s.temperature = TemperatureScale::Kelvin;
    const SeriesStatistics r = ComputeStatistics(s, StatisticsRange::all(), activationEnergy);
    // NaN when there is no valid positive value, or when n is 0.
    return r.hasMkt ? r.mkt : std::numeric_limits<double>::quiet_NaN();
}

double ToKelvin(double v, TemperatureScale s) {
    switch (s) {
    case TemperatureScale::Celsius: return v + 273.15;
    case TemperatureScale::Fahrenheit: return (v - 32.0) * 5.0 / 9.0 + 273.15;
    // Kelvin and None pass through unchanged.
    default: return v;
    }
}

double FromKelvin(double k, TemperatureScale s) {
    switch (s) {
    case TemperatureScale::Celsius: return k - 273.15;
    case TemperatureScale::Fahrenheit: return (k - 273.15) * 9.0 / 5.0 + 32.0;
    default: return k;
    }
}

// The trimmed text must match exactly, letter case included.
TemperatureScale TemperatureScaleOfUnit(const QString& unit) {
    const QString u = unit.trimmed();
    if (u == u"°C") return TemperatureScale::Celsius;
    if (u == u"°F") return TemperatureScale::Fahrenheit;
    if (u == u"K") return TemperatureScale::Kelvin;
    return TemperatureScale::None;
}

} // namespace kv
