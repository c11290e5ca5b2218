/*
 * Simulates the converter's answers. Each request first finishes a pending SX2000 initialisation
 * if its time has come, then is checked against the converter type, the wake state and the target
 * address. Modules live in the shared module_ vector: an finds the unmuted ones at an address,
 * busStatus turns none or several into a bus status, and only a single module's logger is asked
 * for the real answer. Address commands, parking, search and system initialisation rewrite the
 * modules' addresses in place.
 */
#include "Umsetzer.h"

#include "protocol/Status.h"

#include <algorithm>

namespace sim {

using namespace sentrax::protokoll;
namespace st = sentrax;

namespace {
constexpr int kAdresseAlle = 255, kAdresseUmsetzer = 254, kAdresseParken = 251, kAdresseSX3000 = 4092;
// Both search and sysinit refuse more modules than this.
constexpr int kMaxModule = 239;
}

void Umsetzer::geoeffnet() {
    // Each opening puts an SXW2 back to sleep for sxw2Weckversuche presence checks; other types
    // are awake at once.
    weckRest_ = typ == SXW2 ? sxw2Weckversuche : 0;
}

bool Umsetzer::wach() {
    return typ != SXW2 || weckRest_ <= 0;
}

void Umsetzer::initFertig() {
    // Called at the start of each request, so the initialisation ends lazily once the clock, real
    // or moved by a test, passes the end time; sysinit then gives the modules new addresses.
    if (sx2000InitEnde && uhr_.sekunden() >= *sx2000InitEnde) {
        sx2000InitEnde.reset();
        sysinit();
    }
}

QList<BusModul*> Umsetzer::an(int a) {
    QList<BusModul*> r;
    // A muted address looks empty, so its modules give no answer even though they are present.
    if (stummeAdressen.contains(a)) return r;
    for (BusModul& m : module_)
        if (m.adresse == a) r.append(&m);
    return r;
}

// The status of a request that no single module answers.
qint16 Umsetzer::busStatus(int adresse, int code) {
    const auto m = an(adresse);
    if (m.isEmpty()) return st::KeineAntwort;
    // Two modules at one address collide: for command 12 this is an address collision, otherwise a
    // data collision.
    if (m.size() > 1) return code == 12 ? st::KollisionAdresse : st::KollisionDaten;
    return st::OK;
}

BefehlAntwort Umsetzer::befehl(const BefehlAnfrage& a) {
    BefehlAntwort r;
    // The answer echoes the request's fields unless a branch replaces them.
    r.kennung = a.kennung;
    r.wert = a.wert;
    r.zahl = a.zahl;
    auto status = [&](qint16 s) {
        r.status = s;
        return r;
    };
    initFertig();

    // A scripted fault comes before the converter's own answer. With pruefungFehlerMal 2, the
    // first two checks get it and the count then reaches 0, which stops it; -1 is never counted
    // down.
    if (a.adresse == kAdresseSX3000 && a.befehl == 14 && pruefungFehler != 0 && pruefungFehlerMal != 0) {
        if (pruefungFehlerMal > 0) --pruefungFehlerMal;
        return status(qint16(pruefungFehler));
    }
    if (a.adresse == kAdresseSX3000 && a.befehl == 14)
        return status(typ == SX3000 ? st::OK : typ == SX2000 ? st::UmsetzerBefehlFehlt
                                                             : (typ == SXW2 || typ == Kabel) ? st::KeineAntwort
                                                                                             : st::UmsetzerUnbekannt);
    // Address 254 is the SX2000 itself: 254 reports its capability, and 240 starts an
    // initialisation that ends initSekunden later, at T + 20 with the default. Until then, every
    // other request gets SystemInitLaeuft.
    if (a.adresse == kAdresseUmsetzer) {
        if (typ != SX2000) return status(st::KeineAntwort);
        if (a.befehl == 254) {
            if (sx2000InitEnde) return status(st::SystemInitLaeuft);
            r.wert = sx2000Faehigkeit;
            return status(st::OK);
        }
        if (a.befehl == 240) {
            if (sx2000Faehigkeit < 16) return status(st::UmsetzerBefehlFehlt);
            sx2000InitEnde = uhr_.sekunden() + sx2000InitSekunden;
            return status(st::OK);
        }
        return status(st::UmsetzerBefehlFehlt);
    }
    if (sx2000InitEnde) return status(st::SystemInitLaeuft);

    if (a.adresse == kAdresseAlle) {
        if (a.befehl == 240) return status(wach() ? st::OK : st::KeineAntwort);
        if (a.befehl == 14) {
            // A presence check while an SXW2 sleeps uses up one wake attempt: with two attempts,
            // the first two checks get no answer and the third finds the modules. An empty battery
            // answers KollisionStart every time and never wakes.
            if (a.zahl == -1) {
                if (typ == SXW2 && sxw2BatterieLeer) return status(st::KollisionStart);
                if (!wach()) {
                    --weckRest_;
                    return status(st::KeineAntwort);
                }
                return status(module_.empty() ? st::KeineAntwort : st::OK);
            }
            if (!wach()) return status(st::KeineAntwort);
            // Any other zahl is an identity, and the reply carries the address of the first
            // unmuted module with that identity.
            for (const BusModul& m : module_)
                if (m.id == quint32(a.zahl) && !stummeAdressen.contains(m.adresse)) {
                    r.zahl = m.adresse;
                    return status(st::OK);
                }
            return status(st::KeineAntwort);
        }
        return status(st::UmsetzerBefehlFehlt);
    }
    if (!wach()) return status(st::KeineAntwort);
    // Command 240 at the parking address returns every parked module to the address it had before.
    if (a.adresse == kAdresseParken && a.befehl == 240) {
        for (BusModul& m : module_)
            if (m.adresse == kAdresseParken) m.adresse = m.vorigeAdresse;
        return status(st::OK);
    }
    if (a.befehl == 13) {
        // the module with this identity takes the address (251: it is parked)
        if (a.adresse > kAdresseParken && a.adresse != kAdresseParken) return status(st::UngueltigeAdresse);
        for (BusModul& m : module_)
            if (m.id == quint32(a.zahl)) {
                if (a.adresse == kAdresseParken) m.vorigeAdresse = m.adresse;
                m.adresse = a.adresse;
                return status(st::OK);
            }
        return status(st::KeineAntwort);
    }
    if (typ == Kabel && a.adresse == 0) return status(st::KeineAntwort);
    if (const qint16 s = busStatus(a.adresse, a.befehl)) return status(s);
    // Reached only when busStatus found exactly one module, so first() has an entry.
    BusModul* m = an(a.adresse).first();
    if (!m->logger) {
        // A module without a logger answers only command 12, with its identity.
        if (a.befehl == 12) {
            r.zahl = qint32(m->id);
            return status(st::OK);
        }
        return status(st::NichtAngeboten);
    }
    r = m->logger->befehl(m->kanal, a.befehl, a.kennung, a.wert, a.zahl);
    // Each channel reports its own identity, however the logger keeps them.
    if (a.befehl == 12 && r.status == st::OK) r.zahl = qint32(m->id);
    return r;
}

TextAntwort Umsetzer::text(const TextAnfrage& a) {
    TextAntwort r;
    initFertig();
    if (sx2000InitEnde) {
        r.status = st::SystemInitLaeuft;
        return r;
    }
    if (!wach() || a.adresse > kAdresseParken) {
        r.status = st::KeineAntwort;
        return r;
    }
    // Text requests use code 1, so two modules here report a data collision.
    if ((r.status = busStatus(a.adresse, 1))) return r;
    BusModul* m = an(a.adresse).first();
    if (!m->logger) {
        r.status = st::NichtAngeboten;
        return r;
    }
    r = m->logger->text(m->kanal, a.modus, a.text);
    // The logger's answer replaces r, so the request's kennung and zusatz are copied back
    // afterwards.
    r.kennung = a.kennung;
    r.zusatz = a.zusatz;
    return r;
}

BlockAntwort Umsetzer::block(const BlockAnfrage& a, int& dp) {
    BlockAntwort r;
    // dp stays 0 on every early return; otherwise it takes the addressed channel's decimal places.
    dp = 0;
    initFertig();
    if (sx2000InitEnde) {
        r.status = st::SystemInitLaeuft;
        return r;
    }
    if (!wach() || a.adresse > kAdresseParken) {
        r.status = st::KeineAntwort;
        return r;
    }
    if ((r.status = busStatus(a.adresse, a.befehl))) return r;
    BusModul* m = an(a.adresse).first();
    if (!m->logger) {
        r.status = st::NichtAngeboten;
        return r;
    }
    dp = m->logger->kanaele[m->kanal].dp;
    return m->logger->block(m->kanal, a.befehl, a.start, a.anzahl);
}

SucheAntwort Umsetzer::suche(int schnell) {
    SucheAntwort r;
    initFertig();
    // SX2000 and the cable cannot search. An SXW2 that is asleep answers as in the presence check,
    // but a search does not use up a wake attempt.
    if (typ == SX2000 || typ == Kabel) {
        r.status = st::SucheNichtMoeglich;
        return r;
    }
    if (!wach()) {
        r.status = typ == SXW2 && sxw2BatterieLeer ? st::KollisionStart : st::KeineAntwort;
        return r;
    }
    QList<Modul> liste;
    for (const BusModul& m : module_) {
        if (stummeAdressen.contains(m.adresse)) continue;
        // a fast search only asks the addresses in use; the full one also finds unassigned modules
        if (schnell && (m.adresse == 0 || m.adresse >= kAdresseParken)) continue;
        liste.append({m.id, m.adresse});
    }
    // The sort is stable, so modules sharing an address keep their order from module_.
    std::stable_sort(liste.begin(), liste.end(), [](const Modul& x, const Modul& y) { return x.adresse < y.adresse; });
    if (liste.size() > kMaxModule) {
        r.status = st::ZuVieleModule;
        return r;
    }
    // A generic converter's fast search walks the addresses and cannot tell two modules apart.
    if (typ != SX3000 && schnell)
        for (int i = 1; i < liste.size(); ++i)
            if (liste[i].adresse == liste[i - 1].adresse) {
                r.status = st::KollisionAdresse;
                return r;
            }
    r.module = liste;
    // On success, the status is the number of modules found.
    r.status = qint16(liste.size());
    return r;
}

SucheAntwort Umsetzer::sysinit() {
    SucheAntwort r;
    if (typ == Kabel) {
        r.status = st::SucheNichtMoeglich;
        return r;
    }
    // Every module gets a new address; ordering by identity keeps a logger's channels consecutive.
    std::vector<BusModul*> alle;
    for (BusModul& m : module_) alle.push_back(&m);
    std::stable_sort(alle.begin(), alle.end(), [](const BusModul* x, const BusModul* y) { return x->id < y->id; });
    // The limit is checked before any address changes, so a refused initialisation leaves every
    // address as it was.
    if (int(alle.size()) > kMaxModule) {
        r.status = st::ZuVieleModule;
        return r;
    }
    // Muted modules are numbered too: identities 0x1236, 0x1234 and 0x1235 get addresses 3, 1 and
    // 2.
    quint16 a = 1;
    for (BusModul* m : alle) {
        m->adresse = a++;
        r.module.append({m->id, m->adresse});
    }
    r.status = qint16(r.module.size());
    return r;
}

} // namespace sim
