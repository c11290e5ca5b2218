// Loading a logger's records back as one data set. A data set has one start and one cycle, so the
// records of the range are laid on the finest grid that the bulk of them share; a slot without a
// record (a gap between readouts) holds the device error "No measured value". A few records off
// that grid (a clock set by a second) are left out and counted, never padded in: a step of one
// second over a year of minute records would make half a million empty slots per channel.

#include "archive/ArchiveIntern.h"
#include "archive/ArchiveRecords.h"

#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kv::archive {

namespace {
// A range that would need more values (slots x channels) than this is refused instead of exhausting
// the memory.
constexpr qint64 kMaxWerte = 50'000'000;

// A step between neighbouring records, or a position on the step, counts for the grid when at
// least this share of the records (and two of them) take it: a recording started at another
// second does, a stray record does not.
constexpr qint64 kAnteilTeiler = 100;

qint64 rest(qint64 t, qint64 schritt) {
    return ((t % schritt) + schritt) % schritt;
}

struct KanalRecords {
    std::vector<qint64> t; // standard time, seconds since 1970 of the wall clock
    std::vector<double> y;
};
} // namespace

bool Archive::load(qint32 id, double from, double to, LoggerDaten& daten, const Progress& p, LoadReport* bericht) {
    Private& d = *d_;
    if (bericht) *bericht = {};
    if (!isOpen()) return d.fehlschlag(LeseText(1405).arg(d.url.text()));
    QSqlDatabase db = d.db();
    QSqlQuery q(db);
    if (!d.ausfuehren(q, QStringLiteral("SELECT id, prog_id, prog_version, designations, ring_memory, cycle_s, name "
                                        "FROM loggers WHERE device_id = ?"),
                      {qint64(quint32(id))}))
        return false;
    if (!q.next()) return d.fehlschlag(LeseText(1407).arg(IDText(id)));
    const qint64 loggerId = q.value(0).toLongLong();
    DateiStaging st;
    st.Version = 4;
    st.ID = id;
    st.ProgKennung = q.value(1).toInt();
    st.ProgVersion = q.value(2).toDouble();
    st.LoggerBezeichner = q.value(3).toInt() != 0;
    const bool ring = q.value(4).toInt() != 0;
    const qint64 gespeicherterZyklus = q.value(5).toLongLong();
    st.Name = q.value(6).toString();
    st.LoggerMemoryType = LeseText(ring ? 958 : 959);

    if (!d.ausfuehren(q, QStringLiteral(
            "SELECT id, channel_index, channel_id, address, designation, unit_code, unit, kind_code, kind, "
            "decimals, display_min, display_max, alarm_min_present, alarm_min, alarm_max, alarm_delay_present, "
            "alarm_delay_min FROM channels WHERE logger_id = ? ORDER BY channel_index"),
                      {loggerId}))
        return false;
    QList<qint64> kanalIds;
    while (q.next()) {
        if (q.value(1).toInt() != kanalIds.size() + 1) break; // channels are numbered without gaps
        kanalIds << q.value(0).toLongLong();
        KanalDaten k;
        k.KanalID = q.value(2).toString();
        k.Adresse = qint16(q.value(3).toInt());
        k.Bezeichner = q.value(4).toString();
        k.EinheitCode = q.value(5).toInt();
        k.Einheit = q.value(6).toString();
        k.MessartCode = q.value(7).toInt();
        k.Messart = q.value(8).toString();
        k.DP = q.value(9).toInt();
        k.AnzeigeMin = q.value(10).toDouble();
        k.AnzeigeMax = q.value(11).toDouble();
        KanalAlarm a;
        a.MinVorhanden = q.value(12).toInt() != 0;
        a.MinGrenze = q.value(13).toDouble();
        a.MaxGrenze = q.value(14).toDouble();
        a.VerzoegerungVorhanden = q.value(15).toInt() != 0;
        a.Verzoegerung = q.value(16).toInt();
        st.Kanal << k;
        st.Erweitert << ErweitertAusKanal(k);
        st.Alarm << a;
    }
    if (kanalIds.isEmpty() || kanalIds.size() > MaxSerien) return d.fehlschlag(LeseText(1407).arg(IDText(id)));

    // The range in UTC, with a day's margin: the key is UTC, the range is logger time.
    const qint64 stdVon = from > 0 ? stdSeconds(from) : std::numeric_limits<qint64>::min() / 2;
    const qint64 stdBis = to > 0 ? stdSeconds(to) : std::numeric_limits<qint64>::max() / 2;
    std::vector<KanalRecords> kanaele(size_t(kanalIds.size()));
    for (int s = 0; s < kanalIds.size(); ++s) {
        KanalRecords& k = kanaele[size_t(s)];
        QString fehler;
        const bool ok = recordsLesen(db, kanalIds[s], stdVon - 86400 * 2, stdBis + 86400 * 2, [&](const RecordRow& z) {
            if (z.std_ < stdVon || z.std_ > stdBis) return;
            k.t.push_back(z.std_);
            k.y.push_back(z.hatCode   ? Fehlerwertgrenze + z.code
                          : !z.hatWert ? Fehlerwertgrenze + kKeinWertCode
                                       : z.wert);
        }, fehler);
        if (!ok) return d.fehlschlag(LeseText(1404).arg(fehler));
        if (p && !p(s + 1, kanalIds.size())) return d.fehlschlag(LeseText(1409));
    }

    // Every time that holds a record of some channel, once.
    std::vector<qint64> zeiten;
    for (const KanalRecords& k : kanaele) zeiten.insert(zeiten.end(), k.t.begin(), k.t.end());
    std::sort(zeiten.begin(), zeiten.end());
    zeiten.erase(std::unique(zeiten.begin(), zeiten.end()), zeiten.end());
    if (zeiten.empty()) return d.fehlschlag(LeseText(1407).arg(IDText(id)));
    const qint64 schwelle = std::max<qint64>(2, qint64(zeiten.size()) / kAnteilTeiler);

    // The step: what the steps between neighbouring records that a real share of them take have
    // in common (normally the recording cycle; 30 s where cycles of 60 and 90 s follow each other).
    std::unordered_map<qint64, qint64> schritte;
    for (size_t i = 1; i < zeiten.size(); ++i) ++schritte[zeiten[i] - zeiten[i - 1]];
    qint64 schritt = 0;
    for (const auto& [dt, anzahl] : schritte)
        if (anzahl >= schwelle) schritt = std::gcd(schritt, dt);
    if (schritt == 0) // a handful of records: all of them count
        for (qint64 t : zeiten) schritt = std::gcd(schritt, t - zeiten.front());
    if (schritt == 0) schritt = gespeicherterZyklus > 0 ? gespeicherterZyklus : 1;

    // The positions on that step: the one most records hold, and those that a real share holds
    // (a recording started at another second). The grid is the finest that holds them all.
    std::unordered_map<qint64, qint64> lagen;
    for (qint64 t : zeiten) ++lagen[rest(t, schritt)];
    qint64 hauptLage = 0, hauptAnzahl = -1;
    for (const auto& [lage, anzahl] : lagen)
        if (anzahl > hauptAnzahl || (anzahl == hauptAnzahl && lage < hauptLage)) hauptLage = lage, hauptAnzahl = anzahl;
    std::vector<qint64> gueltig; // the positions on the grid, sorted
    qint64 raster = schritt;
    for (const auto& [lage, anzahl] : lagen)
        if (lage == hauptLage || anzahl >= schwelle) {
            gueltig.push_back(lage);
            raster = std::gcd(raster, lage - hauptLage);
        }
    std::sort(gueltig.begin(), gueltig.end());
    auto aufDemRaster = [&](qint64 t) { return std::binary_search(gueltig.begin(), gueltig.end(), rest(t, schritt)); };

    qint64 t0 = std::numeric_limits<qint64>::max(), t1 = std::numeric_limits<qint64>::min();
    for (qint64 t : zeiten)
        if (aufDemRaster(t)) {
            t0 = std::min(t0, t);
            t1 = std::max(t1, t);
        }
    const qint64 n = (t1 - t0) / raster + 1;
    if (n > kMaxWerte / kanalIds.size() || raster > std::numeric_limits<qint32>::max())
        return d.fehlschlag(LeseTextZahl(2009, n));
    schritt = raster;

    st.Kopf.Serien = kanalIds.size();
    st.Kopf.Datensaetze = qint32(n);
    st.Kopf.Zyklus = qint32(schritt);
    st.Kopf.Start = (t0 + kEpocheSerialSekunden) / SekundenProTag;
    DateiKopfUebernehmen(daten, st, false);
    Werteblock& y = daten.Werte();
    const int S = kanalIds.size();
    std::fill(y.begin(), y.end(), Fehlerwertgrenze + kKeinWertCode);
    LoadReport aussen;
    for (int s = 0; s < S; ++s) {
        const KanalRecords& k = kanaele[size_t(s)];
        for (size_t i = 0; i < k.t.size(); ++i) {
            if (aufDemRaster(k.t[i])) {
                y[size_t((k.t[i] - t0) / schritt) * S + s] = k.y[i];
                continue;
            }
            const double zeit = double(k.t[i] + kEpocheSerialSekunden) / SekundenProTag;
            if (aussen.offGrid++ == 0 || zeit < aussen.firstOffGrid) aussen.firstOffGrid = zeit;
        }
    }
    if (bericht) *bericht = aussen;
    DateiKanaeleUebernehmen(daten, st);
    return true;
}

} // namespace kv::archive
