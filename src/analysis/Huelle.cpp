#include "analysis/Huelle.h"

#include <algorithm>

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
    while (i < bis) {
        // The largest aligned block that starts at i and fits into the range; raw value otherwise.
        int stufe = -1;
        for (int k = int(stufen_.size()) - 1; k >= 0; --k) {
            const long long b = 1LL << (kFaktorBits * (k + 1));
            if (i % b == 0 && i + b <= bis) {
                stufe = k;
                break;
            }
        }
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
