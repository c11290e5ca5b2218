/*
 * Builds a logger-style data set from the functions of a window and wraps stored series and
 * results as function sources. fillData first writes the header from the first column's result,
 * then describes each series, and then fills the value block record by record with S values per
 * record. The other columns are either copied or read on the first column's time grid.
 * sourceFromData and sourceFromResult give a Source with start, cycle and stride, and keep a
 * holder on the value storage.
 */
#include "functions/FunctionTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kv::functions {

void fillData(LoggerDaten& d, const QList<Column>& columns) {
    const int S = int(columns.size());
    const Result* grid = S > 0 ? &columns.front().result : nullptr;
    const long long n = grid ? grid->count() : 0;
    DatenKopf k;
    k.Serien = S;
    // The header keeps 32-bit counts, so the record count is clipped to INT32_MAX.
    k.Datensaetze = qint32(std::min<long long>(n, INT32_MAX));
    k.Zyklus = grid ? qint32(std::lround(grid->cycleSeconds)) : 0;
    k.Start = grid ? grid->start : 0;
    d.FILE_SetDaten(k);
    d.FILE_DatenRedimensionieren(false);
    d.LoggerBezeichner = true;
    d.DatenGeladen = n > 0;
    for (int s = 1; s <= S; ++s) {
        const Definition& f = columns[s - 1].definition;
        KanalDaten kd;
        kd.Bezeichner = f.name;
        kd.KanalID = f.name;
        kd.Einheit = f.unit;
        kd.Messart = QString();
        kd.MessartCode = f.kind == Kind::DewPoint ? MessartTaupunkt : KeineMessart;
        kd.DP = std::clamp(f.decimals, 0, 8);
        // The display range spans the values, so diagrams and column widths fit them.
        double lo = 0, hi = 0;
        bool any = false;
        for (double v : *columns[s - 1].result.values)
            if (!isErrorValue(v)) {
                // The first value that is not an error value sets both bounds. A series with no
                // such value keeps a range of 0 to 0.
                lo = any ? std::min(lo, v) : v;
                hi = any ? std::max(hi, v) : v;
                any = true;
            }
        kd.AnzeigeMin = lo;
        kd.AnzeigeMax = hi;
        d.FILE_SetKanal(s, kd, ErweitertAusKanal(kd));
        // No alarm limits: the table and the report colour no value.
        KanalAlarm a;
        a.MinGrenze = -std::numeric_limits<double>::infinity();
        a.MaxGrenze = std::numeric_limits<double>::infinity();
        d.FILE_SetAlarm(s, a);
    }
    if (n <= 0) return;
    Werteblock& w = d.Werte();
    const Source gridSource = sourceFromResult(*grid, {});
    for (int s = 0; s < S; ++s) {
        const Result& r = columns[s].result;
        const Source src = sourceFromResult(r, {});
        // Same grid (the usual case): a straight copy.
        const bool same = src.count > 0 && std::abs(r.start - grid->start) * 86400.0 < 1e-3 &&
                          r.cycleSeconds == grid->cycleSeconds;
        for (long long i = 0; i < n; ++i) {
            double v = noValueValue();
            if (same) {
                if (i < src.count) v = src.value(i);
            } else if (src.count > 0) {
                const double t = gridSource.time(i);
                // The offset from the source's start is in seconds, rounded to milliseconds.
                // Example: t is 90 s after src.start and the cycle is 60 s, so sek is 90 and k is
                // floor(1.5) = 1, the record at 60 s (the latest one not after t).
                const double sek = std::round((t - src.start) * 86400000.0) / 1000.0;
                // Without a cycle, only record 0 can be read, and only for instants at or after
                // the start.
                long long k = src.cycleSeconds > 0 ? (long long)std::floor(sek / src.cycleSeconds + 1e-9) : (sek >= 0 ? 0 : -1);
                // Instants before the source's start or after its last record keep the no-value
                // marker.
                if (sek >= -1e-6 && t <= src.lastTime() + 1e-9 && k >= 0 && k < src.count) v = src.value(k);
            }
            // Values are stored record-major: record i, series s sits at i*S+s.
            w[size_t(i) * size_t(S) + size_t(s)] = v;
        }
    }
}

Source sourceFromData(const LoggerDaten& d, int kanal, const QString& name) {
    Source s;
    s.name = name;
    if (kanal < 1 || kanal > d.P_Daten_Serien()) return s;
    const auto block = d.WerteGeteilt();
    s.holder = block;
    const long long n = std::max(d.P_Daten_Datensaetze(), 0);
    // If the block is smaller than records times series, the source keeps a count of 0 and no
    // values.
    if (qint64(block->size()) < qint64(n) * d.P_Daten_Serien()) return s;
    // Series kanal starts kanal-1 values into the block, and its next value lies one full record
    // (stride S) further on.
    s.values = block->data() + (kanal - 1);
    s.stride = d.P_Daten_Serien();
    s.count = n;
    s.start = d.Kopf().Start;
    s.cycleSeconds = d.Kopf().Zyklus;
    return s;
}

Source sourceFromResult(const Result& r, const QString& name) {
    Source s;
    s.name = name;
    s.holder = r.values;
    s.values = r.values->data();
    s.stride = 1;
    s.count = r.count();
    s.start = r.start;
    s.cycleSeconds = r.cycleSeconds;
    return s;
}

} // namespace kv::functions
