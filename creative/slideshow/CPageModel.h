#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

struct SPageText;

// The text lines of the opener or ending page shown, edited in place by QML.
// The lines belong to the hub's copy of the page; the hub clears the model
// before it drops that page.
class CPageModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Roles {
        TextRole = Qt::UserRole + 1,
        FamilyRole,
        ColorRole,
        FontSizeRole,
        OpacityRole,
        BoldRole,
        ItalicRole,
        UnderlineRole,
        XRole,
        YRole,
        // Read only: the line's animation kind, which decides what (x, y)
        // anchors (its left top, or its bottom centre).
        MotionRole,
    };

    explicit CPageModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

    void setPicPath(const QString& path) { m_picPath = path; }
    QString picPath() const { return m_picPath; }
    void clear();
    void setTexts(const QList<SPageText*>& lines);

private:
    SPageText* lineAt(const QModelIndex& index) const;

    QString m_picPath;
    QList<SPageText*> m_texts; // not owned
};
