/*
 * Builds pattern text in which the names are literal and the suffix keeps its pattern meaning.
 */
#include "FilterPattern.h"

#include <QRegularExpression>

namespace sortfilter {

FilterPattern::FilterPattern(QObject* parent)
    : QObject(parent)
{
}

QString FilterPattern::escape(const QString& text)
{
    return QRegularExpression::escape(text);
}

QString FilterPattern::anyOf(const QStringList& names, const QString& suffix)
{
    // The empty result switches a RegExpFilter off, so no names means no limit.
    if (names.isEmpty())
        return QString();
    QStringList parts;
    parts.reserve(names.size());
    // Names "a.b" and "c" with suffix "$" become "(a\.b$|c$)": the suffix is repeated inside each
    // alternative.
    for (const QString& name : names)
        parts << escape(name) + suffix;
    return QLatin1Char('(') + parts.join(QLatin1Char('|')) + QLatin1Char(')');
}

QObject* FilterPattern::create(QQmlEngine*, QJSEngine*)
{
    return new FilterPattern; // the engine owns singletons it gets from a factory
}

} // namespace sortfilter
