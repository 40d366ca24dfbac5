/*
 * Presents a tree of CNaviTreeItem to Qt's views. Each index carries its item's raw pointer, so it
 * is usable only while that item lives; the invisible root has no index and is stood for by the
 * invalid one. Nodes are found by path, by item or by a child's name, and data() turns the payload
 * found into roles. The model does not announce rows by itself: code that changes items under a
 * view has to bracket the change with the begin and end calls.
 */
#include "hub/CNaviTreeModel.h"

#include "hub/CNaviTreeItem.h"
#include "base/CAppSettings.h"
#include "base/Utilities.h"
#include "records/SNaviNodeData.h"

CNaviTreeModel::CNaviTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<CNaviTreeItem>())
{
}

// Defined here because the header only declares CNaviTreeItem, and the unique_ptr needs the full
// type to delete the root.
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
    // A top-level node reports no parent, which is how Qt expects the root level to look; an index
    // for the root itself would add a level to the view.
    if (!parentItem || parentItem == m_root.get())
        return QModelIndex();
    return createIndex(parentItem->row(), 0, parentItem);
}

int CNaviTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children.
    if (parent.column() > 0)
        return 0;
    return itemOrRoot(parent)->childCount();
}

int CNaviTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QString CNaviTreeModel::imageUrl(const CNaviTreeItem* item) const
{
    const SNaviNodeData* node = item->getData();
    if (!node || node->image.isEmpty())
        return QString();
    if (item->depth() == 1)
        return QStringLiteral("qrc:///res/navi/") + node->image + QStringLiteral(".png");
    if (item->depth() != 2)
        return QString();
    // A person's avatar under the configuration folder; the revision makes a
    // new URL after each Auto Sort run, so QML never shows a cached picture.
    return toFileUrl(CAppSettings::configPath() + node->image) + QStringLiteral("?") +
           QString::number(m_avatarRevision);
}

QVariant CNaviTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const CNaviTreeItem* item = itemFromIndex(index);
    const SNaviNodeData* node = item->getData();
    const QString flags = node ? node->flags : QString();
    switch (role) {
    // A node "Trips" at depth 2 with the flag "canDelete", no image and 3 photos gives
    // "Trips|2|canDelete||3".
    case NameRole:
        // Kept for older readers: name, depth, flags, image key, count.
        return QStringLiteral("%1|%2|%3|%4|%5")
            .arg(item->data(index.column()).toString())
            .arg(item->depth())
            .arg(flags)
            .arg(node ? node->image : QString())
            .arg(node ? node->images.size() : 0);
    case NodeNameRole: return node ? node->name : QString();
    case DepthRole: return item->depth();
    case FlagsRole: return flags;
    case ImageUrlRole: return imageUrl(item);
    case CountRole: return node ? node->images.size() : 0;
    // Persons are renamed by their avatar key, tags by their flags.
    case CanRenameRole:
        return flags.contains(QLatin1String("avatar")) || (node && node->image.contains(QLatin1String("avatar")));
    case CanDeleteRole: return flags.contains(QLatin1String("canDelete"));
    case IsTagRole: return flags.contains(QLatin1String("$Tag$"));
    case CanAddTagRole: return node && node->name.contains(QLatin1String("Customized"));
    default: return QVariant();
    }
}

Qt::ItemFlags CNaviTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

QHash<int, QByteArray> CNaviTreeModel::roleNames() const
{
    return {{NameRole, "name_role"},         {LengthRole, "length_role"},       {NodeNameRole, "node_name"},
            {DepthRole, "node_depth"},       {FlagsRole, "node_flags"},         {ImageUrlRole, "node_image"},
            {CountRole, "node_count"},       {CanRenameRole, "node_can_rename"}, {CanDeleteRole, "node_can_delete"},
            {IsTagRole, "node_is_tag"},      {CanAddTagRole, "node_can_add_tag"}};
}

namespace {

// Compares whole names, case included, and returns the first match; a child without a payload is
// passed over.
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

// Walks down the path and creates what is missing. Each node created gets the same image and
// flags, while a node that exists keeps its own, so a parent with an icon of its own has to be
// added before its children. With "A" present, "A/B" creates only "B".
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
    // An empty path gives the same invalid index as a path not found; callers can't tell the two
    // apart.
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

QModelIndex CNaviTreeModel::indexFromItem(const CNaviTreeItem* item) const
{
    // Only an item that still hangs in this tree has an index.
    if (!item || item == m_root.get())
        return QModelIndex();
    // Climbs to the root and checks at each link that the parent still holds this node at its
    // recorded row. A detached branch ends at a null parent and gets no index. The item is read
    // here, so it must not have been deleted.
    for (const CNaviTreeItem* link = item; link != m_root.get(); link = link->parentItem())
        if (!link->parentItem() || link->parentItem()->child(link->row()) != link)
            return QModelIndex();
    return createIndex(item->row(), 0, const_cast<CNaviTreeItem*>(item));
}

QModelIndex CNaviTreeModel::childIndex(const QModelIndex& parent, const QString& name) const
{
    // Another model's index may carry any pointer, and itemOrRoot() would cast it to an item
    // unchecked.
    if (parent.isValid() && parent.model() != this)
        return QModelIndex();
    // A name not found comes back as null, which indexFromItem() turns into an invalid index.
    return indexFromItem(childNamed(itemOrRoot(parent), name));
}

void CNaviTreeModel::updateNode(const QModelIndex& index)
{
    // An empty role list tells the views that any role may have changed.
    emit dataChanged(index, index, QVector<int>());
}
