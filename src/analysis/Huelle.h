#pragma once
// Min/max envelope of one series: the raw values plus coarser levels of block minima and maxima
// (blocks of 8, 64, 512, ... values). The min/max of any index range then costs a few dozen
// steps however many values it covers, so a pixel column over a million values is as cheap as one
// over a hundred. Missing values (gaps) never take part.

#include <limits>
#include <vector>

namespace kv {

// Values at or above this mark a gap in a curve (an error value of the logger).
constexpr double Luecke = 1e308;
inline bool IstLuecke(double v) { return !(v < 1e307); }   // also true for NaN

struct MinMax {
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    bool leer() const { return min > max; }
    void nehmen(double v) {
        if (v < min) min = v;
        if (v > max) max = v;
    }
    void nehmen(const MinMax& m) {
        if (m.min < min) min = m.min;
        if (m.max > max) max = m.max;
    }
};

class Huelle {
public:
    Huelle() = default;
    explicit Huelle(std::vector<double> werte) { setzen(std::move(werte)); }
    void setzen(std::vector<double> werte);

    const std::vector<double>& werte() const { return werte_; }
    long long anzahl() const { return (long long)werte_.size(); }
    // Min/max of the values with index in [von, bis) (clipped to the data); empty when all are gaps.
    MinMax bereich(long long von, long long bis) const;

private:
    static constexpr int kFaktorBits = 3;   // 8 values per block and level
    std::vector<double> werte_;
    std::vector<std::vector<MinMax>> stufen_;   // stufen_[k]: blocks of 8^(k+1) values
};

} // namespace kv
