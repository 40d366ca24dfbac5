#pragma once

#include "FilterContainer.h"

namespace sortfilter {

// Lets through the rows that at least one enabled member lets through; with
// no enabled member it lets every row through.
class AnyOfFilter : public FilterContainer
{
    Q_OBJECT

public:
    explicit AnyOfFilter(QObject* parent = nullptr);

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;
};

} // namespace sortfilter
