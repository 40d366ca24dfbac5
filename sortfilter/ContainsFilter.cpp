/*
 * Searches a role's text with a matcher that is prepared once per pattern and reused for each row.
 */
#include "ContainsFilter.h"

namespace sortfilter {

ContainsFilter::ContainsFilter(QObject* parent)
    : RoleFilter(parent)
    , m_matcher(QString(), Qt::CaseInsensitive)
{
}

void ContainsFilter::setText(const QString& text)
{
    if (m_text == text)
        return;
    m_text = text;
    // The matcher holds its own pattern, so it must follow m_text before changed() goes out, which
    // can start a pass at once.
    m_matcher.setPattern(text);
    emit textChanged();
    emit changed();
}

void ContainsFilter::setCaseSensitivity(Qt::CaseSensitivity cs)
{
    if (m_matcher.caseSensitivity() == cs)
        return;
    m_matcher.setCaseSensitivity(cs);
    emit caseSensitivityChanged();
    emit changed();
}

bool ContainsFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    if (m_text.isEmpty())
        return true;
    // A missing role reads as empty text, which cannot contain the non-empty pattern, so the row
    // is refused.
    return m_matcher.indexIn(roleValue(sourceIndex, proxy).toString()) >= 0;
}

} // namespace sortfilter
