/*
 * Joins the members with a logical and; an empty group falls through the loop and passes the row.
 */
#include "AllOfFilter.h"

namespace sortfilter {

AllOfFilter::AllOfFilter(QObject* parent)
    : FilterContainer(parent)
{
}

bool AllOfFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    for (const Filter* filter : members()) {
        if (filter->enabled() && !filter->acceptsRow(sourceIndex, proxy))
            return false;
    }
    return true;
}

} // namespace sortfilter
