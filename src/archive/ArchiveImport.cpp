// One import: logger and channel rows, the records in bulk, the comparison with what was stored
// before, the counters and the import's own row, all in one transaction.
//
// Records go in with "ON CONFLICT DO NOTHING": a record already stored stays as it is. Where fewer
// rows went in than were offered, the stored rows of the range are read back and compared: equal
// ones count as present, others as conflicts. On PostgreSQL a concurrent writer's rows are
// committed before our insert returns (the unique key makes it wait), so the comparison sees them.

#include "archive/ArchiveIntern.h"
#include "archive/ArchiveRecords.h"

#include "shell/core/Texte.h"
#include "shell/core/Zeit.h"

#include <QSysInfo>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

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


const QVariant kNullDouble{QMetaType::fromType<double>()};
const QVariant kNullInt{QMetaType::fromType<int>()};

// Rows per multi-row INSERT on SQLite (5 bound values each, well below its variable limit).
constexpr int kSqliteBlock = 200;
// Rows per array INSERT on PostgreSQL.
constexpr int kPostgresBlock = 50000;

void zahlAnhaengen(QByteArray& z, qint64 v) {
    char b[24];
    const auto r = std::to_chars(b, b + sizeof b, v);
    z.append(b, r.ptr - b);
}
void zahlAnhaengen(QByteArray& z, double v) {
    // The shortest text that reads back as the same double.
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    z.append(b, r.ptr - b);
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
    if (!d.ausfuehren(q, QStringLiteral("SELECT id FROM loggers WHERE device_id = ?"), {qint64(quint32(daten.ID))}) ||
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

    // ---- records ----
    const qint64 gesamt = qint64(S) * N;
    qint64 erledigt = 0;
    std::vector<qint64> neu(size_t(S), 0);
    if (d.postgres()) {
        QSqlQuery ins(db);
        if (!ins.prepare(QStringLiteral(
                "INSERT INTO records (channel_id, t_utc, t_std, value, error_code) "
                "SELECT ?, u.t, u.s, u.v, u.e FROM unnest(CAST(? AS bigint[]), CAST(? AS bigint[]), "
                "CAST(? AS double precision[]), CAST(? AS integer[])) AS u(t, s, v, e) "
                "ON CONFLICT DO NOTHING")))
            return d.fehlschlag(ins.lastError()), scheitern();
        QByteArray tu, ts, tv, te;
        for (int s = 1; s <= S; ++s) {
            for (qint64 von = 0; von < N; von += kPostgresBlock) {
                const qint64 bis = std::min(N, von + kPostgresBlock);
                tu = "{", ts = "{", tv = "{", te = "{";
                for (qint64 i = von; i < bis; ++i) {
                    if (i > von) tu += ',', ts += ',', tv += ',', te += ',';
                    zahlAnhaengen(tu, t.utc[size_t(i)]);
                    zahlAnhaengen(ts, t.std_[size_t(i)]);
                    const Wert w = wertAus(daten.P_Daten_Y(s, qint32(i + 1)));
                    if (w.istFehler) {
                        tv += "NULL";
                        zahlAnhaengen(te, qint64(w.code));
                    } else {
                        if (w.leer)
                            tv += "NULL";
                        else
                            zahlAnhaengen(tv, w.wert);
                        te += "NULL";
                    }
                }
                tu += '}', ts += '}', tv += '}', te += '}';
                ins.bindValue(0, kanalId[size_t(s - 1)]);
                ins.bindValue(1, QString::fromLatin1(tu));
                ins.bindValue(2, QString::fromLatin1(ts));
                ins.bindValue(3, QString::fromLatin1(tv));
                ins.bindValue(4, QString::fromLatin1(te));
                if (!ins.exec()) return d.fehlschlag(ins.lastError()), scheitern();
                neu[size_t(s - 1)] += ins.numRowsAffected();
                erledigt += bis - von;
                if (p && !p(erledigt, gesamt)) return scheitern(true);
            }
        }
    } else if (sqliteDirekt(db)) {
        for (int s = 1; s <= S; ++s) {
            const qint64 basis = erledigt;
            QString fehler;
            const bool ok = sqliteEinfuegen(
                db, kanalId[size_t(s - 1)], N,
                [&](qint64 i, RecordRow& r) {
                    const Wert w = wertAus(daten.P_Daten_Y(s, qint32(i + 1)));
                    r.utc = t.utc[size_t(i)];
                    r.std_ = t.std_[size_t(i)];
                    r.hatWert = !w.istFehler && !w.leer;
                    r.wert = w.wert;
                    r.hatCode = w.istFehler;
                    r.code = w.code;
                },
                neu[size_t(s - 1)], fehler, [&](qint64 fertig) { return !p || p(basis + fertig, gesamt); });
            if (!ok) {
                if (fehler.isEmpty()) return scheitern(true);
                return d.fehlschlag(LeseText(1404).arg(fehler)), scheitern();
            }
            erledigt += N;
            if (p && !p(erledigt, gesamt)) return scheitern(true);
        }
    } else {
        auto anweisung = [&](int zeilen) {
            QString sql = QStringLiteral("INSERT INTO records (channel_id, t_utc, t_std, value, error_code) VALUES ");
            for (int z = 0; z < zeilen; ++z) sql += z ? QStringLiteral(",(?,?,?,?,?)") : QStringLiteral("(?,?,?,?,?)");
            return sql + QStringLiteral(" ON CONFLICT DO NOTHING");
        };
        QSqlQuery block(db), einzeln(db);
        if (!block.prepare(anweisung(kSqliteBlock)) || !einzeln.prepare(anweisung(1)))
            return d.fehlschlag(block.lastError()), scheitern();
        for (int s = 1; s <= S; ++s) {
            const QVariant kanal = kanalId[size_t(s - 1)];
            qint64 i = 0;
            while (i < N) {
                const bool ganz = N - i >= kSqliteBlock;
                QSqlQuery& a = ganz ? block : einzeln;
                const int zeilen = ganz ? kSqliteBlock : 1;
                for (int z = 0; z < zeilen; ++z, ++i) {
                    const int b = z * 5;
                    const Wert w = wertAus(daten.P_Daten_Y(s, qint32(i + 1)));
                    a.bindValue(b, kanal);
                    a.bindValue(b + 1, t.utc[size_t(i)]);
                    a.bindValue(b + 2, t.std_[size_t(i)]);
                    a.bindValue(b + 3, w.istFehler || w.leer ? kNullDouble : QVariant(w.wert));
                    a.bindValue(b + 4, w.istFehler ? QVariant(w.code) : kNullInt);
                }
                if (!a.exec()) return d.fehlschlag(a.lastError()), scheitern();
                neu[size_t(s - 1)] += a.numRowsAffected();
                erledigt += zeilen;
                if (p && (erledigt % (kSqliteBlock * 250) < zeilen || erledigt == gesamt) && !p(erledigt, gesamt))
                    return scheitern(true);
            }
        }
    }

    // ---- what was there before: present or conflict ----
    double ersterKonflikt = 0;
    for (int s = 1; s <= S; ++s) {
        const qint64 hinzu = neu[size_t(s - 1)];
        r.added += hinzu;
        if (hinzu == N) continue;
        qint64 gleiche = 0, k = 0;
        QString fehler;
        const bool gelesen = recordsLesen(db, kanalId[size_t(s - 1)], utcMin, utcMax, [&](const RecordRow& z) {
            while (k < N && t.utc[size_t(k)] < z.utc) ++k;
            if (k >= N || t.utc[size_t(k)] != z.utc) return;
            const Wert w = wertAus(daten.P_Daten_Y(s, qint32(k + 1)));
            const bool gleich = w.leer       ? !z.hatWert && !z.hatCode
                                : w.istFehler ? !z.hatWert && z.hatCode && z.code == w.code
                                              : !z.hatCode && z.hatWert && z.wert == w.wert;
            if (gleich) {
                ++gleiche;
            } else {
                ++r.conflicts;
                const double serial = (t.std_[size_t(k)] + kEpocheSerialSekunden) / SekundenProTag;
                if (ersterKonflikt == 0 || serial < ersterKonflikt) ersterKonflikt = serial;
            }
            ++k;
        }, fehler);
        if (!gelesen) return d.fehlschlag(LeseText(1404).arg(fehler)), scheitern();
        r.present += gleiche - hinzu;
    }
    r.firstConflict = ersterKonflikt;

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
