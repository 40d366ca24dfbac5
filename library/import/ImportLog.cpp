/*
 * Defines the lcImport category with info as its lowest enabled level.
 */
#include "import/ImportLog.h"

Q_LOGGING_CATEGORY(lcImport, "brevanta.import", QtInfoMsg)
