#pragma once

#include "AllOfFilter.h"
#include "SortKeyColumn.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QQmlListProperty>
#include <QQmlParserStatus>
#include <QSortFilterProxyModel>
#include <QVariantMap>

#include <vector>

namespace sortfilter {

class Sorter;

// The QML type SortFilterProxyModel: a QSortFilterProxyModel whose filters
// and sort keys are QML objects that test role values in C++.
//
// Every change of a filter queues one filter pass, every change of a sort
// key or of the order one full pass (filter and sort). Outside delayed mode
// a pass runs at once; in delayed mode the changes made before the event
// loop next turns are gathered into one queued pass. Nothing runs before the
// component is complete (from C++: call classBegin() and componentComplete()
// around the set-up). filterEnding() and sortEnding() are emitted once per
// finished pass, when the proxy's rows are final.
class SortFilterProxy : public QSortFilterProxyModel, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool delayed READ delayed WRITE setDelayed NOTIFY delayedChanged)
    Q_PROPERTY(QString sortRoleName READ sortRoleName WRITE setSortRoleName NOTIFY sortRoleNameChanged)
    Q_PROPERTY(bool ascendingSortOrder READ ascendingSortOrder WRITE setAscendingSortOrder
                   NOTIFY ascendingSortOrderChanged)
    Q_PROPERTY(QQmlListProperty<sortfilter::Filter> filters READ filters)
    Q_PROPERTY(QQmlListProperty<sortfilter::Sorter> sorters READ sorters)

public:
    explicit SortFilterProxy(QObject* parent = nullptr);
    ~SortFilterProxy() override;

    int count() const { return rowCount(); }
    bool delayed() const { return m_delayed; }
    void setDelayed(bool delayed);
    QString sortRoleName() const { return m_sortRoleName; }
    void setSortRoleName(const QString& name);
    bool ascendingSortOrder() const { return m_ascending; }
    void setAscendingSortOrder(bool ascending);

    QQmlListProperty<Filter> filters();
    QQmlListProperty<Sorter> sorters();

    // All roles of proxy row `row` by name; empty for a row that is not there.
    Q_INVOKABLE QVariantMap get(int row) const;
    Q_INVOKABLE QVariant get(int row, const QString& roleName) const;
    // The source model's number for a role name; -1 when it has none.
    Q_INVOKABLE int roleForName(const QString& roleName) const;
    Q_INVOKABLE int sourceRow(int proxyRow) const;
    Q_INVOKABLE int proxyRow(int sourceRow) const;
    // One role of every row, in the shown order, as whole numbers: the shown
    // order handed over in one call instead of a script loop over get(i).
    Q_INVOKABLE QList<int> roleIntList(const QString& roleName) const;

    // Bumped whenever role numbers may have changed (new source model,
    // source reset); filters look their role up again then.
    quint64 roleGeneration() const { return m_roleGeneration; }

    void setSourceModel(QAbstractItemModel* model) override;

    void classBegin() override;
    void componentComplete() override;

public slots:
    // A filter pass; skipped while a full pass is queued (it filters too).
    void invalidateFilter();
    // A full pass: filter and sort again.
    void invalidate();

signals:
    void countChanged();
    void delayedChanged();
    void sortRoleNameChanged();
    void ascendingSortOrderChanged();
    void filterEnding();
    void sortEnding();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const override;

private:
    struct SortSpec
    {
        QString roleName;
        bool descending;
    };

    void queueInvalidateFilter();
    void queueInvalidate();
    void refreshRoles();
    void connectSource(QAbstractItemModel* model);
    void takeSortSpec();
    void ensureKeys() const;
    void prepareKeys();
    void onSourceRowsInserted(const QModelIndex& parent, int first, int last);
    void onSourceRowsRemoved(const QModelIndex& parent, int first, int last);
    void onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QVector<int>& roles);
    void dropKeys() { m_keysValid = false; }
    void beginPass() { ++m_passDepth; }
    void endPass();
    void emitCountIfChanged();

    static void appendSorter(QQmlListProperty<Sorter>* list, Sorter* sorter);
    static int countSorters(QQmlListProperty<Sorter>* list);
    static Sorter* sorterAt(QQmlListProperty<Sorter>* list, int index);
    static void clearSorters(QQmlListProperty<Sorter>* list);

    AllOfFilter m_filters; // the top-level list: all must pass
    QList<Sorter*> m_sorters; // not owned: QML owns them
    QString m_sortRoleName;
    bool m_ascending = true;
    bool m_delayed = false;
    bool m_complete = false;
    bool m_filterQueued = false;
    bool m_invalidateQueued = false;
    int m_passDepth = 0;
    int m_lastCount = 0;

    QHash<QString, int> m_roles;
    quint64 m_roleGeneration = 1;
    QList<QMetaObject::Connection> m_sourceConnections;

    QVector<SortSpec> m_sortSpec; // what the last full pass sorts by
    mutable std::vector<SortKeyColumn> m_keys;
    mutable bool m_keysValid = false;
};

} // namespace sortfilter
