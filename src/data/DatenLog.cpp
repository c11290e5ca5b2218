/*
 * Defines the lcData logging category, showing info messages and above by default.
 */
#include "data/DatenLog.h"

Q_LOGGING_CATEGORY(lcData, "korvedat.data", QtInfoMsg)
