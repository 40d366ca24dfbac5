/*
 * Defines the logging category, which leaves out debug messages by default.
 */
#include "AdjustLog.h"

Q_LOGGING_CATEGORY(lcAdjust, "brevanta.adjust", QtInfoMsg)
