#pragma once

#include "Filter.h"

#include <QString>
#include <QVariant>

namespace sortfilter {

// A filter that reads one role of the source row, named as the source
// model's roleNames() name it. The role number is looked up once per
// source model, not per row.
class RoleFilter : public Filter
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)

public:
    explicit RoleFilter(QObject* parent = nullptr);

    QString roleName() const { return m_roleName; }
    void setRoleName(const QString& name);

signals:
    void roleNameChanged();

protected:
    // The row's value of roleName; invalid when the model has no such role.
    QVariant roleValue(const QModelIndex& sourceIndex, const SortFilterProxy& proxy) const;

private:
    QString m_roleName;
    mutable int m_role = -1;
    mutable quint64 m_roleGeneration = 0; // 0: not looked up yet
};

} // namespace sortfilter
