#pragma once

#include <QLoggingCategory>

// Debug output of settings and utilities: off by default, on with
// QT_LOGGING_RULES="brevanta.base.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcBase)
