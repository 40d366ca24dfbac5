/*
 * Defines the Auto Sort logging category, enabled from info level upwards.
 */
#include "autosort/AutoSortLog.h"

Q_LOGGING_CATEGORY(lcAutoSort, "brevanta.autosort", QtInfoMsg)
