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
    // NameRole keeps the joined text for what still reads it; the roles after
    // LengthRole carry one field each, so a name may hold any character.
    enum Roles {
        NameRole = Qt::UserRole + 1,
        LengthRole,
        NodeNameRole,
        DepthRole,
        FlagsRole,
        ImageUrlRole,
        CountRole,
        CanRenameRole,
        CanDeleteRole,
        IsTagRole,
        CanAddTagRole,
    };
    Q_ENUM(Roles)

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
    // Lookups by item and by a child's name, for names that hold "/".
    QModelIndex indexFromItem(const CNaviTreeItem* item) const;
    QModelIndex childIndex(const QModelIndex& parent, const QString& name) const;
    // A person's avatar file was rewritten: its URL changes so QML reloads it.
    void avatarsChanged() { ++m_avatarRevision; }
    CNaviTreeItem* rootItem() const { return m_root.get(); }
    void updateNode(const QModelIndex& index);

    void beginInsert(const QModelIndex& parent, int first, int last) { beginInsertRows(parent, first, last); }
    void endInsert() { endInsertRows(); }
    void beginRemove(const QModelIndex& parent, int first, int last) { beginRemoveRows(parent, first, last); }
    void endRemove() { endRemoveRows(); }

private:
    CNaviTreeItem* itemOrRoot(const QModelIndex& index) const;

    QString imageUrl(const CNaviTreeItem* item) const;

    std::unique_ptr<CNaviTreeItem> m_root;
    int m_avatarRevision = 0;
};
