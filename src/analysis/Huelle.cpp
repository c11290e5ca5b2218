#include "analysis/Huelle.h"

#include <algorithm>
#include <bit>

namespace kv {

void Huelle::setzen(std::vector<double> werte) {
    werte_ = std::move(werte);
    stufen_.clear();
    const long long n = anzahl();
    // First level from the raw values, every further one from the level below.
    long long block = 1LL << kFaktorBits;
    if (n < block) return;
    std::vector<MinMax> erste(size_t(n / block));
    for (size_t j = 0; j < erste.size(); ++j) {
        MinMax m;
        const double* p = werte_.data() + j * block;
        for (long long i = 0; i < block; ++i)
            if (!IstLuecke(p[i])) m.nehmen(p[i]);
        erste[j] = m;
    }
    stufen_.push_back(std::move(erste));
    while (stufen_.back().size() >= (size_t(1) << kFaktorBits)) {
        const std::vector<MinMax>& unten = stufen_.back();
        std::vector<MinMax> oben(unten.size() >> kFaktorBits);
        for (size_t j = 0; j < oben.size(); ++j)
            for (size_t i = 0; i < (size_t(1) << kFaktorBits); ++i) oben[j].nehmen(unten[(j << kFaktorBits) + i]);
        stufen_.push_back(std::move(oben));
    }
}

MinMax Huelle::bereich(long long von, long long bis) const {
    MinMax m;
    von = std::max(von, 0LL);
    bis = std::min(bis, anzahl());
    long long i = von;
    const int stufen = int(stufen_.size());
    while (i < bis) {
        // The largest aligned block that starts at i and fits into the range: alignment and
        // remaining length each allow some level, the smaller one wins (-1: a raw value).
        const int ausrichtung = i == 0 ? stufen : std::countr_zero((unsigned long long)i) / kFaktorBits;
        const int laenge = (std::bit_width((unsigned long long)(bis - i)) - 1) / kFaktorBits;
        const int stufe = std::min({ausrichtung, laenge, stufen}) - 1;
        if (stufe < 0) {
            if (!IstLuecke(werte_[size_t(i)])) m.nehmen(werte_[size_t(i)]);
            ++i;
        } else {
            const int bits = kFaktorBits * (stufe + 1);
            m.nehmen(stufen_[size_t(stufe)][size_t(i >> bits)]);
            i += 1LL << bits;
        }
    }
    return m;
}

} // namespace kv
