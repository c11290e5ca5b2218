#pragma once
// Diagnostic messages of view files: saving and restoring window arrangements.
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.views.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcViews)
