#include "export/ExportNames.h"

#include <QFileInfo>

namespace {

bool isFree(const QString& folder, const QString& name, const QSet<QString>& taken)
{
    return !taken.contains(name.toLower()) && !QFileInfo::exists(folder + name);
}

} // namespace

QString uniqueFileName(const QString& folder, const QString& name, QSet<QString>& taken)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot is part of the base name (".jpg" is a name, not a suffix).
    const bool hasSuffix = dot > 0;
    const QString base = hasSuffix ? name.left(dot) : name;
    const QString suffix = hasSuffix ? name.mid(dot) : QString();
    QString candidate = name;
    for (int n = 1; !isFree(folder, candidate, taken); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    taken.insert(candidate.toLower());
    return candidate;
}

QString exportFileName(const QString& sourceName, const QString& format, bool copy)
{
    if (copy)
        return sourceName;
    const int dot = sourceName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? sourceName.left(dot) : sourceName;
    return base + QLatin1Char('.') + format.toLower();
}
