/*
 * Holds the role name that SortFilterProxy reads when a full pass collects its sort order.
 */
#include "RoleSorter.h"

namespace sortfilter {

RoleSorter::RoleSorter(QObject* parent)
    : Sorter(parent)
{
}

void RoleSorter::setRoleName(const QString& name)
{
    if (m_roleName == name)
        return;
    m_roleName = name;
    emit roleNameChanged();
    emit changed();
}

} // namespace sortfilter
