#pragma once
// The rows of the logger window's settings grid and information grid, computed from the data
// alone. The window fills its grids from them, and the export and the reports write their visible
// rows, so all of them agree without needing a window.

#include "data/LoggerDaten.h"

#include <QList>
#include <QStringList>

namespace kv {

struct GitterZeile {
    QStringList zellen;   // column 0 first
    bool sichtbar = true; // false: the grid shows this row with height 0
};

// An interface logger (family 0x381 or 0x981 in the ID's top 12 bits) has offset and slope settings.
bool IstSchnittstellenLogger(qint32 id);

// Settings grid: column 0 the row caption, column i channel i; rows designation, alarm min, alarm
// max, alarm delay, altitude, offset, slope.
QList<GitterZeile> EinstellungsZeilen(const LoggerDaten& d);

// Info grid: columns 0 and 1 captions, column i + 1 channel i; rows address, ID, display range,
// display kind, measuring range, measuring kind, correction/pulse rows.
QList<GitterZeile> InfoZeilen(const LoggerDaten& d);

} // namespace kv
