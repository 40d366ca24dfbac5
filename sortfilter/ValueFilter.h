#pragma once

#include "RoleFilter.h"

namespace sortfilter {

// Lets through the rows whose role equals value (numbers by value, so an
// int role matches a QML number). An unset value lets every row through.
class ValueFilter : public RoleFilter
{
    Q_OBJECT
    Q_PROPERTY(QVariant value READ value WRITE setValue NOTIFY valueChanged)

public:
    explicit ValueFilter(QObject* parent = nullptr);

    QVariant value() const { return m_value; }
    void setValue(const QVariant& value);

    bool acceptsRow(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const override;

signals:
    void valueChanged();

private:
    QVariant m_value;
};

} // namespace sortfilter
