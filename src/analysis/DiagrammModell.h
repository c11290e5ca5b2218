#pragma once
// What a diagram shows, without any drawing: series sorted into groups (one group per unit, each
// with its own value axis), the visible time and value ranges, the zoom history and the data
// labels. Times are logger times (date serials, ascending per series); the widget converts them to
// the PC's clock time only for display, so that a change to or from daylight saving never folds
// a curve back on itself. Groups and series count from 1, as the program's callers expect.

#include "analysis/Huelle.h"

#include <QColor>
#include <QList>
#include <QString>
#include <memory>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

struct Kurve {
    QString name, einheit, messart;
    int art = 0;     // source kind: 0 = logger window
    int modul = 0;   // the source window's slot
    int kanal = 0;   // channel within that window, from 1
    int folge = 0;   // order in which the series were added (the groups follow it)
    ReihenDaten daten;                    // shared with the source, never copied
    std::shared_ptr<const Huelle> huelle;  // over daten's values
    double bereichMin = 0, bereichMax = 0;   // the channel's display range
    int stellen = -1;                        // the channel's decimal places, -1 unknown
    QColor farbe;
    Qt::PenStyle stil = Qt::SolidLine;
    int breite = 1;
};

struct Gruppe {
    QString einheit;
    QList<std::shared_ptr<Kurve>> kurven;
    double ymin = 0, ymax = 1;
    bool yAuto = true;   // the value range follows the visible time window
};

struct Datenlabel {
    QString text;
    int gruppe = 0, serie = 0;
    qint32 punkt = 0;   // record number from 1
};

// Index of the first time stamp >= t.
inline long long IndexAb(const Kurve& k, double t) { return k.daten.IndexAb(t); }
// Min/max of a series' values whose time lies in [tmin, tmax].
MinMax SichtbarerBereich(const Kurve& k, double tmin, double tmax);
// Min/max per pixel column: column c covers [tmin + c*dt, tmin + (c+1)*dt) with
// dt = (tmax - tmin) / breite; the last column also takes tmax itself.
std::vector<MinMax> SpaltenHuelle(const Kurve& k, double tmin, double tmax, int breite);
void SpaltenHuelle(const Kurve& k, double tmin, double tmax, int breite, std::vector<MinMax>& spalten);
// True when two series read the same records of one block (same values' block, stride, count and
// cycle): their column envelopes can then be made together.
bool GleicheSaetze(const ReihenDaten& a, const ReihenDaten& b);
// The column envelopes of several such series at once (spalten[i] for kurven[i]). The values at
// the column edges, which the envelope levels do not cover, are then read record by record for
// all of them together instead of once per series.
void SpaltenHuellen(const std::vector<const Kurve*>& kurven, double tmin, double tmax, int breite,
                    std::vector<std::vector<MinMax>>& spalten);

// What a series shows of its source besides the values: set again when a series takes another
// source (see QuelleErsetzen).
struct KurvenKopf {
    QString name, einheit, messart;
    double bereichMin = 0, bereichMax = 0;
    int stellen = -1;
};

class DiagrammModell {
public:
    // ---- series ----
    // Adds a series to the group of its unit (a new group for a new unit). The values are taken
    // as given; gaps are 1e308. True: the diagram should be rescaled to all data.
    bool KurveHinzufuegen(const QString& name, int art, int modul, int kanal, std::vector<double> zeiten,
                          std::vector<double> werte, const QString& einheit, const QString& messart,
                          double bereichMin, double bereichMax);
    // The same over shared data: the series points into the source's block (no copy).
    bool KurveHinzufuegen(const QString& name, int art, int modul, int kanal, const DatenBlock& block,
                          const QString& einheit, const QString& messart, double bereichMin, double bereichMax,
                          int stellen = -1);
    // New data of a source window: every series of (art, modul, kanal) takes channel `kanal` of
    // the record-wise table (n records of `serien` values); error values become gaps.
    // False when no series of that source exists.
    bool KurveAktualisieren(int art, int modul, int kanal, qint32 n, const std::vector<double>& zeiten,
                            const double* tabelle, int serien);
    bool KurveAktualisieren(int art, int modul, int kanal, const DatenBlock& block);
    // False when no series is left afterwards (also for an index that does not exist and an
    // empty diagram).
    bool KurveEntfernen(int gruppe, int serie);
    // The series of source (art, modul) whose channel `kopf` describes take source (neueArt,
    // neuesModul) and that description. When a unit changes the groups are made again as adding
    // the series in their order would have made them (so a view's group numbers mean what they
    // meant when it was saved); data labels stay with their series. Their values stay until the new source hands its data over.
    // The number of series that changed.
    int QuelleErsetzen(int art, int modul, int neueArt, int neuesModul,
                       const std::function<std::optional<KurvenKopf>(int kanal)>& kopf);

    int NumGroups() const { return int(gruppen_.size()); }
    int NumSeries(int g) const { return gueltig(g) ? int(gruppen_[g - 1].kurven.size()) : 0; }
    const Gruppe* gruppe(int g) const { return gueltig(g) ? &gruppen_[g - 1] : nullptr; }
    Gruppe* gruppe(int g) { return gueltig(g) ? &gruppen_[g - 1] : nullptr; }
    Kurve* kurve(int g, int s);
    const Kurve* kurve(int g, int s) const { return const_cast<DiagrammModell*>(this)->kurve(g, s); }
    int QuellFormArt(int g, int s) const { return kurve(g, s) ? kurve(g, s)->art : 0; }
    int QuellModul(int g, int s) const { return kurve(g, s) ? kurve(g, s)->modul : 0; }
    int QuellKanal(int g, int s) const { return kurve(g, s) ? kurve(g, s)->kanal : 0; }

    // ---- visible range and zoom ----
    double Tmin() const { return tmin_; }
    double Tmax() const { return tmax_; }
    double Ymin(int g) const { return gueltig(g) ? gruppen_[g - 1].ymin : 0; }
    double Ymax(int g) const { return gueltig(g) ? gruppen_[g - 1].ymax : 0; }
    int ZoomStufe(int g) const { return gueltig(g) ? int(verlauf_.size()) : 0; }
    bool ZoomedX() const;
    // The group's value range is fixed (zoomed or set), not following the visible data.
    bool WerteFest(int g) const { return gueltig(g) && !gruppen_[g - 1].yAuto; }
    // Whole time range of all series; every group's values over it. Clears the zoom history.
    void ZoomAlles();
    // Whole time range, value ranges that follow it; the zoom history stays.
    void ZoomAllesX();
    void ZoomZurueck();
    // Time range and the value range of one group, as one zoom step. False for a bad group or range.
    bool ZoomErweitert(int g, double tmin, double tmax, double ymin, double ymax);
    // A zoom step to a time range; werte: per group the value range, empty to follow the data.
    void Zoomen(double tmin, double tmax, const QList<std::pair<double, double>>& werte = {});
    // Moves or stretches the time window without a zoom step (panning, mouse wheel).
    void ZeitSetzen(double tmin, double tmax);
    // A fixed value range for a group (the settings), or back to following the data.
    void WerteSetzen(int g, std::optional<std::pair<double, double>> bereich);
    void GesamtZeit(double& von, double& bis) const;
    // At least one series holds a record. A diagram without any (its sources not read yet) has
    // no time range: it draws no time axis and reads out no times.
    bool HatDaten() const;

    // ---- data labels ----
    QList<Datenlabel> labels;
    bool LabelSetzen(int g, int s, qint32 punkt, const QString& text);

private:
    struct Zustand {
        double tmin, tmax;
        QList<std::pair<double, double>> y;
        QList<bool> yAuto;
    };
    bool gueltig(int g) const { return g >= 1 && g <= gruppen_.size(); }
    void werteNachfuehren();   // value ranges of the groups that follow the visible window
    void gruppenNeuOrdnen();   // groups again by unit, in the order the series were added
    bool kurveEinfuegen(std::shared_ptr<Kurve> k);
    Zustand zustand() const;

    QList<Gruppe> gruppen_;
    QList<Zustand> verlauf_;
    double tmin_ = 0, tmax_ = 1;
    int naechsteFarbe_ = 0;
    int naechsteFolge_ = 0;
};

// The colour of the n-th series added to a diagram.
QColor KurvenFarbe(int n);

} // namespace kv
