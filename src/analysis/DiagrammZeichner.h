#pragma once
// Painting a diagram into any painter: the screen, a picture, a printer. The parts (axes,
// curves, legend, labels and cursor) each have a small painter of their own; this one lays the
// picture out and calls them in order.
//
// Every size is given in screen pixels and multiplied by the device's scale (its resolution over
// 96 dpi), so a printed diagram keeps the proportions of the screen at 300 or 600 dpi; text sizes
// come from the device's own font metrics, and the axes are as wide as their widest label.

#include "analysis/DiagrammModell.h"

#include <QFontMetricsF>
#include <QColor>
#include <QList>
#include <QRect>
#include <memory>
#include <vector>

class QPainter;

namespace kv {

enum class LegendenPlatz { Rechts = 0, Unten = 1 };

// What the painters need besides the model: the control's switches and the mouse.
struct DiagrammAnsicht {
    QString titel;
    bool cursor = false, legende = true, symbole = false;
    LegendenPlatz legendenPlatz = LegendenPlatz::Unten;
    int mausX = -1, mausY = -1;   // the mouse in the control (-1: outside)
    int obenFrei = 0;             // room the control's tool bar takes at the top
};

struct DiagrammLayout {
    double e = 1;              // device pixels per screen pixel
    QRect flaeche;             // the plot area
    QList<int> achseX;         // per group: x of its axis line
    QList<bool> achseLinks;    // per group: labels left of the line
    QList<int> achsenBreite;   // per group: room of its labels
    int titelY = 0;
    QRect legende;             // empty when the legend is off
    int zeitAchseHoehe = 0;
};

// The layout of a picture in `bereich` for a device of scale e.
DiagrammLayout LayoutBerechnen(const DiagrammModell& m, const DiagrammAnsicht& a, const QRect& bereich,
                               const QFontMetricsF& fm, double e);
// A device's scale: its resolution over 96 dpi (1 on an ordinary screen).
double GeraeteMassstab(const QPainter& p);
// Decimal places of a series' values: its channel's, or enough for the group's axis.
int WertStellen(const DiagrammModell& m, const Kurve& k, int gruppe);
// A value as the data table shows it: error values as their text, gaps as "---".
QString KurvenWertText(const Kurve& k, double v, int stellen);

class AchsenZeichner {
public:
    void zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, const QRect& bereich,
                  const QString& titel);
};

class KurvenZeichner {
public:
    void zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, bool symbole, bool direktErlaubt);

private:
    // A series' column envelope for one time window and column count. A picture that shows the
    // same window again (the cursor moved, the legend was switched) takes it from here instead of
    // going through the data once more. The references are weak: a removed series or a logger
    // window's replaced block is not kept alive by a picture drawn from it.
    struct Spaltenstand {
        std::weak_ptr<const Huelle> huelle;
        std::weak_ptr<const void> halter;
        const Huelle* huelleZeiger = nullptr;
        const double* basis = nullptr;
        long long schritt = 0, anzahl = 0;
        double start = 0, zyklusSek = 0;
        const void* zeitListe = nullptr;
        double tmin = 0, tmax = 0;
        int spalten = 0;
        std::vector<MinMax> werte;
    };
    static bool passt(const Spaltenstand& s, const Kurve& k, double tmin, double tmax, int spalten);

    std::vector<Spaltenstand> staende_, vorige_;
    // Kept between pictures: no allocation per redraw.
    std::vector<std::vector<MinMax>> gruppenHuellen_;
    std::vector<int> oben_, unten_;
    std::vector<QRgb> farben_;
};

class LegendenZeichner {
public:
    void zeichnen(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m);
};

// Data labels and the measuring cursor with its read-out.
class MarkenZeichner {
public:
    void labels(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m);
    void cursor(QPainter& p, const DiagrammLayout& l, const DiagrammModell& m, int mausX, int mausY);
};

class DiagrammZeichner {
public:
    void zeichnen(QPainter& p, const QRect& bereich, const DiagrammModell& m, const DiagrammAnsicht& a);

private:
    AchsenZeichner achsen_;
    KurvenZeichner kurven_;
    LegendenZeichner legende_;
    MarkenZeichner marken_;
};

// The cursor read-out at logger time t: the heading (date and clock time of the record shown),
// then per series its value with its own decimal places and unit, in the series' colour.
QList<std::pair<QString, QColor>> CursorZeilen(const DiagrammModell& m, double t);
// The series of a diagram in legend order, with their group.
QList<std::pair<int, const Kurve*>> AlleKurven(const DiagrammModell& m);
// The legend text of a series.
QString LegendenText(const Kurve& k);

} // namespace kv
