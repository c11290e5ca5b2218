// Payloads of the wire protocol: every decoder the bus library runs on an answer (and the
// requests the simulator decodes) on the same bytes. Whatever decodes must encode, and the
// encoding must decode to the same message and encode to the same bytes again.

#include "FuzzGemeinsam.h"

#include "protocol/Nachricht.h"

#include <cmath>

using namespace sentrax::protokoll;

namespace {

bool gleich(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool gleich(const BefehlAnfrage& a, const BefehlAnfrage& b) {
    return a.adresse == b.adresse && a.befehl == b.befehl && a.kennung == b.kennung && gleich(a.wert, b.wert) && a.zahl == b.zahl;
}
bool gleich(const BefehlAntwort& a, const BefehlAntwort& b) {
    return a.status == b.status && a.kennung == b.kennung && gleich(a.wert, b.wert) && a.zahl == b.zahl;
}
bool gleich(const TextAnfrage& a, const TextAnfrage& b) {
    return a.adresse == b.adresse && a.modus == b.modus && a.kennung == b.kennung && a.zusatz == b.zusatz && a.text == b.text;
}
bool gleich(const TextAntwort& a, const TextAntwort& b) {
    return a.status == b.status && a.kennung == b.kennung && a.zusatz == b.zusatz && a.text == b.text;
}
bool gleich(const BlockAnfrage& a, const BlockAnfrage& b) {
    return a.adresse == b.adresse && a.befehl == b.befehl && gleich(a.start, b.start) && a.anzahl == b.anzahl;
}
bool gleich(const BlockAntwort& a, const BlockAntwort& b) {
    if (a.status != b.status || a.werte.size() != b.werte.size()) return false;
    for (qsizetype i = 0; i < a.werte.size(); ++i)
        if (!gleich(a.werte[i], b.werte[i])) return false;
    return true;
}
bool gleich(const SucheAnfrage& a, const SucheAnfrage& b) { return a.modus == b.modus; }
bool gleich(const SucheAntwort& a, const SucheAntwort& b) {
    if (a.status != b.status || a.module.size() != b.module.size()) return false;
    for (qsizetype i = 0; i < a.module.size(); ++i)
        if (a.module[i].id != b.module[i].id || a.module[i].adresse != b.module[i].adresse) return false;
    return true;
}
bool gleich(const TextNachricht& a, const TextNachricht& b) { return a.status == b.status && a.text == b.text; }

// Decodes, and when that works checks the round trip through the encoder.
template <typename T, typename Kodierer>
void rundreise(const QByteArray& nutzlast, std::optional<T> (*lesen)(const QByteArray&), Kodierer kodieren, const char* was) {
    Kopf k;
    if (!KopfLesen(nutzlast, k)) return;
    const std::optional<T> m = lesen(nutzlast);
    if (!m) return;
    const QByteArray e1 = kodieren(k, *m);
    const std::optional<T> m2 = lesen(e1);
    kvfuzz::Pruefen(m2.has_value(), was);
    kvfuzz::Pruefen(gleich(*m, *m2), was);
    kvfuzz::Pruefen(kodieren(k, *m2) == e1, was);
}

template <typename T>
QByteArray einfach(Kopf k, const T& m) { return Kodieren(k, m); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* daten, size_t groesse) {
    const QByteArray n = kvfuzz::Eingabe(daten, groesse);
    rundreise<BefehlAntwort>(n, BefehlAntwortLesen, einfach<BefehlAntwort>, "command answer");
    rundreise<TextAntwort>(n, TextAntwortLesen, einfach<TextAntwort>, "text answer");
    // The block answer carries its decimal places; the encoder takes them back from there.
    const int dp = n.size() > 6 ? quint8(n[6]) : 0;
    rundreise<BlockAntwort>(n, BlockAntwortLesen, [dp](Kopf k, const BlockAntwort& a) { return Kodieren(k, a, dp); },
                            "block answer");
    rundreise<SucheAntwort>(n, SucheAntwortLesen, einfach<SucheAntwort>, "search answer");
    rundreise<TextNachricht>(n, TextNachrichtLesen, einfach<TextNachricht>, "text message");
    rundreise<BefehlAnfrage>(n, BefehlAnfrageLesen, einfach<BefehlAnfrage>, "command request");
    rundreise<TextAnfrage>(n, TextAnfrageLesen, einfach<TextAnfrage>, "text request");
    rundreise<BlockAnfrage>(n, BlockAnfrageLesen, einfach<BlockAnfrage>, "block request");
    rundreise<SucheAnfrage>(n, SucheAnfrageLesen, einfach<SucheAnfrage>, "search request");

    // The value coding on its own, at every count and number of decimal places.
    if (n.size() >= 2) {
        const int anzahl = quint8(n[0]);
        const int stellen = quint8(n[1]) % 8;
        qsizetype pos = 2;
        QList<double> werte;
        if (WerteDekodieren(n, pos, anzahl, stellen, werte)) {
            kvfuzz::Pruefen(werte.size() == anzahl && pos <= n.size(), "value count");
            const QByteArray e = WerteKodieren(werte, stellen);
            qsizetype p2 = 0;
            QList<double> wieder;
            kvfuzz::Pruefen(WerteDekodieren(e, p2, anzahl, stellen, wieder) && p2 == e.size(), "values re-read");
            BlockAntwort a{0, werte}, b{0, wieder};
            kvfuzz::Pruefen(gleich(a, b), "values changed on the way");
        }
    }
    return 0;
}
