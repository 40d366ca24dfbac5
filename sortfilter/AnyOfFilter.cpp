/*
 * Joins the members with a logical or, where a disabled member counts as absent rather than as a
 * refusal.
 */
#include "AnyOfFilter.h"

namespace sortfilter {

AnyOfFilter::AnyOfFilter(QObject* parent)
    : FilterContainer(parent)
{
}

bool AnyOfFilter::acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const
{
    bool anyEnabled = false;
    for (const Filter* filter : members()) {
        if (!filter->enabled())
            continue;
        if (filter->acceptsRow(sourceIndex, proxy))
            return true;
        // Reached after an enabled member refused, so the row now needs a later member's yes.
        anyEnabled = true;
    }
    return !anyEnabled;
}

} // namespace sortfilter
