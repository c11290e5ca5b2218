#include "functions/Function.h"

#include "functions/Humidity.h"

#include <algorithm>
#include <cmath>

namespace kv::functions {

namespace {

constexpr double kErrorLimit = 13056.0;   // above: an error value
constexpr double kDeviceErrorBase = 16352.0;

// Where a source's records lie against the first source's grid: record i of the first source
// falls on record floor((offset + i x cycle0) / cycle) of this one (its latest record not after
// that instant). Offsets are whole milliseconds, so equal instants on different grids meet exactly.
struct Alignment {
    double offsetSeconds = 0;   // first source's record 0 minus this source's record 0
    double cycle0 = 0;
    double cycle = 0;

    Alignment(const Source& first, const Source& s)
        : offsetSeconds(std::round((first.start - s.start) * 86400000.0) / 1000.0),
          cycle0(first.cycleSeconds), cycle(s.cycleSeconds) {}

    // Index into the source (may be negative or past its end).
    long long index(long long i) const {
        const double sek = offsetSeconds + double(i) * cycle0;
        if (cycle <= 0) return sek >= -1e-6 ? 0 : -1;
        return (long long)std::floor(sek / cycle + 1e-9);
    }
};

// The first source's records that every source covers: [from, to]; empty when from > to. A record
// is covered when its instant lies within the source's first and last record.
void commonRange(const QList<Source>& sources, long long& from, long long& to) {
    const Source& first = sources.front();
    from = 0;
    to = first.count - 1;
    constexpr double eps = 1e-6;   // seconds
    for (const Source& s : sources) {
        if (s.count <= 0) {
            from = 1, to = 0;
            return;
        }
        if (&s == &first) continue;
        const Alignment a(first, s);
        const double end = double(s.count - 1) * std::max(s.cycleSeconds, 0.0);
        if (first.cycleSeconds <= 0) {
            if (a.offsetSeconds < -eps || a.offsetSeconds > end + eps) from = 1, to = 0;
            continue;
        }
        // offset + i x cycle0 within [0, end]
        from = std::max(from, (long long)std::ceil((-a.offsetSeconds - eps) / first.cycleSeconds));
        to = std::min(to, (long long)std::floor((end - a.offsetSeconds + eps) / first.cycleSeconds));
    }
}

// Reads one source along the first source's grid, replacing error values by the next valid value
// of that source when asked to.
class Reader {
public:
    Reader(const Source& first, const Source& s, ErrorValues e) : s_(s), a_(first, s), errors_(e) {}

    double at(long long i) {
        const long long k = std::clamp(a_.index(i), 0LL, s_.count - 1);
        // NaN or infinity in a source (a damaged file, an outside calculation) is no measured value:
        // it goes on as that error value, never as a number every writer would print as "nan".
        const double roh = s_.value(k);
        const double v = std::isfinite(roh) ? roh : noValueValue();
        if (!isErrorValue(v) || errors_ == ErrorValues::Keep) return v;
        return validFrom(k, v);
    }

private:
    // The next valid value at or after k; past the last one the last valid value before k.
    double validFrom(long long k, double error) {
        if (next_ < k) next_ = k;
        while (next_ < s_.count && isErrorValue(s_.value(next_))) ++next_;
        if (next_ < s_.count) return s_.value(next_);
        for (long long j = k - 1; j >= 0; --j)
            if (!isErrorValue(s_.value(j))) return s_.value(j);
        return error;
    }

    const Source& s_;
    Alignment a_;
    ErrorValues errors_;
    long long next_ = -1;
};

double checked(double v, bool& error) {
    if (std::isfinite(v) && v <= kErrorLimit) return v;
    error = true;
    return calculationErrorValue();
}

Result emptyResult(const Source& first) {
    Result r;
    r.start = first.start;
    r.cycleSeconds = first.cycleSeconds;
    return r;
}

Result mean(const Definition& d, const Source& s, ErrorValues errors) {
    Result r = emptyResult(s);
    const long long n = std::max(1, d.count);
    if (s.count < n) {
        r.noCommonRange = s.count <= 0;
        return r;
    }
    // Each record is the mean of itself and the n - 1 records before it: the first mean stands at
    // the n-th record.
    std::vector<double> v(size_t(s.count));
    Reader reader(s, s, errors);
    for (long long i = 0; i < s.count; ++i) v[size_t(i)] = reader.at(i);
    r.start = s.time(n - 1);
    r.values->resize(size_t(s.count - n + 1));
    double sum = 0;
    long long lastError = -1;
    for (long long i = 0; i < s.count; ++i) {
        const double x = v[size_t(i)];
        if (isErrorValue(x)) lastError = i;
        else sum += x;
        if (i >= n) {
            const double y = v[size_t(i - n)];
            if (!isErrorValue(y)) sum -= y;
        }
        if (i < n - 1) continue;
        double& out = (*r.values)[size_t(i - n + 1)];
        if (lastError > i - n) out = v[size_t(lastError)];
        else out = checked(sum / double(n), r.calculationError);
        // Long sums drift: every so often the window is summed afresh.
        if ((i & 0xFFFF) == 0 && i >= n - 1 && lastError <= i - n) {
            sum = 0;
            for (long long j = i - n + 1; j <= i; ++j) sum += v[size_t(j)];
        }
    }
    return r;
}

} // namespace

int kindTextBase(Kind k) { return 50 + 5 * int(k); }

QString kindKey(Kind k) {
    switch (k) {
    case Kind::Scale: return QStringLiteral("scale");
    case Kind::ScaleSum: return QStringLiteral("sum");
    case Kind::DewPoint: return QStringLiteral("dewpoint");
    case Kind::Mean: return QStringLiteral("mean");
    case Kind::AbsoluteHumidity: return QStringLiteral("abshumidity");
    }
    return {};
}

bool kindFromKey(const QString& key, Kind& k) {
    for (int i = 0; i < kKindCount; ++i)
        if (kindKey(Kind(i)) == key.toLower()) {
            k = Kind(i);
            return true;
        }
    return false;
}

int minSources(Kind k) { return k == Kind::DewPoint || k == Kind::AbsoluteHumidity ? 2 : 1; }
int maxSources(Kind k) {
    return k == Kind::ScaleSum ? 64 : k == Kind::DewPoint || k == Kind::AbsoluteHumidity ? 2 : 1;
}

QString defaultUnit(Kind k) {
    if (k == Kind::DewPoint) return QStringLiteral("°C");
    if (k == Kind::AbsoluteHumidity) return QStringLiteral("g/m³");
    return {};
}

double calculationErrorValue() { return kDeviceErrorBase + 6; }
double noValueValue() { return kDeviceErrorBase + 5; }
bool isErrorValue(double v) { return !(v <= kErrorLimit); }

QString firstSourceWithErrorValues(const Definition& d, const QList<Source>& sources) {
    if (sources.size() < minSources(d.kind) || sources.size() > maxSources(d.kind)) return {};
    const Source& first = sources.front();
    long long from = 0, to = first.count - 1;
    if (d.kind != Kind::Mean) commonRange(sources, from, to);
    if (from > to) return {};
    for (const Source& s : sources) {
        const Alignment a(first, s);
        const long long k0 = std::clamp(a.index(from), 0LL, s.count - 1);
        const long long k1 = std::clamp(a.index(to), 0LL, s.count - 1);
        for (long long k = k0; k <= k1; ++k)
            if (isErrorValue(s.value(k))) return s.name;
    }
    return {};
}

Result calculate(const Definition& d, const QList<Source>& sources, ErrorValues errors) {
    if (sources.isEmpty() || sources.size() < minSources(d.kind) || sources.size() > maxSources(d.kind)) return {};
    const Source& first = sources.front();
    if (d.kind == Kind::Mean) return mean(d, first, errors);

    Result r = emptyResult(first);
    long long from = 0, to = -1;
    commonRange(sources, from, to);
    if (from > to) {
        r.noCommonRange = true;
        return r;
    }
    r.start = first.time(from);
    std::vector<Reader> readers;
    readers.reserve(size_t(sources.size()));
    for (const Source& s : sources) readers.emplace_back(first, s, errors);
    std::vector<double>& out = *r.values;
    out.resize(size_t(to - from + 1));

    for (long long i = from; i <= to; ++i) {
        double& y = out[size_t(i - from)];
        switch (d.kind) {
        case Kind::Scale: {
            const double v = readers[0].at(i);
            y = isErrorValue(v) ? v : checked(d.scale * v + d.offset, r.calculationError);
            break;
        }
        case Kind::ScaleSum: {
            double sum = 0, error = 0;
            for (Reader& rd : readers) {
                const double v = rd.at(i);
                if (isErrorValue(v)) {
                    error = v;
                    break;
                }
                sum += d.scale * v + d.offset;
            }
            y = error != 0 ? error : checked(sum, r.calculationError);
            break;
        }
        case Kind::DewPoint:
        case Kind::AbsoluteHumidity: {
            const double rh = readers[0].at(i), t = readers[1].at(i);
            if (isErrorValue(rh) || isErrorValue(t)) {
                y = isErrorValue(rh) ? rh : t;
                break;
            }
            const auto v = d.kind == Kind::DewPoint ? dewPoint(rh, t) : absoluteHumidity(rh, t);
            y = v ? checked(*v, r.calculationError) : checked(NAN, r.calculationError);
            break;
        }
        case Kind::Mean:
            break;
        }
    }
    return r;
}

} // namespace kv::functions
