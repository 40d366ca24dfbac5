/*
 * Keeps a list of member filters and exposes it to QML through static callbacks that find their
 * container in the list's data pointer. Members' changed() signals are passed on as the group's
 * own, so nested groups report upwards too.
 */
#include "FilterContainer.h"

namespace sortfilter {

FilterContainer::FilterContainer(QObject* parent)
    : Filter(parent)
{
}

QQmlListProperty<Filter> FilterContainer::listProperty(QObject* owner)
{
    // The owner may be another object, but data must stay this container, since the callbacks cast
    // it back.
    return QQmlListProperty<Filter>(owner, this, &FilterContainer::appendFilter, &FilterContainer::countFilters,
                                    &FilterContainer::filterAt, &FilterContainer::clearFilters);
}

void FilterContainer::append(Filter* filter)
{
    // A duplicate would be connected twice and a group inside itself would recurse without end.
    if (!filter || filter == this || m_filters.contains(filter))
        return;
    m_filters.append(filter);
    connect(filter, &Filter::changed, this, &Filter::changed);
    // The filter is already half destroyed here, so its pointer serves just as a value to remove.
    connect(filter, &QObject::destroyed, this, [this, filter] {
        m_filters.removeAll(filter);
        emit changed();
    });
    emit changed();
}

void FilterContainer::clear()
{
    if (m_filters.isEmpty())
        return;
    // Drops the destroyed connection as well, so a filter that is added again is not connected
    // twice.
    for (Filter* filter : qAsConst(m_filters))
        disconnect(filter, nullptr, this, nullptr);
    m_filters.clear();
    emit changed();
}

void FilterContainer::appendFilter(QQmlListProperty<Filter>* list, Filter* filter)
{
    static_cast<FilterContainer*>(list->data)->append(filter);
}

int FilterContainer::countFilters(QQmlListProperty<Filter>* list)
{
    return static_cast<FilterContainer*>(list->data)->m_filters.size();
}

Filter* FilterContainer::filterAt(QQmlListProperty<Filter>* list, int index)
{
    return static_cast<FilterContainer*>(list->data)->m_filters.value(index, nullptr);
}

void FilterContainer::clearFilters(QQmlListProperty<Filter>* list)
{
    static_cast<FilterContainer*>(list->data)->clear();
}

} // namespace sortfilter
