/*
 * Defines the logging category that the device import sources write to.
 */
#include "deviceimport/DeviceImportLog.h"

Q_LOGGING_CATEGORY(lcDeviceImport, "brevanta.deviceimport", QtInfoMsg)
