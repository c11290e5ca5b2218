/*
 * Defines the simulator's log category, enabled from info level up by default.
 */
#include "sim/SimLog.h"

Q_LOGGING_CATEGORY(lcSim, "korvedat.sim", QtInfoMsg)
