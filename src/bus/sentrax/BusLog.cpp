/*
 * Sets up the bus logging category, which shows info messages and above by default.
 */
#include "bus/sentrax/BusLog.h"

Q_LOGGING_CATEGORY(lcBus, "korvedat.bus", QtInfoMsg)
