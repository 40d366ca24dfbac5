/*
 * Defines the export's logging category, with info messages and above on by default.
 */
#include "export/ExportLog.h"

Q_LOGGING_CATEGORY(lcExport, "brevanta.export", QtInfoMsg)
