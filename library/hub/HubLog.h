#pragma once

#include <QLoggingCategory>

// Debug output of the library hub and its models: off by default, on with
// QT_LOGGING_RULES="brevanta.hub.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcHub)
