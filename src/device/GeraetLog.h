#pragma once
// Diagnostic messages of device procedures: identification, readout, start, stop, clear, settings.
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.device.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcDevice)
