#include "base/BaseLog.h"

Q_LOGGING_CATEGORY(lcBase, "brevanta.base", QtInfoMsg)
