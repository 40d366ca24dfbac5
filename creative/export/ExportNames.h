#pragma once

#include <QString>

// The name a photo is written under: its own name for a copy, else its name
// up to its last "." followed by the format in lower case.
QString exportFileName(const QString& sourceName, const QString& format, bool copy);
