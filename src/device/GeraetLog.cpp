/*
 * Defines the device logging category; by default only info level and above appear.
 */
#include "device/GeraetLog.h"

Q_LOGGING_CATEGORY(lcDevice, "korvedat.device", QtInfoMsg)
