#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>

struct SFaceRect;

// The face boxes of the picture in the editor, one row per box. The boxes
// belong to the Auto Sort worker; this model only points at them.
class CFaceInfoModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles { XRole = Qt::UserRole + 1, YRole, WRole, HRole, NameRole };

    explicit CFaceInfoModel(QObject* parent = nullptr);
    ~CFaceInfoModel() override;

    void setFaces(const QList<SFaceRect*>& faces);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    SFaceRect* faceAt(int row) const;

    QHash<int, QByteArray> m_roles;
    QList<SFaceRect*> m_faces; // not owned
};
