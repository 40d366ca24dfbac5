#pragma once

#include <QLoggingCategory>

// Debug output of the crash handler (installation only; the handler itself
// writes nothing but the dump): QT_LOGGING_RULES="brevanta.crashdump.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcCrashdump)
