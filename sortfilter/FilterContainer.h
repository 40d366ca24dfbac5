#pragma once

#include "Filter.h"

#include <QList>
#include <QQmlListProperty>

namespace sortfilter {

// A filter made of other filters (AnyOf, AllOf, and the proxy's own list).
// Disabled members are skipped; with no enabled member the group lets every
// row through. A change of any member is a change of the group.
class FilterContainer : public Filter
{
    Q_OBJECT
    Q_PROPERTY(QQmlListProperty<sortfilter::Filter> filters READ filters)
    Q_CLASSINFO("DefaultProperty", "filters")

public:
    explicit FilterContainer(QObject* parent = nullptr);

    QQmlListProperty<Filter> filters() { return listProperty(this); }
    // The same list, shown as a property of owner (the proxy's "filters").
    QQmlListProperty<Filter> listProperty(QObject* owner);

    void append(Filter* filter);
    void clear();
    const QList<Filter*>& members() const { return m_filters; }

private:
    static void appendFilter(QQmlListProperty<Filter>* list, Filter* filter);
    static int countFilters(QQmlListProperty<Filter>* list);
    static Filter* filterAt(QQmlListProperty<Filter>* list, int index);
    static void clearFilters(QQmlListProperty<Filter>* list);

    QList<Filter*> m_filters; // not owned: QML owns them
};

} // namespace sortfilter
