/*
 * Holds the files of one date group as owned pointers and serves them to a view by role. Edits
 * from the view and the select-all call change the selection through one helper, which updates the
 * selected count and signals the difference in files and bytes under the group's index. A listener
 * can therefore keep totals over several groups without rescanning them.
 */
#include "deviceimport/ItemInfoModel.h"

#include "deviceimport/DeviceImportLog.h"

#include <QDebug>

#include <memory>

ItemInfoModel::ItemInfoModel(int parentIndex, QObject* parent)
    : QAbstractListModel(parent)
    , m_parentIndex(parentIndex)
    , m_roles{{SelectedRole, "selected_role"}, {IsImportedRole, "is_imported_role"}, {IdRole, "id_role"},
              {NameRole, "name_role"},         {DtimeRole, "dtime_role"},             {PathRole, "path_role"}}
{
}

ItemInfoModel::~ItemInfoModel()
{
    qCDebug(lcDeviceImport) << __LINE__ << "~ItemInfoModel";
    qDeleteAll(m_items);
}

int ItemInfoModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_items.size();
}

QVariant ItemInfoModel::data(const QModelIndex& index, int role) const
{
    // An invalid index has row -1, for which item() returns null.
    const ImportData* p = item(index.row());
    if (!p || index.column() != 0)
        return {};
    switch (role) {
    case SelectedRole: return p->selected;
    case IsImportedRole: return p->isImported;
    case IdRole: return p->id;
    case NameRole: return p->name;
    case PathRole: return p->path;
    // DtimeRole ends here as well: it has a role name but yields no value.
    default: return {};
    }
}

bool ItemInfoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (index.row() < 0 || index.row() >= m_items.size())
        return false;
    ImportData* p = m_items.at(index.row());
    qCDebug(lcDeviceImport) << __LINE__ << "setData" << p->name << role;
    switch (role) {
    case SelectedRole: setSelected(p, value.toBool()); break;
    case IsImportedRole: p->isImported = value.toBool(); break;
    case NameRole: p->name = value.toString(); break;
    case PathRole: p->path = value.toString(); break;
    // The id cannot be edited: IdRole stores nothing, yet the change is still announced and true
    // returned.
    default: break;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags ItemInfoModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsEditable;
}

QHash<int, QByteArray> ItemInfoModel::roleNames() const
{
    return m_roles;
}

bool ItemInfoModel::insert(int index, ImportData* p)
{
    // An index equal to the size is allowed and adds at the end. On false the pointer still
    // belongs to the caller.
    if (!p || index < 0 || index > m_items.size())
        return false;
    beginInsertRows(QModelIndex(), index, index);
    m_items.insert(index, p);
    endInsertRows();
    return true;
}

bool ItemInfoModel::append(ImportData* p)
{
    // New rows go to the top.
    return insert(0, p);
}

bool ItemInfoModel::append(const QString& id, const QString& name, const QString& path, int size)
{
    // The smart pointer keeps the new item until the list has accepted it, so a refused insert
    // frees it; release() then leaves the model as sole owner.
    auto p = std::make_unique<ImportData>();
    p->id = id;
    p->name = name;
    p->path = path;
    p->size = size;
    if (!append(p.get()))
        return false;
    p.release();
    // ImportData starts out selected, so a new file raises both totals.
    ++m_count;
    ++m_selectedCount;
    return true;
}

bool ItemInfoModel::remove(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    beginRemoveRows(QModelIndex(), index, index);
    ImportData* p = m_items.takeAt(index);
    endRemoveRows();
    // Taken out, not freed: the caller owns it now.
    Q_UNUSED(p)
    return true;
}

bool ItemInfoModel::remove(ImportData* p)
{
    // An unknown pointer gives index -1, which the other overload refuses.
    return remove(m_items.indexOf(p));
}

void ItemInfoModel::clear()
{
    // The items are freed inside the reset, so views are told to drop their indexes before the
    // pointers go.
    beginResetModel();
    qDeleteAll(m_items);
    m_items.clear();
    m_selectedCount = 0;
    m_count = 0;
    endResetModel();
}

int ItemInfoModel::size() const
{
    return m_items.size();
}

bool ItemInfoModel::selectedAllItem(bool isSelected)
{
    // Items already in the wanted state are skipped: with one of three files selected, selecting
    // all sends two signals and the count goes from 1 to 3.
    for (ImportData* p : qAsConst(m_items))
        setSelected(p, isSelected);
    // One signal covers the whole range; an empty list has no first or last row to name.
    if (!m_items.isEmpty())
        emit dataChanged(index(0), index(m_items.size() - 1));
    return false;
}

QList<ImportData> ItemInfoModel::selectedItems() const
{
    QList<ImportData> out;
    for (const ImportData* p : m_items) {
        if (p->selected)
            out << *p;
    }
    return out;
}

const ImportData* ItemInfoModel::item(int row) const
{
    return row >= 0 && row < m_items.size() ? m_items.at(row) : nullptr;
}

// Only a real change moves the running totals, so "Selected N files" never
// drifts when an item is set to the state it already has.
bool ItemInfoModel::setSelected(ImportData* item, bool selected)
{
    if (item->selected == selected)
        return false;
    item->selected = selected;
    const int sign = selected ? 1 : -1;
    m_selectedCount += sign;
    // Sent after the count is updated, so a listener reads the new value. Deselecting a file of
    // 2000 bytes sends -1 and -2000.
    emit selectedStateChanged(m_parentIndex, sign, sign * item->size);
    return true;
}
