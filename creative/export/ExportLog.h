#pragma once

#include <QLoggingCategory>

// Debug output of photo export: off by default, on with
// QT_LOGGING_RULES="brevanta.export.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcExport)
