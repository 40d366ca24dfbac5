#pragma once

#include <QLoggingCategory>

// Debug output of the scanner and the per-file import: off by default, on with
// QT_LOGGING_RULES="brevanta.import.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcImport)
