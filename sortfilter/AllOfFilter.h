#pragma once

#include "FilterContainer.h"

namespace sortfilter {

// Lets through the rows that every enabled member lets through; members are
// asked in order and the first refusal ends the test.
class AllOfFilter : public FilterContainer
{
    Q_OBJECT

public:
    explicit AllOfFilter(QObject* parent = nullptr);

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;
};

} // namespace sortfilter
