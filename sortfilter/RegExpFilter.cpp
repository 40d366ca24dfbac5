/*
 * Matches a role's text against an expression that is compiled when a setting changes, not per
 * row. Both setters run compile() before they signal, so m_regExp and m_active already agree with
 * the settings when a pass starts.
 */
#include "RegExpFilter.h"

#include <QDebug>

namespace sortfilter {

RegExpFilter::RegExpFilter(QObject* parent)
    : RoleFilter(parent)
{
}

void RegExpFilter::setPattern(const QString& pattern)
{
    if (m_pattern == pattern)
        return;
    m_pattern = pattern;
    compile();
    emit patternChanged();
    emit changed();
}

void RegExpFilter::setCaseSensitivity(Qt::CaseSensitivity cs)
{
    if (m_caseSensitivity == cs)
        return;
    m_caseSensitivity = cs;
    compile();
    emit caseSensitivityChanged();
    emit changed();
}

void RegExpFilter::compile()
{
    QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption;
    if (m_caseSensitivity == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    m_regExp = QRegularExpression(m_pattern, options);
    // acceptsRow() looks at this flag alone, so it must be renewed with every new expression.
    m_active = !m_pattern.isEmpty() && m_regExp.isValid();
    if (!m_pattern.isEmpty() && !m_regExp.isValid())
        qWarning().noquote() << "RegExpFilter: ignoring invalid pattern" << m_pattern << "-" << m_regExp.errorString();
    // Has the expression optimized now instead of after some use, as a pass may match it against
    // many rows.
    if (m_active)
        m_regExp.optimize();
}

bool RegExpFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    if (!m_active)
        return true;
    // A missing role reads as empty text, so such a row passes if the pattern matches nothing at
    // all, as "^$" does.
    return m_regExp.match(roleValue(sourceIndex, proxy).toString()).hasMatch();
}

} // namespace sortfilter
