/*
 * Keeps a tree node's links in step: appending a child sets its parent, row and depth together,
 * and detaching one renumbers the siblings left behind, because CNaviTreeModel builds its indexes
 * from the stored row.
 */
#include "hub/CNaviTreeItem.h"

#include "records/SNaviNodeData.h"

CNaviTreeItem::CNaviTreeItem(CNaviTreeItem* parent)
    : m_parent(parent)
{
}

CNaviTreeItem::~CNaviTreeItem()
{
    removeAllChildren();
}

void CNaviTreeItem::appendChild(CNaviTreeItem* child)
{
    if (!child)
        return;
    // The root has depth 0, so a top-level node gets 1 and its child 2, the two depths
    // CNaviTreeModel::imageUrl() tells apart.
    child->m_depth = m_depth + 1;
    child->m_parent = this;
    child->m_row = m_children.size();
    m_children.append(child);
}

CNaviTreeItem* CNaviTreeItem::child(int row) const
{
    return m_children.value(row, nullptr);
}

QVariant CNaviTreeItem::data(int column) const
{
    if (column == 0)
        return m_data ? QVariant(m_data->name) : QVariant();
    if (column == 1)
        return childCount();
    return QVariant();
}

void CNaviTreeItem::setData(SNaviNodeData* data)
{
    m_data.reset(data);
}

void CNaviTreeItem::removeAllChildren()
{
    qDeleteAll(m_children);
    m_children.clear();
}

CNaviTreeItem* CNaviTreeItem::removeChild(int row)
{
    if (row < 0 || row >= m_children.size())
        return nullptr;
    CNaviTreeItem* detached = m_children.takeAt(row);
    detached->m_parent = nullptr;
    // Taking row 1 of four moves the old rows 2 and 3 to 1 and 2.
    renumberChildren();
    return detached;
}

void CNaviTreeItem::renumberChildren()
{
    for (int row = 0; row < m_children.size(); ++row)
        m_children[row]->m_row = row;
}
