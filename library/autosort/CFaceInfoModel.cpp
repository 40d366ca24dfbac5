/*
 * Shows face boxes to a view under named roles and edits them in place. setFaces() empties the
 * model before inserting the new rows, and clear() drops the pointers without deleting the boxes,
 * so the owner must have it called before freeing them. faceAt() turns a row out of range into
 * null, which data() and setData() check.
 */
#include "autosort/CFaceInfoModel.h"

#include "records/SFaceRect.h"

CFaceInfoModel::CFaceInfoModel(QObject* parent)
    : QAbstractListModel(parent)
{
    m_roles[XRole] = "x_role";
    m_roles[YRole] = "y_role";
    m_roles[WRole] = "w_role";
    m_roles[HRole] = "h_role";
    m_roles[NameRole] = "name_role";
}

CFaceInfoModel::~CFaceInfoModel()
{
    clear();
}

void CFaceInfoModel::setFaces(const QList<SFaceRect*>& faces)
{
    clear();
    // For no faces the insert range would be 0 to -1, which beginInsertRows() does not accept.
    if (faces.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, faces.size() - 1);
    m_faces = faces;
    endInsertRows();
}

void CFaceInfoModel::clear()
{
    beginResetModel();
    m_faces.clear();
    endResetModel();
}

int CFaceInfoModel::rowCount(const QModelIndex& parent) const
{
    // A list: no row has children.
    if (parent.isValid())
        return 0;
    return m_faces.size();
}

int CFaceInfoModel::columnCount(const QModelIndex&) const
{
    // One column per role, five in all; data() goes by the role and pays no heed to the column.
    return m_roles.size();
}

SFaceRect* CFaceInfoModel::faceAt(int row) const
{
    return m_faces.value(row, nullptr);
}

QVariant CFaceInfoModel::data(const QModelIndex& index, int role) const
{
    const SFaceRect* face = faceAt(index.row());
    if (!face)
        return QVariant();
    switch (role) {
    case XRole: return face->x;
    case YRole: return face->y;
    case WRole: return face->w;
    case HRole: return face->h;
    case NameRole: return face->name;
    default: return QVariant();
    }
}

bool CFaceInfoModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    SFaceRect* face = faceAt(index.row());
    if (!face)
        return false;
    switch (role) {
    case XRole: face->x = value.toInt(); break;
    case YRole: face->y = value.toInt(); break;
    case WRole: face->w = value.toInt(); break;
    case HRole: face->h = value.toInt(); break;
    case NameRole: face->name = value.toString(); break;
    default: break;
    }
    // An empty role list tells views that each role may have changed.
    emit dataChanged(index, index, QVector<int>());
    return true;
}

QHash<int, QByteArray> CFaceInfoModel::roleNames() const
{
    return m_roles;
}
