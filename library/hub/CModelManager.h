#pragma once

#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CFaceProcess;
class CFilterModel;
class CNaviTreeItem;
class CNaviTreeModel;
class CPreviewDataModel;
struct SNaviNodeData;
class QQmlEngine;
struct SClassifyGroup;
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
    QModelIndex shownNode() const { return m_shownNode; }

    Q_INVOKABLE CNaviTreeModel* naviModel() const { return m_naviModel; }
    Q_INVOKABLE CPreviewDataModel* previewModel() const { return m_previewModel; }
    Q_INVOKABLE CFilterModel* filterModel() const { return m_filterModel; }
    Q_INVOKABLE void loadViewData(const QModelIndex& index);
    Q_INVOKABLE void removeSelected();
    Q_INVOKABLE void nextImg() { setImgIndex(m_imgIndex + 1); }
    Q_INVOKABLE void preImg() { setImgIndex(m_imgIndex - 1); }
    Q_INVOKABLE void removeCurrent();
    Q_INVOKABLE void openLocalPath(int index);
    Q_INVOKABLE int viewDataLenth() const;
    Q_INVOKABLE int selectedItemsCount() const;
    Q_INVOKABLE void setStars(int n);
    Q_INVOKABLE void selectAll(bool isSelected = true);
    Q_INVOKABLE QString configPath() const;
    Q_INVOKABLE void addRemark(const QString& remark);

    // Auto Sort and the collections of the navigation tree.
    CFaceProcess* faceProcessor() const { return m_faceProcess; }
    Q_INVOKABLE void classify(bool dealInBackground = true);
    Q_INVOKABLE void stopClassify();
    Q_INVOKABLE void clearFaceData();
    Q_INVOKABLE void addDroppedData(const QModelIndex& index);
    Q_INVOKABLE void addLike();
    Q_INVOKABLE void addLike(int index);
    Q_INVOKABLE void removeLike();
    Q_INVOKABLE void addTag(const QString& tag, int numCount);
    Q_INVOKABLE void renameTreeNodeName(const QModelIndex& index, const QString& newName);
    Q_INVOKABLE void deleteTreeNode(const QModelIndex& index);

public slots:
    // Grows the filter bar's format and camera lists as files are imported.
    void onFormatCamerainfo(const QString& format, const QString& camera);
    // Rebuilds "Face", "Date", "Place" and "Selection" from the finished Auto Sort.
    void doClassify();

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
    void initCollections();
    void likeItems(const QList<SImageModelData*>& items);
    bool replaceChildren(const QString& nodePath, const QList<SNaviNodeData*>& children);
    bool rebuildDates(const QList<SClassifyGroup*>& groups);
    bool addFeatured(const QList<SImageModelData*>& photos);
    void showAllIfShownNodeWent(bool wasShown);

    CNaviTreeModel* m_naviModel;
    CPreviewDataModel* m_previewModel;
    CFilterModel* m_filterModel;
    bool m_isLike = false;
    int m_imgIndex = -1;
    int m_imgDataIndex = -1;
    QString m_imgMem;
    QPersistentModelIndex m_shownNode;
    CFaceProcess* m_faceProcess = nullptr;
    QStringList m_noDrop;
    // Nodes taken out of the tree stay allocated until the hub goes, so an
    // index QML still holds never points at freed memory.
    std::vector<std::unique_ptr<CNaviTreeItem>> m_detachedNodes;
    void keepDetached(CNaviTreeItem* node);
};
