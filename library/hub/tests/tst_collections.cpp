// The hub's collection operations: drops, favourites, tags, renaming and
// deleting nodes, and the shown node when its node goes.

#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceProcess.h"
#include "base/CGlobalValue.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SNaviNodeData.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// Drives a fresh CModelManager in each test or data row and checks three views of one change: the
// photo list of a tree node, the rows of the preview model and the signals a view would receive.
// The usual path is fill, which loads photos into All and shows it, then select, then a hub call,
// then photosOf. Selection works on the rows on display, so a node has to be shown before its rows
// are selected. The photo fixture and the CGlobalValue singleton outlive a single test, whereas
// the hub and its tree do not.
class TestCollections : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;

    // Hands the photos to the All node first and loads the view afterwards, so that preview row i
    // is photos.at(i). The tests rely on this match when they select by row and compare by
    // pointer.
    QList<SImageModelData*> fill(CModelManager& hub, const QStringList& names)
    {
        CNaviTreeItem* all = hub.naviModel()->itemFromPath(QStringLiteral("All"));
        all->getData()->images = m_photos.addMany(names);
        show(hub, QStringLiteral("All"));
        return all->getData()->images;
    }

    static void show(CModelManager& hub, const QString& path)
    {
        hub.loadViewData(hub.naviModel()->indexFromPath(path));
    }

    // A path that finds no node gives an empty list, just as an empty node does. A test that
    // expects emptiness therefore does not prove that the node exists.
    static QList<SImageModelData*> photosOf(const CModelManager& hub, const QString& path)
    {
        const CNaviTreeItem* node = hub.naviModel()->itemFromPath(path);
        return node && node->getData() ? node->getData()->images : QList<SImageModelData*>{};
    }

    // Clears the old selection first, because setSelected changes one row and leaves the others
    // alone. The numbers are model rows, not positions in the show list.
    static void select(CModelManager& hub, const QList<int>& rows)
    {
        hub.selectAll(false);
        for (int row : rows)
            hub.previewModel()->setSelected(row, true);
    }

    // A child of parentPath, as doClassify or addTag would make it.
    static void addChild(CModelManager& hub, const QString& parentPath, const QString& name, const QString& flags)
    {
        CNaviTreeModel* model = hub.naviModel();
        const QModelIndex parent = model->indexFromPath(parentPath);
        CNaviTreeItem* item = model->itemFromIndex(parent);
        // First and last are both the present child count, which announces one row at the end: 0
        // to 0 for a childless parent, 2 to 2 after two children. The count must be read before
        // appendChild changes it.
        model->beginInsert(parent, item->childCount(), item->childCount());
        auto* child = new CNaviTreeItem(item);
        // The node gets its data before endInsert, since views may read the new row as soon as the
        // insertion is announced.
        child->setData(new SNaviNodeData{name, QString(), flags, {}});
        item->appendChild(child);
        model->endInsert();
    }

private slots:
    // QtTest runs this before each test function and each data row, so the singleton's current
    // view does not depend on what ran before.
    void init() { CGlobalValue::instance()->setCurrentView(QStringLiteral("View")); }

    // Refused targets are the top nodes All, Face, Date and Customized Sort, and the year, which
    // is added without flags. The month, person and place carry canDelete and accept, as do the
    // tag, Favorites and Selection.
    void drops_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("All") << "All" << false;
        QTest::newRow("Face") << "Face" << false;
        QTest::newRow("Date") << "Date" << false;
        QTest::newRow("year") << "Date/2021" << false;
        QTest::newRow("Customized Sort") << "Customized Sort" << false;
        QTest::newRow("month") << "Date/2021/2021-03" << true;
        QTest::newRow("person") << "Face/Name 1" << true;
        QTest::newRow("place") << "Place/Lyon" << true;
        QTest::newRow("Favorites") << "Favorites" << true;
        QTest::newRow("Selection") << "Selection" << true;
        QTest::newRow("tag") << "Customized Sort/trip" << true;
    }

    void drops()
    {
        QFETCH(QString, target);
        QFETCH(bool, accepted);
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c"});
        // The year comes before its month, because addChild finds the parent by path and
        // "Date/2021" has to resolve by then.
        addChild(hub, "Date", "2021", QString());
        addChild(hub, "Date/2021", "2021-03", "canDelete");
        addChild(hub, "Face", "Name 1", "canDelete");
        addChild(hub, "Place", "Lyon", "canDelete");
        hub.addTag("trip", -1);
        select(hub, {0, 2});
        // All already holds three photos, so a refused drop is recognised by an unchanged size,
        // not by an empty list.
        const int before = photosOf(hub, target).size();
        hub.addDroppedData(hub.naviModel()->indexFromPath(target));
        hub.addDroppedData(hub.naviModel()->indexFromPath(target)); // each photo once
        const QList<SImageModelData*> after = photosOf(hub, target);
        if (!accepted) {
            QCOMPARE(after.size(), before);
            return;
        }
        // Compares pointers and order: rows 0 and 2 were dropped twice, yet the list holds two
        // entries, not four.
        QCOMPARE(after, (QList<SImageModelData*>{photos.at(0), photos.at(2)}));
        QVERIFY(!photos.at(0)->like); // dropping on Favorites does not like
    }

    void likes()
    {
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c"});
        hub.setImgIndex(1);
        // Without an argument addLike acts on the current photo, and each call appends an entry,
        // so two calls list photo 1 twice.
        hub.addLike();
        hub.addLike();
        QCOMPARE(photosOf(hub, "Favorites"), (QList<SImageModelData*>{photos.at(1), photos.at(1)}));
        QVERIFY(photos.at(1)->like && hub.isLike());
        select(hub, {0, 1, 2});
        // Photo 1 is already liked, so only 0 and 2 are appended, giving 1, 1, 0, 2. The selection
        // decides which photos are taken; the number passed matches no count of them.
        hub.addLike(12345);
        QCOMPARE(photosOf(hub, "Favorites"),
                 (QList<SImageModelData*>{photos.at(1), photos.at(1), photos.at(0), photos.at(2)}));
        hub.setImgIndex(1);
        // Takes out one entry per call: 1, 1, 0, 2 becomes 1, 0, 2, and the like flag of photo 1
        // is cleared.
        hub.removeLike();
        QCOMPARE(photosOf(hub, "Favorites"), (QList<SImageModelData*>{photos.at(1), photos.at(0), photos.at(2)}));
        QVERIFY(!photos.at(1)->like && !hub.isLike());
    }

    void likeWhileFavoritesShown()
    {
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b"});
        hub.setImgIndex(0);
        hub.addLike();
        show(hub, "Favorites");
        QCOMPARE(hub.previewModel()->rowCount(), 1);
        // The index now counts rows of Favorites, not of All. Removing the like must reach both
        // the node's list and the rows on display.
        hub.setImgIndex(0);
        hub.removeLike();
        QCOMPARE(hub.previewModel()->rowCount(), 0);
        QVERIFY(photosOf(hub, "Favorites").isEmpty());
    }

    void tags()
    {
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c"});
        CNaviTreeModel* model = hub.naviModel();
        QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
        // With -1 the node is created but no photo is put in it or tagged, as the empty image list
        // and empty exif tag below confirm.
        hub.addTag("trip", -1);
        QCOMPARE(inserted.count(), 1);
        // This pointer is read again after the later addTag calls, which works because they reuse
        // the node instead of replacing it.
        const CNaviTreeItem* tag = model->itemFromPath("Customized Sort/trip");
        QVERIFY(tag);
        QCOMPARE(tag->getData()->flags, QString("$canDelete$ $avatar$ $Tag$"));
        QVERIFY(tag->getData()->images.isEmpty());
        QVERIFY(photos.at(0)->info->exif->tag.isEmpty());

        select(hub, {0, 2});
        // Both selected photos are tagged although the number passed is 1. The repeated call must
        // not list them a second time.
        hub.addTag("trip", 1);
        hub.addTag("trip", 1);
        QCOMPARE(inserted.count(), 1); // the node is reused
        QCOMPARE(tag->getData()->images, (QList<SImageModelData*>{photos.at(0), photos.at(2)}));
        QCOMPARE(hub.previewModel()->data(hub.previewModel()->index(0), CPreviewDataModel::TagRole).toString(),
                 QString("trip"));

        hub.addTag(QString(), 1); // nothing to name a node by
        QCOMPARE(inserted.count(), 1);
    }

    void renameAndDelete()
    {
        CModelManager hub;
        fill(hub, {"a"});
        CNaviTreeModel* model = hub.naviModel();
        for (const char* name : {"Name 1", "Name 2", "Name 3"})
            addChild(hub, "Face", name, "canDelete");
        hub.renameTreeNodeName(model->indexFromPath("Face/Name 2"), "Ada");
        QVERIFY(!model->indexFromPath("Face/Name 2").isValid());
        QVERIFY(model->indexFromPath("Face/Ada").isValid());
        hub.renameTreeNodeName(QModelIndex(), "nobody"); // no node: nothing

        QSignalSpy removed(model, &QAbstractItemModel::rowsAboutToBeRemoved);
        hub.deleteTreeNode(model->indexFromPath("Face/Name 1"));
        // The index is looked up afresh by path, because deleting Name 1 moved Ada from row 1 to
        // row 0.
        hub.deleteTreeNode(model->indexFromPath("Face/Ada"));
        QCOMPARE(removed.count(), 2);
        const CNaviTreeItem* face = model->itemFromPath("Face");
        QCOMPARE(face->childCount(), 1);
        QCOMPARE(face->child(0)->getData()->name, QString("Name 3"));
        // Name 3 began at row 2 and two siblings before it went, so its row must have followed
        // down to 0.
        QCOMPARE(face->child(0)->row(), 0);
        hub.deleteTreeNode(QModelIndex());
        QCOMPARE(removed.count(), 2);
    }

    // The tree stays consistent for a view through every collection change,
    // and each year reaches a view with its months already inside.
    void treeStaysConsistentForAView()
    {
        CModelManager hub;
        CNaviTreeModel* model = hub.naviModel();
        // Attached before any change, so it checks the model's signals and structure during every
        // later step and reports a violation as a test failure.
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c"});
        // Gives 2021 two months, March and May, and 2020 one month, December.
        const QStringList dates{"2021-03-10", "2020-12-01", "2021-05-02"};
        for (int i = 0; i < photos.size(); ++i)
            photos.at(i)->info->exif->date = dates.at(i);
        const QModelIndex date = model->indexFromPath("Date");
        QList<int> monthsWhenAnnounced;
        // Counts the months at the moment a year is announced. A year inserted empty and filled
        // later would record 0 here. Insertions under other parents, such as the months or the tag
        // node, are ignored.
        connect(model, &QAbstractItemModel::rowsInserted, this, [&](const QModelIndex& parent, int first, int last) {
            if (parent != date)
                return;
            for (int row = first; row <= last; ++row)
                monthsWhenAnnounced << model->rowCount(model->index(row, 0, parent));
        });
        CGlobalValue* global = CGlobalValue::instance();
        global->setFace(false);
        global->setAddr(false);
        global->setDate(true);
        global->setFeat(false);
        CFaceDetectThread::setPacing(false);
        for (int run = 0; run < 2; ++run) { // the second run replaces the first
            // Created before classify starts so that the signal cannot be missed, and anew in each
            // run so that it counts only that run.
            QSignalSpy finished(hub.faceProcessor(), &CFaceProcess::classifyFinished);
            hub.classify(true);
            QVERIFY(finished.wait(30000));
        }
        // Each run announces 2021 with two months and 2020 with one, hence 2, 1 twice over.
        QCOMPARE(monthsWhenAnnounced, (QList<int>{2, 1, 2, 1}));
        QCOMPARE(photosOf(hub, "Date/2021/2021-05"), QList<SImageModelData*>{photos.at(2)});

        select(hub, {0, 1});
        // The slash belongs to the tag name but also separates path levels, so the node is fetched
        // by row instead of by path. One child after two calls shows that the name was neither
        // split nor duplicated.
        hub.addTag("2024/Trip", 2);
        hub.addTag("2024/Trip", 2);
        const QModelIndex customized = model->indexFromPath("Customized Sort");
        QCOMPARE(model->rowCount(customized), 1);
        const QModelIndex trip = model->index(0, 0, customized);
        QCOMPARE(model->itemFromIndex(trip)->getData()->images, (QList<SImageModelData*>{photos.at(0), photos.at(1)}));
        select(hub, {2});
        hub.addDroppedData(trip);
        QCOMPARE(model->data(trip, CNaviTreeModel::CountRole).toInt(), 3);
        hub.renameTreeNodeName(trip, "Rock | Pop");
        QCOMPARE(model->data(trip, CNaviTreeModel::NodeNameRole).toString(), QString("Rock | Pop"));
        hub.deleteTreeNode(model->index(0, 0, model->index(0, 0, date)));
        // The index is still good here, because the deletion just before happened under Date and
        // moved no row of Customized Sort.
        hub.deleteTreeNode(trip);
        QCOMPARE(model->rowCount(customized), 0);
    }

    // Tagging and liking take the photos shown selected: one the filter bar
    // hides stays untouched although it is selected.
    void taggingAndLikingTakeTheShownSelection()
    {
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c"});
        hub.selectAll(true);
        // Set after selectAll, so "b" stays selected while hidden. Position 0 now shows row 2 and
        // position 1 shows row 0.
        hub.previewModel()->setShowlist({2, 0}); // "b" is hidden
        hub.addTag("trip", 2);
        hub.addLike(5201314);
        QCOMPARE(photos.at(1)->info->exif->tag, QString());
        QVERIFY(!photos.at(1)->like);
        QCOMPARE(photos.at(0)->info->exif->tag, QString("trip"));
        QVERIFY(photos.at(0)->like && photos.at(2)->like);
        // Both nodes receive the photos in shown order, 2 then 0, not in row order.
        QCOMPARE(photosOf(hub, "Customized Sort/trip"), (QList<SImageModelData*>{photos.at(2), photos.at(0)}));
        QCOMPARE(photosOf(hub, "Favorites"), (QList<SImageModelData*>{photos.at(2), photos.at(0)}));
    }

    // Select all, tag, like and remove each touch the rows once and announce
    // once: one change signal for neighbouring rows, one reset for a removal.
    void bulkOperationsAnnounceOnce()
    {
        CModelManager hub;
        CPreviewDataModel* preview = hub.previewModel();
        QAbstractItemModelTester tester(preview, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<SImageModelData*> photos = fill(hub, {"a", "b", "c", "d", "e", "f"});
        // The spies start after fill, so the signals from loading the view are not counted.
        QSignalSpy changed(preview, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(preview, &QAbstractItemModel::modelReset);
        QSignalSpy removed(preview, &QAbstractItemModel::rowsRemoved);
        hub.selectAll(true);
        QCOMPARE(changed.count(), 1);
        hub.addTag("trip", 6);
        QCOMPARE(changed.count(), 2);
        hub.addLike(0);
        QCOMPARE(changed.count(), 3);
        hub.setImgIndex(3); // only the current photo stays selected: rows 0-2 and 4-5 change
        QCOMPARE(changed.count(), 5);
        QCOMPARE(preview->selectedItems(), QList<SImageModelData*>{photos.at(3)});
        hub.selectAll(false);
        // Rows 1, 2 and 4 form two separate runs, which row by row removal would announce more
        // than once; a single reset covers them all.
        for (int row : {1, 2, 4})
            preview->setSelected(row, true);
        changed.clear();
        hub.removeSelected();
        QCOMPARE(reset.count(), 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(preview->allItems(), (QList<SImageModelData*>{photos.at(0), photos.at(3), photos.at(5)}));
        QCOMPARE(photosOf(hub, "All"), preview->allItems());
        // Photo 5 moved from row 5 to row 2, and its stored index must have been renumbered with
        // it.
        QCOMPARE(preview->data(preview->index(2), CPreviewDataModel::DataIndexRole).toInt(), 2);

        // The model's own bulk removal keeps the shown order of what stays.
        preview->setShowlist({2, 1, 0});
        // The show list stood for photos 5, 3, 0. With row 1 gone, photo 5 drops from row 2 to row
        // 1, so the list has to become 1, 0 to keep showing 5 before 0.
        QCOMPARE(preview->removeItems({photos.at(3)}), 1);
        QCOMPARE(preview->getShowAllList(), (QList<SImageModelData*>{photos.at(5), photos.at(0)}));
        QCOMPARE(reset.count(), 2);
    }

    void deletingTheShownNodeShowsAll()
    {
        CModelManager hub;
        const QList<SImageModelData*> photos = fill(hub, {"a", "b"});
        select(hub, {1});
        hub.addTag("trip", 1);
        show(hub, "Customized Sort/trip");
        QCOMPARE(hub.previewModel()->rowCount(), 1);
        // A plain QModelIndex is not updated by the model, so after the deletion it still refers
        // to the removed node.
        const QModelIndex stale = hub.naviModel()->indexFromPath("Customized Sort/trip");
        hub.deleteTreeNode(stale);
        QCOMPARE(QModelIndex(hub.shownNode()), hub.naviModel()->indexFromPath("All"));
        QCOMPARE(hub.previewModel()->rowCount(), 2);
        // Later calls with the index QML kept change nothing and touch no freed memory.
        hub.removeSelected();
        hub.deleteTreeNode(stale);
        hub.renameTreeNodeName(stale, "x");
        // One photo is left because removeSelected took out "b", which was still selected; the two
        // calls with the old index altered nothing further.
        QCOMPARE(photosOf(hub, "All").size(), 1);
    }
};

// The moc file is included below because a Q_OBJECT class defined in a .cpp file needs its
// generated code in the same translation unit.
BREVANTA_TEST_MAIN(TestCollections)
#include "tst_collections.moc"
