#pragma once
// Diagnostic messages of the bus library and the transaction layer: connections, transactions, retries (trace lines with BusTrace).
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.bus.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcBus)
