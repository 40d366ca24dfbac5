#pragma once

#include "RoleFilter.h"

namespace sortfilter {

// Lets through the rows whose role lies between minimumValue and
// maximumValue (each bound inclusive unless told otherwise; an unset bound
// does not limit). Rows without a value for the role do not pass a bound.
class RangeFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QVariant minimumValue READ minimumValue WRITE setMinimumValue NOTIFY minimumValueChanged)
    Q_PROPERTY(QVariant maximumValue READ maximumValue WRITE setMaximumValue NOTIFY maximumValueChanged)
    Q_PROPERTY(bool minimumInclusive READ minimumInclusive WRITE setMinimumInclusive NOTIFY minimumInclusiveChanged)
    Q_PROPERTY(bool maximumInclusive READ maximumInclusive WRITE setMaximumInclusive NOTIFY maximumInclusiveChanged)

public:
    explicit RangeFilter(QObject* parent = nullptr);

    QVariant minimumValue() const { return m_minimum; }
    void setMinimumValue(const QVariant& value);
    QVariant maximumValue() const { return m_maximum; }
    void setMaximumValue(const QVariant& value);
    bool minimumInclusive() const { return m_minimumInclusive; }
    void setMinimumInclusive(bool inclusive);
    bool maximumInclusive() const { return m_maximumInclusive; }
    void setMaximumInclusive(bool inclusive);

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;

signals:
    void minimumValueChanged();
    void maximumValueChanged();
    void minimumInclusiveChanged();
    void maximumInclusiveChanged();

private:
    QVariant m_minimum;
    QVariant m_maximum;
    bool m_minimumInclusive = true;
    bool m_maximumInclusive = true;
};

} // namespace sortfilter
