/*
 * Defines the logging category that the header declares for view files.
 */
#include "views/AnsichtLog.h"

// QtInfoMsg as the threshold lets info, warning and critical messages through by default.
Q_LOGGING_CATEGORY(lcViews, "korvedat.views", QtInfoMsg)
