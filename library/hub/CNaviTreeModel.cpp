#include "hub/CNaviTreeModel.h"

#include "hub/CNaviTreeItem.h"
#include "records/SNaviNodeData.h"

CNaviTreeModel::CNaviTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<CNaviTreeItem>())
{
}

CNaviTreeModel::~CNaviTreeModel() = default;

CNaviTreeItem* CNaviTreeModel::itemOrRoot(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CNaviTreeItem*>(index.internalPointer()) : m_root.get();
}

QModelIndex CNaviTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    CNaviTreeItem* child = itemOrRoot(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex CNaviTreeModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    CNaviTreeItem* parentItem = static_cast<CNaviTreeItem*>(index.internalPointer())->parentItem();
    if (!parentItem || parentItem == m_root.get())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int CNaviTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return itemOrRoot(parent)->childCount();
}

int CNaviTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant CNaviTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || role != NameRole)
        return QVariant();
    const CNaviTreeItem* item = itemFromIndex(index);
    const SNaviNodeData* node = item->getData();
    // The view splits this text at "|": name, depth, flags, image key, count.
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(item->data(index.column()).toString())
        .arg(item->depth())
        .arg(node ? node->flags : QString())
        .arg(node ? node->image : QString())
        .arg(node ? node->images.size() : 0);
}

Qt::ItemFlags CNaviTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QHash<int, QByteArray> CNaviTreeModel::roleNames() const
{
    return {{NameRole, "name_role"}, {LengthRole, "length_role"}};
}

namespace {

CNaviTreeItem* childNamed(const CNaviTreeItem* parent, const QString& name)
{
    for (int row = 0; row < parent->childCount(); ++row) {
        CNaviTreeItem* child = parent->child(row);
        if (child->getData() && child->getData()->name == name)
            return child;
    }
    return nullptr;
}

} // namespace

void CNaviTreeModel::addNode(const QString& path, const QString& image, const QString& flags)
{
    CNaviTreeItem* reached = m_root.get();
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (CNaviTreeItem* existing = childNamed(reached, part)) {
            reached = existing;
            continue;
        }
        auto* node = new CNaviTreeItem(reached);
        node->setData(new SNaviNodeData{part, image, flags, {}});
        reached->appendChild(node);
        reached = node;
    }
}

QModelIndex CNaviTreeModel::indexFromPath(const QString& path) const
{
    if (path.isEmpty())
        return QModelIndex();
    const CNaviTreeItem* reached = m_root.get();
    for (const QString& part : path.split(QLatin1Char('/'))) {
        reached = childNamed(reached, part);
        if (!reached)
            return QModelIndex();
    }
    return createIndex(reached->row(), 0, const_cast<CNaviTreeItem*>(reached));
}

CNaviTreeItem* CNaviTreeModel::itemFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<CNaviTreeItem*>(index.internalPointer()) : nullptr;
}

CNaviTreeItem* CNaviTreeModel::itemFromPath(const QString& path) const
{
    return itemFromIndex(indexFromPath(path));
}

void CNaviTreeModel::updateNode(const QModelIndex& index)
{
    emit dataChanged(index, index, QVector<int>());
}
