#pragma once
// The values of one series as a diagram sees them, and their min/max envelope.
//
// A diagram never copies a logger window's values: a series points into the window's value block
// (record after record, every `schritt`-th value is ours) and keeps the block alive; the window
// writes to a block of its own once a diagram holds the old one. Series on a fixed cycle keep no
// time stamps at all: record i lies at start + i x cycle / 86400, the same formula the logger
// window uses, so index and time convert both ways without a search.
//
// The envelope keeps block minima and maxima of 16, 64, 256, ... values (a sixth of the values'
// size in all), so the min/max of any index range costs a few dozen steps however many values it
// covers. Gaps (error values) never take part.

#include <limits>
#include <memory>
#include <vector>

namespace kv {

// Values above this reach a diagram as gaps: the logger's error values.
constexpr double DiagrammFehlergrenze = 13056.0;
// The value a caller puts where a curve has a gap.
constexpr double Luecke = 1e308;
inline bool IstLuecke(double v) { return !(v <= DiagrammFehlergrenze); }   // also true for NaN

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

// One series' records: values (strided into a shared block) and their times.
struct ReihenDaten {
    std::shared_ptr<const void> halter;   // keeps the values (and the time list) alive
    const double* basis = nullptr;        // value of record 0
    long long schritt = 1;                // distance from one record's value to the next
    long long anzahl = 0;
    // Time base: a fixed cycle, or (for callers that hand over single time stamps) a list.
    double start = 0;
    double zyklusSek = 0;
    std::shared_ptr<const std::vector<double>> zeitListe;

    double wert(long long i) const { return basis[i * schritt]; }
    double zeit(long long i) const {
        return zeitListe ? (*zeitListe)[size_t(i)] : start + double(i) * zyklusSek / 86400.0;
    }
    double ersteZeit() const { return zeit(0); }
    double letzteZeit() const { return zeit(anzahl - 1); }
    // First index whose time is >= t (IndexAb) or > t (IndexNach); anzahl when there is none.
    long long IndexAb(double t) const;
    long long IndexNach(double t) const;
    // Index of the record nearest to t (-1 for an empty series).
    long long IndexNaechster(double t) const;

    // A series that owns its values (stride 1). Times on a fixed cycle when they are exactly that.
    static ReihenDaten AusListen(std::vector<double> zeiten, std::vector<double> werte);
};

class Huelle {
public:
    Huelle() = default;
    explicit Huelle(std::vector<double> werte);   // owns the values (tests, small series)
    explicit Huelle(const ReihenDaten& r);

    long long anzahl() const { return r_.anzahl; }
    double wert(long long i) const { return r_.wert(i); }
    // Min/max of the values with index in [von, bis) (clipped to the data); empty when all are gaps.
    MinMax bereich(long long von, long long bis) const;

    // The level blocks that make up [von, bis) exactly, where both are multiples of 16 within the
    // data: at most kMaxBloecke of them. Series of the same length have the same levels, so one
    // such list serves all series of a block.
    struct Block {
        int stufe;
        long long index;
    };
    static constexpr int kMaxBloecke = 192;   // 3 per level on the way up, 3 on the way down, 3 on top
    int zerlegen(long long von, long long bis, Block* bloecke) const;
    int stufen() const { return int(stufen_.size()); }
    const MinMax* stufe(int k) const { return stufen_[size_t(k)].data(); }

    // Envelopes of all `serien` series of a record-wise block in one pass over it (a block of a
    // million records is read once, not once per series).
    static std::vector<Huelle> FuerBlock(const std::shared_ptr<const void>& halter, const double* block, int serien,
                                         long long datensaetze);
    // Bytes held beyond the values.
    size_t zusatzBytes() const;

private:
    static constexpr int kErsteBits = 4;   // 16 values per block on the first level
    static constexpr int kFaktorBits = 2;  // 4 blocks of a level make one of the next
    void stufenAufbauen();

    ReihenDaten r_;
    std::vector<std::vector<MinMax>> stufen_;   // stufen_[k]: blocks of 16 x 4^k values
};

// A logger window's value block as diagrams share it: `datensaetze` records of `serien` values,
// record after record, on a fixed cycle.
struct DatenBlock {
    std::shared_ptr<const void> halter;
    const double* werte = nullptr;
    int serien = 0;
    long long datensaetze = 0;
    double start = 0;
    double zyklusSek = 0;
    std::vector<int> stellen;   // decimal places per channel (may be empty)

    ReihenDaten reihe(int kanal) const;   // kanal from 1
};
// The envelope of channel `kanal` of a block. The first call for a block builds those of all its
// channels in one pass; diagrams showing the same block share them while any of them holds one.
std::shared_ptr<const Huelle> BlockHuelle(const DatenBlock& b, int kanal);

} // namespace kv
