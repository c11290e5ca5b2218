/*
 * Maps a record position of any size onto a QScrollBar whose range stops at SBL_BalkenMaximum. The
 * state holds the true position `value` and the bar position `letztePosition` that matches it.
 * SBL_Geaendert and SBL_WertLesen turn the bar's movement since letztePosition into records, and
 * SBL_Anzeigen sets the bar from value again. SBL_Initialisieren must run first; before it, the
 * others do nothing or return value unchanged.
 */
#include "loggerfenster/ScrollBarLong.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

namespace kv {

namespace {

qint32 runden(double x) {
    return qint32(std::nearbyint(x));
} // halves to even

bool skaliert(const ScrollBarLongZustand& z) {
    return z.max != -1;
}

// Moves the thumb without raising the bar's own events: the table is refilled by the caller.
void positionSetzen(QScrollBar* bar, int pos) {
    if (!bar) return;
    const QSignalBlocker sperre(bar);
    bar->setValue(pos);
    if (bar->isSliderDown()) bar->setSliderPosition(pos);
}

} // namespace

void SBL_Initialisieren(QScrollBar* bar, ScrollBarLongZustand& z, qint32 min, qint32 max, qint32 page) {
    z.bar = bar;
    // Page is cut to max and kept at least 1, so max 0 or below gives page 1.
    if (max < page) page = max;
    if (page <= 0) page = 1;
    z.min = min;
    z.value = min;
    z.letztePosition = qint16(min);
    const QSignalBlocker sperre(bar);
    bar->setSingleStep(1);
    bar->setMinimum(min);
    if (max > SBL_BalkenMaximum) {
        bar->setMaximum(SBL_BalkenMaximum);
        z.max = max;
        // Example: min 0, max 100000, page 50 gives factor round(3.125) = 3 and a bar page step of
        // round(50 / 3) = 17.
        z.factor = std::max<qint32>(1, runden(double(max - min) / double(SBL_BalkenMaximum - min)));
        z.page = page;
        bar->setPageStep(std::max<qint32>(2, runden(double(page) / z.factor)));
    } else {
        // A range that ends below its start leaves the bar with the single position min.
        bar->setMaximum(std::max(min, max));
        z.max = -1;
        z.page = page;
        bar->setPageStep(page);
        z.factor = 1;
    }
    bar->setValue(min);
    z.dragging = 0;
}

void SBL_Geaendert(ScrollBarLongZustand& z) {
    if (!z.bar) return;
    const qint32 d = z.bar->value() - z.letztePosition;
    if (d == 0) return;
    qint32 schritt;
    // A move of exactly one page step outside a drag is a track click and moves z.page records:
    // with page 50 and factor 3, 50 records, not 17 * 3 = 51.
    if (std::abs(d) == z.bar->pageStep() && !z.dragging) {
        schritt = d > 0 ? z.page : -z.page;
    } else {
        schritt = d * z.factor;
        // One arrow click moves one record, however many records a bar unit stands for.
        if (schritt >= -z.factor && schritt <= -1)
            schritt = -1;
        else if (schritt >= 1 && schritt <= z.factor)
            schritt = 1;
    }
    qint32 neu = z.value + schritt;
    // A step of at least one bar unit that lands below factor, or below zero, goes to 0: with
    // factor 3, value 4 minus 3 gives 1, then 0.
    if (std::abs(schritt) >= z.factor && neu < z.factor) neu = 0;
    SBL_WertSetzen(z, neu);
    z.dragging = 0;
}

qint32 SBL_WertLesen(ScrollBarLongZustand& z) {
    if (z.busy || !z.bar) return z.value;
    if (!skaliert(z)) {
        z.value = z.bar->value();
        z.letztePosition = qint16(z.value);
        return z.value;
    }
    z.busy = -1;
    const int pos = z.bar->value();
    // Each bar unit is factor records; the ends snap to min and max so rounding cannot hide them,
    // e.g. bar 32000 gives value 100000.
    z.value += (pos - z.letztePosition) * z.factor;
    if (pos >= z.bar->maximum())
        z.value = z.max;
    else if (pos <= z.bar->minimum())
        z.value = z.min;
    SBL_Anzeigen(z);
    z.busy = 0;
    z.dragging = 0;
    return z.value;
}

void SBL_WertSetzen(ScrollBarLongZustand& z, qint32 wert) {
    z.value = wert;
    SBL_Anzeigen(z);
    z.dragging = 0;
}

void SBL_Anzeigen(ScrollBarLongZustand& z) {
    if (!z.bar) return;
    if (!skaliert(z)) {
        const int pos = std::clamp(z.value, z.bar->minimum(), z.bar->maximum());
        positionSetzen(z.bar, pos);
        z.letztePosition = qint16(pos);
        return;
    }
    z.value = std::clamp(z.value, z.min, z.max);
    // Example: value 50000 of max 100000 gives 16000; value 3 gives 0.96, so 0, and then position
    // 3, so the thumb leaves the top.
    int pos = int(double(SBL_BalkenMaximum) * double(z.value) / double(z.max));
    if (pos == 0 && z.value > 0) pos = z.value;
    positionSetzen(z.bar, pos);
    z.letztePosition = qint16(pos);
}

void SBL_ZiehenMelden(ScrollBarLongZustand& z) {
    // SBL_Geaendert then reads a move of one page step as thumb movement, not a track click.
    z.dragging = -1;
}

} // namespace kv
