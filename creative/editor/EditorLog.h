#pragma once

#include <QLoggingCategory>

// Output of the photo editor: fit factors, saves and their failures.
Q_DECLARE_LOGGING_CATEGORY(lcEditor)
