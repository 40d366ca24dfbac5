/*
 * Gives QML four notifying properties and a set of invokable calls over three models. The getters
 * return plain members, while stepping and direct writes of the photo index share one path,
 * setImgIndex(). Nodes are passed in as QModelIndex values, and the shown one is kept as a
 * persistent index so that it stays on its row while the tree changes around it.
 */
#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>

class CFilterModel;
class CNaviTreeItem;
class CNaviTreeModel;
class CPreviewDataModel;
class QQmlEngine;
struct SImageModelData;

// The one object through which the browsing pages reach the library: owns the
// models, remembers the node shown and the current photo.
class CModelManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int imgIndex READ imgIndex WRITE setImgIndex NOTIFY imgIndexChanged)
    Q_PROPERTY(int imgDataIndex READ imgDataIndex WRITE setImgDataIndex NOTIFY imgDateIndexChanged)
    Q_PROPERTY(bool isLike READ isLike WRITE setIsLike NOTIFY isLikeChanged)
    Q_PROPERTY(QString imgMem READ imgMem WRITE setImgMem NOTIFY imgMemChanged)

public:
    explicit CModelManager(QObject* parent = nullptr);
    ~CModelManager() override;

    void registerQml(QQmlEngine* engine);

    int imgIndex() const { return m_imgIndex; }
    void setImgIndex(int index);
    int imgDataIndex() const { return m_imgDataIndex; }
    void setImgDataIndex(int index);
    bool isLike() const { return m_isLike; }
    void setIsLike(bool value);
    QString imgMem() const { return m_imgMem; }
    void setImgMem(const QString& value);

    // Appends freshly imported photos to the preview when node is the one shown.
    void appendViewData(const QModelIndex& node, const QList<SImageModelData*>& items);
    // Hands out a plain index, which is good only until the tree changes next; it is invalid when
    // no node is held.
    QModelIndex shownNode() const { return m_shownNode; }

    // The QML engine takes ownership of a parentless QObject that an invokable method returns, so
    // the three models need a parent or explicit C++ ownership.
    Q_INVOKABLE CNaviTreeModel* naviModel() const { return m_naviModel; }
    Q_INVOKABLE CPreviewDataModel* previewModel() const { return m_previewModel; }
    Q_INVOKABLE CFilterModel* filterModel() const { return m_filterModel; }
    Q_INVOKABLE void loadViewData(const QModelIndex& index);
    Q_INVOKABLE void removeSelected();
    // The sum is not range-checked here: from the initial -1 it asks for 0, and on the last photo
    // for one past the end.
    Q_INVOKABLE void nextImg() { setImgIndex(m_imgIndex + 1); }
    // At index 0 this passes -1, the value m_imgIndex starts with.
    Q_INVOKABLE void preImg() { setImgIndex(m_imgIndex - 1); }
    Q_INVOKABLE void removeCurrent();
    Q_INVOKABLE void openLocalPath(int index);
    Q_INVOKABLE int viewDataLenth() const;
    Q_INVOKABLE int selectedItemsCount() const;
    Q_INVOKABLE void setStars(int n);
    Q_INVOKABLE void selectAll(bool isSelected = true);
    Q_INVOKABLE QString configPath() const;
    Q_INVOKABLE void addRemark(const QString& remark);

public slots:
    // Grows the filter bar's format and camera lists as files are imported.
    void onFormatCamerainfo(const QString& format, const QString& camera);

signals:
    void imgIndexChanged();
    void imgDateIndexChanged();
    void isLikeChanged();
    void imgMemChanged();
    void modelDataChange();

private:
    void initNaviRoots();
    void showPhoto(int index);
    CNaviTreeItem* shownItem() const;
    void dropFromShownNode(const QList<SImageModelData*>& items);

    CNaviTreeModel* m_naviModel;
    CPreviewDataModel* m_previewModel;
    CFilterModel* m_filterModel;
    bool m_isLike = false;
    int m_imgIndex = -1;
    int m_imgDataIndex = -1;
    QString m_imgMem;
    // Follows its row when others are inserted or removed, and turns invalid when that row goes or
    // the model is reset.
    QPersistentModelIndex m_shownNode;
};
