/*
 * A QTableWidget set up as a read-only, unselectable grid without headers or scroll bars, whose
 * cells are created on first write. The text, colour and clearing helpers all cope with cells that
 * do not exist yet. textBreite, SpaltenAusrichten, aufInhaltGroesse and breiteBegrenzen turn cell
 * contents into column widths and a widget size built from the column and row sums. Right clicks,
 * scrolling keys and the wheel become signals for the window to act on instead of table behaviour.
 */
#include "loggerfenster/Gitter.h"

#include "shell/ui/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

namespace kv {

Gitter::Gitter(int zeilen, int spalten, QWidget* eltern) : QTableWidget(zeilen, spalten, eltern) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(4);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(4);
    // Row height follows the font: line height plus 4 pixels, so a 15-pixel line gives 19-pixel
    // rows that the user cannot resize.
    const int zeilenHoehe = fontMetrics().height() + 4;
    verticalHeader()->setDefaultSectionSize(zeilenHoehe);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
}

QTableWidgetItem* Gitter::setzeText(int zeile, int spalte, const QString& t) {
    QTableWidgetItem* it = item(zeile, spalte);
    // New cells are only enabled, so they can be neither selected nor edited, and start
    // left-aligned.
    if (!it) {
        it = new QTableWidgetItem(t);
        it->setFlags(Qt::ItemIsEnabled);
        it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setItem(zeile, spalte, it);
    } else if (it->text() != t) {
        it->setText(t);
    }
    return it;
}

QString Gitter::text(int zeile, int spalte) const {
    const QTableWidgetItem* it = item(zeile, spalte);
    return it ? it->text() : QString();
}

void Gitter::setzeFarbe(int zeile, int spalte, const QColor& f) {
    QTableWidgetItem* it = item(zeile, spalte);
    if (!it) it = setzeText(zeile, spalte, QString());
    // A cell without a brush of its own gets one even when the colours match, so farbe afterwards
    // reports it instead of the palette colour.
    if (it->foreground().color() != f || it->foreground().style() == Qt::NoBrush) it->setForeground(f);
}

QColor Gitter::farbe(int zeile, int spalte) const {
    const QTableWidgetItem* it = item(zeile, spalte);
    // Cells without an explicit brush draw in the palette's text colour, so that is reported.
    if (!it || it->foreground().style() == Qt::NoBrush) return palette().color(QPalette::Text);
    return it->foreground().color();
}

void Gitter::zeilenLeeren(int zeile) {
    for (int c = 0; c < columnCount(); ++c)
        if (QTableWidgetItem* it = item(zeile, c); it && !it->text().isEmpty()) it->setText(QString());
}

// A text's width as a cell needs it: the cell draws its text inside a small margin on each side and
// a grid line, which the twips margins of the layout rules do not cover.
int Gitter::textBreite(const QString& t) const {
    return textBreite(t, font());
}

int Gitter::textBreite(const QString& t, const QFont& f) const {
    // Focus-frame margin plus one pixel on each side, plus one for the grid line: a metric of 2
    // gives 2*(2+1)+1 = 7 pixels.
    const int rand = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    return QFontMetrics(f).horizontalAdvance(t) + rand;
}

void Gitter::breiteBegrenzen(int maxBreite) {
    const int inhalt = spaltenSumme() + 2 * frameWidth();
    // A maxBreite of 0 or less means no limit; the test uses the grid's current width, not its
    // content width.
    const bool zuBreit = maxBreite > 0 && width() > maxBreite;
    setHorizontalScrollBarPolicy(zuBreit ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int hoehe =
        zeilenSumme() + 2 * frameWidth() + (zuBreit ? horizontalScrollBar()->sizeHint().height() : 0);
    // A grid that is too wide is cut to maxBreite and shows a bar; otherwise it grows to columns
    // plus frame but never shrinks. The height never shrinks either and includes the bar when it
    // shows.
    resize(zuBreit ? maxBreite : std::max(width(), inhalt), std::max(height(), hoehe));
}

int Gitter::spaltenSumme() const {
    int s = 0;
    for (int c = 0; c < columnCount(); ++c)
        s += isColumnHidden(c) ? 0 : columnWidth(c);
    return s;
}

int Gitter::zeilenSumme() const {
    int s = 0;
    for (int r = 0; r < rowCount(); ++r)
        s += isRowHidden(r) ? 0 : rowHeight(r);
    return s;
}

void Gitter::aufInhaltGroesse(double randBreiteTwips, double randHoeheTwips) {
    resize(spaltenSumme() + TwipsZuPixelX(randBreiteTwips), zeilenSumme() + TwipsZuPixelY(randHoeheTwips));
}

int Gitter::SpaltenAusrichten() {
    const int rand = TwipsZuPixelX(100);
    for (int c = 0; c < columnCount(); ++c) {
        int breit = 0;
        for (int r = 0; r < rowCount(); ++r) {
            const QTableWidgetItem* it = item(r, c);
            // Missing and empty cells don't count, so a column without text ends up
            // TwipsZuPixelX(100) wide.
            if (!it || it->text().isEmpty()) continue;
            // A merged cell spanning several columns does not widen its first column alone.
            if (columnSpan(r, c) > 1) continue;
            // A cell with its own font, such as a bold one, is measured in that font.
            const QFont f = it->data(Qt::FontRole).isValid() ? it->font() : font();
            breit = std::max(breit, textBreite(it->text(), f));
        }
        setColumnWidth(c, breit + rand);
    }
    resize(spaltenSumme() + TwipsZuPixelX(100), height());
    return width();
}

void Gitter::setzeZeilenzahl(int n) {
    // Negative counts become 0; an equal count changes nothing and keeps the existing cells.
    if (rowCount() != n) setRowCount(std::max(0, n));
}

void Gitter::setzeHintergrund(quint32 bbggrr) {
    // The low byte is red, the next green, the third blue and the top byte is ignored: 0x00FF8000
    // gives red 0x00, green 0x80, blue 0xFF.
    const QColor c(int(bbggrr & 0xFF), int((bbggrr >> 8) & 0xFF), int((bbggrr >> 16) & 0xFF));
    QPalette p = palette();
    p.setColor(QPalette::Base, c);
    p.setColor(QPalette::Window, c);
    setPalette(p);
}

void Gitter::mousePressEvent(QMouseEvent* e) {
    // A right click is consumed here and never reaches the table, so it changes no current cell.
    if (e->button() == Qt::RightButton) {
        emit rechtsklick(e->globalPosition().toPoint());
        e->accept();
        return;
    }
    // Other clicks are announced first, then handled by the table as usual.
    emit angeklickt();
    QTableWidget::mousePressEvent(e);
}

// Key presses in these grids change nothing; they are read-only views. The scrolling keys move
// through the records as in any table: the page shows a window of the data, so they go to the bar.
void Gitter::keyPressEvent(QKeyEvent* e) {
    const bool strg = e->modifiers() & Qt::ControlModifier;
    QAbstractSlider::SliderAction aktion = QAbstractSlider::SliderNoAction;
    switch (e->key()) {
    case Qt::Key_Up: aktion = QAbstractSlider::SliderSingleStepSub; break;
    case Qt::Key_Down: aktion = QAbstractSlider::SliderSingleStepAdd; break;
    case Qt::Key_PageUp: aktion = QAbstractSlider::SliderPageStepSub; break;
    case Qt::Key_PageDown: aktion = QAbstractSlider::SliderPageStepAdd; break;
    // Home and End scroll only with Ctrl; without it they stay unhandled.
    case Qt::Key_Home: if (strg) aktion = QAbstractSlider::SliderToMinimum; break;
    case Qt::Key_End: if (strg) aktion = QAbstractSlider::SliderToMaximum; break;
    default: break;
    }
    // Keys with no action, or any key while nothing listens to blaettern, are ignored so that they
    // go on to the parent widget.
    if (aktion == QAbstractSlider::SliderNoAction || !isSignalConnected(QMetaMethod::fromSignal(&Gitter::blaettern))) {
        e->ignore();
        return;
    }
    emit blaettern(aktion);
    e->accept();
}

void Gitter::wheelEvent(QWheelEvent* e) {
    // The grid never scrolls itself by wheel; only the vertical turn is passed on, usually 120 per
    // notch.
    emit radGedreht(e->angleDelta().y());
    e->accept();
}

} // namespace kv
