#pragma once

#include <QLoggingCategory>

// Output of the adjustment layer, e.g. why a LUT file was not used.
Q_DECLARE_LOGGING_CATEGORY(lcAdjust)
