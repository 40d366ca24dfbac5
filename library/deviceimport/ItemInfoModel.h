/*
 * Declares the list model for one date group, which shows its files by role and reports selection
 * changes for totals kept elsewhere. Adding an item hands it to the model, which frees it on clear
 * or destruction, while removing one gives it back to the caller.
 */
#pragma once

#include "deviceimport/ImportData.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>

// The files of one date group of a device listing. Lives on the GUI thread.
class ItemInfoModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        SelectedRole = Qt::UserRole + 1, // 257
        // Skips 258: this role is 259 and the following ones run from 260 to 263.
        IsImportedRole = Qt::UserRole + 3,
        IdRole,
        NameRole,
        DtimeRole,
        PathRole,
    };

    explicit ItemInfoModel(int parentIndex, QObject* parent = nullptr);
    ~ItemInfoModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Takes ownership of p.
    bool insert(int index, ImportData* p);
    // Inserts at row 0, so the latest file is listed first.
    bool append(ImportData* p);
    Q_INVOKABLE bool append(const QString& id, const QString& name, const QString& path, int size);
    Q_INVOKABLE bool remove(int index);
    bool remove(ImportData* p);
    Q_INVOKABLE void clear();
    Q_INVOKABLE int size() const;
    Q_INVOKABLE bool selectedAllItem(bool isSelected);

    int parentIndex() const { return m_parentIndex; }
    int selectedCount() const { return m_selectedCount; }
    int count() const { return m_count; }
    // Copies of the selected items in row order, for the transfer thread.
    QList<ImportData> selectedItems() const;
    // Null when the row is out of range; otherwise the item still belongs to the model.
    const ImportData* item(int row) const;

signals:
    // Both changes are signed: +1 and the file's bytes on selection, the negatives on deselection.
    void selectedStateChanged(int parentIndex, int changeNum, int changeSize);

private:
    bool setSelected(ImportData* item, bool selected);

    int m_parentIndex;
    QList<ImportData*> m_items;
    QHash<int, QByteArray> m_roles;
    int m_selectedCount = 0;
    int m_count = 0;
};
