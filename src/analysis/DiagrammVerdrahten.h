#pragma once

#include "statistics/ui/StatisticsHooks.h"

namespace kv {

// Attaches the diagram windows to the main window's commands and to the logger window's hooks.
void DiagrammeVerdrahten();

// The diagram windows that show a series of the logger window in this slot, with their visible range.
QList<DiagramRange> DiagrammeMitLogger(int loggerSlot);

} // namespace kv
