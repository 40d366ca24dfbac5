#pragma once

#include <QLoggingCategory>

// Debug output of the device import models: off by default, on with
// QT_LOGGING_RULES="brevanta.deviceimport.debug=true".
Q_DECLARE_LOGGING_CATEGORY(lcDeviceImport)
