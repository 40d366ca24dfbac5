/*
 * Exercises the hub's handling of the shown node: which photo is current, which are selected, and
 * what removing or appending does to the view, the node's own list and the thumbnail cache. Most
 * tests put fixture photos into the "All" node through fill, act on the hub, then read the outcome
 * back from the preview model or the navigation tree. The current view name is process-wide state
 * that init resets before each test, and tests of stepping through single photos change it to
 * "Edit" before they fill the hub.
 */
#include "base/CGlobalValue.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SNaviNodeData.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"
#include "thumbnails/CThumbnailCache.h"

#include <QSignalSpy>

class TestModelManager : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;

    // A hub whose "All" node holds the given photos, shown.
    void fill(CModelManager& hub, const QStringList& names)
    {
        CNaviTreeItem* all = hub.naviModel()->itemFromPath(QStringLiteral("All"));
        // The node gets its photos before it is loaded, so the view receives them in one go and
        // modelDataChange fires once.
        all->getData()->images = m_photos.addMany(names);
        hub.loadViewData(hub.naviModel()->indexFromPath(QStringLiteral("All")));
    }

    static QString currentName(const CModelManager& hub)
    {
        // With no current photo imgDataIndex is -1 and there is no item to read, hence the empty
        // name.
        const SImageModelData* item = hub.previewModel()->itemAt(hub.imgDataIndex());
        return item ? item->info->basic->name : QString();
    }

private slots:
    // QtTest runs this before each test function and each data row, so an "Edit" left by one test
    // does not reach the next.
    void init() { CGlobalValue::instance()->setCurrentView(QStringLiteral("View")); }

    void showingANodeSelectsTheFirstPhoto()
    {
        CModelManager hub;
        QSignalSpy changed(&hub, &CModelManager::modelDataChange);
        fill(hub, {"a", "b", "c"});
        QCOMPARE(changed.count(), 1);
        QCOMPARE(hub.viewDataLenth(), 3);
        QCOMPARE(hub.imgIndex(), 0);
        QCOMPARE(currentName(hub), QStringLiteral("a"));
        // Loading a node selects its first photo by itself; tests that need another selection must
        // clear this one first.
        QCOMPARE(hub.selectedItemsCount(), 1);
    }

    void currentPhotoIsClamped_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<QString>("expected");
        // Three photos occupy rows 0 to 2, so a request for 5 ends on row 2 and one for -3 on row
        // 0.
        QTest::newRow("past the end") << 5 << "c";
        QTest::newRow("before the start") << -3 << "a";
        QTest::newRow("middle") << 1 << "b";
    }

    void currentPhotoIsClamped()
    {
        QFETCH(int, request);
        QFETCH(QString, expected);
        CModelManager hub;
        CGlobalValue::instance()->setCurrentView(QStringLiteral("Edit"));
        fill(hub, {"a", "b", "c"});
        hub.setImgIndex(request);
        QCOMPARE(currentName(hub), expected);
    }

    void emptyNodeHasNoCurrentPhoto()
    {
        CModelManager hub;
        CGlobalValue::instance()->setCurrentView(QStringLiteral("Edit"));
        fill(hub, {});
        // There is no row to clamp to here, so the index stays -1 and no picture address is given.
        hub.setImgIndex(-3);
        QCOMPARE(hub.imgDataIndex(), -1);
        QCOMPARE(hub.imgMem(), QString());
    }

    void removeCurrentMovesToNeighbour()
    {
        CModelManager hub;
        CGlobalValue::instance()->setCurrentView(QStringLiteral("Edit"));
        fill(hub, {"a", "b", "c"});
        hub.setImgIndex(2);
        // Removing the last row steps back: "c" at row 2 gives way to "b" at row 1, then "a" at
        // row 0, then nothing.
        hub.removeCurrent();
        QCOMPARE(hub.viewDataLenth(), 2);
        QCOMPARE(currentName(hub), QStringLiteral("b"));
        hub.removeCurrent();
        QCOMPARE(currentName(hub), QStringLiteral("a"));
        hub.removeCurrent();
        QCOMPARE(hub.viewDataLenth(), 0);
        QCOMPARE(hub.imgMem(), QString());
    }

    void removingFromAllDropsThumbnails()
    {
        CModelManager hub;
        fill(hub, {"x1", "x2", "x3"});
        QImage thumb(170, 96, QImage::Format_RGB32);
        // The cache is keyed by full path, so these keys have to equal the paths the fixture gives
        // its photos. Only their presence is checked later, so the image needs no content.
        for (const char* name : {"x1", "x2", "x3"})
            CThumbnailCache::instance().addThumbnail(QStringLiteral("/photos/") + name, thumb);
        hub.selectAll(false);
        hub.previewModel()->setSelected(0, true);
        hub.previewModel()->setSelected(2, true);
        hub.removeSelected();
        QCOMPARE(hub.viewDataLenth(), 1);
        // Removal from "All" shortens the node's own list as well as the view.
        QCOMPARE(hub.naviModel()->itemFromPath(QStringLiteral("All"))->getData()->images.size(), 1);
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral("/photos/x1")));
        QVERIFY(CThumbnailCache::instance().contains(QStringLiteral("/photos/x2")));
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral("/photos/x3")));
    }

    void removeSelectedKeepsHiddenPhotos()
    {
        CModelManager hub;
        fill(hub, {"shown", "hidden", "other"});
        hub.selectAll(true);
        // The filter bar shows rows 0 and 2 only.
        hub.previewModel()->setShowlist({0, 2});
        // The row counts in the whole list, not among the shown photos: 2 is "other", although
        // just two rows are visible. That leaves "shown" as the one photo both visible and
        // selected, so it alone is removed.
        hub.previewModel()->setSelected(2, false);
        hub.removeSelected();
        QStringList left;
        for (const SImageModelData* item : hub.naviModel()->itemFromPath(QStringLiteral("All"))->getData()->images)
            left << item->info->basic->name;
        QCOMPARE(left, (QStringList{"hidden", "other"}));
    }

    void appendViewDataOnlyForTheShownNode()
    {
        CModelManager hub;
        fill(hub, {"a"});
        const QModelIndex all = hub.naviModel()->indexFromPath(QStringLiteral("All"));
        // "Face" is not the node on display, so its photo must not enter the view; the two for
        // "All" then raise the count from 1 to 3.
        hub.appendViewData(hub.naviModel()->indexFromPath(QStringLiteral("Face")), m_photos.addMany({"f"}));
        QCOMPARE(hub.viewDataLenth(), 1);
        hub.appendViewData(all, m_photos.addMany({"b", "c"}));
        QCOMPARE(hub.viewDataLenth(), 3);
    }

    void remarkAndStarsNeedACurrentPhoto()
    {
        CModelManager hub;
        // Nothing is loaded yet, so both calls have no photo to act on and must simply return.
        // After fill "a" is current and takes the same calls.
        hub.addRemark(QStringLiteral("nothing"));
        hub.setStars(4);
        fill(hub, {"a"});
        hub.addRemark(QStringLiteral("holiday"));
        hub.setStars(4);
        const SImageModelData* item = hub.previewModel()->itemAt(0);
        QCOMPARE(item->info->basic->remark, QStringLiteral("holiday"));
        QCOMPARE(item->info->exif->rating, 4);
    }
};

BREVANTA_TEST_MAIN(TestModelManager)
#include "tst_modelmanager.moc"
