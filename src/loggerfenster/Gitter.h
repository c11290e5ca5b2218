#pragma once
// A read-only grid of cell texts: the logger window's information, settings and data tables.
// Sizes that the window's layout rules compute are in twips; the grid converts through Twips.h.

#include <QAbstractSlider>
#include <QTableWidget>

namespace kv {

class Gitter : public QTableWidget {
    Q_OBJECT
public:
    explicit Gitter(int zeilen, int spalten, QWidget* eltern = nullptr);

    // Sets a cell's text, creating the cell on first use. Returns the cell for colour and font.
    QTableWidgetItem* setzeText(int zeile, int spalte, const QString& text);
    QString text(int zeile, int spalte) const;
    void setzeFarbe(int zeile, int spalte, const QColor& farbe);
    QColor farbe(int zeile, int spalte) const;
    void zeilenLeeren(int zeile);

    // Width of a text in the grid's font, in pixels.
    int textBreite(const QString& text) const;
    int textBreite(const QString& text, const QFont& f) const;

    // Sum of all column widths and row heights (pixels), without frame.
    int spaltenSumme() const;
    int zeilenSumme() const;
    // Makes the grid exactly as large as its columns and rows plus a margin in twips.
    void aufInhaltGroesse(double randBreiteTwips, double randHoeheTwips);

    // Every column as wide as its widest cell (its own font) + 100 twips; grid width = sum + 100.
    // Returns the new width in pixels.
    int SpaltenAusrichten();

    // Grids wider than the room they have scroll sideways instead of widening the window.
    void breiteBegrenzen(int maxBreite);

    void setzeZeilenzahl(int n);
    void setzeHintergrund(quint32 bbggrr); // colour as stored in the settings

signals:
    void rechtsklick(const QPoint& global);
    void angeklickt();
    void radGedreht(int achtel); // wheel turn in eighths of a degree (positive: away from the user)
    // A scrolling key (arrows up and down, Page Up/Down, Ctrl+Home/End) as the scroll bar's action.
    void blaettern(QAbstractSlider::SliderAction aktion);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

} // namespace kv
