// One import: logger and channel rows, the records in bulk, the comparison with what was stored
// before, the counters and the import's own row, all in one transaction.
//
// The records already stored in the imported range are compared first: equal ones count as
// present, others as conflicts (the stored value stays). Only the others are written, still with
// "ON CONFLICT DO NOTHING" so a stored record can never be duplicated or overwritten. No other
// import of the same logger can write in between: SQLite's write lock is taken at the start, and
// on PostgreSQL the logger's row is locked until the commit.

#include "archive/ArchiveIntern.h"
#include "archive/ArchiveRecords.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kv::archive {

namespace {

// A stored record: value or device error code (the other one is NULL).
struct Wert {
    bool istFehler = false;
    bool leer = false; // neither (a value that is not a number)
    double wert = 0;
    int code = 0;
};

Wert wertAus(double v) {
    Wert w;
    if (!std::isfinite(v)) {
        w.leer = true;
    } else if (IstFehlerwert(v)) {
        w.istFehler = true;
        w.code = FehlerCode(v);
    } else {
        w.wert = v;
    }
    return w;
}


// Text columns are NOT NULL; a null QString would be bound as NULL.
QString text(const QString& s) {
    return s.isNull() ? QStringLiteral("") : s;
}

struct Zeiten {
    std::vector<qint64> utc, std_;
};

} // namespace

ImportResult Archive::importData(const LoggerDaten& daten, const QString& source, const Progress& p) {
    ImportResult r;
    Private& d = *d_;
    if (!isOpen()) {
        r.error = LeseText(1405).arg(d.url.text());
        return r;
    }
    const int S = daten.P_Daten_Serien();
    const qint64 N = daten.P_Daten_Datensaetze();
    const qint64 zyklus = daten.Kopf().Zyklus;
    if (S <= 0 || N <= 0 || zyklus <= 0 || daten.Kanal.size() < S) {
        r.error = LeseText(1410);
        return r;
    }
    if (daten.ID == 0) {
        r.error = LeseText(1411);
        return r;
    }

    // Time stamps in whole seconds from the start on, so a long data set does not drift.
    Zeiten t;
    t.std_.resize(size_t(N));
    t.utc.resize(size_t(N));
    const qint64 std0 = stdSeconds(daten.Kopf().Start);
    for (qint64 i = 0; i < N; ++i) t.std_[size_t(i)] = std0 + i * zyklus;
    const int oAnfang = standardOffsetAt(utcFromStd(t.std_.front()));
    const int oEnde = standardOffsetAt(utcFromStd(t.std_.back()));
    if (oAnfang == oEnde && utcFromStd(t.std_.front()) == t.std_.front() - oAnfang) {
        for (qint64 i = 0; i < N; ++i) t.utc[size_t(i)] = t.std_[size_t(i)] - oAnfang;
    } else {
        for (qint64 i = 0; i < N; ++i) t.utc[size_t(i)] = utcFromStd(t.std_[size_t(i)]);
        // Where the zone moved its base offset forward, the logger's clock ran on through an hour
        // that the new rule maps onto the hour before: records would meet on one key. One clock
        // recorded them all, so they keep the offset of their first record instead.
        if (std::adjacent_find(t.utc.begin(), t.utc.end(), std::greater_equal<qint64>()) != t.utc.end()) {
            const qint64 versatz = t.std_.front() - t.utc.front();
            for (qint64 i = 0; i < N; ++i) t.utc[size_t(i)] = t.std_[size_t(i)] - versatz;
        }
    }
    // From here on the UTC times rise strictly, record by record.
    const qint64 utcMin = t.utc.front(), utcMax = t.utc.back();
    const qint64 stdMin = t.std_.front(), stdMax = t.std_.back();

    auto scheitern = [&](bool abgebrochen = false) {
        d.zuruecknehmen();
        r.ok = false;
        r.cancelled = abgebrochen;
        r.error = abgebrochen ? LeseText(1409) : d.fehler;
        r.added = r.present = r.conflicts = 0;
        return r;
    };

    // The records refer to channel rows this very transaction looks up, so SQLite's check of that
    // reference for every record (a quarter of the import's work) proves nothing; it is off for
    // the import only. The switch takes effect outside a transaction only: it is set before the
    // start and restored after the commit or rollback.
    struct Verweispruefung {
        Private& d;
        bool aus;
        Verweispruefung(Private& p) : d(p), aus(!p.postgres()) {
            if (aus) QSqlQuery(d.db()).exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
        }
        ~Verweispruefung() {
            if (aus) QSqlQuery(d.db()).exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        }
    } verweise(d);
    if (!d.beginnen()) {
        r.error = d.fehler;
        return r;
    }
    QSqlDatabase db = d.db();
    QSqlQuery q(db);

    // ---- logger row: created when new; its description follows the latest data ----
    const QVariantList beschreibung{text(daten.P_LoggerTyp()), text(daten.MyName()), daten.ProgKennung, daten.ProgVersion,
                                    daten.LoggerBezeichner ? 1 : 0, daten.LoggerRingMemory ? 1 : 0,
                                    qint32(zyklus), utcMax};
    if (!d.ausfuehren(q, QStringLiteral("INSERT INTO loggers (device_id, serial, type, name, prog_id, prog_version, "
                                        "designations, ring_memory, cycle_s, described_until) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (device_id) DO NOTHING"),
                      QVariantList{qint64(quint32(daten.ID)), IDText(daten.ID)} + beschreibung))
        return scheitern();
    // On PostgreSQL the logger's row stays locked until the end: imports of one logger take turns,
    // so what one finds stored cannot change under it. (SQLite's write lock does the same.)
    if (!d.ausfuehren(q, d.postgres() ? QStringLiteral("SELECT id FROM loggers WHERE device_id = ? FOR UPDATE")
                                      : QStringLiteral("SELECT id FROM loggers WHERE device_id = ?"),
                      {qint64(quint32(daten.ID))}) ||
        !q.next())
        return scheitern();
    const qint64 loggerId = q.value(0).toLongLong();
    if (!d.ausfuehren(q, QStringLiteral("UPDATE loggers SET type = ?, name = ?, prog_id = ?, prog_version = ?, "
                                        "designations = ?, ring_memory = ?, cycle_s = ?, described_until = ? "
                                        "WHERE id = ? AND described_until <= ?"),
                      beschreibung + QVariantList{loggerId, utcMax}))
        return scheitern();

    // ---- channel rows ----
    std::vector<qint64> kanalId(static_cast<size_t>(S));
    for (int s = 1; s <= S; ++s) {
        const KanalDaten& k = daten.Kanal[s - 1];
        const KanalAlarm a = s <= daten.Alarm.size() ? daten.Alarm[s - 1] : KanalAlarm{};
        const QVariantList kb{
            k.KanalID.isEmpty() ? KanalIDText(daten.ID, s) : k.KanalID,
            k.Adresse, text(daten.LoggerBezeichner ? k.Bezeichner : QString()), k.EinheitCode, text(k.Einheit),
            k.MessartCode, text(k.Messart), k.DP, k.AnzeigeMin, k.AnzeigeMax, a.MinVorhanden ? 1 : 0, a.MinGrenze,
            a.MaxGrenze, a.VerzoegerungVorhanden ? 1 : 0, a.Verzoegerung, utcMax};
        if (!d.ausfuehren(q, QStringLiteral(
                "INSERT INTO channels (logger_id, channel_index, channel_id, address, designation, unit_code, "
                "unit, kind_code, kind, decimals, display_min, display_max, alarm_min_present, alarm_min, "
                "alarm_max, alarm_delay_present, alarm_delay_min, described_until) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                "ON CONFLICT (logger_id, channel_index) DO NOTHING"),
                          QVariantList{loggerId, s} + kb))
            return scheitern();
        if (!d.ausfuehren(q, QStringLiteral("SELECT id FROM channels WHERE logger_id = ? AND channel_index = ?"),
                          {loggerId, s}) ||
            !q.next())
            return scheitern();
        kanalId[size_t(s - 1)] = q.value(0).toLongLong();
        if (!d.ausfuehren(q, QStringLiteral(
                "UPDATE channels SET channel_id = ?, address = ?, designation = ?, unit_code = ?, unit = ?, "
                "kind_code = ?, kind = ?, decimals = ?, display_min = ?, display_max = ?, alarm_min_present = ?, "
                "alarm_min = ?, alarm_max = ?, alarm_delay_present = ?, alarm_delay_min = ?, described_until = ? "
                "WHERE id = ? AND described_until <= ?"),
                          kb + QVariantList{kanalId[size_t(s - 1)], utcMax}))
            return scheitern();
    }

    // ---- records: those stored already count as present or as conflicts, the others go in ----
    const qint64 gesamt = qint64(S) * N;
    std::vector<qint64> neu(size_t(S), 0);
    auto zeileVon = [&](int s) -> RowSource {
        return [&, s](qint64 i, RecordRow& z) {
            const Wert w = wertAus(daten.P_Daten_Y(s, qint32(i + 1)));
            z.utc = t.utc[size_t(i)];
            z.std_ = t.std_[size_t(i)];
            z.hatWert = !w.istFehler && !w.leer;
            z.wert = w.wert;
            z.hatCode = w.istFehler;
            z.code = w.code;
        };
    };
    std::optional<qint64> ersterKonflikt; // logger time (seconds) of the first conflict
    auto konfliktBei = [&](qint64 stdZeit) {
        if (!ersterKonflikt || stdZeit < *ersterKonflikt) ersterKonflikt = stdZeit;
    };
    // Set when COPY met a record stored by a program that wrote past the logger's lock.
    bool fremdGeschrieben = false;
    auto schreibfehler = [&](const QString& fehler) {
        if (fehler.isEmpty()) return scheitern(true); // stopped by the progress callback
        d.fehlschlag(fremdGeschrieben ? LeseText(1750) : LeseText(1404).arg(fehler));
        return scheitern();
    };
    // Per channel: the stored records of the range are read once (in key order, beside the
    // rising times of the import), then only the missing ones are written. The write
    // transaction (SQLite) or the logger's row lock (PostgreSQL) keeps other imports of this
    // logger out in between; should anything write there all the same, PostgreSQL's COPY
    // meets the unique key and the whole import is undone.
    const bool direkt = !d.postgres() && sqliteDirekt(db);
    const bool kopieren = d.postgres() && postgresDirekt(db);
    std::vector<char> da;
    qint64 erledigt = 0;
    for (int s = 1; s <= S; ++s) {
        const RowSource zeile = zeileVon(s);
        const qint64 kanal = kanalId[size_t(s - 1)];
        da.clear();
        qint64 k = 0;
        RecordRow eigene;
        QString fehler;
        const bool gelesen = recordsLesen(db, kanal, utcMin, utcMax, [&](const RecordRow& z) {
            while (k < N && t.utc[size_t(k)] < z.utc) ++k;
            if (k >= N || t.utc[size_t(k)] != z.utc) return;
            if (da.empty()) da.assign(size_t(N), 0);
            da[size_t(k)] = 1;
            zeile(k, eigene);
            if (eigene == z) {
                ++r.present;
            } else {
                ++r.conflicts;
                konfliktBei(eigene.std_);
            }
            ++k;
        }, fehler);
        if (!gelesen) return d.fehlschlag(LeseText(1404).arg(fehler)), scheitern();
        const qint64 basis = erledigt;
        const RowProgress weiter = [&](qint64 fertig) { return !p || p(basis + fertig, gesamt); };
        qint64& n = neu[size_t(s - 1)];
        const bool ok = kopieren ? postgresKopieren(db, kanal, N, da, zeile, n, fehler, weiter, &fremdGeschrieben)
                        : direkt ? sqliteEinfuegen(db, kanal, N, da, zeile, n, fehler, weiter)
                                 : qtEinfuegen(db, kanal, N, da, zeile, n, fehler, weiter);
        if (!ok) return schreibfehler(fehler);
        r.added += n;
        erledigt += N;
        if (p && !p(erledigt, gesamt)) return scheitern(true);
    }
    if (ersterKonflikt) r.firstConflict = double(*ersterKonflikt + kEpocheSerialSekunden) / SekundenProTag;

    // ---- counters and the import's row ----
    for (int s = 1; s <= S; ++s) {
        if (!d.ausfuehren(q, QStringLiteral(
                "UPDATE channels SET record_count = record_count + ?, "
                "first_utc = CASE WHEN first_utc IS NULL OR first_utc > ? THEN ? ELSE first_utc END, "
                "last_utc = CASE WHEN last_utc IS NULL OR last_utc < ? THEN ? ELSE last_utc END, "
                "first_std = CASE WHEN first_std IS NULL OR first_std > ? THEN ? ELSE first_std END, "
                "last_std = CASE WHEN last_std IS NULL OR last_std < ? THEN ? ELSE last_std END WHERE id = ?"),
                          {neu[size_t(s - 1)], utcMin, utcMin, utcMax, utcMax, stdMin, stdMin, stdMax, stdMax,
                           kanalId[size_t(s - 1)]}))
            return scheitern();
    }
    if (!d.ausfuehren(q, QStringLiteral("INSERT INTO imports (source, imported_utc, computer, logger_id, first_std, "
                                        "last_std, records_added, records_present, conflicts) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {text(source), QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QSysInfo::machineHostName(),
                       loggerId, stdMin, stdMax, r.added, r.present, r.conflicts}))
        return scheitern();
    if (!d.abschliessen()) return scheitern();
    r.ok = true;
    return r;
}

} // namespace kv::archive
