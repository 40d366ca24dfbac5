#pragma once

#include <QObject>

namespace sortfilter {

// One sort key of the proxy. Disabled sorters take no part; sortOrder is
// relative to the proxy's own order (ascendingSortOrder).
class Sorter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(Qt::SortOrder sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortOrderChanged)

public:
    explicit Sorter(QObject* parent = nullptr);

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    void setSortOrder(Qt::SortOrder order);

signals:
    void enabledChanged();
    void sortOrderChanged();
    void changed();

private:
    bool m_enabled = true;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace sortfilter
