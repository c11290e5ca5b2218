/*
 * Plays the devices behind the serial line. empfangen counts the raw bytes and their line time and
 * returns the reply bytes. verarbeitenRoh lets the modem take AT commands until it connects, then
 * cuts the rest into frames. For each frame it applies the scripted faults, replays the answer to
 * a repeated request, or else asks verarbeiten. verarbeiten decodes the operation and hands it to
 * the converter, unless a password is still due or a scripted status takes its place. Every answer
 * then passes through rahmen, where lost frames and damaged bytes are applied.
 */
#include "Bus.h"
#include "SimLog.h"

#include "protocol/Nachricht.h"
#include "protocol/Status.h"

namespace sim {

using namespace sentrax::protokoll;
namespace st = sentrax;

Bus::Bus() : umsetzer(uhr, module) {}

Logger& Bus::neuerLogger() {
    logger_.push_back(std::make_unique<Logger>(uhr));
    return *logger_.back();
}

Logger* Bus::loggerMitId(quint32 id) const {
    for (const BusModul& m : module)
        if (m.id == id) return m.logger;
    return nullptr;
}

void Bus::modulHinzufuegen(quint32 id, quint16 adresse, Logger* l, int kanal) {
    BusModul m;
    m.id = id;
    m.adresse = adresse;
    m.vorigeAdresse = adresse;
    m.logger = l;
    m.kanal = kanal;
    module.push_back(m);
}

void Bus::geoeffnet(int umsetzerTyp) {
    // A converter type fixed by the scenario wins over the one the program opened the port for.
    umsetzer.typ = umsetzerTypFest.value_or(umsetzerTyp);
    umsetzer.geoeffnet();
    qCDebug(lcSim) << "bus opened, converter type" << umsetzer.typ;
    // Drops partial frames and the replay memory, so nothing left from the previous session is
    // taken as part of the new one.
    leser_.leeren();
    letzteAnfrage_.clear();
}

void Bus::aufgelegt() {
    // a new call (or a reopened port) finds the line working again
    abgebrochen_ = false;
    modem.auflegen();
    // An on-demand modem goes back to idle; the next input that starts with AT wakes it again.
    if (modem.konfig.beiBedarf) modem.konfig.aktiv = false;
    leser_.leeren();
    letzteAnfrage_.clear();
}

void Bus::stummeAdresse(int adresse, bool stumm) {
    if (stumm) umsetzer.stummeAdressen.insert(adresse);
    else umsetzer.stummeAdressen.remove(adresse);
}

void Bus::stoerungen(double korruptRate, double verlustRate, quint32 seed) {
    korrupt_ = korruptRate;
    verlust_ = verlustRate;
    zufall_.seed(seed);
}

void Bus::verbindungAbbrechenNach(int anfragen) {
    abbruchNach_ = anfragen;
    abgebrochen_ = false;
}

void Bus::verschwindenNach(int anfragen) {
    // Counted from the requests seen so far. With anfragen_ at 10 and n = 3, requests 11 to 13 are
    // handled and the 14th vanishes. A negative n counts as 0.
    verschwindenNach_ = anfragen_ + std::max(anfragen, 0);
}

void Bus::verschwindenBei(int adresse, int befehl, int mal) {
    verschwindenBei_ = Verschwinden{adresse, befehl, std::max(mal, 1)};
}

bool Bus::verschwindetJetzt(const QByteArray& nutzlast) {
    if (verschwindenNach_ >= 0 && anfragen_ > verschwindenNach_) return true;
    if (!verschwindenBei_) return false;
    Kopf k;
    if (!KopfLesen(nutzlast, k)) return false;
    int adresse = -1, befehl = -1;
    switch (Op(k.op)) {
    case Op::Befehl:
        if (const auto a = BefehlAnfrageLesen(nutzlast)) adresse = a->adresse, befehl = a->befehl;
        break;
    case Op::Block:
        if (const auto a = BlockAnfrageLesen(nutzlast)) adresse = a->adresse, befehl = a->befehl;
        break;
    case Op::Text:
        if (const auto a = TextAnfrageLesen(nutzlast)) adresse = a->adresse, befehl = a->modus;
        break;
    default: break;
    }
    if (adresse != verschwindenBei_->adresse || befehl != verschwindenBei_->befehl) return false;
    // Counts down only on matching requests. The match that brings mal to zero vanishes, e.g. mal
    // 2 lets the first match through and stops at the second.
    return --verschwindenBei_->mal == 0;
}

void Bus::datensatzNach(int adresse, int befehl, int mal) {
    einschuebe_.append({adresse, befehl, mal});
}

QByteArray Bus::stoeren(const QByteArray& bytes) {
    // With both rates at zero the bytes pass unchanged and the random generator is not advanced.
    if (korrupt_ <= 0 && verlust_ <= 0) return bytes;
    std::uniform_real_distribution<double> w(0, 1);
    std::uniform_int_distribution<int> bit(0, 7);
    QByteArray r;
    r.reserve(bytes.size());
    for (char c : bytes) {
        // Each byte is first drawn for loss. A kept byte is drawn again for damage and, if
        // damaged, has one of its eight bits flipped. The number of draws per byte varies, yet a
        // given seed repeats the same outcome.
        if (w(zufall_) < verlust_) continue;
        if (w(zufall_) < korrupt_) c = char(quint8(c) ^ (1u << bit(zufall_)));
        r.append(c);
    }
    return r;
}

void Bus::statusAntwort(int adresse, int befehl, qint16 status, int mal) {
    vorgaben_.append({adresse, befehl, status, std::max(mal, 0)});
}

std::optional<qint16> Bus::vorgabe(int adresse, int befehl) {
    for (qsizetype i = 0; i < vorgaben_.size(); ++i) {
        Antwortvorgabe& v = vorgaben_[i];
        if (v.adresse != adresse || v.befehl != befehl) continue;
        const qint16 s = v.status;
        // mal 0 keeps the entry for good; otherwise the use that brings mal to zero removes it.
        // The first matching entry wins.
        if (v.mal > 0 && --v.mal == 0) vorgaben_.removeAt(i);
        return s;
    }
    return std::nullopt;
}

QByteArray Bus::rahmen(const QByteArray& nutzlast) {
    // A lost frame yields no bytes. letzteAntwort_ is still kept, so a repeated request gets the
    // answer replayed.
    if (verlieren_ > 0) {
        --verlieren_;
        return {};
    }
    return stoeren(RahmenBauen(nutzlast));
}

QByteArray Bus::empfangen(const QByteArray& bytes) {
    bytesEin_ += bytes.size();
    const QByteArray aus = verarbeitenRoh(bytes);
    bytesAus_ += aus.size();
    // Line time is added even when nothing is answered; the turnaround is then left out.
    leitungGesamt_ += austauschSekunden(bytes.size(), aus.size());
    return aus;
}

QByteArray Bus::verarbeitenRoh(const QByteArray& bytes) {
    QByteArray aus;
    if (verschwunden_) return aus;
    QByteArray daten = bytes;
    // The modem wakes only on AT at the start of fresh input, never in the middle of a partly read
    // frame. The comparison ignores case.
    if (modem.konfig.beiBedarf && !modem.konfig.aktiv && leser_.leer() && bytes.size() >= 2 &&
        bytes.left(2).toUpper() == "AT")
        modem.konfig.aktiv = true;
    if (modem.konfig.aktiv && !modem.verbunden()) {
        if (abgebrochen_) return {};
        QByteArray rest;
        // The modem consumes the command-mode bytes and returns in rest whatever followed its
        // connect. That rest becomes the first frame data, after the reader's stale bytes are
        // dropped.
        aus += modem.befehlsmodus(bytes, rest);
        if (!modem.verbunden()) return aus;
        leser_.leeren();
        daten = rest;
    }
    if (abgebrochen_ || verschwunden_) return aus;
    leser_.hinzufuegen(daten);
    QByteArray nutzlast;
    while (leser_.naechster(nutzlast)) {
        ++anfragen_;
        if (verschwindetJetzt(nutzlast)) {
            verschwunden_ = true;
            qCDebug(lcSim) << "the line vanished at request" << anfragen_;
            return aus;
        }
        // abbruchNach_ goes back to -1, so the drop happens once. The line stays dead until
        // aufgelegt clears abgebrochen_.
        if (abbruchNach_ >= 0 && anfragen_ > abbruchNach_) {
            abgebrochen_ = true;
            abbruchNach_ = -1;
            if (modem.konfig.aktiv) aus += modem.traegerVerloren();
            return aus;
        }
        // A repeated request (same sequence number and bytes) gets the stored answer again: the
        // first one was lost on the way back, the command must not run twice.
        if (!letzteAnfrage_.isEmpty() && nutzlast == letzteAnfrage_) {
            aus += rahmen(letzteAntwort_);
            continue;
        }
        const QByteArray antwort = verarbeiten(nutzlast);
        if (antwort.isEmpty()) continue;
        letzteAnfrage_ = nutzlast;
        letzteAntwort_ = antwort;
        aus += rahmen(antwort);
    }
    return aus;
}

QByteArray Bus::verarbeiten(const QByteArray& nutzlast) {
    Kopf k;
    if (!KopfLesen(nutzlast, k)) return {};
    const Kopf ak{k.seq, quint8(k.op | kAntwortBit)};
    auto nurStatus = [&](qint16 s) {
        TextNachricht t;
        t.status = s;
        return Kodieren(ak, t);
    };
    const bool gesperrt = modem.konfig.aktiv && !modem.angemeldet();
    switch (Op(k.op)) {
    case Op::Hallo:
        // Hello, ping and password are served even while locked, so the program can learn that a
        // password is needed and send it.
        return nurStatus(gesperrt ? st::PasswortVerlangt : st::OK);
    case Op::Ping:
        return nurStatus(st::OK);
    case Op::Passwort: {
        const auto a = TextNachrichtLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        const int s = modem.anmelden(a->text);
        return nurStatus(qint16(s));
    }
    default:
        break;
    }
    if (gesperrt) return nurStatus(st::PasswortVerlangt);
    switch (Op(k.op)) {
    case Op::Befehl: {
        const auto a = BefehlAnfrageLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        // A scripted status replaces the command: the converter is not called, and the request's
        // value and count are echoed back.
        if (const auto s = vorgabe(a->adresse, a->befehl)) {
            BefehlAntwort v;
            v.status = *s;
            v.wert = a->wert;
            v.zahl = a->zahl;
            return Kodieren(ak, v);
        }
        const BefehlAntwort r = umsetzer.befehl(*a);
        // Record insertions follow only commands the converter actually ran. Each matching pending
        // entry uses one turn on the first logger found at that address.
        for (Einschub& e : einschuebe_)
            if (e.mal > 0 && e.adresse == a->adresse && e.befehl == a->befehl) {
                --e.mal;
                for (const BusModul& m : module)
                    if (m.adresse == a->adresse && m.logger) {
                        m.logger->datensatzEinschieben();
                        break;
                    }
            }
        return Kodieren(ak, r);
    }
    case Op::Text: {
        const auto a = TextAnfrageLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        return Kodieren(ak, umsetzer.text(*a));
    }
    case Op::Block: {
        const auto a = BlockAnfrageLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        if (const auto s = vorgabe(a->adresse, a->befehl)) {
            BlockAntwort v;
            v.status = *s;
            return Kodieren(ak, v, 0);
        }
        int dp = 0;
        const BlockAntwort r = umsetzer.block(*a, dp);
        return Kodieren(ak, r, dp);
    }
    case Op::Suche: {
        const auto a = SucheAnfrageLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        return Kodieren(ak, umsetzer.suche(a->modus));
    }
    case Op::Sysinit: {
        const auto a = SucheAnfrageLesen(nutzlast);
        if (!a) return nurStatus(st::UngueltigesArgument);
        if (umsetzer.typ == SX2000) return nurStatus(st::UmsetzerBefehlFehlt);
        return Kodieren(ak, umsetzer.sysinit());
    }
    default:
        return nurStatus(st::UngueltigesArgument);
    }
}

} // namespace sim
