/*
 * Answers the bus commands of one simulated logger and keeps its recordings consistent with the
 * logger clock. No record is stored: a recording's count comes from the time elapsed since its
 * first record divided by its cycle, capped by memory. Each value is recomputed on demand from
 * explicit scenario values, a periodic error report or the seeded generator. befehl, text and
 * block each call aktualisieren first, so waiting starts and a full memory are acted on before the
 * answer. Settings go through schreiben, start, stop and clear through steuern, and the read
 * position set by command 230 is used by block code 224.
 */
#include "Logger.h"

#include "protocol/Status.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sim {

using namespace sentrax::protokoll;
namespace st = sentrax;

namespace {

// Mixes the bits of x with xor-shifts and multiplications; only its value modulo 5 is used, as
// noise.
quint64 mischen(quint64 x) {
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// Scale factor for dp decimal places, with dp clamped to 0..6, so a dp of 9 scales by 10^6.
double zehnHoch(int dp) { return std::pow(10.0, std::clamp(dp, 0, 6)); }

// A smooth daily wave with a little noise, exact at dp decimal places.
double generator(const Kanal& c, quint64 seed, int k, double zeit, qint64 r) {
    const double p = zehnHoch(c.dp);
    // The sine has a period of one day of logger time; fmod restarts it each day.
    const double welle = c.basis + c.amplitude * std::sin(2 * std::numbers::pi * std::fmod(zeit, kSekundenProTag) / kSekundenProTag);
    // Noise from seed, channel and record index, in -2..2 units of the last decimal place; equal
    // inputs give equal values.
    const qint64 rauschen = qint64(mischen(seed * 1000003ULL + quint64(k) * 7919ULL + quint64(r)) % 5) - 2;
    // Rounding the wave to the dp grid before adding integer noise keeps the result on that grid.
    // Example: dp 1, basis 20, amplitude 5, a quarter day in gives wave 25, so 250 plus noise 1 is
    // 251, giving 25.1.
    return double(std::llround(welle * p) + rauschen) / p;
}

// Answer carrying only a status, with all other fields at their defaults.
BefehlAntwort mit(qint16 status) {
    BefehlAntwort a;
    a.status = status;
    return a;
}

// Rounds v to dp decimal places, e.g. 75.04 at dp 1 gives 75.
double gerundet(double v, int dp) {
    const double p = zehnHoch(dp);
    return double(std::llround(v * p)) / p;
}

} // namespace

// A multi-recording logger uses the selection from command 238 while it is in range; otherwise,
// and always for a single-recording logger, the newest recording.
int Logger::aktuelle() const {
    if (aufzeichnungen.isEmpty()) return -1;
    if (mehrfach && auswahl >= 0 && auswahl < aufzeichnungen.size()) return auswahl;
    return int(aufzeichnungen.size()) - 1;
}

qint64 Logger::rohAnzahl(const Aufzeichnung& a) const {
    const double t = jetzt();
    if (t < a.erster) return 0;
    // Records whose time has come, the first at erster itself; the epsilon keeps a quotient such
    // as 1.9999999 from losing a record. Example: erster 0, cycle 60, t 120 gives 3 records.
    return qint64(std::floor((t - a.erster) / a.zyklus + 1e-9)) + 1;
}

qint64 Logger::kapazitaet(int i) const {
    // A single recording may use the whole memory.
    if (!mehrfach) return speicher;
    qint64 andere = 0;
    for (int j = 0; j < aufzeichnungen.size(); ++j)
        if (j != i) andere += aufzeichnungen[j].laufend ? 0 : aufzeichnungen[j].fest;
    // Other recordings take their fixed counts, a running one 0. Example: memory 16000 and another
    // recording halted at 5000 gives 11000; never below 0.
    return std::max<qint64>(0, speicher - andere);
}

qint64 Logger::geschrieben(int i) const {
    if (i < 0 || i >= aufzeichnungen.size()) return 0;
    const Aufzeichnung& a = aufzeichnungen[i];
    // A finished recording keeps the count frozen when it stopped.
    if (!a.laufend) return a.fest;
    const qint64 n = rohAnzahl(a);
    // In a single-recording ring the count grows without limit, old records being overwritten;
    // otherwise it stops at the capacity.
    return ring() && !mehrfach ? n : std::min(n, kapazitaet(i));
}

qint64 Logger::gespeichert(int i) const {
    if (i < 0 || i >= aufzeichnungen.size()) return 0;
    // Example: ring capacity 100 with 130 written holds 100, so aeltester is 30.
    return std::min(geschrieben(i), kapazitaet(i));
}

qint64 Logger::belegt() const {
    qint64 n = 0;
    for (int i = 0; i < aufzeichnungen.size(); ++i) n += gespeichert(i);
    return n;
}

double Logger::neuesterZeitpunkt(int i) const {
    if (i < 0 || i >= aufzeichnungen.size()) return 0;
    const Aufzeichnung& a = aufzeichnungen[i];
    // With no record written this gives erster.
    return a.erster + double(std::max<qint64>(0, geschrieben(i) - 1)) * a.zyklus;
}

double Logger::erwarteterWert(int i, int k, qint64 r) const {
    const Aufzeichnung& a = aufzeichnungen.at(i);
    // Explicit scenario values come first, channel by channel, for the oldest records.
    if (k < a.explizit.size() && r < a.explizit[k].size()) return a.explizit[k][r];
    const Kanal& c = kanaele.at(k);
    // Every fehlerAlle-th record, counted from 1, is an error report: with fehlerAlle 10 these are
    // records 9, 19, 29 and so on.
    if (c.fehlerAlle > 0 && (r + 1) % c.fehlerAlle == 0) return kFehlerwertBasis + c.fehlerCode;
    // Otherwise the generator at the record's own time with the recording's seed, so each
    // recording has its own values.
    return generator(c, a.seed, k, a.erster + double(r) * a.zyklus, r);
}

void Logger::datensatzEinschieben() {
    const int i = aktuelle();
    // Moves the logger clock on by one cycle of the recording commands refer to, or by the
    // configured cycle when there is none; aktualisieren then halts a recording that filled its
    // memory.
    uhrVersatz += (i >= 0 ? aufzeichnungen[i].zyklus : zyklus);
    aktualisieren();
}

void Logger::beginnen(double zeit) {
    Aufzeichnung a;
    a.erster = zeit;
    a.zyklus = zyklus;
    a.laufend = true;
    // Derived from the logger's seed and the number of recordings so far, so recordings of one
    // logger differ.
    a.seed = seed * 1009ULL + quint64(aufzeichnungen.size()) + 1;
    // A single-recording logger drops its old recording; selection and read position are reset as
    // they referred to the old set.
    if (!mehrfach) aufzeichnungen.clear();
    aufzeichnungen.append(a);
    zustand = 1;
    auswahl = -1;
    lesebasis.reset();
}

void Logger::anhalten(qint64 anzahl) {
    Aufzeichnung& a = aufzeichnungen.last();
    // Called when capacity is reached: the recording stays readable with exactly anzahl records,
    // and state 7 marks the halt.
    a.fest = anzahl;
    a.laufend = false;
    zustand = 7;
}

void Logger::aktualisieren() {
    const double t = jetzt();
    // The recording is dated at startZeit, not now, so a late update still yields every record
    // since then.
    if (zustand == 6 && t >= startZeit) beginnen(startZeit);
    // While the alarm is present its last time is noted; once it is gone and startZeit has passed,
    // the recording begins at the later of the two.
    if (zustand == 2 && alarm) alarmZuletzt = t;
    if (zustand == 2 && !alarm && t >= startZeit) beginnen(std::max(startZeit, alarmZuletzt));
    // Start 4 needs an external signal and begins at the later of signal and startZeit.
    if (zustand == 4 && externesSignal && t >= std::max(startZeit, *externesSignal))
        beginnen(std::max(startZeit, *externesSignal));
    // Runs after the starts, so a start dated far back halts in the same call if its records
    // already fill the memory; a single-recording ring never halts.
    if (zustand == 1 && !aufzeichnungen.isEmpty() && aufzeichnungen.last().laufend && (mehrfach || !ring())) {
        const int i = int(aufzeichnungen.size()) - 1;
        const qint64 kap = kapazitaet(i);
        if (rohAnzahl(aufzeichnungen[i]) >= kap) anhalten(kap);
    }
}

// A multi-recording logger accepts settings except while recording or waiting; a single-recording
// one only when stopped with an empty memory.
bool Logger::schreibgeschuetzt() const {
    const bool aktiv = zustand == 1 || zustand == 2 || zustand == 4 || zustand == 6;
    if (mehrfach) return aktiv;
    return zustand != 0 || belegt() > 0;
}

// Carries out control action aktion with a start delay in minutes; returns the status command 227
// answers.
qint16 Logger::steuern(int aktion, double minuten) {
    const bool aktiv = zustand != 0;
    switch (aktion) {
    case 0:
        // Stopping is refused while not stopped when flag 48 is 1.
        if (aktiv && flags.value(48, 0) == 1) return st::NichtAngeboten;
        if (zustand == 1 && !aufzeichnungen.isEmpty() && aufzeichnungen.last().laufend) {
            Aufzeichnung& a = aufzeichnungen.last();
            // Freezes the count written so far, which in a ring includes overwritten records.
            a.fest = geschrieben(int(aufzeichnungen.size()) - 1);
            a.laufend = false;
        }
        // A logger without clock cannot date what it holds once it stops, so it forgets it.
        if (!hatUhr) aufzeichnungen.clear();
        zustand = 0;
        lesebasis.reset();
        return st::OK;
    case 7:
        // Clearing is allowed only when stopped or halted.
        if (zustand == 1 || zustand == 2 || zustand == 4 || zustand == 6) return st::NichtAngeboten;
        aufzeichnungen.clear();
        auswahl = -1;
        lesebasis.reset();
        zustand = 0;
        return st::OK;
    case 2:
    case 4:
    case 6: {
        if (zustand != 0) return st::NichtAngeboten;
        // A multi-recording logger needs free memory for a new recording.
        if (mehrfach && speicher - belegt() <= 0) return st::NichtAngeboten;
        // Without a clock the delay is limited to 8191 minutes.
        if (minuten < 0 || (!hatUhr && minuten > 8191)) return st::WertAusserBereich;
        // A start time from command 232 wins over the delay and is used only once; else now plus
        // the delay rounded to whole minutes, e.g. 2.4 minutes gives 120 s.
        startZeit = programmierterStart ? *programmierterStart : jetzt() + std::round(minuten) * 60;
        programmierterStart.reset();
        if (!mehrfach) aufzeichnungen.clear();
        externesSignal.reset();
        zustand = aktion;
        // Lets a start whose time has already come begin at once, e.g. action 6 with 0 minutes.
        aktualisieren();
        return st::OK;
    }
    default:
        return st::WertAusserBereich;
    }
}

// Applies one setting; the answer echoes wert and zahl, replaced by the value actually stored,
// with status Angepasst when clamping or rounding changed it.
BefehlAntwort Logger::schreiben(int kanal, int code, double wert, qint32 zahl) {
    Kanal& c = kanaele[kanal];
    BefehlAntwort a;
    a.wert = wert;
    a.zahl = zahl;
    // Command 232 is exempt, as it checks the state itself.
    if (code != 232 && schreibgeschuetzt()) return mit(st::NichtAngeboten);
    auto angepasst = [&](double soll, double ist) {
        if (soll != ist) a.status = st::Angepasst;
    };
    switch (code) {
    case 102:
    case 103: {
        if (!c.hatAlarm) return mit(st::NichtAngeboten);
        // Clamped to the measuring range and rounded to dp: 75.04 with messMax 70 stores 70 and
        // answers Angepasst.
        const double v = gerundet(std::clamp(wert, c.messMin, c.messMax), c.dp);
        (code == 102 ? c.alarmMin : c.alarmMax) = v;
        a.wert = v;
        angepasst(wert, v);
        break;
    }
    case 104: {
        if (!c.hatVerzoegerung) return mit(st::NichtAngeboten);
        const qint32 v = std::clamp<qint32>(zahl, 0, 1440);
        c.verzoegerung = v;
        a.zahl = v;
        angepasst(zahl, v);
        break;
    }
    case 160: {
        // The flag number comes in wert, its new value in zahl; only flags present in the map can
        // be written, flag 49 only with a clock.
        const int flag = int(std::lround(wert));
        if (!flags.contains(flag) || (flag == 49 && !hatUhr)) return mit(st::NichtAngeboten);
        if (zahl != 0 && zahl != 1) return mit(st::WertAusserBereich);
        // Several recordings share the memory and halt when it is full: there is no ring to choose.
        if (flag == 49 && mehrfach && zahl == 1) return mit(st::NichtAngeboten);
        flags[flag] = zahl;
        break;
    }
    case 191:
    case 192:
    case 193:
    case 194:
    case 195:
        // only the standard-signal input can be given another display description
        if (progKennung != 75) return mit(st::NichtAngeboten);
        if (code == 191) c.messart = zahl;
        if (code == 192) c.anzeigeMin = wert;
        if (code == 193) c.anzeigeMax = wert;
        if (code == 194) c.einheit = zahl;
        if (code == 195) {
            // Decimal places are limited to 0..3.
            c.dp = std::clamp<qint32>(zahl, 0, 3);
            a.zahl = c.dp;
            angepasst(zahl, c.dp);
        }
        break;
    case 215:
    case 217:
        if (!istSchnittstellenLogger()) return mit(st::NichtAngeboten);
        (code == 215 ? c.steigung : c.offset) = wert;
        break;
    case 221: {
        if (!c.hatHoehe) return mit(st::NichtAngeboten);
        const qint32 v = std::clamp<qint32>(zahl, -1000, 9000);
        c.hoehe = v;
        a.zahl = v;
        angepasst(zahl, v);
        break;
    }
    case 226: {
        qint32 v = std::clamp<qint32>(zahl, zyklusMin, zyklusMax);
        // Rounded up to the grid, then capped again since rounding may pass zyklusMax. Example:
        // grid 10 turns 65 into 70.
        if (zyklusRaster > 1) v = ((v + zyklusRaster - 1) / zyklusRaster) * zyklusRaster;
        v = std::min(v, zyklusMax);
        zyklus = v;
        a.zahl = v;
        angepasst(zahl, v);
        break;
    }
    case 232:
        if (!hatUhr) return mit(st::NichtAngeboten);
        if (zustand == 1 || zustand == 2 || zustand == 4 || zustand == 6) return mit(st::NichtAngeboten);
        // wert is in days; kept in seconds until the next start action uses it.
        programmierterStart = wert * kSekundenProTag;
        break;
    default:
        return mit(st::NichtAngeboten);
    }
    return a;
}

// Answers one command on channel kanal, echoing kennung, wert and zahl unless the command sets
// them; setting codes are passed on to schreiben.
BefehlAntwort Logger::befehl(int kanal, int code, qint16 kennung, double wert, qint32 zahl) {
    aktualisieren();
    Kanal& c = kanaele[kanal];
    BefehlAntwort a;
    a.kennung = kennung;
    a.wert = wert;
    a.zahl = zahl;
    const int i = aktuelle();
    const double t = jetzt();
    switch (code) {
    case 0: {
        const qint64 sekunde = qint64(std::floor(t));
        // The whole second serves as record index, so the value stays the same within one second.
        a.wert = c.messwertFehler ? kFehlerwertBasis + *c.messwertFehler : generator(c, seed, kanal, t, sekunde);
        // kennung tells whether any status bit is set.
        a.kennung = c.status != 0 ? 1 : 0;
        break;
    }
    case 3: a.zahl = c.status; break;
    case 12: a.zahl = qint32(c.id); break;
    case 208:
        if (kanalzahlAntwort && *kanalzahlAntwort == st::NichtAngeboten) return mit(st::NichtAngeboten);
        // Only the first channel speaks for the logger; the others answer 0, so a search that meets
        // them at their own addresses does not take them for loggers of their own.
        a.zahl = kanalzahlAntwort ? *kanalzahlAntwort : kanal == 0 ? qint32(kanaele.size()) : 0;
        // -1 means "ask me again where I am": once found through its identity it answers properly
        if (kanalzahlAntwort && *kanalzahlAntwort == -1) kanalzahlAntwort.reset();
        break;
    case 22:
    case 23:
        if (!c.hatAlarm) return mit(st::NichtAngeboten);
        a.wert = code == 22 ? c.alarmMin : c.alarmMax;
        break;
    case 24:
        if (!c.hatVerzoegerung) return mit(st::NichtAngeboten);
        a.zahl = c.verzoegerung;
        break;
    case 32: {
        const int flag = int(std::lround(wert));
        if (!flags.contains(flag)) return mit(st::NichtAngeboten);
        a.zahl = flags[flag];
        break;
    }
    case 100: c.status = zahl; break;
    case 176: a.wert = c.messMin; break;
    case 177: a.wert = c.messMax; break;
    case 178: a.zahl = c.messEinheit; break;
    case 179: a.zahl = c.messDp; break;
    case 180:
        if (c.messArt == st::NichtAngeboten) return mit(st::NichtAngeboten);
        a.zahl = c.messArt;
        break;
    case 199:
        if (c.messart == st::NichtAngeboten) return mit(st::NichtAngeboten);
        a.zahl = c.messart;
        break;
    case 200: a.wert = c.anzeigeMin; break;
    case 201: a.wert = c.anzeigeMax; break;
    case 202: a.zahl = c.einheit; break;
    // Battery percent in the low bits, weak-battery flag in bit 15.
    case 203: a.zahl = batterie | (batterieSchwach ? 0x8000 : 0); break;
    case 204: a.zahl = c.dp; break;
    case 214:
        if (!c.hatKorrektur) return mit(st::NichtAngeboten);
        a.wert = c.steigung;
        a.zahl = c.steigungDp;
        break;
    case 216:
        if (istPulsKanal()) {
            a.wert = c.periode - 2048;   // the device counts the period from 2048 s on
            break;
        }
        if (!c.hatKorrektur) return mit(st::NichtAngeboten);
        a.wert = c.offset;
        break;
    case 218:
        if (!istPulsKanal()) return mit(st::NichtAngeboten);
        a.zahl = c.pulse;
        break;
    case 220:
        if (!c.hatHoehe) return mit(st::NichtAngeboten);
        a.zahl = c.hoehe;
        break;
    case 225: a.zahl = zyklus; break;
    // zahl chooses the action, wert carries the start delay in minutes.
    case 227: a.status = steuern(zahl, wert); break;
    // Records held by the recording commands refer to; 0 when there is none.
    case 228: a.zahl = qint32(gespeichert(i)); break;
    case 229:
        a.zahl = zustand;
        a.wert = 0;
        if (!hatUhr) {
            if (zustand == 1 && i >= 0) {
                const Aufzeichnung& r = aufzeichnungen[i];
                // Seconds to the next record: cycle 60, first at 0 and now 130 gives 10 past,
                // answer 50.
                const double seit = std::fmod(t - r.erster, r.zyklus);
                a.wert = std::round(r.zyklus - seit);
            } else if (zustand == 2 || zustand == 4 || zustand == 6) {
                // Minutes until start, rounded up, never negative.
                a.wert = std::max(0.0, std::ceil((startZeit - t) / 60.0));
            }
        } else if (zustand == 1 || zustand == 7) {
            // With a clock, times are answered in days of logger time.
            a.wert = neuesterZeitpunkt(i) / kSekundenProTag;
        } else if (zustand == 2 || zustand == 4 || zustand == 6) {
            a.wert = startZeit / kSekundenProTag;
        }
        break;
    case 230: {
        if (zahl == -1) {
            // Drops the read position, so block reads start at the oldest held record.
            lesebasis.reset();
        } else if (zahl < -1) {
            // Moves the read position on by -zahl records from where it is, or from the oldest
            // held.
            lesebasis = lesebasis.value_or(aeltester(i)) + qint64(-zahl);
        } else {
            const qint64 n = gespeichert(i);
            if (n <= 0) {
                // Nothing is stored.
                a.zahl = -1;
                break;
            }
            // Index 0 becomes zahl records before the newest, at most the oldest held; the answer
            // is how far it went back. Example: 130 written, 100 held, zahl 200 gives 99 and a
            // read position of 30.
            const qint64 genommen = std::min<qint64>(zahl, n - 1);
            lesebasis = geschrieben(i) - 1 - genommen;
            a.zahl = qint32(genommen);
        }
        break;
    }
    case 231:
        if (!hatUhr) return mit(st::NichtAngeboten);
        if (zustand == 2 || zustand == 4 || zustand == 6) a.wert = startZeit / kSekundenProTag;
        else if (i >= 0 && geschrieben(i) > 0) a.wert = neuesterZeitpunkt(i) / kSekundenProTag;
        else return mit(st::NichtAngeboten);
        break;
    case 233:
        if (!hatUhr) return mit(st::NichtAngeboten);
        a.wert = t / kSekundenProTag;
        break;
    case 234: {
        if (!hatUhr) return mit(st::NichtAngeboten);
        // Records keep their times: a running recording moves with the clock it is dated by.
        const double neu = wert * kSekundenProTag;
        // Shifting both the clock offset and the running recording's first time by delta leaves
        // its record count unchanged by the jump.
        const double delta = neu - t;
        uhrVersatz += delta;
        if (i >= 0 && aufzeichnungen[i].laufend) aufzeichnungen[i].erster += delta;
        break;
    }
    case 236:
        if (mehrfach) return mit(st::NichtAngeboten);
        // Capped to fit the 32-bit answer field.
        a.zahl = qint32(std::min<qint64>(speicher, INT32_MAX));
        break;
    case 237:
        if (!mehrfach) return mit(st::NichtAngeboten);
        a.zahl = qint32(aufzeichnungen.size());
        break;
    case 238:
        if (!mehrfach) return mit(st::NichtAngeboten);
        // -1 selects the newest recording again.
        if (zahl < -1 || zahl >= aufzeichnungen.size()) return mit(st::WertAusserBereich);
        auswahl = zahl;
        // The read position counted in the previously selected recording.
        lesebasis.reset();
        break;
    case 239:
        if (!mehrfach || i < 0) return mit(st::NichtAngeboten);
        a.wert = double(gespeichert(i));
        break;
    case 254:
        a.wert = progVersion;
        a.zahl = progKennung;
        break;
    case 262:
        if (!mehrfach) return mit(st::NichtAngeboten);
        // Free memory across all recordings, never negative.
        a.zahl = qint32(std::max<qint64>(0, speicher - belegt()));
        break;
    case 264:
        if (!mehrfach) return mit(st::NichtAngeboten);
        a.zahl = qint32(std::min<qint64>(speicher, INT32_MAX));
        break;
    case 102: case 103: case 104: case 160: case 191: case 192: case 193: case 194: case 195:
    case 215: case 217: case 221: case 226: case 232:
        return schreiben(kanal, code, wert, zahl);
    default:
        return mit(st::NichtAngeboten);
    }
    return a;
}

// Reads (modus 1) or writes (modus 2) the channel's name; other modes are invalid. Writing is
// refused while settings are locked and keeps at most 20 bytes, answering Angepasst when cut.
TextAntwort Logger::text(int kanal, int modus, const QByteArray& t) {
    aktualisieren();
    Kanal& c = kanaele[kanal];
    TextAntwort a;
    if (!c.hatBezeichner) {
        a.status = st::NichtAngeboten;
        return a;
    }
    if (modus == 1) {
        a.text = c.bezeichner;
    } else if (modus == 2) {
        if (schreibgeschuetzt()) {
            a.status = st::NichtAngeboten;
            return a;
        }
        constexpr int kMaxLaenge = 20;
        c.bezeichner = t.left(kMaxLaenge);
        if (t.size() > kMaxLaenge) a.status = st::Angepasst;
        a.text = c.bezeichner;
    } else {
        a.status = st::UngueltigesArgument;
    }
    return a;
}

BlockAntwort Logger::block(int kanal, int code, double start, qint32 anzahl) {
    aktualisieren();
    BlockAntwort a;
    const int i = aktuelle();
    // Gives held count, newest record time in days and cycle of the current recording as three
    // values.
    if (code == 239) {
        if (!mehrfach || i < 0) {
            a.status = st::NichtAngeboten;
            return a;
        }
        const Aufzeichnung& r = aufzeichnungen[i];
        a.werte = {double(gespeichert(i)), neuesterZeitpunkt(i) / kSekundenProTag, double(r.zyklus)};
        return a;
    }
    if (code != 224) {
        a.status = st::NichtAngeboten;
        return a;
    }
    // Only counts of 0..255 and whole start indices of 0..65535.
    if (anzahl < 0 || anzahl > 255 || start < 0 || start > 65535 || start != std::floor(start)) {
        a.status = st::WertAusserBereich;
        return a;
    }
    if (i < 0) {
        a.status = st::NichtAngeboten;
        return a;
    }
    const qint64 aeltest = aeltester(i), ende = geschrieben(i);
    // Start index counts from the read position of command 230, or from the oldest held record.
    const qint64 erster = lesebasis.value_or(aeltest) + qint64(start);
    // Stops at the last written record, so near the end fewer values or none come back.
    for (qint64 r = erster; r < erster + anzahl && r < ende; ++r) {
        // A read position before the oldest held record yields an empty list.
        if (r < aeltest) break;
        a.werte.append(erwarteterWert(i, kanal, r));
    }
    return a;
}

} // namespace sim
