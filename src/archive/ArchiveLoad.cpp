// Loading a logger's records back as one data set. A data set has one start and one cycle, so the
// records of the range are laid on the finest grid they share; a slot without a record (a gap
// between readouts) holds the device error "No measured value".

#include "archive/ArchiveIntern.h"
#include "archive/ArchiveRecords.h"

#include "data/DatenDatei.h"
#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <algorithm>
#include <numeric>

namespace kv::archive {

namespace {
// A range that would need more slots than this is refused instead of exhausting the memory.
constexpr qint64 kMaxSlots = 50'000'000;

struct KanalRecords {
    std::vector<qint64> t; // standard time, seconds since 1970 of the wall clock
    std::vector<double> y;
};
} // namespace

bool Archive::load(qint32 id, double from, double to, LoggerDaten& daten, const Progress& p) {
    Private& d = *d_;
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

    // The grid: from the first to the last record, at the smallest step between records.
    qint64 t0 = std::numeric_limits<qint64>::max(), t1 = std::numeric_limits<qint64>::min(), schritt = 0;
    for (const KanalRecords& k : kanaele) {
        if (k.t.empty()) continue;
        t0 = std::min(t0, k.t.front());
        t1 = std::max(t1, k.t.back());
        for (size_t i = 1; i < k.t.size(); ++i) {
            const qint64 dt = k.t[i] - k.t[i - 1];
            if (dt > 0 && (schritt == 0 || dt < schritt)) schritt = dt;
        }
    }
    if (t0 > t1) return d.fehlschlag(LeseText(1407).arg(IDText(id)));
    if (schritt == 0) schritt = gespeicherterZyklus > 0 ? gespeicherterZyklus : 1;
    // Records of recordings started at other seconds do not lie on one grid: the common divisor of
    // all their distances from the first record is the step that holds them all.
    for (const KanalRecords& k : kanaele)
        for (qint64 ts : k.t) schritt = std::gcd(schritt, ts - t0);
    const qint64 n = (t1 - t0) / schritt + 1;
    if (n > kMaxSlots || schritt > std::numeric_limits<qint32>::max())
        return d.fehlschlag(LeseTextZahl(2009, n));

    st.Kopf.Serien = kanalIds.size();
    st.Kopf.Datensaetze = qint32(n);
    st.Kopf.Zyklus = qint32(schritt);
    st.Kopf.Start = (t0 + kEpocheSerialSekunden) / SekundenProTag;
    DateiKopfUebernehmen(daten, st, false);
    Werteblock& y = daten.Werte();
    const int S = kanalIds.size();
    std::fill(y.begin(), y.end(), Fehlerwertgrenze + kKeinWertCode);
    for (int s = 0; s < S; ++s) {
        const KanalRecords& k = kanaele[size_t(s)];
        for (size_t i = 0; i < k.t.size(); ++i) y[size_t((k.t[i] - t0) / schritt) * S + s] = k.y[i];
    }
    DateiKanaeleUebernehmen(daten, st);
    return true;
}

} // namespace kv::archive
