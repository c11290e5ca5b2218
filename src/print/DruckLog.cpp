/*
 * Defines the print log category, which shows info messages and above by default.
 */
#include "print/DruckLog.h"

Q_LOGGING_CATEGORY(lcPrint, "korvedat.print", QtInfoMsg)
