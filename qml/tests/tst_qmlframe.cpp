/*
 * Drives the QML user interface from C++ as a user would, with real mouse and key events on the
 * window, and checks the outcome in the C++ models or in properties of the QML objects. Except for
 * the console test, every test builds its own AppFrame, so no window, model or selection carries
 * over from one to the next. A test loads the main window or a probe page, puts photos into a
 * model or navigation node, finds items by objectName and then acts on them. The QTRY macros wait
 * where the interface catches up through the event loop, and plain comparisons follow where the
 * result is already there. Click points are worked out from fixed cell and row sizes, so a change
 * of layout in the QML must be carried over here.
 */
#include "AppFrame.h"
#include "CCompositionRoot.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "CFuncManager.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SNaviNodeData.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"
#include "thumbnails/CThumbnailCache.h"

#include <QDir>
#include <QMutex>
#include <QImage>
#include <QPainter>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using Frame = AppFrame;

// Items made by views (delegates) have a visual parent only, so the search
// walks the item tree rather than the object tree.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out)
{
    // The starting item is tested too, and a match does not end the descent, so nested items of
    // the same name are all gathered, parent before child.
    if (item->objectName() == name)
        out << item;
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}

// Gives the text of the visible items called name, from the top of the scene to the bottom. A null
// root, or one that is not a QQuickItem, gives an empty list, so a caller waiting for content
// keeps waiting instead of crashing.
QStringList texts(QObject* root, const char* name)
{
    QStringList out;
    QList<QQuickItem*> items;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        collect(item, QLatin1String(name), items);
    // The order of child items need not be their order on screen, hence the sort by scene
    // position. Items at the same height, such as cells in one grid row, come in no fixed order;
    // for grid cells the callers look at the size of the list and not at its order.
    std::sort(items.begin(), items.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    // isVisible() is also false when a parent is hidden, so items in a hidden view are left out.
    // An item without a text property still adds an empty string, which keeps the size of the list
    // equal to the number of visible items.
    for (QQuickItem* item : items)
        if (item->isVisible())
            out << item->property("text").toString();
    return out;
}

int selectedRows(const CPreviewDataModel* model)
{
    return model->selectedItems().size();
}

// QVERIFY returns from this helper and not from the test that called it. After a failed save the
// test is marked as failed but runs on without the picture.
void writePicture(const QString& path, const QColor& colour)
{
    QImage image(640, 480, QImage::Format_RGB32);
    image.fill(colour);
    QVERIFY(image.save(path, "JPG"));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestQmlFrame : public QObject
{
    Q_OBJECT

private slots:
    // Under the program's logging rules QML's console.log and console.debug
    // print nothing, while a console.warn still reaches the strict loader.
    void qmlConsoleIsOffButWarningsStay()
    {
        // The rules are set before the engine exists, so they already apply to what the probe
        // prints while it loads.
        CCompositionRoot::setLoggingRules();
        // The handler below has to convert to a plain function pointer and so cannot capture
        // anything; what it needs is static instead. The mutex is there because Qt may call a
        // message handler from any thread.
        static QMutex lock;
        static QStringList written;
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            {
                // The lock covers just the append and is released before the earlier handler runs.
                QMutexLocker locker(&lock);
                written << text;
            }
            if (previous)
                previous(type, context, text);
        });
        QStringList problems;
        {
            // The engine is destroyed at the end of this block, while the handler is still
            // installed, so messages from its teardown are recorded as well.
            QQmlApplicationEngine engine;
            problems = brevanta::test::loadQml(engine, QUrl::fromLocalFile(QFINDTESTDATA("ConsoleProbe.qml")));
        }
        // The old handler goes back before the first comparison. A failing QCOMPARE returns at
        // once and would otherwise leave this handler in place for the tests that follow.
        qInstallMessageHandler(previous);
        QMutexLocker locker(&lock);
        QCOMPARE(problems.filter("probe: warning line").size(), 1);
        // filter() matches substrings, so this also counts log and debug lines. One hit here
        // together with one hit above means the warning is the sole probe line that reached the
        // loader.
        QCOMPARE(problems.filter("probe:").size(), 1);
        QCOMPARE(written.filter("probe: log line").size(), 0);
        QCOMPARE(written.filter("probe: debug line").size(), 0);
        QCOMPARE(written.filter("probe: warning line").size(), 1);
    }

    // Qt Test calls this before the first test, wherever it stands in the class, so the identity
    // is set before any Frame is built.
    void initTestCase()
    {
        CCompositionRoot::setApplicationIdentity();
    }

    void mainWindowLoadsWithoutAnyWarning()
    {
        Frame frame;
        // loadMain() hands back the problems met while loading, and an empty list means none. The
        // other tests of the main window begin with the same check, so a QML warning stops them
        // before they act on a half-built window.
        QCOMPARE(frame.loadMain(), QStringList());
        QQuickWindow* window = frame.window();
        QVERIFY(window);
        QVERIFY(window->flags() & Qt::FramelessWindowHint);
        QCOMPARE(window->size(), QSize(1366, 768));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // An empty library: the view button is disabled, the start view shows.
        QCOMPARE(frame.find("viewButton")->property("enabled").toBool(), false);
        QCOMPARE(frame.find("gridLoader")->property("visible").toBool(), false);
        QVERIFY(frame.find("importPanel"));

        // The scan menu lists the places of a whole-drive scan each time it
        // opens, then a separator, "Scan All" and the line saying what it covers.
        QObject* scanMenu = frame.find("scanMenu");
        QVERIFY(QMetaObject::invokeMethod(scanMenu, "open"));
        // The menu may still be opening when invokeMethod returns, so its entries are counted once
        // it reports itself open.
        QTRY_VERIFY(scanMenu->property("opened").toBool());
        // The 3 stands for the separator, "Scan All" and the explaining line; with two drives the
        // menu has 2 + 3 = 5 entries.
        QCOMPARE(scanMenu->property("count").toInt(), frame.funcManager()->drivers().size() + 3);
        QVERIFY(QMetaObject::invokeMethod(scanMenu, "close"));
    }

    void componentLoadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        // Files outside the two folders read below are listed by hand, so a new one needs an entry
        // here to be tested.
        const QStringList files{
            "qml/dialog/CWaiting.qml", "qml/dialog/CMessageBox.qml", "qml/dialog/CFullscanTowDialog.qml",
            "qml/dialog/CImportDialog.qml", "qml/dialog/CImportfailDialog.qml", "qml/dialog/CPropertiesDoalog.qml",
            "qml/preview/CPreviewArea.qml", "qml/preview/CRecentArea.qml", "qml/preview/CIconviewArea.qml",
            "qml/preview/CTableviewArea.qml", "qml/preview/CBasicExifInfo.qml", "qml/preview/CBasicStars.qml",
            "qml/CNaviArea.qml", "qml/CTitleBar.qml", "qml/CToolBar.qml", "qml/instance/CDialogManager.qml"};
        for (const QString& file : files)
            QTest::newRow(qPrintable(file)) << file;
        // These folders are listed from the compiled-in resources, so a QML file added to one of
        // them gets its own row without a change here.
        for (const char* folder : {"basiccontrol", "component"})
            for (const QString& name : QDir(QStringLiteral(":/qml/%1").arg(folder)).entryList({"*.qml"}))
                QTest::newRow(qPrintable(QStringLiteral("%1/%2").arg(folder, name)))
                    << QStringLiteral("qml/%1/%2").arg(folder, name);
    }

    void componentLoadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        // Each component is made inside a window; a dialog is opened as well.
        frame.engine->rootContext()->setContextProperty(QStringLiteral("componentUnderTest"), file);
        // QFINDTESTDATA gives an empty string when the file is not found; checking it separately
        // tells a missing host page from a component that fails to load.
        const QString host = QFINDTESTDATA("ComponentHost.qml");
        QVERIFY(!host.isEmpty());
        // componentUnderTest has to be in the root context before this call, because the host page
        // is evaluated while it loads.
        QCOMPARE(brevanta::test::loadQml(*frame.engine, QUrl::fromLocalFile(host)), QStringList());
        // value(0) gives a null pointer when nothing was loaded, where at(0) would be out of
        // range.
        QObject* root = frame.engine->rootObjects().value(0);
        QVERIFY(root);
        // A null object converts to false, so a component that was never made fails here even if
        // no warning was printed.
        QVERIFY(root->property("made").value<QObject*>());
    }

    void navigationShowsTheTopLevelNodes()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* tree = frame.find("naviTree");
        QVERIFY(tree);
        // rowCount() without a parent counts the top level alone, which matches the eight titles
        // compared next.
        QCOMPARE(frame.hub()->naviModel()->rowCount(), 8);
        // The comparison covers the order from top to bottom as well, since texts() sorts by
        // height. With no photos the titles carry no count; after an import "All" reads "All (3)".
        QTRY_COMPARE(texts(tree, "naviTitle"),
                     (QStringList{"Brevanta Gallery", "Favorites", "All", "Face", "Place", "Date", "Selection",
                                  "Customized Sort"}));
    }

    void gridShowsTheRowsOfTheModel()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        LibraryFixture photos;
        // The model is filled while the start view still covers the grid, which is what makes the
        // count of 0 below meaningful.
        frame.hub()->previewModel()->setSource(photos.addMany({"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}));
        QObject* grid = frame.find("iconGrid");
        QVERIFY(grid);
        // Hidden behind the start view the grid holds no rows; shown, all of them.
        QCOMPARE(grid->property("count").toInt(), 0);
        QObject* preview = frame.find("previewArea");
        QVERIFY(QMetaObject::invokeMethod(preview, "showIconView"));
        QTRY_COMPARE(grid->property("count").toInt(), 5);
        QTRY_COMPARE(texts(grid, "iconCell").size(), 5);
        QVERIFY(frame.find("viewButton")->property("enabled").toBool());
        // The table shows the same rows.
        QVERIFY(QMetaObject::invokeMethod(preview, "showTableView"));
        QObject* table = nullptr;
        // The lookup is repeated on every try because the table may not exist until its view is
        // shown. The assignment inside the condition keeps the pointer for the lines after it.
        QTRY_VERIFY((table = frame.find("tableList")) != nullptr);
        QTRY_COMPARE(table->property("count").toInt(), 5);
    }

    void selectAllAndNoneReachEveryShownRow()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        LibraryFixture photos;
        QStringList names;
        for (int i = 0; i < 3000; ++i)
            names << QStringLiteral("p%1.jpg").arg(i);
        CPreviewDataModel* model = frame.hub()->previewModel();
        model->setSource(photos.addMany(names));
        QObject* preview = frame.find("previewArea");
        QVERIFY(QMetaObject::invokeMethod(preview, "showIconView"));
        QQuickItem* grid = frame.find<QQuickItem>("iconGrid");
        QTRY_COMPARE(grid->property("count").toInt(), 3000);
        // Far fewer cells exist than photos are shown.
        QTRY_VERIFY(!texts(grid, "iconCell").isEmpty());
        // The view makes cells for the part in sight and not for 3000 rows, so the selection
        // checks below cannot be met by touching cells; they have to reach the model.
        QVERIFY(texts(grid, "iconCell").size() < 200);

        // A plain click on empty space selects none, over every shown row.
        QQuickWindow* window = frame.window();
        // Three pixels from the right edge lies beyond the last column, so the click meets no
        // thumbnail.
        const QPoint empty = grid->mapToScene(QPointF(grid->width() - 3, 5)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, empty);
        // setSource() leaves the rows selected, as the rubber band test checks, so the drop to 0
        // is the work of the click.
        QTRY_COMPARE(selectedRows(model), 0);

        // Ctrl+A selects all of them.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTRY_COMPARE(selectedRows(model), 3000);

        // A click on a thumbnail leaves exactly that photo selected.
        const QPoint second = grid->mapToScene(QPointF(2 + 165 + 80, 2 + 50)).toPoint();
        // The sums assume a 2 pixel margin and cells 165 wide: x = 2 + 165 + 80 = 247 is 80 pixels
        // into the second cell, which runs from 167 to 332. That cell is row 1 of the model.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, second);
        QTRY_COMPARE(selectedRows(model), 1);
        QVERIFY(model->itemAt(1)->selected);
        // Ctrl+click adds the first one and keeps the second.
        const QPoint first = grid->mapToScene(QPointF(2 + 80, 2 + 50)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, first);
        QTRY_COMPARE(selectedRows(model), 2);

        QObject* icons = frame.find("previewArea")->property("iconView").value<QObject*>();
        QVERIFY(icons);
        // The functions are called directly on the view here, without key or mouse. On the same
        // thread invokeMethod returns after the call has finished, so plain comparisons are
        // enough.
        QVERIFY(QMetaObject::invokeMethod(icons, "selectAll"));
        QCOMPARE(selectedRows(model), 3000);
        QVERIFY(QMetaObject::invokeMethod(icons, "selectNone"));
        QCOMPARE(selectedRows(model), 0);
    }

    void draggingPhotosOntoANodeAddsThem()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        LibraryFixture photos;
        CModelManager* hub = frame.hub();
        // The photos go straight into the node's own list. This has to come before loadViewData(),
        // which shows what the node holds.
        hub->naviModel()->itemFromPath(QStringLiteral("All"))->getData()->images = photos.addMany({"a.jpg", "b.jpg", "c.jpg"});
        hub->loadViewData(hub->naviModel()->indexFromPath(QStringLiteral("All")));
        QObject* preview = frame.find("previewArea");
        QVERIFY(QMetaObject::invokeMethod(preview, "showIconView"));
        QQuickItem* grid = frame.find<QQuickItem>("iconGrid");
        QTRY_COMPARE(texts(grid, "iconCell").size(), 3);
        // Clears the selection, so that the photo under the pointer is the one expected to be
        // dragged and not a selected group.
        hub->previewModel()->selectShown(false);

        // Press on the second photo (not selected) and drag it to "Selection".
        QQuickWindow* window = frame.window();
        QQuickItem* drop = frame.find<QQuickItem>("naviDrop");
        QVERIFY(drop);
        const QPoint from = grid->mapToScene(QPointF(2 + 165 + 80, 2 + 50)).toPoint();
        QObject* tree = frame.find("naviTree");
        QVERIFY(tree);
        // The tree's rows lie below each other; find the one showing "Selection".
        QPoint to;
        // Probes downwards in steps of 4 pixels and stops at the first hit. With rows 28 pixels
        // high and nothing expanded, row 6 begins at 168, the first hit is y = 170 and the drop
        // point is at 176, clear of the row's edge.
        for (int y = 2; y < int(drop->height()) && to.isNull(); y += 4) {
            QVariant found;
            // Functions written in QML take and return QVariant, so the arguments and the result
            // are wrapped to match the signature.
            QVERIFY(QMetaObject::invokeMethod(tree, "indexAt", Q_RETURN_ARG(QVariant, found), Q_ARG(QVariant, 20),
                                              Q_ARG(QVariant, y)));
            const QModelIndex index = found.value<QModelIndex>();
            // Counting from 0, "Selection" is top-level row 6. The test on the parent keeps out a
            // child that happens to be row 6 under its own node.
            if (index.isValid() && index.row() == 6 && !index.parent().isValid())
                to = drop->mapToScene(QPointF(40, y + 6)).toPoint();
        }
        QVERIFY2(!to.isNull(), "no tree row shows the Selection node");
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, from);
        // The pointer travels in ten equal parts, because a drag begins only after the pointer has
        // moved some distance from the press. At step 10 the point is exactly the target.
        for (int step = 1; step <= 10; ++step) {
            const QPoint at = from + (to - from) * step / 10;
            // A move has no button of its own that changed, so button is NoButton, while buttons
            // says that the left one is still held down. Without the latter the move would not
            // count as part of a drag.
            QMouseEvent move(QEvent::MouseMove, at, window->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(window, &move);
            // Lets the event loop run between the moves, so the drag is handled step by step.
            QTest::qWait(20);
        }
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, to);

        const CNaviTreeItem* selection = hub->naviModel()->itemFromPath(QStringLiteral("Selection"));
        QTRY_COMPARE(selection->getData()->images.size(), 1);
        // Size 1 and this name together show that the photo under the pointer was added, although
        // it was not selected.
        QCOMPARE(selection->getData()->images.first()->info->basic->name, QStringLiteral("b.jpg"));
    }

    void itemMenuLikesAndTagsTheSelection()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        LibraryFixture photos;
        CModelManager* hub = frame.hub();
        hub->naviModel()->itemFromPath(QStringLiteral("All"))->getData()->images = photos.addMany({"a.jpg", "b.jpg", "c.jpg"});
        hub->loadViewData(hub->naviModel()->indexFromPath(QStringLiteral("All")));
        CPreviewDataModel* model = hub->previewModel();
        model->selectShown(false);
        // Rows 0 and 2 leave a gap at row 1, which shows that the menu acts on the selected rows
        // and not on the range between them.
        model->setSelected(0, true);
        model->setSelected(2, true);

        // Emits the menu entry's own signal, so the menu does not have to be opened and the
        // selection is not disturbed by a click.
        QVERIFY(QMetaObject::invokeMethod(frame.find("gridAddToFavorites"), "triggered"));
        const CNaviTreeItem* favorites = hub->naviModel()->itemFromPath(QStringLiteral("Favorites"));
        QCOMPARE(favorites->getData()->images.size(), 2);
        QVERIFY(model->itemAt(0)->like && !model->itemAt(1)->like && model->itemAt(2)->like);

        QVERIFY(QMetaObject::invokeMethod(frame.find("gridAddTag"), "triggered"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("addTagsDialog")) != nullptr);
        QTRY_VERIFY(dialog->property("visible").toBool());
    }

    void importShowsPhotosAndTheFailedFile()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QTemporaryDir folder;
        writePicture(folder.filePath(QStringLiteral("red.jpg")), Qt::red);
        writePicture(folder.filePath(QStringLiteral("green.jpg")), Qt::green);
        writePicture(folder.filePath(QStringLiteral("blue.jpg")), Qt::blue);
        QFile broken(folder.filePath(QStringLiteral("broken.jpg")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The name ends in .jpg but the content is text, so the import has to fail on reading and
        // not on the file type. The space after \xe0 also ends the hex escape, which would
        // otherwise take in any hex digits that followed.
        broken.write("\xff\xd8\xff\xe0 this is no picture");
        // Closing writes out the buffered bytes, so the scan finds the finished file on disk.
        broken.close();

        // The call the tool bar's folder dialog makes.
        QObject* toolBar = frame.find("toolBar");
        QVERIFY(QMetaObject::invokeMethod(toolBar, "scanPath",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(folder.path()).toString())));
        QObject* grid = frame.find("iconGrid");
        // Three of the four files are pictures. Reading and importing them may take longer than
        // the usual five seconds of QTRY_COMPARE, hence the longer limit.
        QTRY_COMPARE_WITH_TIMEOUT(grid->property("count").toInt(), 3, 20000);
        QTRY_VERIFY(frame.find("gridLoader")->property("visible").toBool());

        QObject* failedList = nullptr;
        QTRY_VERIFY((failedList = frame.find("failList")) != nullptr);
        QTRY_COMPARE(texts(failedList, "failPath"), QStringList{folder.filePath(QStringLiteral("broken.jpg"))});
        QObject* summary = frame.find("failSummary");
        QCOMPARE(summary->property("text").toString(), QStringLiteral("1 photos failed to import"));

        // The navigation tree counts the photos and shows a node when clicked.
        QObject* tree = frame.find("naviTree");
        QTRY_VERIFY(texts(tree, "naviTitle").contains(QStringLiteral("All (3)")));
        QQuickWindow* window = frame.window();
        auto* treeItem = qobject_cast<QQuickItem*>(tree);
        // The list of failures is dismissed first, so that the clicks which follow are meant for
        // the tree.
        QVERIFY(QMetaObject::invokeMethod(frame.find("failOk"), "clicked"));
        // Rows are taken to be 28 pixels high, and 14 is the middle of one: "Favorites" is row 1
        // at y = 42 and "All" is row 2 at y = 70.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, treeItem->mapToScene(QPointF(60, 28 + 14)).toPoint());
        // Favorites is empty, so the count has to fall to 0 before the click on "All" can prove
        // anything by bringing it back to 3.
        QTRY_COMPARE(grid->property("count").toInt(), 0); // "Favorites"
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, treeItem->mapToScene(QPointF(60, 2 * 28 + 14)).toPoint());
        QTRY_COMPARE(grid->property("count").toInt(), 3); // "All"

        // The same folder again: every file is already in the library.
        QVERIFY(QMetaObject::invokeMethod(frame.find("failOk"), "clicked"));
        QObject* failedDialog = frame.find("dialogManager")->property("importFaildDialog").value<QObject*>();
        // Waits until the dialog is closed, so the second scan starts from the same state as the
        // first.
        QTRY_VERIFY(!failedDialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(toolBar, "scanPath",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(folder.path()).toString())));
        // Three duplicates and the broken file make 4. The summary item is the one found during
        // the first import, so the test relies on the dialog being kept and reused.
        QTRY_COMPARE_WITH_TIMEOUT(summary->property("text").toString(), QStringLiteral("4 photos failed to import"), 20000);
        QCOMPARE(grid->property("count").toInt(), 3);
    }

    void controlsBehave()
    {
        Frame frame;
        const QString probe = QFINDTESTDATA("ControlsProbe.qml");
        QVERIFY(!probe.isEmpty());
        QCOMPARE(brevanta::test::loadQml(*frame.engine, QUrl::fromLocalFile(probe)), QStringList());
        auto* window = qobject_cast<QQuickWindow*>(frame.engine->rootObjects().value(0));
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));

        QCOMPARE(window->property("transition53").toString(), QStringLiteral("None"));
        QCOMPARE(window->property("transition17").toString(), QStringLiteral("Hor Shutter"));
        QCOMPARE(window->property("transition0").toString(), QStringLiteral("None"));
        // The path holds a space and a '#' on purpose. Encoded it ends in a%20b/x%231.jpg; a bare
        // '#' would start a fragment and cut the path off after "x".
        QCOMPARE(window->property("fileUrl").toString(), QUrl::fromLocalFile("/home/a b/x#1.jpg").toString(QUrl::FullyEncoded));
        QCOMPARE(window->property("countless").toString(), QString());
        QCOMPARE(window->property("counted").toString(), QStringLiteral("Trip "));

        // A button in the black state never clicks.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 25));
        QCOMPARE(window->property("blackClicks").toInt(), 0);
        // An outlined button clicks when released inside, not outside.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 72));
        QCOMPARE(window->property("hollowClicks").toInt(), 1);
        // Press, leave and release are sent one by one, since mouseClick() would release where it
        // pressed. The count has to stay at the 1 left by the click before.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(60, 72));
        QTest::mouseMove(window, QPoint(300, 300));
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
        QCOMPARE(window->property("hollowClicks").toInt(), 1);

        // The tool-bar button is highlighted while its title is selected.
        QObject* tool = window->property("toolButton").value<QObject*>();
        QCOMPARE(tool->property("shownPicture").toUrl(), QUrl("qrc:///res/toolbar/icon_similar_press.png"));
        QCOMPARE(tool->property("titleColor").value<QColor>(), QColor("#34eb7c"));
        // Naming another title takes the highlight away. The bindings update within setProperty(),
        // so the new picture and colour can be compared at once.
        tool->setProperty("selected", QStringLiteral("Edit"));
        QCOMPARE(tool->property("shownPicture").toUrl(), QUrl("qrc:///res/toolbar/icon_similar.png"));
        QCOMPARE(tool->property("titleColor").value<QColor>(), QColor("#d2d2d2"));

        // Unchecking the last checked entry clears isSelect.
        QObject* menu = window->property("menu").value<QObject*>();
        QVERIFY(QMetaObject::invokeMethod(menu, "open"));
        QTRY_VERIFY(menu->property("opened").toBool());
        // The signal is declared in QML and has no C++ member to point to, so the spy takes it by
        // its text signature. It is made after the menu has opened, so opening it adds nothing to
        // the count.
        QSignalSpy changed(menu, SIGNAL(sigStatusChanged()));
        // Both clicks go to this same point, (360, 121), so the second undoes the first and the
        // spy sees one signal for each.
        const QPoint firstRow(300 + 60, 100 + 11 + 10);
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, firstRow);
        QTRY_VERIFY(menu->property("isSelect").toBool());
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, firstRow);
        QTRY_VERIFY(!menu->property("isSelect").toBool());
        QCOMPARE(changed.count(), 2);
    }

    void titleBarFollowsMaximiseAndRestore()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QQuickWindow* window = frame.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject* titleBar = frame.find("titleBar");
        QObject* maxButton = frame.find("maxButton");
        // One signal serves both ways: sent to a normal window it maximises, sent to a maximised
        // one it restores.
        QVERIFY(QMetaObject::invokeMethod(titleBar, "sigChangeSize"));
        // The window system carries out the change of state, so it is waited for; the title bar is
        // compared once the window has followed.
        QTRY_COMPARE(window->visibility(), QWindow::Maximized);
        QCOMPARE(titleBar->property("state").toString(), QStringLiteral("max"));
        QCOMPARE(maxButton->property("tipstr").toString(), QStringLiteral("Restore Down"));
        QVERIFY(QMetaObject::invokeMethod(titleBar, "sigChangeSize"));
        QTRY_COMPARE(window->visibility(), QWindow::Windowed);
        QCOMPARE(titleBar->property("state").toString(), QStringLiteral("normal"));
        QCOMPARE(maxButton->property("tipstr").toString(), QStringLiteral("Maximize"));
    }

    void bottomStripResizesDownToTheSmallestHeight()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QQuickWindow* window = frame.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->height(), 768);
        const int width = window->width();
        // The window is 768 high, so y = 765 is 3 pixels above its lower edge, inside the strip
        // that resizes.
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(500, 765));
        QTest::mouseMove(window, QPoint(500, 805));
        // The pointer moved 40 pixels down, from 765 to 805, and the height follows by the same
        // amount: 768 + 40 = 808.
        QTRY_COMPARE(window->height(), 808);
        QCOMPARE(window->width(), width);
        QTest::mouseMove(window, QPoint(500, 100));
        // Following the pointer to y = 100 would give 768 - 665 = 103, so 600 shows that the
        // smallest height holds.
        QTRY_COMPARE(window->height(), 600);
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(500, 100));
        QCOMPARE(window->width(), width);
    }

    void rubberBandSelectsTheCellsItCrosses()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        LibraryFixture photos;
        QStringList names;
        for (int i = 0; i < 500; ++i)
            names << QStringLiteral("p%1.jpg").arg(i);
        CPreviewDataModel* model = frame.hub()->previewModel();
        model->setSource(photos.addMany(names));
        QVERIFY(QMetaObject::invokeMethod(frame.find("previewArea"), "showIconView"));
        QQuickWindow* window = frame.window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QQuickItem* grid = frame.find<QQuickItem>("iconGrid");
        QTRY_VERIFY(!texts(grid, "iconCell").isEmpty());
        // A new source starts with every row selected, so the later count of 3 shows that the band
        // replaces the selection and does not add to it.
        QCOMPARE(selectedRows(model), 500);

        // From the gap left of the first cell across three cells of the first row.
        const QPoint start = grid->mapToScene(QPointF(3, 50)).toPoint();
        QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, start);
        // The moves run from x = 40 to x = 400 in steps of 60. With cells starting at 2, 167 and
        // 332, the last point lies in the third cell and short of the fourth at 497.
        for (int x = 40; x <= 400; x += 60)
            QTest::mouseMove(window, grid->mapToScene(QPointF(x, 60)).toPoint());
        QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(400, 60)).toPoint());
        QTRY_COMPARE(selectedRows(model), 3);
        QVERIFY(model->itemAt(0)->selected && model->itemAt(1)->selected && model->itemAt(2)->selected);
    }

    void importDialogShowsTheIndex()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* manager = frame.find("dialogManager");
        QVERIFY(QMetaObject::invokeMethod(manager, "showImportDialog"));
        QObject* dialog = manager->property("importDialog").value<QObject*>();
        QVERIFY(dialog);
        QObject* index = dialog->findChild<QObject*>(QStringLiteral("importIndex"));
        QVERIFY(index);
        // setImportProgres takes an index and a total, while setImportProgress further down takes
        // the fraction itself. The two names differ by one letter and cannot be swapped. Here 1 of
        // 10 gives the text "1/10" and the value 0.1.
        QVERIFY(QMetaObject::invokeMethod(dialog, "setImportProgres", Q_ARG(QVariant, 1), Q_ARG(QVariant, 10)));
        QCOMPARE(index->property("text").toString(), QStringLiteral("1/10"));
        QVERIFY(index->property("visible").toBool());
        QCOMPARE(dialog->property("value").toDouble(), 0.1);
        // With the index equal to the total the value is 1.0 and the "10/10" text is hidden.
        QVERIFY(QMetaObject::invokeMethod(dialog, "setImportProgres", Q_ARG(QVariant, 10), Q_ARG(QVariant, 10)));
        QVERIFY(!index->property("visible").toBool());
        QCOMPARE(dialog->property("value").toDouble(), 1.0);
        QVERIFY(QMetaObject::invokeMethod(dialog, "setImportProgress", Q_ARG(QVariant, 0.0)));
        QCOMPARE(dialog->property("value").toDouble(), 0.0);
    }

    void scanFindingNothingOpensNothing()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QTemporaryDir empty;
        QObject* toolBar = frame.find("toolBar");
        QVERIFY(QMetaObject::invokeMethod(toolBar, "scanPath",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(empty.path()).toString())));
        QObject* manager = frame.find("dialogManager");
        QObject* scanDialog = manager->property("scanDialog").value<QObject*>();
        QVERIFY(scanDialog);
        // The wait comes before the checks for null. Made while the scan was still running, they
        // would pass without showing anything about its outcome.
        QTRY_VERIFY_WITH_TIMEOUT(!scanDialog->property("visible").toBool(), 10000);
        QCOMPARE(manager->property("importDialog").value<QObject*>(), nullptr);
        QCOMPARE(manager->property("importFaildDialog").value<QObject*>(), nullptr);
    }

    // Writes screenshots of the main window into BREVANTA_SCREENSHOT_DIR, when
    // set: grid and list view, and the import progress dialog, at two sizes.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }

    void screenshots()
    {
        const QString out = qEnvironmentVariable("BREVANTA_SCREENSHOT_DIR");
        // Leaves before a Frame is built, so an ordinary run does not pay for a window here. The
        // directory has to exist already, because saving an image does not create it.
        if (out.isEmpty())
            QSKIP("BREVANTA_SCREENSHOT_DIR is not set");
        QFETCH(QSize, size);
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QQuickWindow* window = frame.window();
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        // The pause lets menus, dialogs and animations settle before the window is grabbed. The
        // file name joins both parts, as in grid-1366x768.png. A failed save ends the lambda and
        // marks the test as failed, but the later pictures are still taken.
        auto shoot = [&](const QString& name) {
            QTest::qWait(400);
            QVERIFY(window->grabWindow().save(QDir(out).filePath(name + "-" + tag + ".png")));
        };
        shoot(QStringLiteral("start"));
        QObject* scanMenu = frame.find("scanMenu");
        // The menu is opened from code and not by its button, so it is given its place by hand.
        scanMenu->setProperty("x", 101);
        scanMenu->setProperty("y", 50);
        QVERIFY(QMetaObject::invokeMethod(scanMenu, "open"));
        shoot(QStringLiteral("scanmenu"));
        QVERIFY(QMetaObject::invokeMethod(scanMenu, "close"));

        LibraryFixture photos;
        QStringList names;
        for (int i = 0; i < 60; ++i)
            names << QStringLiteral("holiday_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        const QList<SImageModelData*> items = photos.addMany(names);
        for (int i = 0; i < names.size(); ++i) {
            // Thumbnails of a few shapes and colours, as import would cache them.
            QImage thumbnail(i % 5 == 0 ? QSize(64, 96) : QSize(170, 96), QImage::Format_RGB32);
            // A new QImage has undefined pixels until it is painted, so the gradient fills the
            // whole rectangle. Every fifth picture, from the first on, is upright at 64x96 and the
            // others are 170x96.
            QPainter painter(&thumbnail);
            QLinearGradient gradient(0, 0, thumbnail.width(), thumbnail.height());
            // The remainder keeps the hue within 0 to 359, as fromHsv() requires: for i = 10, 370
            // becomes 10. The second colour lies 90 degrees further round.
            gradient.setColorAt(0, QColor::fromHsv((i * 37) % 360, 120, 220));
            gradient.setColorAt(1, QColor::fromHsv((i * 37 + 90) % 360, 160, 90));
            painter.fillRect(thumbnail.rect(), gradient);
            // Painting has to be finished before the image is handed to the cache.
            painter.end();
            CThumbnailCache::instance().addThumbnail(QStringLiteral("/photos/") + names.at(i), thumbnail);
        }
        CPreviewDataModel* model = frame.hub()->previewModel();
        model->setSource(items);
        // Clears the selection left by setSource(), so that the pictures show one selected photo,
        // row 3, among unselected ones.
        model->selectShown(false);
        model->setSelected(3, true);
        QObject* preview = frame.find("previewArea");
        QVERIFY(QMetaObject::invokeMethod(preview, "showIconView"));
        shoot(QStringLiteral("grid"));
        QQuickItem* grid = frame.find<QQuickItem>("iconGrid");
        // x = 165 * 2 + 80 = 410 falls in the third cell, so the menu opens on a photo that is not
        // the selected one.
        QTest::mouseClick(window, Qt::RightButton, Qt::NoModifier, grid->mapToScene(QPointF(165 * 2 + 80, 50)).toPoint());
        shoot(QStringLiteral("itemmenu"));
        // Menus and dialogs are closed after their picture, so that they do not cover the next
        // one.
        QVERIFY(QMetaObject::invokeMethod(frame.find("itemMenu"), "close"));
        QVERIFY(QMetaObject::invokeMethod(preview, "showTableView"));
        shoot(QStringLiteral("list"));
        QObject* manager = frame.find("dialogManager");
        QVERIFY(QMetaObject::invokeMethod(manager, "showImportDialog"));
        QObject* dialog = manager->property("importDialog").value<QObject*>();
        QVERIFY(QMetaObject::invokeMethod(dialog, "setImportProgres", Q_ARG(QVariant, 1), Q_ARG(QVariant, 3)));
        shoot(QStringLiteral("import"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        const QStringList failed{"/home/user/Pictures/broken one.jpg", "/home/user/Pictures/trip/empty.png"};
        QVERIFY(QMetaObject::invokeMethod(manager, "showImportFaildDialog", Q_ARG(QVariant, failed)));
        shoot(QStringLiteral("failed"));
        QVERIFY(QMetaObject::invokeMethod(manager->property("importFaildDialog").value<QObject*>(), "close"));
        // Row 3 is made current and its path is passed along, so the dialog and the model refer to
        // the same photo.
        model->setCurrentIndex(3);
        QVERIFY(QMetaObject::invokeMethod(manager, "showPropertiesDoalog", Q_ARG(QVariant, model->getFilePath(3))));
        shoot(QStringLiteral("properties"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included in this same
// file, after the class.
BREVANTA_TEST_MAIN(TestQmlFrame)
#include "tst_qmlframe.moc"
