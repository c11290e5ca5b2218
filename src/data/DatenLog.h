#pragma once
// Diagnostic messages of data files and export.
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.data.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcData)
