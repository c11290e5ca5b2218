#pragma once
// The data page of a logger window: a small information grid, the data table that holds only the
// rows that fit its height (refilled from the data on every scroll), the long scroll bar beside it
// and the alarm-colour legend below it.

#include "loggerfenster/ScrollBarLong.h"

#include <QWidget>

class QFrame;
class QLabel;
class QScrollBar;

namespace kv {

class Gitter;
class LoggerDaten;

class DatenSeite : public QWidget {
    Q_OBJECT
public:
    explicit DatenSeite(QWidget* eltern = nullptr);

    void setzeDaten(const LoggerDaten* d) { daten_ = d; }
    void TexteSetzen();

    // Builds the page from the data: information grid, column widths, headings and the formatting
    // pass the first time, the rows, and the scroll range. Returns the table's width in pixels.
    void ZeigeTabelle(bool legendeAn);
    // Refills the visible rows from the scroll position (the scroll events of table and bar).
    void ZeilenFuellen();
    // Places frame, table, scroll bar and legend in a page of the given inner size, then sets the
    // scroll range up again, keeping the position.
    void Anordnen(int seitenBreite, int seitenHoehe, bool legendeAn);
    // The window name, to be shown when no data are held (device windows).
    void KeineDatenZeigen(bool zeigen);

    // Width the page needs for the table and its scroll bar, and for the information grid (pixels).
    int tabellenBreite() const;
    int infoBreite() const;

    Gitter* grd_DatenInfo() const { return info_; }
    Gitter* grd_Daten() const { return tabelle_; }
    QScrollBar* sb_DatenLong() const { return bar_; }
    QFrame* frm_Legende() const { return legende_; }
    QLabel* lbl_noData() const { return keineDaten_; }
    ScrollBarLongZustand& zustand() { return sbl_; }
    // Rows of the table (headings included) as the fill computes them from its height.
    int sichtbareZeilen() const;
    // Record shown in the first data row.
    qint32 ersterSichtbarerDatensatz() const { return sbl_.value + 1; }

signals:
    void rechtsklick(const QPoint& global);
    void aktivitaet();

private:
    void infoFuellen();
    void spaltenBreiten();
    void ueberschriften();
    void formatierungsDurchgang();
    void bereichEinrichten(bool nachGroesse);
    void legendeAnordnen(bool legendeAn);
    void balkenAenderung();
    void balkenScroll();
    int tabellenHoehe() const;

    const LoggerDaten* daten_ = nullptr;
    Gitter* info_;
    QWidget* rahmen_; // frm_Daten: table, scroll bar and legend
    Gitter* tabelle_;
    QScrollBar* bar_;
    QFrame* legende_;
    QLabel* legendeText_[2];
    QLabel* keineDaten_;
    ScrollBarLongZustand sbl_;
    bool ueberschriftenGesetzt_ = false; // the first showing wrote headings and sized columns
    bool legendeAn_ = true;
};

} // namespace kv
