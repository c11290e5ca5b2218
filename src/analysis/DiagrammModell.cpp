/*
 * Keeps the diagram's series grouped by unit, one group per value axis, together with the visible
 * time window, each group's value range and whether it follows the data, a stack of zoom steps and
 * data labels addressed by 1-based group and series number. New series get a Kurve and an envelope
 * (Huelle) and pass through kurveEinfuegen, which assigns colour and sequence number and files
 * them under their unit. Changes to the time window or the data end in werteNachfuehren, which
 * refits the groups in automatic mode to what is visible. Removing or regrouping series renumbers
 * labels and clears the zoom history, whose steps store ranges by group index. SpaltenHuellen
 * gives drawing its min/max per pixel column.
 */
#include "analysis/DiagrammModell.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Cycles through 13 fixed colours: n = 13, the fourteenth series added, gets the first colour
// again.
QColor KurvenFarbe(int n) {
    static const QColor farben[] = {
        QColor(0x1f, 0x4e, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c), QColor(0xff, 0x7f, 0x0e),
        QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b), QColor(0xe3, 0x77, 0xc2), QColor(0x17, 0xbe, 0xcf),
        QColor(0x7f, 0x7f, 0x7f), QColor(0xbc, 0xbd, 0x22), QColor(0x00, 0x00, 0x00), QColor(0x66, 0x99, 0xff),
        QColor(0x99, 0x33, 0x00)};
    return farben[n % int(std::size(farben))];
}

// Min/max over the records from IndexAb(tmin) to IndexNach(tmax), taken from the envelope instead
// of scanning the values.
MinMax SichtbarerBereich(const Kurve& k, double tmin, double tmax) {
    return k.huelle->bereich(k.daten.IndexAb(tmin), k.daten.IndexNach(tmax));
}

// The caller's vector is swapped in and back out, so its storage is reused from call to call
// instead of being copied.
void SpaltenHuelle(const Kurve& k, double tmin, double tmax, int breite, std::vector<MinMax>& spalten) {
    std::vector<std::vector<MinMax>> eine(1);
    eine[0].swap(spalten);
    SpaltenHuellen({&k}, tmin, tmax, breite, eine);
    spalten.swap(eine[0]);
}

// Two series whose values lie in the same records: same holder, stride, count, start and cycle,
// both without a time list, and base pointers less than one stride apart, i.e. different columns
// of one record.
bool GleicheSaetze(const ReihenDaten& a, const ReihenDaten& b) {
    return a.halter == b.halter && !a.zeitListe && !b.zeitListe && a.schritt == b.schritt && a.anzahl == b.anzahl &&
           a.start == b.start && a.zyklusSek == b.zyklusSek && std::abs(a.basis - b.basis) < a.schritt;
}

// Every series is read through the first series' records at a fixed column offset, so all series
// passed must share those records in the sense of GleicheSaetze.
void SpaltenHuellen(const std::vector<const Kurve*>& kurven, double tmin, double tmax, int breite,
                    std::vector<std::vector<MinMax>>& spalten) {
    const size_t n = kurven.size();
    spalten.resize(n);
    // Every column starts empty; columns that get no records, and all columns on the early return,
    // stay empty.
    for (auto& s : spalten) s.assign(size_t(std::max(breite, 0)), MinMax{});
    if (n == 0 || breite <= 0 || !(tmax > tmin)) return;
    const ReihenDaten& r = kurven[0]->daten;
    std::vector<long long> versatz(n);
    // Distance in doubles between each series' column and the first series' column inside one
    // record.
    for (size_t k = 0; k < n; ++k) versatz[k] = kurven[k]->daten.basis - r.basis;
    constexpr long long kBlock = 16;   // the envelopes' first level
    // The series of one block have the same levels: the blocks that make up a column's middle are
    // found once and read for every series.
    const Huelle& h0 = *kurven[0]->huelle;
    // The fast path needs every envelope to have the first one's level count and record count;
    // then each series' level arrays are cached in basen, stufen entries per series.
    const int stufen = h0.stufen();
    bool gleicheStufen = true;
    std::vector<const MinMax*> basen(n * size_t(stufen));
    for (size_t k = 0; k < n; ++k) {
        const Huelle& h = *kurven[k]->huelle;
        gleicheStufen = gleicheStufen && h.stufen() == stufen && h.anzahl() == h0.anzahl();
        for (int s = 0; gleicheStufen && s < stufen; ++s) basen[k * size_t(stufen) + size_t(s)] = h.stufe(s);
    }
    std::vector<MinMax> summe(n);
    // The edge values of all series, record by record: one record's values lie side by side.
    auto roh = [&](long long von, long long bis) {
        for (long long i = von; i < bis; ++i) {
            const double* satz = r.basis + i * r.schritt;
            for (size_t k = 0; k < n; ++k) {
                const double v = satz[versatz[k]];
                if (!IstLuecke(v)) summe[k].nehmen(v);
            }
        }
    };
    Huelle::Block bloecke[Huelle::kMaxBloecke];
    // Example: tmin 0, tmax 10, breite 5 gives dt 2, so column c starts at the first record from
    // 2c; the last column ends at IndexNach(tmax).
    const double dt = (tmax - tmin) / breite;
    long long von = r.IndexAb(tmin);
    // Each column starts where the previous one ended, so no record is counted twice; the loop
    // stops once the records run out.
    for (int c = 0; c < breite && von < r.anzahl; ++c) {
        const long long bis = c + 1 == breite ? r.IndexNach(tmax) : r.IndexAb(tmin + (c + 1) * dt);
        if (bis > von) {
            // Aligned middle from the levels, the ragged ends from the values.
            const long long a = std::min((von + kBlock - 1) / kBlock * kBlock, bis);
            const long long b = std::max(bis / kBlock * kBlock, a);
            std::fill(summe.begin(), summe.end(), MinMax{});
            roh(von, a);
            if (b > a && gleicheStufen) {
                // The aligned middle is split once into (level, index) blocks on the first
                // envelope and read for every series.
                const int anzahl = h0.zerlegen(a, b, bloecke);
                for (size_t k = 0; k < n; ++k) {
                    const MinMax* const* basis = basen.data() + k * size_t(stufen);
                    MinMax m = summe[k];
                    for (int j = 0; j < anzahl; ++j) m.nehmen(basis[bloecke[j].stufe][bloecke[j].index]);
                    summe[k] = m;
                }
            } else if (b > a) {
                // Differing levels: each envelope answers for the middle on its own.
                for (size_t k = 0; k < n; ++k) summe[k].nehmen(kurven[k]->huelle->bereich(a, b));
            }
            roh(b, bis);
            for (size_t k = 0; k < n; ++k) spalten[k][size_t(c)] = summe[k];
        }
        // Keeps von from moving back if IndexAb returns an index before the previous end.
        von = std::max(von, bis);
    }
}

std::vector<MinMax> SpaltenHuelle(const Kurve& k, double tmin, double tmax, int breite) {
    std::vector<MinMax> spalten;
    SpaltenHuelle(k, tmin, tmax, breite, spalten);
    return spalten;
}

// Colour and sequence counters only grow, so a removed series' colour and number are not given to
// the next one. A new unit gets a group at the end, in automatic mode with range 0..1.
bool DiagrammModell::kurveEinfuegen(std::shared_ptr<Kurve> k) {
    k->farbe = KurvenFarbe(naechsteFarbe_++);
    k->folge = naechsteFolge_++;
    auto it = std::find_if(gruppen_.begin(), gruppen_.end(), [&](const Gruppe& g) { return g.einheit == k->einheit; });
    if (it == gruppen_.end()) {
        gruppen_.append(Gruppe{k->einheit, {}, 0, 1, true});
        it = gruppen_.end() - 1;
    }
    it->kurven.append(std::move(k));
    // The group layout changed: older zoom steps no longer fit.
    verlauf_.clear();
    return true;
}

namespace {
std::shared_ptr<Kurve> neueKurve(const QString& name, int art, int modul, int kanal, const QString& einheit,
                                 const QString& messart, double bereichMin, double bereichMax) {
    auto k = std::make_shared<Kurve>();
    k->name = name;
    k->art = art;
    k->modul = modul;
    k->kanal = kanal;
    k->einheit = einheit;
    k->messart = messart;
    k->bereichMin = bereichMin;
    k->bereichMax = bereichMax;
    return k;
}
} // namespace

bool DiagrammModell::KurveHinzufuegen(const QString& name, int art, int modul, int kanal, std::vector<double> zeiten,
                                      std::vector<double> werte, const QString& einheit, const QString& messart,
                                      double bereichMin, double bereichMax) {
    auto k = neueKurve(name, art, modul, kanal, einheit, messart, bereichMin, bereichMax);
    // A list series gets its own envelope built over its copied-in values.
    k->daten = ReihenDaten::AusListen(std::move(zeiten), std::move(werte));
    k->huelle = std::make_shared<const Huelle>(k->daten);
    return kurveEinfuegen(std::move(k));
}

bool DiagrammModell::KurveHinzufuegen(const QString& name, int art, int modul, int kanal, const DatenBlock& block,
                                      const QString& einheit, const QString& messart, double bereichMin,
                                      double bereichMax, int stellen) {
    auto k = neueKurve(name, art, modul, kanal, einheit, messart, bereichMin, bereichMax);
    k->stellen = stellen;
    // A block series reads the logger window's shared block and uses the block's envelope for its
    // channel.
    k->daten = block.reihe(kanal);
    k->huelle = BlockHuelle(block, kanal);
    return kurveEinfuegen(std::move(k));
}

bool DiagrammModell::KurveAktualisieren(int art, int modul, int kanal, qint32 n, const std::vector<double>& zeiten,
                                        const double* tabelle, int serien) {
    bool gefunden = false;
    // Rejects a negative count, a channel outside 1..serien and a missing table when records are
    // expected; n is then cut to the number of times given.
    if (n < 0 || kanal < 1 || kanal > serien || (n > 0 && !tabelle)) return false;
    n = qint32(std::min<size_t>(size_t(n), zeiten.size()));
    // Every series with this source is updated, several if the source was added more than once.
    for (Gruppe& g : gruppen_)
        for (auto& k : g.kurven) {
            if (k->art != art || k->modul != modul || k->kanal != kanal) continue;
            std::vector<double> werte(static_cast<size_t>(n));
            for (qint32 i = 0; i < n; ++i) {
                // The table holds one row of serien values per record: serien 4, kanal 2, record 3
                // reads index 13. Values above DiagrammFehlergrenze become gaps.
                const double v = tabelle[size_t(i) * size_t(serien) + size_t(kanal - 1)];
                werte[size_t(i)] = v > DiagrammFehlergrenze ? Luecke : v;
            }
            k->daten = ReihenDaten::AusListen({zeiten.begin(), zeiten.begin() + n}, std::move(werte));
            k->huelle = std::make_shared<const Huelle>(k->daten);
            gefunden = true;
        }
    if (gefunden) werteNachfuehren();
    return gefunden;
}

bool DiagrammModell::KurveAktualisieren(int art, int modul, int kanal, const DatenBlock& block) {
    bool gefunden = false;
    if (kanal < 1 || kanal > block.serien) return false;
    for (Gruppe& g : gruppen_)
        for (auto& k : g.kurven) {
            if (k->art != art || k->modul != modul || k->kanal != kanal) continue;
            k->daten = block.reihe(kanal);
            k->huelle = BlockHuelle(block, kanal);
            // The number of decimals is taken only where the block has an entry for this channel.
            if (size_t(kanal) <= block.stellen.size()) k->stellen = block.stellen[size_t(kanal - 1)];
            gefunden = true;
        }
    if (gefunden) werteNachfuehren();
    return gefunden;
}

bool DiagrammModell::KurveEntfernen(int g, int s) {
    if (gueltig(g) && s >= 1 && s <= gruppen_[g - 1].kurven.size()) {
        gruppen_[g - 1].kurven.removeAt(s - 1);
        // Labels of the removed series go; those behind it in the same group move up.
        for (int i = int(labels.size()) - 1; i >= 0; --i) {
            Datenlabel& l = labels[i];
            if (l.gruppe != g) continue;
            if (l.serie == s) labels.removeAt(i);
            else if (l.serie > s) --l.serie;
        }
        // An emptied group goes, and the labels of the groups after it move up one group.
        if (gruppen_[g - 1].kurven.isEmpty()) {
            gruppen_.removeAt(g - 1);
            for (Datenlabel& l : labels)
                if (l.gruppe > g) --l.gruppe;
        }
        verlauf_.clear();
        werteNachfuehren();
    }
    // False means no series is left, also when g or s were out of range.
    return !gruppen_.isEmpty();
}

// kopf is asked for each channel of the old source; nullopt leaves that series where it was. A
// changed unit moves the series to another group.
int DiagrammModell::QuelleErsetzen(int art, int modul, int neueArt, int neuesModul,
                                   const std::function<std::optional<KurvenKopf>(int kanal)>& kopf) {
    int n = 0;
    QList<std::shared_ptr<Kurve>> umziehen;
    for (Gruppe& g : gruppen_)
        for (const auto& k : g.kurven) {
            if (k->art != art || k->modul != modul) continue;
            const std::optional<KurvenKopf> neu = kopf(k->kanal);
            if (!neu) continue;
            k->art = neueArt;
            k->modul = neuesModul;
            k->name = neu->name;
            k->messart = neu->messart;
            k->bereichMin = neu->bereichMin;
            k->bereichMax = neu->bereichMax;
            k->stellen = neu->stellen;
            if (neu->einheit != k->einheit) {
                k->einheit = neu->einheit;
                umziehen << k;
            }
            ++n;
        }
    if (!umziehen.isEmpty()) gruppenNeuOrdnen();
    if (!umziehen.isEmpty()) verlauf_.clear();
    if (n > 0) werteNachfuehren();
    return n;
}

void DiagrammModell::gruppenNeuOrdnen() {
    // Each label is tied to its series by pointer before the groups are rebuilt, then given its
    // new numbers; a label whose series is not found is dropped.
    QList<std::pair<Datenlabel, const Kurve*>> mit;
    for (const Datenlabel& l : labels) mit.append({l, kurve(l.gruppe, l.serie)});
    QList<std::shared_ptr<Kurve>> alle;
    for (const Gruppe& g : gruppen_) alle.append(g.kurven);
    // Sorting by sequence number restores the order of adding, so groups stand in the order their
    // first series came.
    std::stable_sort(alle.begin(), alle.end(), [](const auto& a, const auto& b) { return a->folge < b->folge; });
    QList<Gruppe> neu;
    for (const auto& k : alle) {
        auto it = std::find_if(neu.begin(), neu.end(), [&](const Gruppe& g) { return g.einheit == k->einheit; });
        if (it == neu.end()) {
            // A unit that had a group keeps its value range.
            auto alt = std::find_if(gruppen_.cbegin(), gruppen_.cend(), [&](const Gruppe& g) { return g.einheit == k->einheit; });
            neu.append(alt != gruppen_.cend() ? Gruppe{k->einheit, {}, alt->ymin, alt->ymax, alt->yAuto} : Gruppe{k->einheit, {}, 0, 1, true});
            it = neu.end() - 1;
        }
        it->kurven.append(k);
    }
    gruppen_ = neu;
    labels.clear();
    for (auto& [l, k] : mit)
        for (int g = 0; g < gruppen_.size() && k; ++g)
            for (int s = 0; s < gruppen_[g].kurven.size(); ++s)
                if (gruppen_[g].kurven[s].get() == k) {
                    Datenlabel neuesLabel = l;
                    neuesLabel.gruppe = g + 1;
                    neuesLabel.serie = s + 1;
                    labels.append(neuesLabel);
                }
}

// nullptr for any group or series number out of range.
Kurve* DiagrammModell::kurve(int g, int s) {
    if (!gueltig(g) || s < 1 || s > gruppen_[g - 1].kurven.size()) return nullptr;
    return gruppen_[g - 1].kurven[s - 1].get();
}

// No records gives 0..1. A span under 1/86400 widens by 1/1440 on each side: a single record at
// 100 gives 100−1/1440 .. 100+1/1440.
void DiagrammModell::GesamtZeit(double& von, double& bis) const {
    von = std::numeric_limits<double>::infinity();
    bis = -von;
    for (const Gruppe& g : gruppen_)
        for (const auto& k : g.kurven)
            if (k->daten.anzahl > 0) {
                von = std::min(von, k->daten.ersteZeit());
                bis = std::max(bis, k->daten.letzteZeit());
            }
    if (von > bis) {
        von = 0;
        bis = 1;
    } else if (bis - von < 1.0 / 86400) {
        // A single record: one minute either side, so that the point has somewhere to stand.
        von -= 1.0 / 1440;
        bis += 1.0 / 1440;
    }
}

bool DiagrammModell::HatDaten() const {
    for (const Gruppe& g : gruppen_)
        for (const auto& k : g.kurven)
            if (k->daten.anzahl > 0) return true;
    return false;
}

// Zoomed when the window leaves out time at either end of the full span.
bool DiagrammModell::ZoomedX() const {
    double von, bis;
    GesamtZeit(von, bis);
    return tmin_ > von || tmax_ < bis;
}

// Only groups in automatic mode are refitted; fixed ranges stay. A flat line at 20 becomes
// 19.5..20.5 (margin at least 0.5), one at 100 becomes 95..105 (5 %).
void DiagrammModell::werteNachfuehren() {
    for (Gruppe& g : gruppen_) {
        if (!g.yAuto) continue;
        MinMax m;
        for (const auto& k : g.kurven) m.nehmen(SichtbarerBereich(*k, tmin_, tmax_));
        if (m.leer()) {
            // Nothing visible: keep the channels' display range so the axis still means something.
            m = MinMax{};
            for (const auto& k : g.kurven) {
                m.nehmen(k->bereichMin);
                m.nehmen(k->bereichMax);
            }
            if (m.leer()) m = MinMax{0, 1};
        }
        if (m.max - m.min < 1e-12) {
            // A flat line sits in the middle of a small range instead of collapsing the axis.
            const double rand = std::max(std::fabs(m.max) * 0.05, 0.5);
            m.min -= rand;
            m.max += rand;
        }
        g.ymin = m.min;
        g.ymax = m.max;
    }
}

// One entry per group, by index, which is why regrouping has to clear the history.
DiagrammModell::Zustand DiagrammModell::zustand() const {
    Zustand z{tmin_, tmax_, {}, {}};
    for (const Gruppe& g : gruppen_) {
        z.y.append({g.ymin, g.ymax});
        z.yAuto.append(g.yAuto);
    }
    return z;
}

// Unlike ZoomAllesX, this also clears the history and returns every axis to automatic mode.
void DiagrammModell::ZoomAlles() {
    verlauf_.clear();
    GesamtZeit(tmin_, tmax_);
    for (Gruppe& g : gruppen_) g.yAuto = true;
    werteNachfuehren();
}

void DiagrammModell::ZoomAllesX() {
    GesamtZeit(tmin_, tmax_);
    werteNachfuehren();
}

// Restores the stored ranges as they were, without refitting; groups beyond the stored ones keep
// their current range.
void DiagrammModell::ZoomZurueck() {
    if (verlauf_.isEmpty()) return;
    const Zustand z = verlauf_.takeLast();
    tmin_ = z.tmin;
    tmax_ = z.tmax;
    for (int i = 0; i < gruppen_.size() && i < z.y.size(); ++i) {
        gruppen_[i].ymin = z.y[i].first;
        gruppen_[i].ymax = z.y[i].second;
        gruppen_[i].yAuto = z.yAuto[i];
    }
}

// The current state is pushed first; groups without a usable pair in werte go automatic.
void DiagrammModell::Zoomen(double tmin, double tmax, const QList<std::pair<double, double>>& werte) {
    if (!(tmax > tmin)) return;
    verlauf_.append(zustand());
    tmin_ = tmin;
    tmax_ = tmax;
    for (int i = 0; i < gruppen_.size(); ++i) {
        if (i < werte.size() && werte[i].second > werte[i].first) {
            gruppen_[i].ymin = werte[i].first;
            gruppen_[i].ymax = werte[i].second;
            gruppen_[i].yAuto = false;
        } else {
            gruppen_[i].yAuto = true;
        }
    }
    werteNachfuehren();
}

// Only group g is fixed; the other automatic groups refit to the new time window.
bool DiagrammModell::ZoomErweitert(int g, double tmin, double tmax, double ymin, double ymax) {
    if (!gueltig(g) || !(tmax > tmin) || !(ymax > ymin)) return false;
    verlauf_.append(zustand());
    tmin_ = tmin;
    tmax_ = tmax;
    gruppen_[g - 1].ymin = ymin;
    gruppen_[g - 1].ymax = ymax;
    gruppen_[g - 1].yAuto = false;
    werteNachfuehren();
    return true;
}

// Moves the window without adding a zoom step.
void DiagrammModell::ZeitSetzen(double tmin, double tmax) {
    if (!(tmax > tmin)) return;
    tmin_ = tmin;
    tmax_ = tmax;
    werteNachfuehren();
}

// An empty or inverted range means automatic mode and an immediate refit.
void DiagrammModell::WerteSetzen(int g, std::optional<std::pair<double, double>> bereich) {
    if (!gueltig(g)) return;
    Gruppe& gr = gruppen_[g - 1];
    if (bereich && bereich->second > bereich->first) {
        gr.ymin = bereich->first;
        gr.ymax = bereich->second;
        gr.yAuto = false;
    } else {
        gr.yAuto = true;
        werteNachfuehren();
    }
}

// punkt is 1-based: 1..anzahl.
bool DiagrammModell::LabelSetzen(int g, int s, qint32 punkt, const QString& text) {
    const Kurve* k = kurve(g, s);
    // A series still without records keeps its labels until its data come (a restored view whose
    // logger has not been read yet); only then do they show.
    if (!k || punkt < 1 || (k->daten.anzahl > 0 && punkt > k->daten.anzahl)) return false;
    labels.append(Datenlabel{text, g, s, punkt});
    return true;
}

} // namespace kv
