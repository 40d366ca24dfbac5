#pragma once

#include <QList>
#include <QVariant>

#include <memory>

struct SNaviNodeData;

// One node of the navigation tree. Owns its children and its payload; the
// invisible root has no payload.
class CNaviTreeItem
{
public:
    explicit CNaviTreeItem(CNaviTreeItem* parent = nullptr);
    ~CNaviTreeItem();
    CNaviTreeItem(const CNaviTreeItem&) = delete;
    CNaviTreeItem& operator=(const CNaviTreeItem&) = delete;

    // Takes ownership of child.
    void appendChild(CNaviTreeItem* child);
    CNaviTreeItem* child(int row) const;
    CNaviTreeItem* parentItem() const { return m_parent; }
    int childCount() const { return m_children.size(); }
    int row() const { return m_row; }
    int depth() const { return m_depth; }
    QVariant data(int column) const;

    // Takes ownership of data, replacing the payload it had.
    void setData(SNaviNodeData* data);
    SNaviNodeData* getData() const { return m_data.get(); }

    void removeAllChildren();
    // Detaches the child at row without deleting it; the caller owns it then.
    CNaviTreeItem* removeChild(int row);
    void renumberChildren();

private:
    CNaviTreeItem* m_parent;
    QList<CNaviTreeItem*> m_children; // owned
    std::unique_ptr<SNaviNodeData> m_data;
    int m_row = 0;
    int m_depth = 0;
};
