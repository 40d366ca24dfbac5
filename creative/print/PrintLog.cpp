/*
 * Defines the printing log category, enabled from info level up.
 */
#include "print/PrintLog.h"

Q_LOGGING_CATEGORY(lcPrint, "brevanta.print", QtInfoMsg)
