/*
 * Moves photos from the chosen navigation node into the preview model and keeps one of them
 * current. loadViewData fills the preview, setImgIndex bounds the wanted position, and showPhoto
 * then updates the indices, the selection and the editor. The current photo has two numbers:
 * m_imgIndex is its position among the photos shown, m_imgDataIndex its row in the preview model,
 * and getShowlistindex turns the first into the second. Removals change the node's own list first
 * and then reload the preview from it.
 */
#include "hub/CModelManager.h"

#include "autosort/CFaceInfoModel.h"
#include "autosort/CFaceProcess.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/Utilities.h"
#include "hub/CFilterModel.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"
#include "thumbnails/CThumbnailCache.h"

#include <QQmlContext>
#include <QSet>
#include <QQmlEngine>

namespace {

// dropFromShownNode() recognises the library's node by this same name, so the two uses must stay
// equal.
const QString kAllNode = QStringLiteral("All");

bool isView(const char* name)
{
    return CGlobalValue::instance()->currentView() == QLatin1String(name);
}

} // namespace

CModelManager::CModelManager(QObject* parent)
    : QObject(parent)
    , m_naviModel(new CNaviTreeModel(this))
    , m_previewModel(new CPreviewDataModel(this))
    , m_filterModel(new CFilterModel(this))
{
    // The models have to exist by now, as initNaviRoots() already adds to one of them.
    initSlideshow();
    initExport();
    initNaviRoots();
    initCollections();
    initEditor();
    initPreviewVideo();
}

// The models are child objects that go in ~QObject, and the detached nodes are a member; both
// outlast this body, which is why the delete stands here.
CModelManager::~CModelManager()
{
    // Auto Sort stops and is joined before the models and nodes it feeds go.
    delete m_faceProcess;
}

void CModelManager::initNaviRoots()
{
    m_naviModel->addNode(QStringLiteral("Brevanta Gallery"), QStringLiteral("brevanta gallery"), QString());
    m_naviModel->addNode(QStringLiteral("Favorites"), QStringLiteral("favorites"), QString());
    m_naviModel->addNode(kAllNode, QStringLiteral("all"), QString());
    m_naviModel->addNode(QStringLiteral("Face"), QStringLiteral("face"), QString());
    m_naviModel->addNode(QStringLiteral("Place"), QStringLiteral("place"), QString());
    m_naviModel->addNode(QStringLiteral("Date"), QStringLiteral("date"), QString());
    m_naviModel->addNode(QStringLiteral("Selection"), QStringLiteral("selection"), QString());
    m_naviModel->addNode(QStringLiteral("Customized Sort"), QString(), QStringLiteral("$Tag$"));
}

void CModelManager::registerQml(QQmlEngine* engine)
{
    registerSlideshowQml(engine);
    registerPreviewVideoQml(engine);
    const QString reason = QStringLiteral("Cannot create");
    // QML may name these types but not create them; it gets the instances through ModelMgr.
    qmlRegisterUncreatableType<CNaviTreeModel>("com.olmiro.model", 1, 0, "NaviModel", reason);
    qmlRegisterUncreatableType<CPreviewDataModel>("com.olmiro.model", 1, 0, "PreviewModel", reason);
    qmlRegisterUncreatableType<CFilterModel>("com.olmiro.model", 1, 0, "FilterModel", reason);
    qmlRegisterUncreatableType<CModelManager>("com.olmiro.model", 1, 0, "ModelManager", reason);
    engine->rootContext()->setContextProperty(QStringLiteral("ModelMgr"), this);
    registerEditorQml(engine);
    // Needs m_faceProcess to be set already, since it is used without a null check.
    engine->rootContext()->setContextProperty(QStringLiteral("FaceModel"), m_faceProcess->faceModel());
    registerExportQml(engine);
}

void CModelManager::onFormatCamerainfo(const QString& format, const QString& camera)
{
    m_filterModel->addFormat(format);
    m_filterModel->addCamera(camera);
}

void CModelManager::setImgDataIndex(int index)
{
    // Signals even for an equal number, because after a reload the same row can hold another
    // photo.
    m_imgDataIndex = index;
    emit imgDateIndexChanged();
}

void CModelManager::setIsLike(bool value)
{
    m_isLike = value;
    emit isLikeChanged();
}

void CModelManager::setImgMem(const QString& value)
{
    m_imgMem = value;
    emit imgMemChanged();
}

void CModelManager::appendViewData(const QModelIndex& node, const QList<SImageModelData*>& items)
{
    // Two invalid indexes compare equal, so without the first test an invalid node would match
    // when none is shown.
    if (!node.isValid() || node != QModelIndex(m_shownNode))
        return;
    const int before = m_previewModel->rowCount();
    m_previewModel->appendList(items);
    // Only the batch that fills an empty preview makes a photo current; later ones leave the
    // user's place alone.
    if (before == 0 && (isView("Edit") || isView("Slideshow")))
        setImgIndex(0);
}

void CModelManager::loadViewData(const QModelIndex& requested)
{
    // A copy: requested may be a reference into m_shownNode itself.
    const QModelIndex index = requested;
    const CNaviTreeItem* item = m_naviModel->itemFromIndex(index);
    if (!item || !item->getData())
        return;
    countNavigation(index);
    m_shownNode = index;
    const QList<SImageModelData*>& photos = item->getData()->images;
    m_previewModel->setSource(photos);
    // These two views start at the first photo on each load, while others choose one only when
    // none is current.
    if (isView("Edit") || isView("Slideshow"))
        setImgIndex(photos.isEmpty() ? -1 : 0);
    else if (!photos.isEmpty() && m_imgIndex == -1)
        setImgIndex(0);
    emit modelDataChange();
}

void CModelManager::setImgIndex(int index)
{
    // Comes before the bounding, which would otherwise turn the page positions -1 and row count
    // into ordinary photos.
    if (isView("Slideshow") && showSlideshowPage(index))
        return;
    // Bounded by the photos the view shows, which a filter may make fewer
    // than the node holds.
    const int last = m_previewModel->showlength() - 1;
    // With five photos shown, 7 becomes 4 and -1 becomes 0. With none, last is -1 and so is row,
    // meaning no photo.
    const int row = qBound(-1, index < 0 ? 0 : index, last);
    // A press on the photo the editor already has only selects it: loading
    // it again would throw away its edit.
    const int dataIndex = m_previewModel->getShowlistindex(row);
    SImageModelData* item = row >= 0 ? m_previewModel->itemAt(dataIndex) : nullptr;
    // The position alone is not enough: after a removal or a filter change the same row may hold a
    // different photo, which does have to be loaded.
    if (row == m_imgIndex && item && item == m_loadItem) {
        setImgDataIndex(dataIndex);
        m_previewModel->setCurrentIndex(dataIndex);
        m_previewModel->selectOnly(dataIndex);
        return;
    }
    showPhoto(row);
}

void CModelManager::showCurrentAmongShown()
{
    // A filter set in the grid may have hidden the current photo, or moved
    // it: the editor's counter and steps go by the photos shown.
    for (int position = 0; position < m_previewModel->showlength(); ++position)
        if (m_previewModel->getShowlistindex(position) == m_imgDataIndex) {
            // If the current photo had position 7 and a filter leaves it third among those shown,
            // position is 2 and the index follows.
            if (position != m_imgIndex)
                setImgIndex(position);
            return;
        }
    setImgIndex(0);
}

void CModelManager::showPhoto(int index)
{
    m_imgIndex = index;
    setImgDataIndex(m_previewModel->getShowlistindex(index));
    m_previewModel->setCurrentIndex(m_imgDataIndex);
    // Sent once both indices and the model's current row agree, so a slot reading them back finds
    // one photo.
    emit imgIndexChanged();

    // With nothing to show, the editor view gets an empty picture path and the selection stays as
    // it is.
    if (isView("Edit") && (index < 0 || index >= m_previewModel->showlength())) {
        setImgMem(QString());
        return;
    }
    SImageModelData* current = m_previewModel->itemAt(m_imgDataIndex);
    if (!current)
        return;
    // Only the current photo stays selected, in one pass.
    m_previewModel->selectOnly(m_imgDataIndex);
    clearFaceData();
    if (isView("Edit"))
        m_previewModel->getExifInfo();
    if (isView("Slideshow"))
        showSlideTitle(current);
    loadEditorPhoto(current);
}

CNaviTreeItem* CModelManager::shownItem() const
{
    // The persistent index turns invalid when its node leaves the tree, so callers get null then,
    // as they do for a node without data.
    CNaviTreeItem* item = m_naviModel->itemFromIndex(m_shownNode);
    return item && item->getData() ? item : nullptr;
}

void CModelManager::dropFromShownNode(const QList<SImageModelData*>& items)
{
    CNaviTreeItem* node = shownItem();
    if (!node || items.isEmpty())
        return;
    SNaviNodeData* data = node->getData();
    // The depth matters because a node further down could carry the same name.
    const bool inAll = data->name == kAllNode && node->depth() == 1;
    const QSet<SImageModelData*> gone(items.cbegin(), items.cend());
    // One pass over the node's photos, however many go.
    QList<SImageModelData*> kept;
    kept.reserve(data->images.size());
    for (SImageModelData* item : qAsConst(data->images))
        if (!gone.contains(item))
            kept.append(item);
    // Only the pointers leave this node's list; the photo records are not deleted here.
    data->images = kept;
    // The photos leave the library: their thumbnails go too.
    if (inAll)
        for (const SImageModelData* item : gone)
            if (item->info)
                CThumbnailCache::instance().removeThumbnail(item->info->basic->path);
    m_naviModel->updateNode(m_shownNode);
}

void CModelManager::removeSelected()
{
    if (!shownItem())
        return;
    // Only what the user sees selected: a photo the filter bar hides keeps
    // its place even when it was selected before it was hidden. The preview
    // is rebuilt from the node in one reset.
    dropFromShownNode(m_previewModel->getShowSelectedList());
    // The preview still lists the removed photos until it is loaded again from the node.
    loadViewData(m_shownNode);
}

void CModelManager::removeCurrent()
{
    if (!shownItem())
        return;
    SImageModelData* current = m_previewModel->itemAt(m_imgDataIndex);
    if (!current) {
        setImgMem(QString());
        return;
    }
    dropFromShownNode({current});
    // Read before the reload, which can set m_imgIndex back to 0.
    const int previous = m_imgIndex;
    loadViewData(m_shownNode);
    const int rows = m_previewModel->rowCount();
    if (rows == 0) {
        setImgMem(QString());
        return;
    }
    // With no filter and five photos, removing position 2 keeps 2, where the next photo has moved
    // up; removing position 4 leaves four rows, so the step goes back to 3.
    setImgIndex(previous == rows ? previous - 1 : previous);
}

void CModelManager::openLocalPath(int index)
{
    // Takes a row of the model, not a position among the photos shown.
    const SImageModelData* item = m_previewModel->itemAt(index);
    if (item && item->info)
        showInExplorer(item->info->basic->path);
}

int CModelManager::viewDataLenth() const
{
    return m_previewModel->rowCount();
}

int CModelManager::selectedItemsCount() const
{
    return m_previewModel->selectedItems().size();
}

void CModelManager::setStars(int n)
{
    // Without a current photo the index is -1 and the rating is dropped.
    if (m_previewModel->isValid(m_imgDataIndex))
        m_previewModel->setData(m_previewModel->index(m_imgDataIndex), n, CPreviewDataModel::SelfRatingRole);
}

void CModelManager::selectAll(bool isSelected)
{
    m_previewModel->selectAllRows(isSelected);
}

QString CModelManager::configPath() const
{
    return CAppSettings::configPath();
}

void CModelManager::addRemark(const QString& remark)
{
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    // Written straight into the photo's record, with no signal from here.
    if (item && item->info)
        item->info->basic->remark = remark;
}
