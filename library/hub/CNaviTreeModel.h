#pragma once

#include <QAbstractItemModel>

#include <memory>

class CNaviTreeItem;

// The navigation tree of the main window: collections of photos, each a node
// with a name, an icon or avatar and a list of photos.
class CNaviTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Roles { NameRole = Qt::UserRole + 1, LengthRole };

    explicit CNaviTreeModel(QObject* parent = nullptr);
    ~CNaviTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Builds nodes along path before any view exists (no insertion announced).
    void addNode(const QString& path, const QString& image, const QString& flags);
    QModelIndex indexFromPath(const QString& path) const;
    CNaviTreeItem* itemFromIndex(const QModelIndex& index) const;
    CNaviTreeItem* itemFromPath(const QString& path) const;
    CNaviTreeItem* rootItem() const { return m_root.get(); }
    void updateNode(const QModelIndex& index);

    void beginInsert(const QModelIndex& parent, int first, int last) { beginInsertRows(parent, first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(const QModelIndex& parent, int first, int last) { beginRemoveRows(parent, first, last); }
    void endRemove() { endRemoveRows(); }

private:
    CNaviTreeItem* itemOrRoot(const QModelIndex& index) const;

    std::unique_ptr<CNaviTreeItem> m_root;
};
