// The export dialog, its hand-over to the progress dialog, the export that
// follows over real files, the print page and the entries that open them,
// under a real engine with the program's own wiring.

#include "AppFrame.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "base/CSetup.h"
#include "export/CExportPro.h"
#include "export/tests/PhotoFiles.h"
#include "records/tests/LibraryFixture.h"
#include "slideshow/LTPreViewVideo.h"
#include "hub/CModelManager.h"
#include "print/CPrint.h"
#include "thumbnails/CThumbnailCache.h"
#include "QmlTestLoader.h"
#include "TestMain.h"

#include <QDir>
#include <QQmlComponent>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

using Frame = AppFrame;

// Runs a line of QML with the program's singletons imported.
void runQml(Frame& frame, const QString& code)
{
    // The component is made in the frame's own engine because a QML singleton has one instance per
    // engine; in another engine the code would change values the window never sees.
    QQmlComponent component(frame.engine.get());
    // The code runs in Component.onCompleted, so inside create(), and its effects are there when
    // runQml returns. Several statements may be passed, parted by semicolons. A path handed in
    // lands inside a QML string literal as it is, so it must hold no double quote or backslash.
    component.setData(("import QtQuick 2.12\nimport qml.singleton 1.0\nQtObject { Component.onCompleted: { " + code
                       + " } }")
                          .toUtf8(),
                      QUrl(QStringLiteral("qrc:/probe.qml")));
    // create() gives null when the text does not compile, and errorString() then says why. An
    // exception thrown by the code itself does not make it null; that shows only as a QML warning.
    // QVERIFY2 leaves just this function, so the calling test goes on, already marked as failed.
    std::unique_ptr<QObject> probe(component.create());
    QVERIFY2(probe, qPrintable(component.errorString()));
}

// An item by object name in the window's item tree: a Repeater's rows are
// not QObject children of the item they are shown in.
QQuickItem* shownItem(QQuickItem* under, const QString& name)
{
    // A null start is returned as null, so a caller may pass a page that is not there yet and
    // simply poll again. The search goes depth first and the first item with the name wins, even
    // when a later one has it too.
    if (!under || under->objectName() == name)
        return under;
    for (QQuickItem* child : under->childItems())
        if (QQuickItem* found = shownItem(child, name))
            return found;
    return nullptr;
}

// A text property of the export singleton, as QML reads it.
QString exportDataText(Frame& frame, const char* name)
{
    QQmlComponent component(frame.engine.get());
    // The property is bound to the singleton's value, and the binding is evaluated while create()
    // runs, so what comes back is the value at the moment of the call. A name that does not
    // compile gives an empty string.
    component.setData(QByteArray("import QtQuick 2.12\nimport qml.singleton 1.0\nQtObject { property string value: CExportData.")
                          + name + " }",
                      QUrl(QStringLiteral("qrc:/probe.qml")));
    std::unique_ptr<QObject> probe(component.create());
    return probe ? probe->property("value").toString() : QString();
}

// The point is given in the item's own coordinates and mapped to the scene, which is what the
// window expects. The event is delivered by the window, so an item lying on top takes the click,
// just as it would for a user.
void clickAt(QQuickWindow* window, QQuickItem* item, QPointF at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(window, Qt::LeftButton, modifiers, item->mapToScene(at).toPoint());
}

// Width and height are read at the time of the click, so the item must exist and be laid out
// already. An item still of size zero would be clicked at its top left corner.
void clickCentre(QQuickWindow* window, QQuickItem* item)
{
    clickAt(window, item, QPointF(item->width() / 2, item->height() / 2));
}

// The main window with the keyboard and the photo grid showing items, as a
// user sees it after an import.
QQuickItem* showGrid(Frame& frame, const QList<SImageModelData*>& items)
{
    // The steps go from the data to the view: items into the model, the view chosen, the window
    // activated, then the icon view shown. A null return means one of the checked steps failed, so
    // callers verify the result before they click.
    frame.model()->setSource(items);
    CGlobalValue::instance()->setCurrentView("View");
    if (!frame.activate())
        return nullptr;
    QMetaObject::invokeMethod(frame.find("previewArea"), "showIconView");
    QQuickItem* grid = frame.find<QQuickItem>("iconGrid");
    // The grid can exist before it has taken in the new items. Waiting until its count equals the
    // number of items keeps a click on a cell from landing on empty space.
    if (!grid || !QTest::qWaitFor([&] { return grid->property("count").toInt() == items.size(); }))
        return nullptr;
    return grid;
}

// The centre of grid cell i (cells of 165 x 100, two pixels in).
QPointF cellCentre(int i)
{
    // Cell 1 gives (247, 52) and cell 3 gives (577, 52). Only the first row is covered, so i must
    // stay below the number of cells that fit side by side in the grid.
    return QPointF(2 + i * 165 + 80, 2 + 50);
}

// The box is read from the manager's property at each call, and null means there is no manager or
// no box yet. Callers therefore ask again inside QTRY_VERIFY rather than keep the first answer.
QObject* messageBox(Frame& frame)
{
    QObject* manager = frame.find("dialogManager");
    return manager ? manager->property("messageBox").value<QObject*>() : nullptr;
}

// Opens the dialog by emitting the tool bar's signal, which invokeMethod can do because signals
// are invokable. No mouse is involved, so this works without an active window; the test that
// covers the real button clicks it instead.
QObject* openExportDialog(Frame& frame)
{
    QMetaObject::invokeMethod(frame.find("toolBar"), "sigExport");
    QObject* dialog = nullptr;
    // The dialog is looked up anew on each poll, since it may not exist before it is first opened.
    // After a timeout the result is null even when a dialog was found but stayed hidden, so a
    // returned pointer means a dialog that was visible.
    const bool shown
        = QTest::qWaitFor([&] { return (dialog = frame.find("exportDialog")) && dialog->property("visible").toBool(); });
    return shown ? dialog : nullptr;
}

} // namespace

// Each test builds its own Frame, but the temporary folder and the instances of CGlobalValue,
// CAppSettings and CThumbnailCache are shared by all of them. So tests use folder names of their
// own inside m_dir, and those that depend on the view set it first. What a test changes in the
// settings or the cache it must put back.
class TestExportDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // A failure in initTestCase makes Qt Test skip the remaining tests, so none of them runs with
    // paths in a folder that was never made.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void loadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("export") << "qml/dialog/newexport/CExports.qml";
        QTest::newRow("progress") << "qml/dialog/newexport/CExportSecd.qml";
        QTest::newRow("failures") << "qml/dialog/newexport/CExportFailDialog.qml";
        QTest::newRow("photo page") << "qml/dialog/newexport/CPhotosing2.qml";
        QTest::newRow("video page") << "qml/dialog/newexport/CVideoPage.qml";
        QTest::newRow("print page") << "qml/dialog/newexport/CPrint.qml";
    }

    void loadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        // Comparing with an empty list makes a failure print what came back, which a plain true or
        // false would not. The frame is hosted before made() is asked, so the order matters.
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    void tabsFollowTheView_data()
    {
        // The last column is the enabled state expected of both the photo and the print tab. The
        // video tab needs no column because it is enabled in all three views.
        QTest::addColumn<QString>("view");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<bool>("photoAndPrint");
        QTest::newRow("view") << "View" << "Photo" << true;
        QTest::newRow("edit") << "Edit" << "Photo" << true;
        QTest::newRow("slideshow") << "Slideshow" << "Video" << false;
    }

    void tabsFollowTheView()
    {
        QFETCH(QString, view);
        QFETCH(QString, tab);
        QFETCH(bool, photoAndPrint);
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        // The collector is made after loadMain(), whose own result already accounts for the
        // loading. What take() returns at the end therefore belongs to opening the dialog and to
        // nothing earlier.
        brevanta::test::WarningCollector warnings;
        // The view has to be set before the dialog opens, because the tab and the enabled states
        // are compared right after opening, without a wait.
        CGlobalValue::instance()->setCurrentView(view);
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QCOMPARE(dialog->property("currentTab").toString(), tab);
        QCOMPARE(frame.find("photoTab")->property("enabled").toBool(), photoAndPrint);
        QCOMPARE(frame.find("printTab")->property("enabled").toBool(), photoAndPrint);
        QVERIFY(frame.find("videoTab")->property("enabled").toBool());
        QCOMPARE(warnings.take(), QStringList());
    }

    void navigationMenusReachTheExportDialog()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        // The request goes through the CForwardSignal singleton here. The helper openExportDialog
        // would use the tool bar's signal and so bypass the connection under test.
        runQml(frame, "CForwardSignal.sigShowExport()");
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("exportDialog")) && dialog->property("visible").toBool());
    }

    void photoExportFromTheDialog()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("src");
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.add(source, "b.png", 40, 30),
                                      photos.addBroken(source, "broken.jpg")};
        frame.model()->setSource(items);
        // With nothing selected the dialog takes every photo in the model: the number shown below
        // is 3 and the first name is a.jpg. One item left selected would bring the count down to
        // the selection.
        for (SImageModelData* item : items)
            item->selected = false;
        CGlobalValue::instance()->setCurrentView("View");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QTRY_COMPARE(frame.find("exportNumber")->property("text").toString(), QString("3"));
        QCOMPARE(frame.find("firstName")->property("text").toString(), QString("a.jpg"));

        const QString out = m_dir.filePath("out");
        runQml(frame, QString("CExportData.exportFolder = \"%1\"").arg(out));
        // The function belongs to the parent of photoExportPage. Its argument is passed as a
        // QVariant because that is how functions written in QML declare their parameters to
        // invokeMethod. Choice 2 writes PNG: a.jpg becomes a.png and b.png keeps its name.
        QVERIFY(QMetaObject::invokeMethod(frame.find("photoExportPage")->parent(), "choose", Q_ARG(QVariant, 2)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));

        QObject* progress = nullptr;
        // The progress dialog is looked for first because isRunning() is false before an export
        // begins as well as after it ends. Asking only for the end could pass before anything had
        // started.
        QTRY_VERIFY((progress = frame.find("exportProgress")) != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!frame.hub()->exportPro()->isRunning(), 60000);
        QTRY_VERIFY(!progress->property("visible").toBool());
        QVERIFY(!dialog->property("visible").toBool());
        const QDir written(out + "/My Brevanta files");
        // entryList() sorts by name, so the order is fixed whichever photo is written first. The
        // broken photo must leave no file behind, not even an empty one. The subfolder in the path
        // is there because isSelectd was not switched off.
        QCOMPARE(written.entryList(QDir::Files), (QStringList{"a.png", "b.png"}));
        // The end says how many went where, and offers to open the folder.
        QObject* done = nullptr;
        QTRY_VERIFY((done = frame.find("exportDoneDialog")) && done->property("visible").toBool());
        // Both sides are compared as QDir, which compares the folders meant rather than the
        // spelling of their paths.
        QCOMPARE(QDir(done->property("savedPath").toString()), written);
        QVERIFY(done->property("message").toString().startsWith("2 photos were exported to:"));
        QVERIFY(done->property("message").toString().contains(written.path()));
        QVERIFY(frame.find<QQuickItem>("exportOpenFolder")->isVisible());
        // What failed is shown when the export ends.
        QObject* failures = nullptr;
        // The two dialogs split the three photos between them: the one above counts the 2 that
        // were written, this one the 1 that failed. A photo counted in both would break one of the
        // two sentences.
        QTRY_VERIFY((failures = frame.find("exportFailDialog")) && failures->property("visible").toBool());
        QVERIFY(frame.find("exportFailSummary")->property("text").toString().startsWith("1 "));
        // The broken file's own complaints are expected; the pages say nothing.
        QCOMPARE(warnings.take().filter(".qml"), QStringList());
    }

    // "Filename (with extension):" names the file as it will be written:
    // the first photo's name with the chosen format's extension, its own
    // for "Original file format", the first of the selection when there is one.
    void theFileNameFollowsTheChosenFormat()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("named-src");
        QList<SImageModelData*> items{photos.add(source, "IMG_0013.jpg", 40, 30), photos.add(source, "shot.png", 40, 30)};
        frame.model()->setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
        CGlobalValue::instance()->setCurrentView("View");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QQuickWindow* window = frame.window();
        // The page shown now: the one a choice replaced is deleted later.
        const auto shownName = [&] {
            // The loader's item property leads to the current page, where a search of the whole
            // window by name could still meet the replaced one. When the page or the name is
            // missing the result is an empty text, so the QTRY_COMPARE calls keep polling.
            QQuickItem* page = qobject_cast<QQuickItem*>(frame.find("photoExportPage")->property("item").value<QObject*>());
            QQuickItem* name = shownItem(page, "firstName");
            return name ? name->property("text").toString() : QString();
        };
        // A failing QVERIFY inside this lambda returns from the lambda only. The test continues,
        // already marked as failed, and the name comparison after it is likely to fail as well.
        const auto choose = [&](const char* format) {
            QQuickItem* row = shownItem(window->contentItem(), format);
            QVERIFY(row);
            clickCentre(window, row);
        };
        QTRY_COMPARE(shownName(), QString("IMG_0013.jpg"));
        choose("format2");
        QTRY_COMPARE(shownName(), QString("IMG_0013.png"));
        choose("format1");
        QTRY_COMPARE(shownName(), QString("IMG_0013.jpg"));
        // The selection's first photo, once one is selected.
        QVERIFY(frame.model()->setSelected(1, true));
        // format1 is still the choice, so the newly selected second photo, shot.png, is shown as
        // shot.jpg. This checks that the name follows the selection while the dialog stays open,
        // without another choice of format.
        QTRY_COMPARE(shownName(), QString("shot.jpg"));
        choose("format0");
        // format0 keeps the photo's own extension, so the same photo is now shot.png. format2
        // writes PNG as well, which is why the name stays the same in the last step.
        QTRY_COMPARE(shownName(), QString("shot.png"));
        choose("format2");
        QTRY_COMPARE(shownName(), QString("shot.png"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QCOMPARE(warnings.take(), QStringList());
    }

    // A photo written without its EXIF counts once, as exported, in the end
    // dialog and in the headline of what the export lost alike.
    void aPhotoWithoutItsExifCountsOnceAsExported()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        SImageModelData* item = photos.add(m_dir.filePath("lost-src"), "IMG_0009.jpg", 40, 30);
        // The file is changed on disk before the model is given the item and before the export
        // opens it. The picture itself must stay readable, since the test expects it to be written
        // as a PNG.
        QVERIFY(PhotoFiles::damageExif(item->info->basic->path));
        frame.model()->setSource({item});
        CGlobalValue::instance()->setCurrentView("View");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        const QString out = m_dir.filePath("lost-out");
        // Setting isSelectd to false drops the "My Brevanta files" subfolder, which is why the
        // result is looked for directly in the chosen folder further down.
        runQml(frame, QString("CExportData.exportFolder = \"%1\"; CExportData.isSelectd = false").arg(out));
        QVERIFY(QMetaObject::invokeMethod(frame.find("photoExportPage")->parent(), "choose", Q_ARG(QVariant, 2)));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QObject* done = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((done = frame.find("exportDoneDialog")) && done->property("visible").toBool(), 30000);
        // The singular is part of the check. Counting the photo once as exported and once more for
        // its lost EXIF would give "2 photos were" here, and counting it as failed would leave
        // nothing exported.
        QVERIFY2(done->property("message").toString().startsWith("1 photo was exported to:"),
                 qPrintable(done->property("message").toString()));
        QObject* notes = nullptr;
        QTRY_VERIFY((notes = frame.find("exportFailDialog")) && notes->property("visible").toBool());
        QCOMPARE(frame.find("exportFailSummary")->property("text").toString(),
                 QString("1 photo was exported without its EXIF"));
        QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"IMG_0009.png"});
        // Both dialogs are open at the same time at this point, so each is accepted on its own
        // before the frame goes away.
        QVERIFY(QMetaObject::invokeMethod(notes, "accept"));
        QVERIFY(QMetaObject::invokeMethod(done, "accept"));
    }

    // A folder that cannot be made is named in the words shown, not counted as photos.
    void aFolderThatCannotBeMadeIsNamed()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        frame.model()->setSource({photos.add(m_dir.filePath("unmade-src"), "a.jpg", 40, 30)});
        // An ordinary file takes the place of the parent folder, so no folder can be made below
        // it. Unlike a folder without write permission, this also stops an account that may write
        // everywhere, so the test gives the same result under any user.
        QFile blocker(m_dir.filePath("unmade-blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        const QString out = m_dir.filePath("unmade-blocker/out");
        runQml(frame, QString("CExportData.exportFolder = \"%1\"; CExportData.isSelectd = false").arg(out));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QObject* failures = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((failures = frame.find("exportFailDialog")) && failures->property("visible").toBool(),
                                 30000);
        // The whole sentence is compared, with the path as it was given. One photo was asked for,
        // so a text that counted failed photos would begin with a number instead.
        QCOMPARE(frame.find("exportFailSummary")->property("text").toString(),
                 "The folder " + out + " cannot be made; no photo was exported.");
        QVERIFY(QMetaObject::invokeMethod(failures, "accept"));
    }

    // After a slideshow preview, a photo export's progress dialog shows the
    // photos, not the preview's last frame.
    void aPhotoExportAfterAPreviewShowsThePhotos()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        const QString source = m_dir.filePath("previewed");
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.add(source, "b.jpg", 40, 30)};
        frame.model()->setSource(items);
        CGlobalValue::instance()->setCurrentView("View");
        // The same renderer object serves the preview here and is reached through the hub, so the
        // frames it sends are those the program's own wiring passes on to QML.
        LTPreViewVideo* renderer = frame.hub()->previewVideo();
        // A first export makes the progress dialog, a preview plays, a second
        // export follows.
        for (int run = 0; run < 2; ++run) {
            // Run 0 only brings the progress dialog into being, so that it exists while the
            // preview sends its frames. Run 1 is the real check: the same expectations must hold
            // for a dialog that has lived through a preview. Each run writes to its own folder,
            // after0 and after1.
            QObject* dialog = openExportDialog(frame);
            QVERIFY(dialog);
            runQml(frame, QString("CExportData.exportFolder = \"%1\"").arg(m_dir.filePath(QString("after%1").arg(run))));
            QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
            QObject* progress = nullptr;
            QTRY_VERIFY((progress = frame.find("exportProgress")) && progress->property("visible").toBool());
            // This is checked while the dialog is visible and before the wait for the end, because
            // the dialog closes once the export is done.
            QVERIFY(!progress->property("showingFrames").toBool());
            auto* picture = progress->findChild<QQuickItem*>(QStringLiteral("progressPicture"));
            QVERIFY(picture && picture->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(!frame.hub()->exportPro()->isRunning(), 60000);
            QTRY_VERIFY(!progress->property("visible").toBool());
            if (run == 1)
                break;
            // The spy is connected before the preview starts, so no early frame is missed. Three
            // frames are enough to show that the preview really played and was not just started.
            QSignalSpy frames(renderer, &LTPreViewVideo::curImg);
            QVERIFY(renderer->startVideo(nullptr, nullptr, items, false));
            QTRY_VERIFY_WITH_TIMEOUT(frames.size() >= 3, 20000);
            renderer->stopPreview();
            // Asking the preview to stop is not taken as the end of it. The renderer must have
            // finished before the next export, or late frames could arrive while that export is
            // being checked.
            QTRY_VERIFY_WITH_TIMEOUT(renderer->isFinished(), 5000);
            QTest::qWait(100); // the last frames reach QML
        }
    }

    // As a user does it: the grid has the keyboard, the tool bar's Export
    // opens the dialog, Ctrl+A and the typed folder stay in its field, and the
    // photos counted are the ones written, into the folder typed.
    void typedKeysStayInTheDialogAndTheTypedFolderIsUsed()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("typed-src");
        QList<SImageModelData*> items;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"})
            items << photos.add(source, name, 40, 30);
        QQuickItem* grid = showGrid(frame, items);
        QVERIFY(grid);
        QQuickWindow* window = frame.window();
        CPreviewDataModel* model = frame.model();
        // A plain click selects b.jpg alone and the Ctrl click adds d.jpg. These two names are the
        // ones expected in the folder at the end, which ties the selection to what is written.
        clickAt(window, grid, cellCentre(1));
        clickAt(window, grid, cellCentre(3), Qt::ControlModifier);
        QTRY_COMPARE(model->selectedItems().size(), 2);

        clickCentre(window, frame.find<QQuickItem>("exportButton"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("exportDialog")) && dialog->property("visible").toBool());
        QTRY_COMPARE(frame.find("exportNumber")->property("text").toString(), QString("2"));
        // The field is searched for below its row because folderText is also the name of the field
        // in the video page's row. The name alone would not tell the two apart.
        QQuickItem* field = frame.find("photoFolder")->findChild<QQuickItem*>("folderText");
        QVERIFY(field);
        // Keys are sent to the window, which hands them to whichever item has the active focus.
        // Typing before the field has it would send the path to some other item.
        QTRY_VERIFY(field->hasActiveFocus());
        // Ctrl+A selects the field's text, not every photo behind the dialog.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(model->selectedItems().size(), 2);
        const QString out = m_dir.filePath("typed out");
        // The text was selected by Ctrl+A, so the first key replaces it and the field ends up with
        // exactly the typed path, not the old one with the new one behind it. Each character
        // becomes one key press through toLatin1(), so the path must be within Latin-1.
        for (const QChar c : out)
            QTest::keyClick(window, c.toLatin1());
        QCOMPARE(field->property("text").toString(), out);
        QCOMPARE(frame.find("exportNumber")->property("text").toString(), QString("2"));

        clickCentre(window, frame.find<QQuickItem>("exportStart"));
        QObject* progress = nullptr;
        QTRY_VERIFY((progress = frame.find("exportProgress")) && progress->property("visible").toBool());
        QTRY_VERIFY_WITH_TIMEOUT(!frame.hub()->exportPro()->isRunning(), 60000);
        QTRY_VERIFY(!progress->property("visible").toBool());
        QCOMPARE(QDir(out + "/My Brevanta files").entryList(QDir::Files), (QStringList{"b.jpg", "d.jpg"}));
        // The word on where they went is closed as a user does.
        QObject* done = nullptr;
        // The wait is for opened, not only visible: a Qt Quick popup is visible during its opening
        // transition but opened only after it. The click on OK needs the button in its final
        // place.
        QTRY_VERIFY((done = frame.find("exportDoneDialog")) && done->property("opened").toBool());
        clickCentre(window, frame.find<QQuickItem>("exportDoneOk"));
        QTRY_VERIFY(!done->property("visible").toBool());
        // Any dialog the manager opens keeps the keys, one without a field too.
        QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigAbout"));
        QObject* about = nullptr;
        QTRY_VERIFY((about = frame.find("aboutDialog")) && about->property("opened").toBool());
        // Simulated keys are delivered before keyClick returns, so the selection can be compared
        // at once. Had the grid received Ctrl+A, all 5 photos would be selected instead of 2.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(model->selectedItems().size(), 2);
        QVERIFY(QMetaObject::invokeMethod(about, "close"));
        QTRY_VERIFY(!about->property("visible").toBool());
        // With the dialogs gone the grid has the keyboard again.
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        // The same keys that changed nothing under the two dialogs now select all 5 photos. This
        // also proves that the earlier checks were not met merely because the grid ignores Ctrl+A.
        QTRY_COMPARE(model->selectedItems().size(), 5);
        QCOMPARE(warnings.take(), QStringList());
    }

    // Choosing a format or a container makes the page anew; the field that
    // had the keyboard has it again, so typing goes on where it was.
    void theKeyboardStaysInTheFieldAfterAChoice()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        frame.model()->setSource({photos.add(m_dir.filePath("keys-src"), "a.jpg", 40, 30)});
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QQuickWindow* window = frame.window();
        // The field is looked up at each call because a choice replaces the page it belongs to.
        // The result must be the old text followed by the new, so the cursor has to be at the end
        // as well as the focus in the field; a cursor put back at the start would fail.
        const auto typeInto = [&](const char* row, const QString& text) {
            QQuickItem* field = frame.find(row)->findChild<QQuickItem*>("folderText");
            QTRY_VERIFY(field && field->hasActiveFocus());
            const QString before = field->property("text").toString();
            for (const QChar c : text)
                QTest::keyClick(window, c.toLatin1());
            QCOMPARE(field->property("text").toString(), before + text);
        };
        typeInto("photoFolder", "/a");
        // Each choice is followed by one more letter, so "/a" grows to "/ab", "/abb" and "/abbb".
        // The singleton is read after the loop to show that the typed text reached the export data
        // and survived all three new pages.
        for (const char* format : {"format1", "format2", "format0"}) {
            QQuickItem* row = shownItem(window->contentItem(), format);
            QVERIFY(row);
            clickCentre(window, row);
            typeInto("photoFolder", "b");
        }
        QVERIFY(exportDataText(frame, "exportFolder").endsWith(QStringLiteral("/abbb")));

        // The video tab: the name field first; the folder field, once clicked, keeps it.
        QVERIFY(frame.find<QQuickItem>("videoTab"));
        clickCentre(window, frame.find<QQuickItem>("videoTab"));
        // The name field is awaited first, since the click on the folder field is meant to take
        // the focus away from it. A late focus on the name would undo that click.
        QTRY_VERIFY(frame.find<QQuickItem>("videoName") && frame.find<QQuickItem>("videoName")->hasActiveFocus());
        clickCentre(window, frame.find("videoFolder")->findChild<QQuickItem*>("folderText"));
        // The click leaves the cursor wherever it hit the text. End moves it behind the last
        // character, which typeInto relies on.
        QTest::keyClick(window, Qt::Key_End);
        typeInto("videoFolder", "/v");
        for (const char* container : {"container1", "container3"}) {
            QQuickItem* row = shownItem(window->contentItem(), container);
            QVERIFY(row);
            clickCentre(window, row);
            typeInto("videoFolder", "c");
        }
        // "/v" is followed by one "c" for each of the two containers, which gives "/vcc". The
        // video page writes to videoPath, a different property from the photo page's exportFolder.
        QVERIFY(exportDataText(frame, "videoPath").endsWith(QStringLiteral("/vcc")));
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QCOMPARE(warnings.take(), QStringList());
    }

    // A folder the export cannot use is said so, and nothing starts.
    void aRelativeFolderIsRefusedInWords()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        frame.model()->setSource({photos.add(m_dir.filePath("rel-src"), "a.jpg", 40, 30)});
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        runQml(frame, "CExportData.exportFolder = \"out/here\"");
        // That invokeMethod succeeds says only that the function was found and called. Whether the
        // export was refused is judged by the message box, the dialog still being open and
        // isRunning() below.
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QObject* box = nullptr;
        QTRY_VERIFY((box = messageBox(frame)) && box->property("visible").toBool());
        QVERIFY(box->property("message").toString().contains("out/here"));
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!frame.hub()->exportPro()->isRunning());
    }

    // The progress dialog closed while an export runs: a second export is
    // refused with a message, and the running one ends as it began.
    void aSecondExportWhileOneRunsIsRefusedInWords()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("busy-src");
        const QString heldFile = source + "/held.jpg";
        // The held file is the second of two, so the export has a photo it can finish and one it
        // must wait for. That keeps it running for as long as the test needs, without depending on
        // timing.
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.addExisting(heldFile)};
        // No view may read the pipe: its thumbnail is there already.
        QImage thumbnail(170, 96, QImage::Format_RGB32);
        thumbnail.fill(Qt::gray);
        // The thumbnail goes into the cache before the model gets the items, so it is there by the
        // time a view asks for one. A view reading the pipe could block or take the data meant for
        // the export.
        CThumbnailCache::instance().addThumbnail(heldFile, thumbnail);
        HeldPhoto held(heldFile);
        QVERIFY(held.made());
        frame.model()->setSource(items);
        CGlobalValue::instance()->setCurrentView("View");

        const QString first = m_dir.filePath("busy-first");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        runQml(frame, QString("CExportData.exportFolder = \"%1\"; CExportData.isSelectd = false").arg(first));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QObject* progress = nullptr;
        QTRY_VERIFY((progress = frame.find("exportProgress")) && progress->property("visible").toBool());
        // This can be checked without a wait because the export cannot get past the held photo
        // before release() is called. Closing the progress dialog next must hide it but leave the
        // export running.
        QVERIFY(frame.hub()->exportPro()->isRunning());
        QVERIFY(QMetaObject::invokeMethod(frame.find("progressClose"), "clicked"));
        QTRY_VERIFY(!progress->property("visible").toBool());

        dialog = openExportDialog(frame);
        QVERIFY(dialog);
        // The second request names another folder, so anything it wrote would be seen apart from
        // the first export's files. At the end not even the folder itself may exist.
        runQml(frame, QString("CExportData.exportFolder = \"%1\"").arg(m_dir.filePath("busy-second")));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QObject* box = nullptr;
        QTRY_VERIFY((box = messageBox(frame)) && box->property("visible").toBool());
        QVERIFY(box->property("message").toString().contains("still running"));
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(!progress->property("visible").toBool());

        // Released only after the refusal has been checked; earlier, the first export could have
        // ended and the second would have been accepted. Both files in the first folder show that
        // it went on to its end.
        QVERIFY(held.release());
        QTRY_VERIFY_WITH_TIMEOUT(!frame.hub()->exportPro()->isRunning(), 30000);
        QCOMPARE(QDir(first).entryList(QDir::Files), (QStringList{"a.jpg", "held.jpg"}));
        QVERIFY(!QFileInfo::exists(m_dir.filePath("busy-second")));
        // The cache is one instance for the whole test program, so the made-up entry is taken out
        // again.
        CThumbnailCache::instance().removeThumbnail(heldFile);
        QCOMPARE(warnings.take(), QStringList());
    }

    // A folder chosen in Settings and cancelled is not what the export
    // dialog uses; a saved one is, for photos and videos alike.
    void exportFoldersFollowTheSavedSetting()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        // Read before anything is changed, as it serves twice: as the value expected until a new
        // folder is saved, and as the one to put back at the end.
        const QString saved = CAppSettings::instance()->savedExportPath();
        // Opens the export dialog, reads the folder of the photo page, switches to the video page,
        // reads that one and closes the dialog. Each call thus gives two texts from a freshly
        // opened dialog. A missing field gives "(none)", so the comparison fails readably instead
        // of on a null pointer.
        auto folders = [&] {
            QObject* dialog = openExportDialog(frame);
            QStringList out;
            // The pages shown now: the ones replaced are deleted later.
            auto folderShown = [&](const char* row) {
                QObject* page = frame.find("exportPage")->property("item").value<QObject*>();
                QObject* field = page ? page->findChild<QObject*>(row) : nullptr;
                field = field ? field->findChild<QObject*>("folderText") : nullptr;
                return field ? field->property("text").toString() : QString("(none)");
            };
            out << folderShown("photoFolder");
            QMetaObject::invokeMethod(dialog, "chooseTab", Q_ARG(QVariant, "Video"));
            out << folderShown("videoFolder");
            QMetaObject::invokeMethod(dialog, "close");
            // A dialog that stays open shows in what is compared.
            if (!QTest::qWaitFor([&] { return !dialog->property("visible").toBool(); }))
                out << QStringLiteral("(still open)");
            return out;
        };
        // Goes through the settings dialog as far as the button named by the caller, so cancelling
        // and saving differ in nothing but that last click. The wait for the dialog to close lets
        // the next call of folders() start from the main window.
        auto chooseInSettings = [&](const QString& folder, const char* button) {
            QVERIFY(QMetaObject::invokeMethod(frame.find("titleBar"), "sigSet"));
            QObject* settings = nullptr;
            QTRY_VERIFY((settings = frame.find("settingsDialog")) && settings->property("visible").toBool());
            QVERIFY(QMetaObject::invokeMethod(settings, "showPage", Q_ARG(QVariant, 2)));
            QObject* row = nullptr;
            QTRY_VERIFY((row = frame.find("exportPathRow")) != nullptr);
            QVERIFY(QMetaObject::invokeMethod(row, "choose", Q_ARG(QVariant, QUrl::fromLocalFile(folder))));
            QVERIFY(QMetaObject::invokeMethod(frame.find(button), "clicked"));
            QTRY_VERIFY(!settings->property("visible").toBool());
        };
        // The expected pair is the old folder before any change, the old one again after
        // "cancelled" was dropped, and the new one once "saved" is stored. The middle step fails
        // if a choice takes effect before it is saved.
        QCOMPARE(folders(), (QStringList{saved, saved}));

        chooseInSettings(m_dir.filePath("cancelled"), "settingsCancel");
        QCOMPARE(folders(), (QStringList{saved, saved}));

        const QString chosen = m_dir.filePath("saved");
        chooseInSettings(chosen, "settingsSave");
        QCOMPARE(CAppSettings::instance()->savedExportPath(), chosen);
        QCOMPARE(folders(), (QStringList{chosen, chosen}));
        // Put back for the cases after this one.
        CAppSettings::instance()->setup()->setPath4export(saved);
        CAppSettings::instance()->saveConfig();
        QCOMPARE(warnings.take(), QStringList());
    }

    // A change of container shows and sends a codec it offers: mkv with
    // FLV1, then mp4, sends XVID; what is shown on reopening is what is sent.
    void videoPageSendsTheCodecItShows()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        // The request signal is watched rather than a finished file, as it carries the codec and
        // the container exactly as the page sent them.
        QSignalSpy requested(frame.hub()->exportPro(), &CExportPro::videoExportRequested);
        CGlobalValue::instance()->setCurrentView("Slideshow");
        // The details page shown now (one replaced is deleted later).
        auto encoderBox = [&]() -> QObject* {
            QObject* details = frame.find("videoDetails");
            QObject* page = details ? details->property("item").value<QObject*>() : nullptr;
            return page ? page->findChild<QObject*>("encoderBox") : nullptr;
        };
        auto encoderShown = [&] {
            QObject* box = encoderBox();
            return box ? box->property("currentText").toString() : QString();
        };
        // The page takes an index, so the names map to mp4 0, mkv 1, mov 2 and avi 3. The same
        // numbering lets the reopened page be checked for 2 below. The order of this list must
        // match the page's.
        auto choose = [&](const char* container) {
            QObject* page = frame.find("videoDetails")->parent();
            const int index = QStringList{"mp4", "mkv", "mov", "avi"}.indexOf(container);
            QVERIFY(QMetaObject::invokeMethod(page, "choose", Q_ARG(QVariant, index)));
        };
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        choose("mkv");
        QObject* encoder = encoderBox();
        QVERIFY(encoder);
        // Setting currentIndex changes only what is shown. The chosen signal that a user's choice
        // would send is emitted separately, so both parts are needed to have FLV1 shown and taken
        // over.
        QVERIFY(encoder->setProperty("currentIndex", 5));
        QVERIFY(QMetaObject::invokeMethod(encoder, "chosen", Q_ARG(QString, "FLV1")));
        QCOMPARE(encoderShown(), QString("FLV1"));
        choose("mov");
        QCOMPARE(encoderShown(), QString("XVID"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QTRY_COMPARE(requested.size(), 1);
        // takeFirst() also empties the spy, so the next wait for a size of 1 counts the second
        // export alone. The argument at index 2 is the codec and the one at index 5 the
        // container's extension.
        QCOMPARE(requested.takeFirst().at(2).toString(), QString("XVID"));

        // Reopened: mov and XVID are shown, and sent.
        dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QCOMPARE(encoderShown(), QString("XVID"));
        QCOMPARE(frame.find("videoDetails")->parent()->property("chosen").toInt(), 2);
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QTRY_COMPARE(requested.size(), 1);
        const QVariantList args = requested.first();
        QCOMPARE(args.at(2).toString(), QString("XVID"));
        QCOMPARE(args.at(5).toString(), QString(".mov"));
        // The bit rates chosen are the ones the renderer writes, and the page
        // shows them when it opens again; "Reset all" puts back the first.
        dialog = openExportDialog(frame);
        QVERIFY(dialog);
        LTPreViewVideo* renderer = frame.hub()->previewVideo();
        // The page shown (a replaced one waits to be deleted).
        auto shownBox = [&](const char* name) -> QQuickItem* {
            // findChildren also returns boxes from pages that are waiting to be deleted.
            // isVisible() takes the parents into account, so a box inside a hidden page is passed
            // over although the box itself was never hidden.
            for (QQuickItem* box : frame.window()->contentItem()->findChildren<QQuickItem*>(name))
                if (box->isVisible())
                    return box;
            return nullptr;
        };
        // Chosen as a user does: the list's own choice of an entry.
        auto chooseEntry = [&](QQuickItem* box, int index) {
            // The index is set first and the signal sent after it, because a combo box emits
            // activated only for a user's choice, not when its index is set by code. The child
            // that has this signal is found through its meta object, as it has no name to go by.
            QVERIFY(box->setProperty("currentIndex", index));
            QObject* list = nullptr;
            for (QObject* child : box->children())
                if (child->metaObject()->indexOfSignal("activated(int)") >= 0)
                    list = child;
            QVERIFY(list);
            QVERIFY(QMetaObject::invokeMethod(list, "activated", Q_ARG(int, index)));
        };
        QQuickItem* audioRate = nullptr;
        QQuickItem* bitRate = nullptr;
        QTRY_VERIFY((audioRate = shownBox("audioRateBox")) && (bitRate = shownBox("bitRateBox")));
        QCOMPARE(audioRate->property("currentText").toString(), QString("192 kbps"));
        QCOMPARE(bitRate->property("currentText").toString(), QString("8000 kbps"));
        // Entry 3 stands for 256 kbps, and the renderer is asked right away, so the choice has to
        // reach it directly and not only when an export starts.
        chooseEntry(audioRate, 3);
        QCOMPARE(renderer->audioBitrate(), 256);
        chooseEntry(bitRate, 1); // shown as "2000 kbps ", a space after it
        QCOMPARE(renderer->videoBitrate(), 2000);
        // Choosing another container makes the page anew, so both boxes are looked up again. They
        // must come up with 256 and 2000, the values chosen before, and not with the 192 and 8000
        // seen at first.
        choose("mp4");
        QTRY_VERIFY((audioRate = shownBox("audioRateBox")) && audioRate->property("currentText").toString() == "256 kbps");
        QTRY_VERIFY((bitRate = shownBox("bitRateBox")) && bitRate->property("currentText").toString() == "2000 kbps ");
        chooseEntry(bitRate, 5);
        QCOMPARE(renderer->videoBitrate(), 15000);
        // The video rate is moved to 15000 just before, so the reset has something to undo in both
        // values: 15000 goes back to 8000 and 256 back to 192.
        QVERIFY(QMetaObject::invokeMethod(shownBox("resetAll"), "clicked"));
        QCOMPARE(renderer->videoBitrate(), 8000);
        QCOMPARE(renderer->audioBitrate(), 192);
        frame.hub()->previewVideo()->setAudioBitrate(192);
        // Puts back the container and codec that videoExportIsHandedToTheRenderer expects of an
        // untouched page.
        runQml(frame, "CExportData.videoExt = \".mp4\"; CExportData.videoCode = \"XVID\"");
        QCOMPARE(warnings.take(), QStringList());
    }

    void withoutSubfolderIntoTheFolderItselfAndEachExportOnce()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        PhotoFiles photos;
        const QString source = m_dir.filePath("src2");
        QList<SImageModelData*> items{photos.add(source, "a.jpg", 40, 30), photos.add(source, "b.jpg", 40, 30)};
        frame.model()->setSource(items);
        // In the edit view every photo shown goes, selected or not.
        items[0]->selected = true;
        items[1]->selected = false;
        CGlobalValue::instance()->setCurrentView("Edit");
        // The export runs twice within one frame, each time into a folder of its own. A handler
        // connected again at every opening would start the second export more than once.
        for (const QString name : {"flat-1", "flat-2"}) {
            QObject* dialog = openExportDialog(frame);
            QVERIFY(dialog);
            const QString out = m_dir.filePath(name);
            runQml(frame, QString("CExportData.exportFolder = \"%1\"; CExportData.isSelectd = false").arg(out));
            QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
            // isFinished() may still be true from the run before, so it proves nothing alone in
            // the second round. The folder of this run has to exist as well before its contents
            // are compared.
            QTRY_VERIFY(frame.hub()->exportPro()->isFinished() && QDir(out).exists());
            QTRY_VERIFY(!frame.find("exportProgress")->property("visible").toBool());
            QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"a.jpg", "b.jpg"}));
        }
    }

    void videoExportIsHandedToTheRenderer()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QSignalSpy requested(frame.hub()->exportPro(), &CExportPro::videoExportRequested);
        CGlobalValue::instance()->setCurrentView("Slideshow");
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        // The page's encoder box is awaited before the start, so the export is asked for only once
        // the video page is there to supply the values.
        QTRY_VERIFY(frame.find("encoderBox"));
        QVERIFY(QMetaObject::invokeMethod(dialog, "startExport"));
        QTRY_COMPARE(requested.size(), 1);
        // An untouched page exports with the shared defaults.
        const QVariantList args = requested.first();
        // mid(1) leaves out the first argument, which is checked only for not being empty. The
        // other five are compared in the order the signal sends them.
        QCOMPARE(args.mid(1), (QVariantList{"My Brevanta video", "XVID", "25.0", "1920*1080", ".mp4"}));
        QVERIFY(!args.first().toString().isEmpty());
    }

    void printPageStepsAndPrints()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        brevanta::test::WarningCollector warnings;
        PhotoFiles photos;
        const QString source = m_dir.filePath("print");
        QList<SImageModelData*> items{photos.add(source, "p.png", 30, 60), photos.add(source, "q.png", 60, 30)};
        frame.model()->setSource(items);
        for (SImageModelData* item : items)
            item->selected = false;
        const QString pdf = m_dir.filePath("page.pdf");
        // Printing goes to a PDF file, so the test needs no printer and has a result it can look
        // at. It is set before the dialog is opened, well ahead of the print button.
        frame.hub()->printer()->setOutputFile(pdf);
        QObject* dialog = openExportDialog(frame);
        QVERIFY(dialog);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseTab", Q_ARG(QVariant, "Print")));
        QTRY_VERIFY(frame.find("printPage"));
        QVERIFY(!frame.find("exportButtons")->property("visible").toBool());
        QTRY_COMPARE(frame.find("printPosition")->property("text").toString(), QString("1/2"));
        // The step buttons wear the edit view's arrows, which are there.
        QCOMPARE(frame.find("printPrevious")->property("img_normal").toUrl(), QUrl("qrc:///res/edit/pre.png"));
        QCOMPARE(frame.find("printNext")->property("img_normal").toUrl(), QUrl("qrc:///res/edit/next.png"));
        for (const char* picture : {":/res/edit/pre.png", ":/res/edit/next.png", ":/res/edit/pre_hover.png",
                                    ":/res/edit/next_hover.png"})
            QVERIFY2(!QImage(picture).isNull(), picture);
        QVERIFY(QMetaObject::invokeMethod(frame.find("printNext"), "clicked"));
        QCOMPARE(frame.find("printPosition")->property("text").toString(), QString("2/2"));
        // The position text and the preview must move together: after one step from 1/2 the second
        // photo, q.png, is the one shown.
        QVERIFY(frame.find("printPreview")->property("source").toUrl().toLocalFile().endsWith("q.png"));

        // The spy is connected before the click. wait() returns true only for a signal that
        // arrives while it is waiting, so printing has to report its end after the click has
        // returned, not during it.
        QSignalSpy done(frame.hub()->printer(), &CPrint::printFinished);
        QVERIFY(QMetaObject::invokeMethod(frame.find("printButton"), "clicked"));
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().at(0).toInt(), 1);
        // The file's details are read only after the signal, as QFileInfo keeps the size it first
        // reads.
        QVERIFY(QFileInfo(pdf).size() > 0);
        QCOMPARE(warnings.take(), QStringList());
    }

    void toolBarAndGridEntries()
    {
        Frame frame;
        QCOMPARE(frame.loadMain(), QStringList());
        QObject* button = frame.find("exportButton");
        QVERIFY(button);
        // The button starts black because the model has no photos yet. It turns green once items
        // are set, which shows that it follows the model without any dialog being opened.
        QCOMPARE(button->property("state").toString(), QString("black"));
        LibraryFixture photos;
        frame.model()->setSource(photos.addMany({"a.jpg", "b.jpg"}));
        QTRY_COMPARE(button->property("state").toString(), QString("green"));

        QVERIFY(QMetaObject::invokeMethod(frame.find("gridExport"), "triggered"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = frame.find("exportDialog")) && dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        // These three entries are only checked for being there and are not triggered. The name is
        // passed as the message, so a failure tells which one is missing.
        for (const char* name : {"gridPrint", "gridExportAll", "gridPrintAll"})
            QVERIFY2(frame.find(name), name);
    }
};

// The test class is declared in a .cpp file with Q_OBJECT, so moc's output for it has to be
// included at the end. Without that include the class's meta object would be undefined when
// linking.
BREVANTA_TEST_MAIN(TestExportDialogs)
#include "tst_exportdialogs.moc"
