#pragma once
// Diagnostic messages of the device simulator: commands the simulated bus answers.
// Debug output is off unless switched on, e.g. QT_LOGGING_RULES="korvedat.sim.debug=true".
// Never log a password or anything derived from one.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSim)
