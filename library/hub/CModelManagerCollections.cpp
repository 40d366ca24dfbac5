// The hub's operations on the collections of the navigation tree: drops,
// favourites, tags, renaming and deleting nodes, and the classification
// nodes rebuilt after Auto Sort.

#include "hub/CModelManager.h"
#include "hub/HubLog.h"

#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceProcess.h"
#include "base/CGlobalValue.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SClassifyGroup.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"

#include <QDebug>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>

namespace {

// Changes the navigation tree and the photo lists its nodes hold, and keeps the view in step with
// both. Nodes are found by path or index in m_naviModel. Adding or removing them happens between
// that model's begin and end calls, and updateNode follows a change of a node's content. Auto Sort
// runs from classify to a worker, whose finished signal leads to doClassify, which turns the
// worker's groups into nodes. initCollections has to come first, because it creates the face
// process the sorting goes through. Nodes share pointers to the same photo records, so a flag set
// on a photo holds wherever it is listed.
const QString kFavorites = QStringLiteral("Favorites");
const QString kCustomized = QStringLiteral("Customized Sort");
const QString kFaceNode = QStringLiteral("Face");
const QString kDateNode = QStringLiteral("Date");
const QString kPlaceNode = QStringLiteral("Place");
const QString kSelectionNode = QStringLiteral("Selection");

// The record is allocated here and freed by nobody in this function, so each caller has to hand it
// to a node or delete it, as replaceChildren does when its target is missing.
SNaviNodeData* nodeData(const QString& name, const QString& image, const QString& flags,
                        const QList<SImageModelData*>& photos = {})
{
    return new SNaviNodeData{name, image, flags, photos};
}

// Announces nothing to the model: the caller must already have opened an insertion that covers the
// new row, or a row inside a subtree being inserted.
CNaviTreeItem* appendNode(CNaviTreeItem* parent, SNaviNodeData* data)
{
    auto* child = new CNaviTreeItem(parent);
    child->setData(data);
    parent->appendChild(child);
    return child;
}

// Appends the photos that list does not hold yet, in one pass over both.
void appendMissing(QList<SImageModelData*>& list, const QList<SImageModelData*>& photos)
{
    // Photos are compared by pointer. Each one added also enters the set, so repeats within photos
    // are caught too: a list of A, B given B, C, C ends as A, B, C, with the old order kept.
    QSet<SImageModelData*> held(list.cbegin(), list.cend());
    for (SImageModelData* item : photos)
        if (!held.contains(item)) {
            held.insert(item);
            list.append(item);
        }
}

} // namespace

void CModelManager::initCollections()
{
    m_faceProcess = new CFaceProcess(this);
    connect(m_faceProcess, &CFaceProcess::classifyFinished, this, &CModelManager::doClassify);
    // addDroppedData refuses a node whose name is in this list. The year nodes under Date have
    // changing names, so they are ruled out there by their position instead.
    m_noDrop = QStringList{QStringLiteral("Brevanta Gallery"), QStringLiteral("All"), kFaceNode, kPlaceNode,
                           kDateNode, kCustomized};
}

// Nodes taken out of the tree are held here instead of being deleted at once. deleteTreeNode reads
// the node behind whatever index it is given, which may be one already detached, so that node has
// to stay readable.
void CModelManager::keepDetached(CNaviTreeItem* node)
{
    if (node)
        m_detachedNodes.emplace_back(node);
}

// wasShown must be read before the removal: m_shownNode turns invalid once its row is gone, and
// only the change from valid to invalid means the view lost its node. If no node was shown before,
// nothing is loaded.
void CModelManager::showAllIfShownNodeWent(bool wasShown)
{
    if (wasShown && !m_shownNode.isValid())
        loadViewData(m_naviModel->indexFromPath(QStringLiteral("All")));
}

void CModelManager::classify(bool dealInBackground)
{
    CFaceDetectThread* worker = m_faceProcess->worker();
    const QList<SImageModelData*> photos = m_previewModel->allItems();
    // Nothing to sort, or a run already going: no busy cover that nobody would take down.
    if (worker->isRunning() || photos.isEmpty())
        return;
    CGlobalValue* global = CGlobalValue::instance();
    // The flag is true only for a background run; a run in the foreground opens the waiting dialog
    // instead. Both come after the checks above, so a refused call changes neither.
    global->setIsClassifying(dealInBackground);
    if (!dealInBackground)
        global->notifyOpenWaitingDialog();
    m_faceProcess->classify(photos);
    countClassify(dealInBackground);
}

void CModelManager::stopClassify()
{
    m_faceProcess->stop();
}

void CModelManager::clearFaceData()
{
    m_faceProcess->clearFaces();
}

void CModelManager::addDroppedData(const QModelIndex& index)
{
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    if (!node || !node->getData())
        return;
    SNaviNodeData* data = node->getData();
    if (m_noDrop.contains(data->name))
        return;
    // At depth 2 directly below Date are the years, which rebuildDates creates without photos of
    // their own. A month has a year as its parent, so it passes this test and takes the drop.
    const CNaviTreeItem* parent = node->parentItem();
    if (node->depth() == 2 && parent && parent->getData() && parent->getData()->name == kDateNode)
        return;
    // The photos the user sees selected, not those the filter bar hides.
    appendMissing(data->images, m_previewModel->getShowSelectedList());
    m_naviModel->updateNode(index);
}

// Shared by both addLike overloads. The flags are set before the Favorites node is looked up, so
// the photos count as liked even when that node is missing.
void CModelManager::likeItems(const QList<SImageModelData*>& items)
{
    if (items.isEmpty())
        return;
    m_previewModel->setLikeOf(items, true);
    for (SImageModelData* item : items)
        item->like = true;
    setIsLike(true);
    const QModelIndex favorites = m_naviModel->indexFromPath(kFavorites);
    CNaviTreeItem* node = m_naviModel->itemFromIndex(favorites);
    if (!node || !node->getData())
        return;
    node->getData()->images.append(items);
    m_naviModel->updateNode(favorites);
    // The preview gains rows only while it shows Favorites; in any other node the photos are
    // already listed where they belong.
    if (!m_shownNode.isValid() || QModelIndex(m_shownNode) != favorites)
        return;
    // Each new favourite goes to the front, the last one first.
    QList<SImageModelData*> front;
    front.reserve(items.size());
    // Items A, B, C become C, B, A here and go in front of the rows as one block.
    std::copy(items.crbegin(), items.crend(), std::back_inserter(front));
    m_previewModel->prependList(front);
}

void CModelManager::addLike()
{
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    if (item)
        likeItems({item});
}

// The number passed is not read; it only tells this overload for the selection from the one for
// the current photo.
void CModelManager::addLike(int)
{
    // The photos shown selected that are no favourites yet, in one pass.
    QList<SImageModelData*> fresh;
    for (SImageModelData* item : m_previewModel->getShowSelectedList())
        if (!item->like)
            fresh.append(item);
    likeItems(fresh);
}

void CModelManager::removeLike()
{
    SImageModelData* item = m_previewModel->itemAt(m_imgDataIndex);
    if (!item)
        return;
    item->like = false;
    // Done before the photo is taken out of the rows below, while m_imgDataIndex still points at
    // it.
    m_previewModel->setData(m_previewModel->index(m_imgDataIndex), false, CPreviewDataModel::LikeRole);
    setIsLike(false);
    const QModelIndex favorites = m_naviModel->indexFromPath(kFavorites);
    CNaviTreeItem* node = m_naviModel->itemFromIndex(favorites);
    if (!node || !node->getData())
        return;
    node->getData()->images.removeOne(item);
    m_naviModel->updateNode(favorites);
    if (!m_shownNode.isValid() || QModelIndex(m_shownNode) != favorites)
        return;
    // When row 3 is removed, the photo that followed moves up to row 3. The current index keeps
    // its number but now means another photo, so it is set again.
    const int row = m_previewModel->remove(item);
    if (row >= 0 && m_imgIndex == row)
        setImgIndex(row);
}

// With numCount at -1 the tag node is only found or created. Any other value also tags the photos
// shown selected; the value itself is not used as a count.
void CModelManager::addTag(const QString& tag, int numCount)
{
    const QModelIndex customized = m_naviModel->indexFromPath(kCustomized);
    CNaviTreeItem* parent = m_naviModel->itemFromIndex(customized);
    if (!parent || tag.isEmpty())
        return;
    // Looked up by name among the tags, so "2024/Trip" finds its own node again.
    QModelIndex tagIndex = m_naviModel->childIndex(customized, tag);
    if (!tagIndex.isValid()) {
        // The new tag goes last: with three tags present it gets row 3, and the same row gives its
        // index once the insertion is closed.
        const int row = parent->childCount();
        m_naviModel->beginInsert(customized, row, row);
        appendNode(parent, nodeData(tag, QString(), QStringLiteral("$canDelete$ $avatar$ $Tag$")));
        m_naviModel->endInsert();
        tagIndex = m_naviModel->index(row, 0, customized);
    }
    SNaviNodeData* data = m_naviModel->itemFromIndex(tagIndex)->getData();
    if (numCount != -1) {
        // The photos shown selected: one the filter bar hides is never tagged.
        const QList<SImageModelData*> chosen = m_previewModel->getShowSelectedList();
        m_previewModel->setTagOf(chosen, tag);
        appendMissing(data->images, chosen);
    }
    m_naviModel->updateNode(customized);
    m_naviModel->updateNode(tagIndex);
}

void CModelManager::renameTreeNodeName(const QModelIndex& index, const QString& newName)
{
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    if (!node || !node->getData())
        return;
    // Tags are looked up by name, so after this a call of addTag with the old name creates a new
    // node.
    node->getData()->name = newName;
    m_naviModel->updateNode(index);
}

void CModelManager::deleteTreeNode(const QModelIndex& index)
{
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    // A node already taken out of the tree has no parent: nothing to do.
    if (!node || !node->getData() || !node->parentItem() || node->parentItem()->child(node->row()) != node)
        return;
    const bool wasShown = m_shownNode.isValid();
    const QModelIndex parent = index.parent();
    // The row is asked of the node, which the check above has just confirmed to stand at that
    // place under its parent.
    const int row = node->row();
    m_naviModel->beginRemove(parent, row, row);
    keepDetached(node->parentItem()->removeChild(row));
    m_naviModel->endRemove();
    if (parent.isValid())
        m_naviModel->updateNode(parent);
    showAllIfShownNodeWent(wasShown);
}

// Takes over the records in children: they end up in nodes, or are deleted here if the path finds
// no node. An empty list just clears the node, which is how rebuildDates uses it. False means only
// that the node was not found.
bool CModelManager::replaceChildren(const QString& nodePath, const QList<SNaviNodeData*>& children)
{
    const QModelIndex index = m_naviModel->indexFromPath(nodePath);
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    if (!node) {
        qDeleteAll(children);
        return false;
    }
    detachChildren(index, node);
    if (!children.isEmpty()) {
        // The old children are gone by now, so the new rows start at 0. Without the check for an
        // empty list the range would run from 0 to -1, which is no valid insertion.
        m_naviModel->beginInsert(index, 0, children.size() - 1);
        for (SNaviNodeData* data : children)
            appendNode(node, data);
        m_naviModel->endInsert();
    }
    m_naviModel->updateNode(index);
    return true;
}

void CModelManager::detachChildren(const QModelIndex& index, CNaviTreeItem* node)
{
    if (node->childCount() == 0)
        return;
    m_naviModel->beginRemove(index, 0, node->childCount() - 1);
    // The whole range was announced above, so the loop must empty the node completely. Each
    // removal moves the rest up, which is why row 0 is taken every time.
    while (node->childCount() > 0)
        keepDetached(node->removeChild(0));
    m_naviModel->endRemove();
}

// Builds two levels from the group names: the first four characters give the year, the first seven
// the month. A group named 2024-05 becomes the node 2024-05 under 2024. Years keep the order in
// which the groups first mention them.
bool CModelManager::rebuildDates(const QList<SClassifyGroup*>& groups)
{
    const QModelIndex index = m_naviModel->indexFromPath(kDateNode);
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    if (!node)
        return false;
    if (!replaceChildren(kDateNode, {}))
        return false;
    QStringList years;
    for (const SClassifyGroup* group : groups)
        if (!years.contains(group->name.left(4)))
            years.append(group->name.left(4));
    if (years.isEmpty())
        return true;
    // Each year is built with its months inside the one announced insertion,
    // so a view that reads a year sees its children from the start.
    m_naviModel->beginInsert(index, 0, years.size() - 1);
    QHash<QString, CNaviTreeItem*> yearNodes;
    for (const QString& year : qAsConst(years))
        yearNodes.insert(year, appendNode(node, nodeData(year, QString(), QString())));
    // Every group's year was collected in the first loop, so this lookup always finds a node.
    for (const SClassifyGroup* group : groups)
        appendNode(yearNodes.value(group->name.left(4)),
                   nodeData(group->name.left(7), QString(), QStringLiteral("canDelete"), group->items));
    m_naviModel->endInsert();
    m_naviModel->updateNode(index);
    return true;
}

bool CModelManager::addFeatured(const QList<SImageModelData*>& photos)
{
    const QModelIndex index = m_naviModel->indexFromPath(kSelectionNode);
    CNaviTreeItem* node = m_naviModel->itemFromIndex(index);
    if (!node || !node->getData())
        return false;
    detachChildren(index, node);
    // Selection collects the featured photos of every run, each once: sorting
    // the same photos again must not list them again.
    appendMissing(node->getData()->images, photos);
    m_naviModel->updateNode(index);
    return true;
}

void CModelManager::doClassify()
{
    CFaceDetectThread* worker = m_faceProcess ? m_faceProcess->worker() : nullptr;
    if (!worker)
        return;
    qCDebug(lcHub) << "add [menu]...";
    // Read once before the first block, since any of the rebuilds below may remove the node being
    // shown.
    const bool wasShown = m_shownNode.isValid();
    const QList<QList<SImageModelData*>> faces = worker->faceGroups();
    const QList<SClassifyGroup*> dates = worker->dateGroups();
    const QList<SClassifyGroup*> places = worker->addrGroups();
    const QList<SClassifyGroup*> featured = worker->featGroups();

    // A kind of group that came back empty is skipped, so the nodes from an earlier run stay in
    // place rather than being cleared.
    if (!faces.isEmpty()) {
        qCDebug(lcHub) << "----add [face] menu  -- start";
        QList<SNaviNodeData*> people;
        // Labels count from 1 and avatar files from 0: the first face group is "Name 1" with
        // /avatar/0.jpg.
        for (int i = 0; i < faces.size(); ++i)
            people.append(nodeData(QStringLiteral("Name %1").arg(i + 1), QStringLiteral("/avatar/%1.jpg").arg(i),
                                   QStringLiteral("canDelete"), faces.at(i)));
        // The avatar files were rewritten by this run.
        m_naviModel->avatarsChanged();
        if (!replaceChildren(kFaceNode, people))
            return showAllIfShownNodeWent(wasShown);
        qCDebug(lcHub) << "----add [face] menu  -- end";
    }
    if (!dates.isEmpty()) {
        qCDebug(lcHub) << "----add [date] menu  -- start";
        if (!rebuildDates(dates))
            return showAllIfShownNodeWent(wasShown);
        qCDebug(lcHub) << "----add [data] menu  -- end";
    }
    if (!places.isEmpty()) {
        qCDebug(lcHub) << "----add [addr] menu  -- start";
        QList<SNaviNodeData*> nodes;
        for (const SClassifyGroup* group : places) {
            // The worker only named the places; the photos learn them here, on the GUI thread.
            for (SImageModelData* item : group->items)
                if (item->info)
                    item->info->exif->place = group->name;
            nodes.append(nodeData(group->name, QString(), QStringLiteral("canDelete"), group->items));
        }
        if (!replaceChildren(kPlaceNode, nodes))
            return showAllIfShownNodeWent(wasShown);
        qCDebug(lcHub) << "----add [addr] menu  -- end";
    }
    if (!featured.isEmpty()) {
        qCDebug(lcHub) << "----add [featureList] menu  -- start-->" << featured.size();
        if (!addFeatured(featured.first()->items))
            return showAllIfShownNodeWent(wasShown);
        qCDebug(lcHub) << "----add [featureList] menu  -- end";
    }
    // The blocks above read the groups through the worker's own pointers, so its results may be
    // cleared only after the last of them.
    worker->clearResults();
    showAllIfShownNodeWent(wasShown);
}
