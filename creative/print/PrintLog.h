#pragma once

#include <QLoggingCategory>

// Debug output of printing: off by default, on with
// QT_LOGGING_RULES="brevanta.print.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcPrint)
