/*
 * Keeps a sort key's switch and direction; a real change emits the property's own signal, then
 * changed(), and an equal value emits nothing.
 */
#include "Sorter.h"

namespace sortfilter {

Sorter::Sorter(QObject* parent)
    : QObject(parent)
{
}

void Sorter::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
    emit changed();
}

void Sorter::setSortOrder(Qt::SortOrder order)
{
    if (m_sortOrder == order)
        return;
    m_sortOrder = order;
    emit sortOrderChanged();
    emit changed();
}

} // namespace sortfilter
