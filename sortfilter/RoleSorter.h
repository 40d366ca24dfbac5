#pragma once

#include "Sorter.h"

#include <QString>

namespace sortfilter {

// Sorts by the value of one role: numbers by value, texts as text.
class RoleSorter : public Sorter
{
    Q_OBJECT
    Q_PROPERTY(QString roleName READ roleName WRITE setRoleName NOTIFY roleNameChanged)

public:
    explicit RoleSorter(QObject* parent = nullptr);

    QString roleName() const { return m_roleName; }
    void setRoleName(const QString& name);

signals:
    void roleNameChanged();

private:
    QString m_roleName;
};

} // namespace sortfilter
