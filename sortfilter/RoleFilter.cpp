/*
 * Reads a role by number, caching the number together with the proxy's role generation; a
 * differing generation triggers a new lookup.
 */
#include "RoleFilter.h"

#include "SortFilterProxy.h"

#include <QModelIndex>

namespace sortfilter {

RoleFilter::RoleFilter(QObject* parent)
    : Filter(parent)
{
}

void RoleFilter::setRoleName(const QString& name)
{
    if (m_roleName == name)
        return;
    m_roleName = name;
    // Without this reset the old name's number would stay in use until the source's roles change.
    m_roleGeneration = 0;
    emit roleNameChanged();
    emit changed();
}

QVariant RoleFilter::roleValue(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    if (m_roleGeneration != proxy.roleGeneration()) {
        m_role = proxy.roleForName(m_roleName);
        m_roleGeneration = proxy.roleGeneration();
    }
    // roleForName() gives -1 for an unknown name, and that answer is cached too.
    if (m_role < 0)
        return QVariant();
    return sourceIndex.data(m_role);
}

} // namespace sortfilter
