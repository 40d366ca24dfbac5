/*
 * Tests a row's role value against one set value through valuesEqual().
 */
#include "ValueFilter.h"

#include "VariantCompare.h"

namespace sortfilter {

ValueFilter::ValueFilter(QObject* parent)
    : RoleFilter(parent)
{
}

void ValueFilter::setValue(const QVariant& value)
{
    // Types are compared too, so replacing the int 1 by the double 1.0 counts as a change.
    if (m_value.userType() == value.userType() && m_value == value)
        return;
    m_value = value;
    emit valueChanged();
    emit changed();
}

bool ValueFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    if (!m_value.isValid())
        return true;
    return valuesEqual(roleValue(sourceIndex, proxy), m_value);
}

} // namespace sortfilter
