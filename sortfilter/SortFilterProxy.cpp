/*
 * Filters and sorts a source model in passes over the base class. Filter changes lead to
 * invalidateFilter(), sorter and order changes to invalidate(), either at once or, when delayed,
 * through a queued call. Sorting compares stored keys instead of model data: refreshRoles() maps
 * names to role numbers, takeSortSpec() settles what to sort by, ensureKeys() fills the key
 * columns and lessThan() reads them by source row. The source's signals keep the keys in step with
 * its rows or drop them. No pass runs before componentComplete().
 */
#include "SortFilterProxy.h"

#include "RoleSorter.h"

namespace sortfilter {

SortFilterProxy::SortFilterProxy(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    // One connection serves the whole filter tree, since groups forward their members' changes.
    connect(&m_filters, &Filter::changed, this, &SortFilterProxy::queueInvalidateFilter);
    // Passes emit many row signals; count is told once, when the pass is over.
    connect(this, &QAbstractItemModel::rowsInserted, this, &SortFilterProxy::emitCountIfChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &SortFilterProxy::emitCountIfChanged);
    connect(this, &QAbstractItemModel::modelReset, this, &SortFilterProxy::emitCountIfChanged);
    connect(this, &QAbstractItemModel::layoutChanged, this, &SortFilterProxy::emitCountIfChanged);
    // A different way of comparing texts needs new keys and a sort.
    connect(this, &QSortFilterProxyModel::sortCaseSensitivityChanged, this, [this] {
        // Dropped now and not just in the pass: a delayed pass leaves time for rows to be sorted
        // by the old keys.
        dropKeys();
        queueInvalidate();
    });
    connect(this, &QSortFilterProxyModel::sortLocaleAwareChanged, this, [this] {
        dropKeys();
        queueInvalidate();
    });
}

SortFilterProxy::~SortFilterProxy()
{
    // Cut here while the key members still exist; QObject's own destructor would disconnect only
    // after they are gone.
    for (const QMetaObject::Connection& c : qAsConst(m_sourceConnections))
        disconnect(c);
}

void SortFilterProxy::setDelayed(bool delayed)
{
    if (m_delayed == delayed)
        return;
    m_delayed = delayed;
    emit delayedChanged();
}

void SortFilterProxy::setSortRoleName(const QString& name)
{
    if (m_sortRoleName == name)
        return;
    m_sortRoleName = name;
    emit sortRoleNameChanged();
    queueInvalidate();
}

void SortFilterProxy::setAscendingSortOrder(bool ascending)
{
    if (m_ascending == ascending)
        return;
    m_ascending = ascending;
    emit ascendingSortOrderChanged();
    queueInvalidate();
}

QQmlListProperty<Filter> SortFilterProxy::filters()
{
    // The proxy is the owner QML sees, while the list's data still points at m_filters.
    return m_filters.listProperty(this);
}

QQmlListProperty<Sorter> SortFilterProxy::sorters()
{
    return QQmlListProperty<Sorter>(this, this, &SortFilterProxy::appendSorter, &SortFilterProxy::countSorters,
                                    &SortFilterProxy::sorterAt, &SortFilterProxy::clearSorters);
}

void SortFilterProxy::appendSorter(QQmlListProperty<Sorter>* list, Sorter* sorter)
{
    auto* self = static_cast<SortFilterProxy*>(list->data);
    // Null and duplicate sorters are ignored; a duplicate would also be connected twice.
    if (!sorter || self->m_sorters.contains(sorter))
        return;
    self->m_sorters.append(sorter);
    connect(sorter, &Sorter::changed, self, &SortFilterProxy::queueInvalidate);
    // Removes the pointer before asking for a pass, because an undelayed pass reads m_sorters
    // immediately.
    connect(sorter, &QObject::destroyed, self, [self, sorter] {
        self->m_sorters.removeAll(sorter);
        self->queueInvalidate();
    });
    self->queueInvalidate();
}

int SortFilterProxy::countSorters(QQmlListProperty<Sorter>* list)
{
    return static_cast<SortFilterProxy*>(list->data)->m_sorters.size();
}

Sorter* SortFilterProxy::sorterAt(QQmlListProperty<Sorter>* list, int index)
{
    return static_cast<SortFilterProxy*>(list->data)->m_sorters.value(index, nullptr);
}

void SortFilterProxy::clearSorters(QQmlListProperty<Sorter>* list)
{
    auto* self = static_cast<SortFilterProxy*>(list->data);
    // Also removes the destroyed handlers, so a sorter deleted later no longer triggers a pass
    // here.
    for (Sorter* sorter : qAsConst(self->m_sorters))
        disconnect(sorter, nullptr, self, nullptr);
    self->m_sorters.clear();
    self->queueInvalidate();
}

// Returns the row's values keyed by role name, or an empty map when the row is out of range.
QVariantMap SortFilterProxy::get(int row) const
{
    QVariantMap out;
    const QModelIndex idx = index(row, 0);
    if (!idx.isValid())
        return out;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        out.insert(QString::fromUtf8(it.value()), idx.data(it.key()));
    return out;
}

QVariant SortFilterProxy::get(int row, const QString& roleName) const
{
    const int role = roleForName(roleName);
    const QModelIndex idx = index(row, 0);
    if (role < 0 || !idx.isValid())
        return QVariant();
    return idx.data(role);
}

int SortFilterProxy::roleForName(const QString& roleName) const
{
    // The -1 default is what callers test for as "no such role".
    return m_roles.value(roleName, -1);
}

int SortFilterProxy::sourceRow(int proxyRow) const
{
    // An out-of-range row gives an invalid index, which maps to an invalid one whose row is -1.
    return mapToSource(index(proxyRow, 0)).row();
}

int SortFilterProxy::proxyRow(int sourceRow) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return -1;
    // A source row that the filters hide has no proxy index, so this gives -1.
    return mapFromSource(source->index(sourceRow, 0)).row();
}

QList<int> SortFilterProxy::roleIntList(const QString& roleName) const
{
    QList<int> out;
    const int role = roleForName(roleName);
    const QAbstractItemModel* source = sourceModel();
    if (role < 0 || !source)
        return out;
    const int rows = rowCount();
    out.reserve(rows);
    // Values come in the proxy's order, one per visible row; a value that does not convert to a
    // number becomes 0, so positions still match rows.
    for (int row = 0; row < rows; ++row)
        out.append(source->data(mapToSource(index(row, 0)), role).toInt());
    return out;
}

// Rebuilds the name lookup from the current source. Raising the generation makes each RoleFilter
// look up its number again, and the keys go because they were read under the old numbers. Without
// a source the map stays empty and lookups give -1.
void SortFilterProxy::refreshRoles()
{
    m_roles.clear();
    if (const QAbstractItemModel* source = sourceModel()) {
        const QHash<int, QByteArray> names = source->roleNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            m_roles.insert(QString::fromUtf8(it.value()), it.key());
    }
    ++m_roleGeneration;
    dropKeys();
}

void SortFilterProxy::setSourceModel(QAbstractItemModel* model)
{
    if (model == sourceModel())
        return;
    // Disconnects these connections one by one, leaving those the base class made to the old model
    // for it to handle.
    for (const QMetaObject::Connection& c : qAsConst(m_sourceConnections))
        disconnect(c);
    m_sourceConnections.clear();
    // Connected before the base class connects, so the sort keys are up to
    // date by the time the base class sorts changed or new rows.
    if (model)
        connectSource(model);
    QSortFilterProxyModel::setSourceModel(model);
    // Must follow the base call, since it reads the names from sourceModel().
    refreshRoles();
    // A model handed over after completion (a view shown again) gets its one
    // full pass at once, so its rows are filtered and sorted by current keys.
    if (m_complete && model) {
        invalidate();
        return;
    }
    emitCountIfChanged();
}

void SortFilterProxy::connectSource(QAbstractItemModel* model)
{
    // Inserted, removed and changed rows are patched into the keys. Layout changes and moves
    // renumber rows, and keys are found by row number, so there the keys are dropped and rebuilt
    // when next needed.
    m_sourceConnections << connect(model, &QAbstractItemModel::modelReset, this, &SortFilterProxy::refreshRoles)
                        << connect(model, &QAbstractItemModel::rowsInserted, this,
                                   &SortFilterProxy::onSourceRowsInserted)
                        << connect(model, &QAbstractItemModel::rowsRemoved, this,
                                   &SortFilterProxy::onSourceRowsRemoved)
                        << connect(model, &QAbstractItemModel::dataChanged, this,
                                   &SortFilterProxy::onSourceDataChanged)
                        << connect(model, &QAbstractItemModel::layoutChanged, this, &SortFilterProxy::dropKeys)
                        << connect(model, &QAbstractItemModel::rowsMoved, this, &SortFilterProxy::dropKeys)
                        << connect(model, &QObject::destroyed, this, &SortFilterProxy::dropKeys);
}

void SortFilterProxy::onSourceRowsInserted(const QModelIndex& parent, int first, int last)
{
    // Keys cover top-level rows; if none are valid, there is nothing to patch and the next
    // ensureKeys() reads everything.
    if (parent.isValid() || !m_keysValid)
        return;
    for (SortKeyColumn& column : m_keys) {
        // If one column cannot take the rows, all are dropped, so that columns with different row
        // counts are not kept.
        if (!column.insertRows(*sourceModel(), first, last)) {
            dropKeys();
            return;
        }
    }
}

void SortFilterProxy::onSourceRowsRemoved(const QModelIndex& parent, int first, int last)
{
    if (parent.isValid() || !m_keysValid)
        return;
    for (SortKeyColumn& column : m_keys)
        column.removeRows(first, last);
}

void SortFilterProxy::onSourceDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                          const QVector<int>& roles)
{
    if (topLeft.parent().isValid() || !m_keysValid)
        return;
    for (SortKeyColumn& column : m_keys) {
        // An empty role list means that any role may have changed, so every column is updated;
        // otherwise columns of unlisted roles keep their keys.
        if (!roles.isEmpty() && !roles.contains(column.role()))
            continue;
        if (!column.update(*sourceModel(), topLeft.row(), bottomRight.row())) {
            dropKeys();
            return;
        }
    }
}

void SortFilterProxy::classBegin()
{
}

void SortFilterProxy::componentComplete()
{
    // Set first, because invalidate() returns without a pass while it is false. Changes made
    // during construction are thus covered by this single pass.
    m_complete = true;
    invalidate();
}

void SortFilterProxy::queueInvalidateFilter()
{
    if (!m_delayed) {
        invalidateFilter();
        return;
    }
    // Further changes before the event loop runs join the waiting pass: three filters set in one
    // handler cost one rebuild.
    if (m_filterQueued)
        return;
    m_filterQueued = true;
    QMetaObject::invokeMethod(this, &SortFilterProxy::invalidateFilter, Qt::QueuedConnection);
}

void SortFilterProxy::queueInvalidate()
{
    if (!m_delayed) {
        invalidate();
        return;
    }
    if (m_invalidateQueued)
        return;
    m_invalidateQueued = true;
    QMetaObject::invokeMethod(this, &SortFilterProxy::invalidate, Qt::QueuedConnection);
}

void SortFilterProxy::invalidateFilter()
{
    m_filterQueued = false;
    // A queued full pass rebuilds the filtered rows as well, so this one would be wasted; in that
    // case sortEnding() is emitted and filterEnding() is not.
    if (!m_complete || m_invalidateQueued)
        return;
    beginPass();
    // The sort order is unchanged, so keys that are still valid are reused rather than read again.
    prepareKeys();
    // Rebuilding the rows is one layout change and, with the sort keys at
    // hand, fast; the base class's incremental filter would announce every
    // run of hidden rows on its own and costs seconds on 100,000 photos.
    QSortFilterProxyModel::invalidate();
    endPass();
    emit filterEnding();
}

// Runs a full pass. The sort order must be taken before the keys are prepared, and the keys before
// sort(), which compares rows straight away. The queued flag is cleared first so that changes
// arriving during the pass can queue another.
void SortFilterProxy::invalidate()
{
    m_invalidateQueued = false;
    if (!m_complete)
        return;
    beginPass();
    takeSortSpec();
    prepareKeys();
    // Column -1 puts the base class back to source order; 0 merely switches sorting on, as
    // lessThan() compares keys whatever the column.
    const int column = m_sortSpec.isEmpty() ? -1 : 0;
    const Qt::SortOrder order = m_ascending ? Qt::AscendingOrder : Qt::DescendingOrder;
    // sort() is the only way to set the column and order; it re-sorts the
    // rows there, cheaply with the keys prepared, before the rebuild.
    if (column != sortColumn() || order != sortOrder())
        QSortFilterProxyModel::sort(column, order);
    QSortFilterProxyModel::invalidate();
    endPass();
    emit sortEnding();
}

void SortFilterProxy::endPass()
{
    // The base class rebuilds its rows lazily; build them now so the rows
    // are final when the pass is announced.
    rowCount();
    // Lowered after the rows are built, so signals from the build do not announce a count; the
    // call below then tells it once.
    --m_passDepth;
    emitCountIfChanged();
}

void SortFilterProxy::emitCountIfChanged()
{
    // Before completion nothing is filtered or sorted yet; asking for the
    // count would build rows only to throw them away.
    if (m_passDepth > 0 || !m_complete)
        return;
    const int rows = rowCount();
    // Several row signals may end in the same count, and comparing with the last one told keeps
    // countChanged() to real changes.
    if (rows == m_lastCount)
        return;
    m_lastCount = rows;
    emit countChanged();
}

// Copies the sort order in order of precedence: the enabled role sorters as listed, then
// sortRoleName to break their ties. With sorters "a" ascending and "b" descending and sortRoleName
// "c", rows compare by a, then by b reversed, then by c. Sorters of another type or without a role
// name are left out.
void SortFilterProxy::takeSortSpec()
{
    QVector<SortSpec> spec;
    for (const Sorter* sorter : qAsConst(m_sorters)) {
        const auto* roleSorter = qobject_cast<const RoleSorter*>(sorter);
        if (roleSorter && roleSorter->enabled() && !roleSorter->roleName().isEmpty())
            spec.append({roleSorter->roleName(), roleSorter->sortOrder() == Qt::DescendingOrder});
    }
    if (!m_sortRoleName.isEmpty())
        spec.append({m_sortRoleName, false});
    m_sortSpec = spec;
    dropKeys();
}

// Fills the keys on demand. It is const because lessThan() also calls it, when the base class
// sorts rows between passes after the keys were dropped.
void SortFilterProxy::ensureKeys() const
{
    if (m_keysValid)
        return;
    m_keys.clear();
    const QAbstractItemModel* source = sourceModel();
    if (source) {
        for (const SortSpec& spec : m_sortSpec) {
            const int role = roleForName(spec.roleName);
            // A name the source lacks is skipped, and the remaining columns decide the order.
            if (role < 0)
                continue;
            m_keys.emplace_back(role, spec.descending, sortCaseSensitivity(), isSortLocaleAware());
            m_keys.back().rebuild(*source);
        }
    }
    m_keysValid = true;
}

void SortFilterProxy::prepareKeys()
{
    // Without a sort order the sort column is -1, so no keys are needed.
    if (m_sortSpec.isEmpty())
        return;
    ensureKeys();
    for (SortKeyColumn& column : m_keys)
        column.prepare();
}

bool SortFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* source = sourceModel();
    if (!source)
        return false;
    // Passing the proxy lets role filters look up their role numbers and notice a new role
    // generation.
    return m_filters.acceptsRow(source->index(sourceRow, 0, sourceParent), *this);
}

bool SortFilterProxy::lessThan(const QModelIndex& sourceLeft, const QModelIndex& sourceRight) const
{
    ensureKeys();
    const int left = sourceLeft.row();
    const int right = sourceRight.row();
    for (const SortKeyColumn& column : m_keys) {
        // Rows beyond the stored keys cannot be compared by them and fall back to source order.
        if (left >= column.rowCount() || right >= column.rowCount())
            break;
        const int c = column.compare(left, right);
        // The first column that differs decides; later ones just break ties.
        if (c != 0)
            return c < 0;
    }
    // Equal keys keep the source order in either direction, so a row whose
    // other roles change (a selection, say) never moves among its equals.
    return sortOrder() == Qt::AscendingOrder ? left < right : right < left;
}

} // namespace sortfilter
