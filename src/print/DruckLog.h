#pragma once
// Diagnostic messages of print dialog and reports.
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.print.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPrint)
