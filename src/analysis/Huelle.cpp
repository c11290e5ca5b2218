#include "analysis/Huelle.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <tuple>

namespace kv {

// ---- series data ----

namespace {
// A first guess from the cycle; the exact index is then found by comparing the very time stamps
// the records have, so rounding in the division can never move a record into the wrong column.
long long Schaetzung(const ReihenDaten& r, double t, bool dahinter) {
    const double q = (t - r.start) * 86400.0 / r.zyklusSek;
    if (!(q > 0)) return 0;
    if (q >= double(r.anzahl)) return r.anzahl;
    return dahinter ? (long long)std::floor(q) + 1 : (long long)std::ceil(q);
}
} // namespace

long long ReihenDaten::IndexAb(double t) const {
    if (zeitListe) return std::lower_bound(zeitListe->begin(), zeitListe->begin() + anzahl, t) - zeitListe->begin();
    if (anzahl <= 0) return 0;
    if (!(zyklusSek > 0)) return t <= start ? 0 : anzahl;
    long long i = Schaetzung(*this, t, false);
    while (i > 0 && zeit(i - 1) >= t) --i;
    while (i < anzahl && zeit(i) < t) ++i;
    return i;
}

long long ReihenDaten::IndexNach(double t) const {
    if (zeitListe) return std::upper_bound(zeitListe->begin(), zeitListe->begin() + anzahl, t) - zeitListe->begin();
    if (anzahl <= 0) return 0;
    if (!(zyklusSek > 0)) return t < start ? 0 : anzahl;
    long long i = std::min(Schaetzung(*this, t, true), anzahl);
    while (i > 0 && zeit(i - 1) > t) --i;
    while (i < anzahl && zeit(i) <= t) ++i;
    return i;
}

long long ReihenDaten::IndexNaechster(double t) const {
    if (anzahl <= 0) return -1;
    long long i = IndexAb(t);
    if (i >= anzahl || (i > 0 && t - zeit(i - 1) < zeit(i) - t)) --i;
    return std::clamp(i, 0LL, anzahl - 1);
}

ReihenDaten ReihenDaten::AusListen(std::vector<double> zeiten, std::vector<double> werte) {
    const size_t n = std::min(zeiten.size(), werte.size());
    zeiten.resize(n);
    werte.resize(n);
    ReihenDaten r;
    auto w = std::make_shared<std::vector<double>>(std::move(werte));
    r.basis = w->data();
    r.anzahl = (long long)n;
    if (n > 0) r.start = zeiten[0];
    // Times exactly on a whole-second cycle (what a logger window hands over) need no list.
    bool fest = n > 0;
    if (n > 1) {
        r.zyklusSek = std::round((zeiten[1] - zeiten[0]) * 86400.0);
        for (size_t i = 0; i < n && fest; ++i) fest = zeiten[i] == r.zeit((long long)i);
    }
    if (fest) {
        r.halter = w;
    } else {
        r.zyklusSek = 0;
        auto z = std::make_shared<const std::vector<double>>(std::move(zeiten));
        r.zeitListe = z;
        struct Beide {
            std::shared_ptr<std::vector<double>> w;
            std::shared_ptr<const std::vector<double>> z;
        };
        r.halter = std::make_shared<Beide>(Beide{w, z});
    }
    return r;
}

// ---- envelope ----

namespace {
ReihenDaten OhneZeiten(std::vector<double> werte) {
    std::vector<double> zeiten(werte.size());
    return ReihenDaten::AusListen(std::move(zeiten), std::move(werte));
}
} // namespace

Huelle::Huelle(std::vector<double> werte) : Huelle(OhneZeiten(std::move(werte))) {}

Huelle::Huelle(const ReihenDaten& r) : r_(r) {
    const long long block = 1LL << kErsteBits;
    std::vector<MinMax> erste(size_t(std::max(r_.anzahl / block, 0LL)));
    for (size_t j = 0; j < erste.size(); ++j) {
        MinMax m;
        for (long long i = 0; i < block; ++i) {
            const double v = r_.wert((long long)j * block + i);
            if (!IstLuecke(v)) m.nehmen(v);
        }
        erste[j] = m;
    }
    stufen_.push_back(std::move(erste));
    stufenAufbauen();
}

void Huelle::stufenAufbauen() {
    if (!stufen_.empty() && stufen_.front().empty()) stufen_.clear();
    while (!stufen_.empty() && stufen_.back().size() >= (size_t(1) << kFaktorBits)) {
        const std::vector<MinMax>& unten = stufen_.back();
        std::vector<MinMax> oben(unten.size() >> kFaktorBits);
        for (size_t j = 0; j < oben.size(); ++j)
            for (size_t i = 0; i < (size_t(1) << kFaktorBits); ++i) oben[j].nehmen(unten[(j << kFaktorBits) + i]);
        stufen_.push_back(std::move(oben));
    }
}

std::vector<Huelle> Huelle::FuerBlock(const std::shared_ptr<const void>& halter, const double* block, int serien,
                                      long long datensaetze) {
    std::vector<Huelle> h(size_t(std::max(serien, 0)));
    if (serien <= 0) return h;
    const long long bloecke = std::max(datensaetze, 0LL) >> kErsteBits;
    std::vector<MinMax*> ziel(static_cast<size_t>(serien));
    for (int s = 0; s < serien; ++s) {
        ReihenDaten& r = h[size_t(s)].r_;
        r.halter = halter;
        r.basis = block + s;
        r.schritt = serien;
        r.anzahl = std::max(datensaetze, 0LL);
        h[size_t(s)].stufen_.emplace_back(size_t(bloecke));
        ziel[size_t(s)] = h[size_t(s)].stufen_[0].data();
    }
    // Record by record through the block, all series side by side: the memory is read once. A gap
    // counts as +inf for the minimum and -inf for the maximum, so no value needs a branch.
    constexpr double inf = std::numeric_limits<double>::infinity();
    std::vector<double> unten(static_cast<size_t>(serien)), oben(static_cast<size_t>(serien));
    double* const u = unten.data();
    double* const o = oben.data();
    for (long long j = 0; j < bloecke; ++j) {
        std::fill(unten.begin(), unten.end(), inf);
        std::fill(oben.begin(), oben.end(), -inf);
        const double* p = block + (j << kErsteBits) * serien;
        for (long long i = 0; i < (1LL << kErsteBits); ++i, p += serien)
            for (int s = 0; s < serien; ++s) {
                const double v = p[s];
                const bool gut = v <= DiagrammFehlergrenze;   // false for gaps and NaN
                const double vu = gut ? v : inf, vo = gut ? v : -inf;
                u[s] = vu < u[s] ? vu : u[s];
                o[s] = vo > o[s] ? vo : o[s];
            }
        for (int s = 0; s < serien; ++s) ziel[size_t(s)][j] = MinMax{u[s], o[s]};
    }
    for (Huelle& x : h) x.stufenAufbauen();
    return h;
}

MinMax Huelle::bereich(long long von, long long bis) const {
    MinMax m;
    von = std::max(von, 0LL);
    bis = std::min(bis, anzahl());
    long long i = von;
    const int stufen = int(stufen_.size());
    while (i < bis) {
        // The largest aligned block that starts at i and fits into the range: alignment and
        // remaining length each allow some level, the smaller one wins (below 16: a raw value).
        const int ausrichtung = i == 0 ? 63 : std::countr_zero((unsigned long long)i);
        const int laenge = std::bit_width((unsigned long long)(bis - i)) - 1;
        const int bits = std::min(ausrichtung, laenge);
        if (bits < kErsteBits || stufen == 0) {
            const double v = r_.wert(i);
            if (!IstLuecke(v)) m.nehmen(v);
            ++i;
        } else {
            const int stufe = std::min((bits - kErsteBits) / kFaktorBits, stufen - 1);
            const int b = kErsteBits + kFaktorBits * stufe;
            m.nehmen(stufen_[size_t(stufe)][size_t(i >> b)]);
            i += 1LL << b;
        }
    }
    return m;
}

int Huelle::zerlegen(long long von, long long bis, Block* bloecke) const {
    int n = 0;
    const int stufen = int(stufen_.size());
    von = std::max(von, 0LL);
    bis = std::min(bis, anzahl());
    if (stufen == 0) return 0;
    // As in bereich(): the largest aligned block that starts at i and fits.
    for (long long i = von; i < bis && n < kMaxBloecke;) {
        const int ausrichtung = i == 0 ? 63 : std::countr_zero((unsigned long long)i);
        const int laenge = std::bit_width((unsigned long long)(bis - i)) - 1;
        const int stufe = std::min((std::min(ausrichtung, laenge) - kErsteBits) / kFaktorBits, stufen - 1);
        const int b = kErsteBits + kFaktorBits * stufe;
        bloecke[n++] = {stufe, i >> b};
        i += 1LL << b;
    }
    return n;
}

size_t Huelle::zusatzBytes() const {
    size_t n = 0;
    for (const auto& s : stufen_) n += s.capacity() * sizeof(MinMax);
    return n;
}

// ---- shared blocks ----

ReihenDaten DatenBlock::reihe(int kanal) const {
    ReihenDaten r;
    if (kanal < 1 || kanal > serien || !werte) return r;
    r.halter = halter;
    r.basis = werte + (kanal - 1);
    r.schritt = serien;
    r.anzahl = std::max(datensaetze, 0LL);
    r.start = start;
    r.zyklusSek = zyklusSek;
    return r;
}

std::shared_ptr<const Huelle> BlockHuelle(const DatenBlock& b, int kanal) {
    if (kanal < 1 || kanal > b.serien || !b.werte) return std::make_shared<const Huelle>();
    struct Huellen {
        std::vector<Huelle> h;
    };
    struct Schluessel {
        const double* werte;
        int serien;
        long long n;
        bool operator<(const Schluessel& o) const {
            return std::tie(werte, serien, n) < std::tie(o.werte, o.serien, o.n);
        }
    };
    // Only weak references: the envelopes live as long as a diagram shows one of them. An entry
    // that is still alive also keeps its block alive, so its address cannot stand for another.
    static std::map<Schluessel, std::weak_ptr<Huellen>> ablage;
    for (auto it = ablage.begin(); it != ablage.end();) it = it->second.expired() ? ablage.erase(it) : std::next(it);
    const Schluessel s{b.werte, b.serien, b.datensaetze};
    std::shared_ptr<Huellen> h = ablage[s].lock();
    if (!h) {
        h = std::make_shared<Huellen>(Huellen{Huelle::FuerBlock(b.halter, b.werte, b.serien, b.datensaetze)});
        ablage[s] = h;
    }
    return std::shared_ptr<const Huelle>(h, &h->h[size_t(kanal - 1)]);
}

} // namespace kv
