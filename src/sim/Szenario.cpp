/*
 * Builds a simulated bus from a JSON scenario. SzenarioLaden parses the text, sets up the clock
 * and the converter and modem options, then lets Laden turn each logger object into a Logger with
 * its channels, bus modules and recordings. Identity-only modules and fault settings are added
 * last. Laden keeps the message of the failure that stops the load, plus the two time bases, start
 * and versatz, from which every relative time is counted. The clock has to be set before start is
 * taken, and any failure aborts the whole load with nullptr and a message.
 */
#include "Szenario.h"

#include "protocol/Nachricht.h"
#include "protocol/Status.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Q_INIT_RESOURCE has to be used outside any namespace, so the registration lives in this
// file-scope function, which DemoSzenarioText calls before opening the resource.
static void initSimResource() { Q_INIT_RESOURCE(sim); }

namespace sim {

// Works on the hexadecimal text of the identity: for 0x00001234 and k = 3, the text "1234" read as
// decimal is 1234; adding 2 gives 1236, which is read back as hexadecimal 0x1236.
quint32 KanalId(quint32 id, int k) {
    bool ok = false;
    const qint64 dezimal = QString::number(id, 16).toLongLong(&ok, 10);
    // An identity whose hexadecimal text holds a letter, such as 0xABC, is not a decimal number,
    // so it just gets k - 1 added to its value.
    if (!ok) return id + quint32(k - 1);
    return QString::number(dezimal + k - 1).toUInt(&ok, 16);
}

namespace {

// Parsing state shared by all loggers of one scenario: fehler holds the message of the failure
// that ends the load, and zeit reads relative times against start and versatz.
struct Laden {
    QString fehler;
    double start = 0;   // the clock at load time: relative times count from here
    double versatz = 0; // the logger's clock deviation: relative times are read off its own clock

    // A JSON number is the identity itself, while a string is read as hexadecimal digits, so 4660
    // and "1234" give the same identity.
    bool id(const QJsonValue& v, quint32& aus) {
        if (v.isDouble()) {
            // A number beyond 32 bits (or with a fraction) has no identity to stand for.
            const double d = v.toDouble();
            // The negated range test also rejects NaN, because every comparison with NaN is false.
            if (!(d >= 0 && d <= 4294967295.0) || d != std::floor(d)) {
                fehler = QStringLiteral("invalid identity %1 (0 to 4294967295)").arg(d);
                return false;
            }
            aus = quint32(d);
            return true;
        }
        bool ok = false;
        aus = v.toString().toUInt(&ok, 16);
        if (!ok) fehler = QStringLiteral("invalid identity '%1' (eight hexadecimal digits)").arg(v.toString());
        return ok;
    }
    // A time: seconds relative to the clock at load time, or an ISO date and time (standard time).
    bool zeit(const QJsonValue& v, double& aus) {
        // A number is an offset: with start S and a logger clock deviation of 30 s, -3600 becomes
        // S + 30 - 3600.
        if (v.isDouble()) {
            aus = start + versatz + v.toDouble();
            return true;
        }
        QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODate);
        if (!d.isValid()) {
            fehler = QStringLiteral("invalid time '%1'").arg(v.toString());
            return false;
        }
        // Marking the parsed time as UTC keeps its fields as written, so no zone or
        // daylight-saving shift is applied; adding 25569 days counts from the same serial origin
        // the simulator's clock uses.
        d.setTimeSpec(Qt::UTC);
        aus = 25569.0 * kSekundenProTag + double(d.toSecsSinceEpoch());
        return true;
    }
    // Appends to aus rather than replacing it, and stops at the first bad entry. An error entry
    // {"fehler": k} is stored as one double offset from kFehlerwertBasis, so it travels in the
    // same list as the measured numbers.
    bool werte(const QJsonArray& a, QList<double>& aus) {
        for (const QJsonValue& v : a) {
            if (v.isDouble()) {
                aus.append(v.toDouble());
            } else if (v.isObject() && v.toObject().contains(u"fehler")) {
                aus.append(sentrax::protokoll::kFehlerwertBasis + v.toObject().value(u"fehler").toInt());
            } else {
                fehler = QStringLiteral("a value must be a number or {\"fehler\": k}");
                return false;
            }
        }
        return true;
    }

    // Fills c from a channel object and keeps c's own defaults for every missing key, except
    // status and fehlerAlle, which fall back to 0. Invalid settings are clamped rather than
    // rejected, so this always returns true.
    bool kanal(const QJsonObject& o, Kanal& c) {
        const QJsonValue b = o.value(u"bezeichner");
        // Only an explicit null clears hatBezeichner; an absent key reads as undefined, which is
        // not null.
        c.hatBezeichner = !b.isNull();
        c.bezeichner = b.toString().toLatin1();
        c.einheit = o.value(u"einheit").toInt(c.einheit);
        c.messart = o.value(u"messart").toInt(c.messart);
        c.dp = std::clamp(o.value(u"dp").toInt(c.dp), 0, 4);
        // The display range is taken only from a two-element array; any other size keeps the
        // previous range.
        const QJsonArray anz = o.value(u"anzeige").toArray();
        if (anz.size() == 2) {
            c.anzeigeMin = anz[0].toDouble();
            c.anzeigeMax = anz[1].toDouble();
        }
        // The measuring range, unit, decimal places and kind start as copies of the display
        // settings, so messbereich only needs the keys that differ.
        c.messMin = c.anzeigeMin;
        c.messMax = c.anzeigeMax;
        c.messEinheit = c.einheit;
        c.messDp = c.dp;
        c.messArt = c.messart;
        if (o.contains(u"messbereich")) {
            const QJsonObject m = o.value(u"messbereich").toObject();
            c.messMin = m.value(u"min").toDouble(c.messMin);
            c.messMax = m.value(u"max").toDouble(c.messMax);
            c.messEinheit = m.value(u"einheit").toInt(c.messEinheit);
            c.messDp = m.value(u"dp").toInt(c.messDp);
            c.messArt = m.value(u"art").toInt(c.messArt);
        }
        if (o.contains(u"alarm")) {
            const QJsonArray al = o.value(u"alarm").toArray();
            // An alarm array of any length other than two switches the alarm off and keeps the old
            // limits.
            c.hatAlarm = al.size() == 2;
            if (c.hatAlarm) {
                c.alarmMin = al[0].toDouble();
                c.alarmMax = al[1].toDouble();
            }
        }
        if (o.contains(u"verzoegerung")) {
            // For verzoegerung, hoehe and korrektur, a present null switches the setting off; its
            // value then reads as 0 or keeps the default.
            c.hatVerzoegerung = !o.value(u"verzoegerung").isNull();
            c.verzoegerung = o.value(u"verzoegerung").toInt();
        }
        if (o.contains(u"hoehe")) {
            c.hatHoehe = !o.value(u"hoehe").isNull();
            c.hoehe = o.value(u"hoehe").toInt();
        }
        if (o.contains(u"korrektur")) {
            const QJsonValue k = o.value(u"korrektur");
            c.hatKorrektur = !k.isNull();
            c.offset = k.toObject().value(u"offset").toDouble(c.offset);
            c.steigung = k.toObject().value(u"steigung").toDouble(c.steigung);
            c.steigungDp = k.toObject().value(u"dp").toInt(c.steigungDp);
        }
        if (o.contains(u"puls")) {
            // Keys missing from the puls object keep the channel's defaults.
            c.periode = o.value(u"puls").toObject().value(u"periode").toDouble(c.periode);
            c.pulse = o.value(u"puls").toObject().value(u"pulse").toInt(c.pulse);
        }
        c.status = o.value(u"status").toInt(0);
        c.basis = o.value(u"basis").toDouble(c.basis);
        c.amplitude = o.value(u"amplitude").toDouble(c.amplitude);
        c.fehlerAlle = o.value(u"fehlerAlle").toInt(0);
        c.fehlerCode = o.value(u"fehlerCode").toInt(c.fehlerCode);
        if (o.contains(u"messwertFehler")) c.messwertFehler = o.value(u"messwertFehler").toInt();
        // The settings must be ones the logger itself could hold: the program probes a setting by
        // writing back what it read, and a value the logger would adapt would look like a fault.
        const double p = std::pow(10.0, c.dp);
        c.alarmMin = std::round(std::clamp(c.alarmMin, c.messMin, c.messMax) * p) / p;
        c.alarmMax = std::round(std::clamp(c.alarmMax, c.messMin, c.messMax) * p) / p;
        c.verzoegerung = std::clamp(c.verzoegerung, 0, 1440);
        c.hoehe = std::clamp(c.hoehe, -1000, 9000);
        return true;
    }

    // Adds one recording to l. letzte marks the last entry of the list, which is the only one
    // allowed to be running.
    bool aufzeichnung(const QJsonObject& o, Logger& l, bool letzte) {
        Aufzeichnung a;
        // The cycle defaults to the logger's own cycle, which logger reads before calling this.
        a.zyklus = o.value(u"zyklus").toInt(l.zyklus);
        if (a.zyklus <= 0) {
            fehler = QStringLiteral("a recording's cycle must be positive");
            return false;
        }
        // The default seed depends on the logger's seed and this recording's position: logger seed
        // 7 gives 7 * 1009 + 1 = 7064 for the first recording and 7065 for the second.
        a.seed = quint64(o.value(u"seed").toInteger(qint64(l.seed) * 1009 + l.aufzeichnungen.size() + 1));
        const QJsonArray w = o.value(u"werte").toArray();
        // Each element of werte is one channel's value list, in channel order, so there may be
        // fewer lists than channels but not more.
        for (const QJsonValue& k : w) {
            QList<double> v;
            if (!werte(k.toArray(), v)) return false;
            a.explizit.append(v);
        }
        if (a.explizit.size() > l.kanaele.size()) {
            fehler = QStringLiteral("more value lists than channels");
            return false;
        }
        // The record count is datensaetze, which defaults to the length of the first list and is
        // never smaller than that length.
        qint64 n = o.value(u"datensaetze").toInteger(a.explizit.isEmpty() ? 0 : a.explizit[0].size());
        for (const auto& k : a.explizit)
            if (k.size() != a.explizit[0].size()) {
                fehler = QStringLiteral("every channel needs the same number of values");
                return false;
            }
        if (!a.explizit.isEmpty()) n = std::max<qint64>(n, a.explizit[0].size());
        // Without neuester, the newest record is "now" on the logger's own clock.
        double neuester = start + versatz;
        if (o.contains(u"neuester") && !zeit(o.value(u"neuester"), neuester)) return false;
        // The first record lies n - 1 cycles before the newest: 5 records every 60 s that end at T
        // start at T - 240.
        a.erster = neuester - double(std::max<qint64>(0, n - 1)) * a.zyklus;
        a.laufend = letzte && o.value(u"laufend").toBool(false);
        a.fest = n;
        if (a.laufend && n == 0) a.erster = neuester;
        l.aufzeichnungen.append(a);
        return true;
    }

    // Reads one logger object into a logger that is created on the bus before any check is made. A
    // failure leaves that logger in place, but the whole load then returns nullptr.
    bool logger(const QJsonObject& o, Bus& bus) {
        Logger& l = bus.neuerLogger();
        quint32 id1 = 0;
        if (!id(o.value(u"id"), id1)) return false;
        const int adresse = o.value(u"adresse").toInt(1);
        l.hatUhr = o.value(u"uhr").toBool(true);
        l.mehrfach = o.value(u"mehrfach").toBool(false);
        l.speicher = o.value(u"speicher").toInteger(16000);
        l.progKennung = o.value(u"programm").toInt(32);
        l.progVersion = o.value(u"version").toInt(72);
        l.zyklus = o.value(u"zyklus").toInt(60);
        l.zyklusRaster = std::max(1, o.value(u"zyklusRaster").toInt(1));
        l.zyklusMin = o.value(u"zyklusMin").toInt(1);
        l.zyklusMax = o.value(u"zyklusMax").toInt(86400);
        l.batterie = o.value(u"batterie").toInt(85);
        l.batterieSchwach = o.value(u"batterieSchwach").toBool(false);
        l.uhrVersatz = o.value(u"uhrAbweichung").toDouble(0);
        // From here to the end of this logger, relative times in its recordings and start are read
        // off its own deviating clock. versatz returns to 0 only after a successful load, and a
        // failure ends the load anyway.
        versatz = l.uhrVersatz;
        l.alarm = o.value(u"alarm").toBool(false);
        // This seed also feeds the default seeds of the recordings below.
        l.seed = quint64(o.value(u"seed").toInteger(id1));
        if (l.speicher < 1 || l.zyklus < 1 || l.zyklusMin < 1 || l.zyklusMax < l.zyklusMin) {
            fehler = QStringLiteral("memory size and cycles must be positive");
            return false;
        }
        if (adresse < 0 || adresse > 251) {
            fehler = QStringLiteral("bus addresses are 0 to 251");
            return false;
        }
        if (o.contains(u"kanalzahlAntwort")) l.kanalzahlAntwort = o.value(u"kanalzahlAntwort").toInt();
        const QJsonObject fl = o.value(u"flags").toObject();
        // Flag keys are flag numbers written as strings, for example {"49": 0}; a key that is not
        // a number reads as flag 0.
        for (auto it = fl.begin(); it != fl.end(); ++it) l.flags[it.key().toInt()] = it.value().toInt();
        // An explicit ring overrides flag 49 even when flags also set it.
        if (o.contains(u"ring") && !o.value(u"ring").isNull()) l.flags[49] = o.value(u"ring").toBool() ? 1 : 0;
        if (l.mehrfach && o.value(u"ring").toBool(false)) {
            fehler = QStringLiteral("a logger that keeps several recordings halts when its memory is full; it has no ring");
            return false;
        }
        // Flag 49 tells the memory kind: a ring for a single recording, halting when full for several.
        if (!o.contains(u"ring") && l.hatUhr) l.flags[49] = l.mehrfach ? 0 : 1;
        // Flag 48 comes from nichtStoppbar only when flags did not set it explicitly.
        if (!fl.contains(u"48") && l.hatUhr) l.flags[48] = o.value(u"nichtStoppbar").toBool(false) ? 1 : 0;

        QJsonArray kanaele = o.value(u"kanaele").toArray();
        // A logger without channel objects still gets one channel with default settings.
        if (kanaele.isEmpty()) kanaele.append(QJsonObject());
        if (kanaele.size() > 10) {
            fehler = QStringLiteral("a logger has at most 10 channels");
            return false;
        }
        const QJsonArray adressen = o.value(u"kanalAdressen").toArray();
        // Each channel becomes its own bus module. Its identity comes from KanalId, and its
        // address comes from kanalAdressen or is counted up from adresse, so adresse 5 with three
        // channels uses 5, 6 and 7.
        for (int k = 0; k < kanaele.size(); ++k) {
            Kanal c;
            if (!kanal(kanaele[k].toObject(), c)) return false;
            c.id = KanalId(id1, k + 1);
            const int a = k < adressen.size() ? adressen[k].toInt() : adresse + k;
            if (a < 0 || a > 251) {
                fehler = QStringLiteral("bus addresses are 0 to 251");
                return false;
            }
            c.adresse = quint16(a);
            l.kanaele.append(c);
            bus.modulHinzufuegen(c.id, c.adresse, &l, k);
        }
        const QJsonArray auf = o.value(u"aufzeichnungen").toArray();
        if (!l.mehrfach && auf.size() > 1) {
            fehler = QStringLiteral("a logger with a single recording cannot hold several");
            return false;
        }
        // Recordings are read after the channels, because aufzeichnung checks its value lists
        // against the channel count.
        for (int i = 0; i < auf.size(); ++i)
            if (!aufzeichnung(auf[i].toObject(), l, i == auf.size() - 1)) return false;

        // State 1 makes the last recording run, adding one if needed; every other state stops all
        // recordings, and state 7 needs at least one recording.
        l.zustand = o.value(u"zustand").toInt(0);
        if (o.contains(u"start") && !zeit(o.value(u"start"), l.startZeit)) return false;
        if (l.zustand == 1 && (l.aufzeichnungen.isEmpty() || !l.aufzeichnungen.last().laufend)) {
            Aufzeichnung a;
            // The added running recording starts at start when that is given, otherwise at "now"
            // on the logger's clock. A single-recording logger drops its earlier recordings in
            // favour of it.
            a.erster = o.contains(u"start") ? l.startZeit : start + versatz;
            a.zyklus = l.zyklus;
            a.laufend = true;
            // Same formula as the default seed in aufzeichnung, so the position in the list
            // decides the seed either way.
            a.seed = l.seed * 1009ULL + quint64(l.aufzeichnungen.size()) + 1;
            if (!l.mehrfach) l.aufzeichnungen.clear();
            l.aufzeichnungen.append(a);
        }
        if (l.zustand != 1)
            for (Aufzeichnung& a : l.aufzeichnungen) a.laufend = false;
        if (l.zustand == 7 && l.aufzeichnungen.isEmpty()) {
            fehler = QStringLiteral("a halted logger needs a recording");
            return false;
        }
        // Called only once the channels, recordings and state are final.
        l.aktualisieren();
        versatz = 0;
        return true;
    }
};

} // namespace

// Parses the whole scenario; fehler is written only when nullptr is returned.
std::unique_ptr<Bus> SzenarioLaden(const QByteArray& json, QString& fehler) {
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (!doc.isObject()) {
        fehler = QStringLiteral("not a scenario (JSON object expected): %1").arg(pe.errorString());
        return nullptr;
    }
    const QJsonObject o = doc.object();
    auto bus = std::make_unique<Bus>();
    Laden l;
    const QJsonObject uhr = o.value(u"uhr").toObject();
    // With a simulated clock, uhr.start is read with start 0 and versatz 0. A number there is
    // therefore absolute seconds from the clock's origin, and an ISO string is a standard-time
    // date; without start, the clock begins at the real time.
    if (uhr.value(u"simuliert").toBool(false)) {
        double s = Uhr::echtSekunden();
        l.start = 0;
        if (uhr.contains(u"start") && !l.zeit(uhr.value(u"start"), s)) {
            fehler = l.fehler;
            return nullptr;
        }
        bus->uhr.simulieren(s);
    }
    // Taken after the clock is set, so every relative time in the loggers counts from the
    // simulated start or from the real time at load.
    l.start = bus->uhr.sekunden();
    if (o.contains(u"umsetzer")) bus->umsetzerTypFest = o.value(u"umsetzer").toInt();
    bus->baudTiming = o.value(u"baudTiming").toBool(false);
    const QJsonObject sx2 = o.value(u"sx2000").toObject();
    // The defaults of 32, 20 s and two wake attempts match Umsetzer's own initialisers.
    bus->umsetzer.sx2000Faehigkeit = sx2.value(u"faehigkeit").toDouble(32);
    bus->umsetzer.sx2000InitSekunden = sx2.value(u"initSekunden").toDouble(20);
    const QJsonObject w2 = o.value(u"sxw2").toObject();
    bus->umsetzer.sxw2Weckversuche = w2.value(u"weckversuche").toInt(2);
    bus->umsetzer.sxw2BatterieLeer = w2.value(u"batterieLeer").toBool(false);
    if (o.contains(u"modem")) {
        const QJsonObject m = o.value(u"modem").toObject();
        bus->modem.konfig.beiBedarf = m.value(u"beiBedarf").toBool(false);
        // A modem marked beiBedarf starts inactive; otherwise it is active from the start.
        bus->modem.konfig.aktiv = !bus->modem.konfig.beiBedarf;
        bus->modem.konfig.rufnummer = m.value(u"rufnummer").toString().toLatin1();
        bus->modem.konfig.passwort = m.value(u"passwort").toString().toLatin1();
        bus->modem.konfig.initAblehnen = m.value(u"initAblehnen").toBool(false);
        bus->modem.konfig.besetzt = m.value(u"besetzt").toBool(false);
    }
    // Loggers are read in order, and the first failure stops the load.
    for (const QJsonValue& v : o.value(u"logger").toArray())
        if (!l.logger(v.toObject(), *bus)) {
            fehler = l.fehler;
            return nullptr;
        }
    // These modules have no logger, so they answer only with their identity; a missing address
    // puts them at 0.
    for (const QJsonValue& v : o.value(u"module").toArray()) {
        quint32 id = 0;
        if (!l.id(v.toObject().value(u"id"), id)) {
            fehler = l.fehler;
            return nullptr;
        }
        bus->modulHinzufuegen(id, quint16(v.toObject().value(u"adresse").toInt(0)), nullptr, 0);
    }
    const QJsonObject f = o.value(u"fehler").toObject();
    // Fault settings are all optional: muted addresses, corruption and loss settings with their
    // seed, a connection drop, the SX3000 presence-check fault, and scripted status replies.
    for (const QJsonValue& a : f.value(u"stumm").toArray()) bus->stummeAdresse(a.toInt());
    bus->stoerungen(f.value(u"korrupt").toDouble(0), f.value(u"verlust").toDouble(0),
                    quint32(f.value(u"seed").toInt(1)));
    if (f.contains(u"abbruchNach")) bus->verbindungAbbrechenNach(f.value(u"abbruchNach").toInt());
    bus->umsetzer.pruefungFehler = f.value(u"sx3000Pruefung").toInt(0);
    bus->umsetzer.pruefungFehlerMal = f.value(u"sx3000PruefungMal").toInt(-1);
    for (const QJsonValue& v : f.value(u"antworten").toArray()) {
        const QJsonObject a = v.toObject();
        if (!a.contains(u"befehl") || !a.contains(u"status")) {
            fehler = QStringLiteral("a scripted reply needs \"befehl\" and \"status\"");
            return nullptr;
        }
        // A scripted reply defaults to address 1 and a single use.
        bus->statusAntwort(a.value(u"adresse").toInt(1), a.value(u"befehl").toInt(), qint16(a.value(u"status").toInt()),
                           a.value(u"mal").toInt(1));
    }
    return bus;
}

// An unreadable file gives the same nullptr-and-message result as bad JSON.
std::unique_ptr<Bus> SzenarioDatei(const QString& pfad, QString& fehler) {
    QFile d(pfad);
    if (!d.open(QIODevice::ReadOnly)) {
        fehler = QStringLiteral("cannot read %1: %2").arg(pfad, d.errorString());
        return nullptr;
    }
    return SzenarioLaden(d.readAll(), fehler);
}

QByteArray DemoSzenarioText() {
    initSimResource();
    QFile d(QStringLiteral(":/scenarios/demo.json"));
    // If the resource cannot be opened, the empty text then fails to parse in SzenarioLaden.
    return d.open(QIODevice::ReadOnly) ? d.readAll() : QByteArray();
}

std::unique_ptr<Bus> DemoBus() {
    QString fehler;
    auto bus = SzenarioLaden(DemoSzenarioText(), fehler);
    // The check exists only in debug builds; in other builds a broken demo scenario simply yields
    // nullptr.
    Q_ASSERT_X(bus, "DemoBus", qPrintable(fehler));
    return bus;
}

} // namespace sim
