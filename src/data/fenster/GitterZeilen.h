#pragma once
// Rows of the settings grid and the information grid, computed from a window's data (no device).

#include "data/LoggerDaten.h"
#include "data/fenster/EinstellungsSeite.h"

namespace kv {

QList<SeitenZeile> EinstellungsZeilen(const LoggerDaten& d);
QList<SeitenZeile> InfoZeilen(const LoggerDaten& d);

} // namespace kv
