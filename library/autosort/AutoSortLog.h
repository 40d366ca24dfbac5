#pragma once

#include <QLoggingCategory>

// Debug output of Auto Sort: off by default, on with
// QT_LOGGING_RULES="brevanta.autosort.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcAutoSort)
