/*
 * Debug messages stay off by default, since QtInfoMsg is the lowest level enabled.
 */
#include "CrashdumpLog.h"

Q_LOGGING_CATEGORY(lcCrashdump, "brevanta.crashdump", QtInfoMsg)
