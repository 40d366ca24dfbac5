#pragma once

#include "slideshow/CTitleLine.h"
#include "records/SPageText.h"

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QString>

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
        // Read only: where the video draws the finished line (a QRect in the
        // design space) and its glyphs there, drawn by the composer's own
        // renderer (a QImage), so the canvas shows each line as the video does.
        BoxRole,
        PictureRole,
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
    // The line drawn as the video draws it, drawn again only when it changed.
    const CTitleLine::SPicture& drawn(const SPageText* line) const;

    struct SDrawn
    {
        SPageText line; // what it was drawn from
        CTitleLine::SPicture picture;
    };
    mutable QHash<const SPageText*, SDrawn> m_drawn;

    QString m_picPath;
    QList<SPageText*> m_texts; // not owned
};
