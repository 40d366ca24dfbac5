/*
 * Derives an export's file name: a copy keeps its own, a re-encode swaps the suffix.
 */
#include "export/ExportNames.h"

QString exportFileName(const QString& sourceName, const QString& format, bool copy)
{
    if (copy)
        return sourceName;
    const int dot = sourceName.lastIndexOf(QLatin1Char('.'));
    // A dot in first place starts a name, not a suffix: ".scan" as PNG gives ".scan.png".
    const QString base = dot > 0 ? sourceName.left(dot) : sourceName;
    return base + QLatin1Char('.') + format.toLower();
}
