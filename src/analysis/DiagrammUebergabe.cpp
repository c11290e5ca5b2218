/*
 * Connects logger windows and other data sources to diagram windows. The Zeige functions add one
 * channel as a series to the diagram in a given slot, pointing the series into the source's shared
 * value block that KurvenBlock builds. DiagrammeAktualisieren hands a source's new data to every
 * diagram that shows it and settles each diagram's zoom. DiagrammSerienEntfernen takes a source's
 * series out again and closes diagrams it leaves empty. DiagrammQuelleGefunden binds series that
 * were restored without a source (kFehlendeQuelle) to a logger window once one opens for their
 * module.
 */
#include "analysis/DiagrammUebergabe.h"

#include "analysis/frm_Diagramm.h"
#include "loggerfenster/frm_Logger.h"
#include "shell/ui/Fenstertabellen.h"

#include <QApplication>
#include <QMdiSubWindow>

namespace kv {

// The name is the file name, then the channel ID, then the channel label when the logger uses
// labels and the label is not blank. For example, file A, channel T1 and label Room give "A - T1 -
// Room"; without a file name, the name starts at the channel ID.
QString KurvenName(const LoggerDaten& d, int kanal) {
    QString name;
    if (!d.Filename.isEmpty()) name = d.Filename + QStringLiteral(" - ");
    name += d.Kanal.value(kanal - 1).KanalID;
    const QString bezeichner = d.Kanal.value(kanal - 1).Bezeichner.trimmed();
    if (d.LoggerBezeichner && !bezeichner.isEmpty()) name += QStringLiteral(" - ") + d.Kanal[kanal - 1].Bezeichner;
    return name;
}

// Returns the values of channel kanal (counted from 1), one per record. Any value above
// DiagrammFehlergrenze is an error value and becomes the gap marker Luecke. An unknown channel
// gives an empty list.
std::vector<double> KurvenWerte(const LoggerDaten& d, int kanal) {
    const qint32 n = d.P_Daten_Datensaetze();
    std::vector<double> werte(size_t(std::max(n, 0)));
    if (kanal < 1 || kanal > d.P_Daten_Serien()) return {};
    for (qint32 i = 1; i <= n; ++i) {
        const double v = d.P_Daten_Y(kanal, i);
        werte[size_t(i - 1)] = v > DiagrammFehlergrenze ? Luecke : v;
    }
    return werte;
}

// Returns the record times in record order, one per record; a negative record count gives an empty
// list.
std::vector<double> KurvenZeiten(const LoggerDaten& d) {
    const qint32 n = d.P_Daten_Datensaetze();
    std::vector<double> zeiten(size_t(std::max(n, 0)));
    for (qint32 i = 1; i <= n; ++i) zeiten[size_t(i - 1)] = d.P_Daten_T(i);
    return zeiten;
}

// Describes the window's value table without copying it: halter holds the shared block that werte
// points into.
DatenBlock KurvenBlock(const LoggerDaten& d) {
    DatenBlock b;
    const auto block = d.WerteGeteilt();
    b.halter = block;
    b.werte = block->data();
    b.serien = d.P_Daten_Serien();
    b.datensaetze = std::max(d.P_Daten_Datensaetze(), 0);
    // A block shorter than its header says (never expected) shows only what is there.
    if (b.serien <= 0 || qint64(block->size()) < qint64(b.serien) * b.datensaetze) b.datensaetze = 0;
    b.start = d.Kopf().Start;
    b.zyklusSek = d.Kopf().Zyklus;
    // Decimal places are taken only for series that the window also describes as channels.
    for (int s = 1; s <= b.serien && s <= d.Kanal.size(); ++s) b.stellen.push_back(GueltigeDP(d.Kanal[s - 1].DP));
    return b;
}

// Returns false when the diagram slot holds no diagram or the channel lies beyond what the window
// reports; otherwise it adds the series and shows the diagram.
bool ZeigeDiagramm(frm_Logger& logger, int diagramm, int kanal) {
    frm_Diagramm* f = DiagrammInSlot(diagramm);
    const LoggerDaten& d = logger.Daten();
    // Without records the channels are those the logger reported (its window not read yet).
    if (!f || kanal < 1 || kanal > std::max<qsizetype>(d.P_Daten_Serien(), d.Kanal.size())) return false;
    DiagrammControl& c = *f->Diagram1;
    // At the end, drawing is set back to its earlier state rather than forced on, so a caller that
    // had drawing off keeps it off.
    const bool warAus = c.ZeichnenAus();
    c.setZeichnenAus(true);
    logger.setCursor(Qt::WaitCursor);
    const KanalDaten& k = d.Kanal[kanal - 1];
    // The series points into the window's values; error values are gaps where they are read.
    const bool neuSkalieren = c.KurveHinzufuegen(KurvenName(d, kanal), 0, logger.MyIndex(), kanal, KurvenBlock(d),
                                                 k.Einheit, k.Messart, k.AnzeigeMin, k.AnzeigeMax, GueltigeDP(k.DP));
    if (QMdiSubWindow* r = f->rahmen()) r->show();
    else f->show();
    // ZoomAlles runs only when KurveHinzufuegen asks for it, because it clears the zoom history.
    if (neuSkalieren) c.ZoomAlles();
    c.setZeichnenAus(warAus);
    logger.unsetCursor();
    return true;
}

// Adds a placeholder series of kind kFehlendeQuelle, with an empty block and no unit, for a view
// whose source window is not open; DiagrammQuelleGefunden gives it a source later.
bool ZeigeDiagrammOhneQuelle(int diagramm, int modul, int kanal, const QString& name) {
    frm_Diagramm* f = DiagrammInSlot(diagramm);
    if (!f || modul < 1 || kanal < 1) return false;
    DiagrammControl& c = *f->Diagram1;
    c.KurveHinzufuegen(name, kFehlendeQuelle, modul, kanal, DatenBlock{}, QString(), QString(), 0, 0);
    if (QMdiSubWindow* r = f->rahmen()) r->show();
    else f->show();
    return true;
}

void DiagrammQuelleGefunden(int modul, frm_Logger& logger) {
    const LoggerDaten& d = logger.Daten();
    // Describes a channel for QuelleErsetzen, or returns nullopt for a channel the window does not
    // have, so that such series stay without a source.
    auto kopf = [&d](int kanal) -> std::optional<KurvenKopf> {
        if (kanal < 1 || kanal > std::max<qsizetype>(d.P_Daten_Serien(), d.Kanal.size())) return std::nullopt;
        const KanalDaten& k = d.Kanal[kanal - 1];
        return KurvenKopf{KurvenName(d, kanal), k.Einheit, k.Messart, k.AnzeigeMin, k.AnzeigeMax, GueltigeDP(k.DP)};
    };
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i)
        if (frm_Diagramm* f = DiagrammInSlot(i); f && f->Diagram1->modell().QuelleErsetzen(kFehlendeQuelle, modul, 0, logger.MyIndex(), kopf) > 0)
            f->Diagram1->geaendert();
    // Then every diagram showing the window gets its data, which also applies a waiting zoom once
    // every series has its source.
    DiagrammeAktualisieren(0, logger.MyIndex(), d);
}

// Only a logger window in that slot passes its data on; any other window is ignored.
void DiagrammeAktualisieren(int slot) {
    auto* logger = dynamic_cast<frm_Logger*>(Fenstertabellen::instanz().logger(slot));
    if (logger) DiagrammeAktualisieren(0, slot, logger->Daten());
}

// A kanal of 0 removes every series of the logger in that slot.
void DiagrammSerienEntfernen(int slot) { DiagrammSerienEntfernen(0, slot, 0); }

// A single hook for the whole program, empty until some other part of the program sets it;
// quellDaten tests it before calling it.
std::function<QList<WeitereKurvenQuelle>()>& WeitereKurvenQuellen() {
    static std::function<QList<WeitereKurvenQuelle>()> f;
    return f;
}

// Works like ZeigeDiagramm for a series of another source kind; the name is the source's title
// plus the channel's label, and no wait cursor is shown.
bool ZeigeDiagrammReihe(const WeitereKurvenQuelle& q, int diagramm, int kanal) {
    frm_Diagramm* f = DiagrammInSlot(diagramm);
    if (!f || !q.daten || kanal < 1 || kanal > q.daten->P_Daten_Serien()) return false;
    DiagrammControl& c = *f->Diagram1;
    const bool warAus = c.ZeichnenAus();
    c.setZeichnenAus(true);
    const LoggerDaten& d = *q.daten;
    const KanalDaten& k = d.Kanal[kanal - 1];
    const bool neuSkalieren = c.KurveHinzufuegen(q.titel + QStringLiteral(" - ") + k.Bezeichner, q.art, q.modul, kanal,
                                                 KurvenBlock(d), k.Einheit, k.Messart, k.AnzeigeMin, k.AnzeigeMax,
                                                 GueltigeDP(k.DP));
    if (QMdiSubWindow* r = f->rahmen()) r->show();
    else f->show();
    if (neuSkalieren) c.ZoomAlles();
    c.setZeichnenAus(warAus);
    return true;
}

void DiagrammeAktualisieren(int art, int modul, const LoggerDaten& d) {
    auto& t = Fenstertabellen::instanz();
    const DatenBlock block = KurvenBlock(d);
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i) {
        frm_Diagramm* f = DiagrammInSlot(i);
        if (!f) continue;
        DiagrammControl& c = *f->Diagram1;
        bool zeigtIhn = false;
        // A diagram is touched only when at least one of its series has this source.
        for (int g = 1; g <= c.NumGroups(); ++g)
            for (int s = 1; s <= c.NumSeries(g); ++s)
                zeigtIhn = zeigtIhn || (c.QuellFormArt(g, s) == art && c.QuellModul(g, s) == modul);
        if (!zeigtIhn) continue;
        // Whether the time axis was zoomed is judged on the old data: new records widen the range.
        const bool zoomed = c.ZoomedX();
        const bool hatteDaten = c.modell().HatDaten();
        c.setZeichnenAus(true);
        // Every channel of the block is offered; KurveAktualisieren returns false for a channel
        // that no series shows, and that result is ignored.
        for (int k = 1; k <= d.P_Daten_Serien(); ++k)
            c.KurveAktualisieren(art, modul, k, block);
        // A diagram restored without data (or with series whose source could not be opened): the
        // view's zoom comes once it has records and every series its source, its groups then
        // being those the view was saved with.
        bool ohneQuelle = false;
        for (int g = 1; g <= c.NumGroups(); ++g)
            for (int s = 1; s <= c.NumSeries(g); ++s) ohneQuelle = ohneQuelle || c.QuellFormArt(g, s) == kFehlendeQuelle;
        // The diagram is waiting when it had no records before or when a saved view's zoom is
        // still pending (its key is not empty).
        const bool wartet = !hatteDaten || !f->vorgemerkterZoom.schluessel.isEmpty();
        // ErsteDaten applies the waiting zoom only when records exist now and no placeholder is
        // left. Otherwise an unzoomed time axis widens to the new data, and a zoomed one keeps its
        // window.
        if (wartet && c.modell().HatDaten() && !ohneQuelle) f->ErsteDaten();
        else if (!zoomed) c.ZoomAllesX();
        c.setZeichnenAus(false);
    }
}

// Removes the series of source (art, modul): all of them when kanal is 0, otherwise only that
// channel. When a single channel is removed, series on higher channels of that source move down by
// one so that they follow the source's channels as these close up. For example, removing channel 2
// of three turns channel 3 into channel 2.
void DiagrammSerienEntfernen(int art, int modul, int kanal) {
    auto& t = Fenstertabellen::instanz();
    for (int i = 1; i <= t.letzterDiagrammSlot(); ++i) {
        frm_Diagramm* f = DiagrammInSlot(i);
        if (!f) continue;
        DiagrammControl& c = *f->Diagram1;
        bool rest = true;
        bool entfernt = false;
        // From the back, so that removing a series does not shift the ones still to check.
        for (int g = c.NumGroups(); g >= 1; --g)
            for (int s = c.NumSeries(g); s >= 1; --s) {
                if (c.QuellFormArt(g, s) != art || c.QuellModul(g, s) != modul) continue;
                if (kanal == 0 || c.QuellKanal(g, s) == kanal) {
                    // rest keeps the answer of the last removal; false means the diagram has no
                    // series left.
                    rest = c.KurveEntfernen(g, s);
                    entfernt = true;
                } else if (c.QuellKanal(g, s) > kanal) {
                    --c.modell().kurve(g, s)->kanal;
                }
            }
        if (!entfernt) continue;
        // A diagram window left without series is closed.
        if (!rest) f->schliessen();
        else f->CheckMenues();
    }
}

} // namespace kv
