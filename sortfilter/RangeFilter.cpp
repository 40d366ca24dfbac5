/*
 * Tests a role's value against two optional bounds by the sign that compareValues() returns. Each
 * setter stores its value before it signals, so a pass started by changed() sees the new bound.
 */
#include "RangeFilter.h"

#include "VariantCompare.h"

namespace sortfilter {

RangeFilter::RangeFilter(QObject* parent)
    : RoleFilter(parent)
{
}

// QVariant's == may convert between types, so the number 5 and the text "5" could count as equal;
// comparing the types first lets such a change through.
static bool sameVariant(const QVariant& a, const QVariant& b)
{
    return a.userType() == b.userType() && a == b;
}

void RangeFilter::setMinimumValue(const QVariant& value)
{
    if (sameVariant(m_minimum, value))
        return;
    m_minimum = value;
    emit minimumValueChanged();
    emit changed();
}

void RangeFilter::setMaximumValue(const QVariant& value)
{
    if (sameVariant(m_maximum, value))
        return;
    m_maximum = value;
    emit maximumValueChanged();
    emit changed();
}

void RangeFilter::setMinimumInclusive(bool inclusive)
{
    if (m_minimumInclusive == inclusive)
        return;
    m_minimumInclusive = inclusive;
    emit minimumInclusiveChanged();
    emit changed();
}

void RangeFilter::setMaximumInclusive(bool inclusive)
{
    if (m_maximumInclusive == inclusive)
        return;
    m_maximumInclusive = inclusive;
    emit maximumInclusiveChanged();
    emit changed();
}

bool RangeFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    // Decided before the role is read, so without bounds even rows lacking a value pass.
    if (!m_minimum.isValid() && !m_maximum.isValid())
        return true;
    const QVariant value = roleValue(sourceIndex, proxy);
    if (!value.isValid())
        return false;
    if (m_minimum.isValid()) {
        const int c = compareValues(value, m_minimum);
        // With a minimum of 3, the value 2 gives c < 0 and is refused, 3 gives 0 and passes if the
        // bound is inclusive, and 4 goes on to the maximum.
        if (c < 0 || (c == 0 && !m_minimumInclusive))
            return false;
    }
    if (m_maximum.isValid()) {
        const int c = compareValues(value, m_maximum);
        if (c > 0 || (c == 0 && !m_maximumInclusive))
            return false;
    }
    return true;
}

} // namespace sortfilter
