#pragma once
// A scroll bar over a record range of any size. The bar itself counts only up to 32000; above
// that each bar unit stands for `factor` records, while arrow clicks still move one record and
// clicks in the track one page of records.

#include <QtGlobal>

class QScrollBar;

namespace kv {

constexpr qint32 SBL_BalkenMaximum = 32000;

struct ScrollBarLongZustand {
    QScrollBar* bar = nullptr;
    qint32 max = -1; // highest record position, -1 while the range fits the bar unscaled
    qint32 min = 0;
    qint32 page = 1;           // page step in records
    qint32 value = 0;          // records above the first shown row
    qint16 letztePosition = 0; // bar position that matches value
    qint16 busy = 0;           // re-entry guard of SBL_WertLesen
    qint16 dragging = 0;       // set at the start of every scroll event, cleared by the operations
    qint32 factor = 1;         // records per bar unit
};

void SBL_Initialisieren(QScrollBar* bar, ScrollBarLongZustand& z, qint32 min, qint32 max, qint32 page);
// The bar's change event: arrow, track click or the end of a drag.
void SBL_Geaendert(ScrollBarLongZustand& z);
// The bar's scroll event (thumb dragged); returns the record position.
qint32 SBL_WertLesen(ScrollBarLongZustand& z);
void SBL_WertSetzen(ScrollBarLongZustand& z, qint32 wert);
void SBL_Anzeigen(ScrollBarLongZustand& z);
void SBL_ZiehenMelden(ScrollBarLongZustand& z);

} // namespace kv
