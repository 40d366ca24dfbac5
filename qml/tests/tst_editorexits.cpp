// The edit made in the editor or the slideshow is stored in the photo's
// record, with its files, on every way out, driven through the real window:
// the back button, the tool bar's views, a node of the tree, Preview,
// Export, a transition picked in the slideshow; each is then exported from
// the grid through the export dialog. An edit undone by hand leaves as the
// original; every crop dialog crops the photo it shows; an untouched crop
// dialog stores no crop; under a filter the editor steps through the photos
// shown only.

#include "AppFrame.h"
#include "WindowDriver.h"
#include "TestMain.h"
#include "base/CGlobalValue.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CImgLoadThread.h"
#include "editor/SEditPicture.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "thumbnails/CImgProvider.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace brevanta::test;

namespace {

// A picture in four coloured quarters, red at the top left, so a turn and a
// change of colour show in any copy of it.
QImage quarters(int w, int h)
{
    QImage photo(w, h, QImage::Format_RGB32);
    QPainter painter(&photo);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(220, 40, 40));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(40, 200, 60));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(40, 60, 220));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 210, 40));
    painter.end();
    return photo;
}

// How far apart the channels of a colour lie: 0 for a grey.
int spread(const QColor& c)
{
    return std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
}

QByteArray digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TestEditorExits : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFrame> m_frame;
    std::unique_ptr<QTemporaryDir> m_folder;

    QObject* otherView(const char* name) const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String(name) ? view : nullptr;
    }
    QObject* editView() const { return otherView("editView"); }
    QObject* slideView() const { return otherView("slideView"); }
    CModelManager* hub() const { return m_frame->hub(); }
    SImageModelData* currentItem() const { return m_frame->model()->itemAt(hub()->imgDataIndex()); }
    QSize shownSize() const { return hub()->editProvider()->currentImage().size(); }

    // Photo k is named names[k], "p<k>" when no name is given.
    void importPictures(const QList<QImage>& pictures, const QStringList& names = {})
    {
        m_folder = std::make_unique<QTemporaryDir>();
        for (int k = 0; k < pictures.size(); ++k)
            QVERIFY(pictures[k].save(m_folder->filePath(names.value(k, QStringLiteral("p%1").arg(k)) + ".png")));
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_frame->importThroughToolBar(m_folder->path(), pictures.size());
    }
    void importSizes(const QList<QSize>& sizes, const QStringList& names = {})
    {
        QList<QImage> pictures;
        for (const QSize& size : sizes)
            pictures << quarters(size.width(), size.height());
        importPictures(pictures, names);
    }
    void pressToolBar(const char* button, const char* view)
    {
        auto* item = m_frame->find<QQuickItem>(button);
        QVERIFY(item);
        QTRY_VERIFY(item->isEnabled());
        clickOn(m_frame->window(), item);
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QLatin1String(view));
    }
    // The photo at shown position 0, opened by a double click in the grid,
    // once the editor shows it. The photo the grid loaded first (the first
    // imported, which the sort may move) stays on screen until the one
    // opened lands, as on any switch; the photos of a test differ in size.
    void openFirstInEditor()
    {
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QVERIFY(grid);
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseDClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier,
                           grid->mapToScene(QPointF(80, 60)).toPoint());
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Edit"));
        QTRY_VERIFY(editView());
        SImageModelData* opened = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(0));
        QVERIFY(opened);
        QCOMPARE(currentItem(), opened);
        QTRY_COMPARE(shownSize(), CImgEditProvider::readWorkingImage(opened->info->basic->path).size());
        QTRY_VERIFY(!hub()->imgMem().isEmpty());
        auto* edited = firstNamed(editView(), QStringLiteral("editedPicture"));
        QVERIFY(edited);
        QTRY_COMPARE(edited->property("status").toInt(), 1); // Image.Ready
    }
    void clickButton(QObject* view, const QString& name)
    {
        QQuickItem* button = firstNamed(view, name);
        QVERIFY2(button, qPrintable(name));
        clickOn(m_frame->window(), button);
    }
    // Turns the photo a quarter and moves the Saturation slider to -80.
    void turnAndDesaturate()
    {
        clickButton(editView(), QStringLiteral("fast_rotation"));
        QTRY_COMPARE(hub()->editProperty()->rotate(), 90);
        const QList<QQuickItem*> tabs = allNamed(editView(), QStringLiteral("editorTab"));
        QCOMPARE(tabs.size(), 2);
        clickOn(m_frame->window(), tabs[1]);
        QTRY_VERIFY(firstNamed(editView(), QStringLiteral("subColor")));
        QQuickItem* track = firstNamed(firstNamed(editView(), QStringLiteral("saturationSlider")), QStringLiteral("sliderTrack"));
        QVERIFY(track);
        clickOn(m_frame->window(), track, QPointF(0.1 * track->width(), track->height() / 2));
        QTRY_VERIFY(hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        QVERIFY(hub()->editProvider()->colorEdit()->colorSaturation() < -70);
    }
    // The grid cell's picture source of the photo; "" while none is ready.
    QString gridSource(const SImageModelData* item) const
    {
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        const QString id = m_frame->model()->data(m_frame->model()->index(item->dataIndex), CPreviewDataModel::EffectRole).toString();
        // The Image's source is the URL made of it, decoded.
        const QString shown = QStringLiteral("image://cache/") + QUrl::fromPercentEncoding(id.toUtf8());
        for (QQuickItem* it : allNamed(grid, QString()))
            if (it->property("source").toString() == shown && it->property("status").toInt() == 1)
                return shown.mid(QStringLiteral("image://cache/").size());
        return QString();
    }
    // Exports from the grid through the tool bar's Export and the export
    // dialog, in the photos' original format; the files written.
    QStringList exportFromTheGrid()
    {
        QStringList files;
        clickOn(m_frame->window(), m_frame->find<QQuickItem>("exportButton"));
        QObject* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = m_frame->find("exportDialog")) && dialog->property("opened").toBool()); }();
        if (!dialog)
            return files;
        const QString out = m_folder->filePath(QStringLiteral("out%1").arg(m_exports++));
        QQmlComponent setter(m_frame->engine.get());
        setter.setData(QStringLiteral("import QtQuick 2.12\nimport qml.singleton 1.0\n"
                                      "QtObject { Component.onCompleted: CExportData.exportFolder = \"%1\" }")
                           .arg(out)
                           .toUtf8(),
                       QUrl(QStringLiteral("qrc:/exportFolder.qml")));
        std::unique_ptr<QObject> set(setter.create());
        [&] { QVERIFY2(set, qPrintable(setter.errorString())); }();
        QObject* page = m_frame->find("photoExportPage");
        [&] { QVERIFY(page && QMetaObject::invokeMethod(page->parent(), "choose", Q_ARG(QVariant, 0))); }();
        [&] { QVERIFY(QMetaObject::invokeMethod(dialog, "startExport")); }();
        QObject* done = nullptr;
        [&] { QTRY_VERIFY_WITH_TIMEOUT((done = m_frame->find("exportDoneDialog")) && done->property("visible").toBool(), 30000); }();
        if (!done)
            return files;
        clickOn(m_frame->window(), firstNamed(done, QStringLiteral("exportDoneOk")));
        [&] { QTRY_VERIFY(!done->property("visible").toBool()); }();
        const QDir written(out + QStringLiteral("/My Brevanta files"));
        for (const QString& name : written.entryList(QDir::Files))
            files << written.filePath(name);
        return files;
    }
    int m_exports = 0;
    QObject* openCropDialog()
    {
        QObject* manager = m_frame->find("dialogManager");
        [&] { QVERIFY(QMetaObject::invokeMethod(manager, "showClipDialog")); }();
        QObject* dialog = manager->property("clipDialog").value<QObject*>();
        [&] { QTRY_VERIFY(dialog && dialog->property("opened").toBool()); }();
        [&] { QTRY_VERIFY(dialog->property("clipArea").value<QQuickItem*>()->property("img_width").toInt() > 0); }();
        return dialog;
    }
    void confirmCrop(QObject* dialog)
    {
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
    }

private slots:
    void initTestCase() { CCompositionRoot::setApplicationIdentity(); }
    void cleanup()
    {
        m_frame.reset();
        m_folder.reset();
    }

    // Turned and desaturated without "OK", then the editor is left (or its
    // Preview or Export opened): the record, the files, the grid's cell and
    // an export all show the edit.
    void everyWayOutStoresTheEdit_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("back button") << QStringLiteral("backButton");
        QTest::newRow("View") << QStringLiteral("viewButton");
        QTest::newRow("Slideshow") << QStringLiteral("slideButton");
        QTest::newRow("a node of the tree") << QStringLiteral("treeNode");
        QTest::newRow("Preview the slideshow") << QStringLiteral("fast_play");
        QTest::newRow("Export") << QStringLiteral("exportButton");
    }
    // Leaves the editor by way; back in the grid afterwards.
    void leaveEditor(const QString& way)
    {
        QObject* manager = m_frame->find("dialogManager");
        if (way == QLatin1String("backButton")) {
            clickButton(editView(), way);
        } else if (way == QLatin1String("viewButton") || way == QLatin1String("slideButton")) {
            pressToolBar(qPrintable(way), way == QLatin1String("viewButton") ? "View" : "Slideshow");
        } else if (way == QLatin1String("treeNode")) {
            // "All", the third row.
            QVERIFY(QMetaObject::invokeMethod(m_frame->find("naviArea"), "pickRowAt", Q_ARG(QVariant, 2 * 28 + 14),
                                              Q_ARG(QVariant, false)));
        } else {
            const bool preview = way == QLatin1String("fast_play");
            if (preview)
                clickButton(editView(), way);
            else
                clickOn(m_frame->window(), m_frame->find<QQuickItem>("exportButton"));
            QObject* dialog = nullptr;
            const char* name = preview ? "previewDialog" : "exportDialog";
            QTRY_VERIFY((dialog = manager->property(name).value<QObject*>()) && dialog->property("opened").toBool());
            QVERIFY(QMetaObject::invokeMethod(dialog, "close"));
            QTRY_VERIFY(!dialog->property("visible").toBool());
        }
    }
    void everyWayOutStoresTheEdit()
    {
        QFETCH(QString, way);
        importSizes({QSize(640, 480)});
        openFirstInEditor();
        SImageModelData* item = currentItem();
        turnAndDesaturate();
        QVERIFY(item->lastFile.isEmpty());

        leaveEditor(way);
        // Stored at once, before anything else is shown.
        QCOMPARE(item->edit.rotate, 90);
        QVERIFY(item->edit.hasColor() && item->edit.color.colorSaturation < -70);
        QTRY_VERIFY_WITH_TIMEOUT(!item->lastFile.isEmpty(), 10000);
        QCOMPARE(item->filesEdit, item->edit);
        if (CGlobalValue::instance()->currentView() != QLatin1String("View"))
            pressToolBar("viewButton", "View");

        // The grid's cell: the saved picture turned, grey where the photo was red.
        QString id;
        QTRY_VERIFY(!(id = gridSource(item)).isEmpty());
        QVERIFY2(id.endsWith(QLatin1String("?turn=90&flip=0")), qPrintable(id));
        const QImage cell = CImgProvider::thumbnailFor(id);
        // 480x640 in 170x96 is 72 wide in the middle: red went to its top right.
        QVERIFY(spread(cell.pixelColor(85 + 18, 24)) < 100);
        QCOMPARE(cell.pixelColor(20, 48), QColor(Qt::black));

        const QStringList exported = exportFromTheGrid();
        QCOMPARE(exported.size(), 1);
        const QImage file(exported.first());
        QCOMPARE(file.size(), QSize(480, 640));
        const QColor turnedRed = file.pixelColor(360, 160);
        QVERIFY2(spread(turnedRed) < 100 && turnedRed.red() > turnedRed.blue(), qPrintable(turnedRed.name()));
    }

    // A saved turn undone by hand, then the back button: no edit is kept, so
    // the grid shows the original and the export is a byte copy of it.
    void editUndoneByHandLeavesAsTheOriginal()
    {
        importSizes({QSize(640, 480)});
        openFirstInEditor();
        SImageModelData* item = currentItem();
        clickButton(editView(), QStringLiteral("fast_rotation"));
        clickButton(editView(), QStringLiteral("editOk"));
        QTRY_VERIFY_WITH_TIMEOUT(!item->lastFile.isEmpty(), 10000);
        QCOMPARE(item->edit.rotate, 90);
        for (int turn = 0; turn < 3; ++turn)
            clickButton(editView(), QStringLiteral("fast_rotation"));
        QTRY_COMPARE(hub()->editProperty()->rotate(), 0);

        clickButton(editView(), QStringLiteral("backButton"));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        QVERIFY(item->edit.isNone());
        QVERIFY(!item->edit.clip.isValid() && !item->edit.hasColor());
        QVERIFY(item->lastFile.isEmpty() && item->colorFile.isEmpty());
        QTRY_VERIFY(!gridSource(item).isEmpty());
        QCOMPARE(gridSource(item), item->info->basic->path);
        QTest::qWait(200); // no save on its way brings the turn back
        QVERIFY(item->lastFile.isEmpty());

        const QStringList exported = exportFromTheGrid();
        QCOMPARE(exported.size(), 1);
        QCOMPARE(digest(exported.first()), digest(item->info->basic->path));
    }

    // Turned in the slideshow, a transition picked: the record and its files
    // hold the turn before any other slide is clicked, and keep it after.
    void slideshowStoreWritesTheFiles()
    {
        importSizes({QSize(640, 480), QSize(600, 400)});
        pressToolBar("slideButton", "Slideshow");
        QTRY_VERIFY(slideView());
        QTRY_VERIFY(currentItem());
        SImageModelData* first = currentItem();
        const QSize working = CImgEditProvider::readWorkingImage(first->info->basic->path).size();
        QTRY_COMPARE(shownSize(), working);
        clickButton(slideView(), QStringLiteral("fast_rotation"));
        QTRY_COMPARE(hub()->editProperty()->rotate(), 90);
        QQuickItem* grid = nullptr;
        QTRY_VERIFY((grid = firstNamed(slideView(), QStringLiteral("animalGrid"))));
        // The second cell of the first row: kind 1.
        clickOn(m_frame->window(), grid, QPointF(96 + 40, 30));
        QTRY_COMPARE(first->animalIndex, 1);
        QCOMPARE(first->edit.rotate, 90);
        QTRY_VERIFY_WITH_TIMEOUT(!first->lastFile.isEmpty(), 10000);
        QCOMPARE(first->filesEdit.rotate, 90);
        QCOMPARE(QImage(first->lastFile).size(), working); // kept unturned, turned when shown

        QList<QQuickItem*> cells = allNamed(slideView(), QStringLiteral("slideCell"));
        QTRY_COMPARE((cells = allNamed(slideView(), QStringLiteral("slideCell"))).size(), 2);
        clickOn(m_frame->window(), cells[1]);
        QTRY_VERIFY(currentItem() != first);
        QCOMPARE(first->edit.rotate, 90);
        QCOMPARE(first->filesEdit.rotate, 90);
        const QString id = m_frame->model()->data(m_frame->model()->index(first->dataIndex), CPreviewDataModel::EffectRole).toString();
        QVERIFY2(id.endsWith(QLatin1String("?turn=90&flip=0")), qPrintable(id));
    }

    // Two crop dialogs in one window, the second opened at once after a
    // switch: the first one's late destruction frees nothing, so the crop
    // drawn in the second lands on the photo it shows, and the photo
    // switched to comes only after it and keeps no crop.
    void everyCropDialogCropsThePhotoItShows()
    {
        importSizes({QSize(1600, 1200), QSize(900, 1600), QSize(1200, 800)});
        openFirstInEditor();
        SImageModelData* first = currentItem();
        QObject* dialog = openCropDialog();
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 4)));
        confirmCrop(dialog);
        QVERIFY(hub()->currentClip()->isValid());

        clickButton(editView(), QStringLiteral("nextButton"));
        QTRY_COMPARE(hub()->imgIndex(), 1);
        SImageModelData* second = currentItem();
        QTRY_COMPARE(shownSize(), CImgEditProvider::readWorkingImage(second->info->basic->path).size());
        const QSize secondSize = shownSize();
        QVERIFY(first->edit.clip.isValid());

        // The next photo and, at once, "Crop".
        auto* loader = hub()->findChild<CImgLoadThread*>(QString(), Qt::FindDirectChildrenOnly);
        QSignalSpy landed(loader, SIGNAL(loaded(quint64, std::shared_ptr<SEditPicture>)));
        clickButton(editView(), QStringLiteral("nextButton"));
        QObject* again = openCropDialog();
        QVERIFY(again != dialog);
        QTRY_COMPARE(landed.size(), 1);
        QTest::qWait(300); // the first dialog is gone by now
        auto* clip = again->property("clipArea").value<QQuickItem*>();
        QCOMPARE(QSize(clip->property("img_real_width").toInt(), clip->property("img_real_height").toInt()), secondSize);
        QCOMPARE(shownSize(), secondSize);
        QVERIFY(QMetaObject::invokeMethod(again, "chooseRatio", Q_ARG(QVariant, 1)));
        confirmCrop(again);

        SImageModelData* third = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(2));
        QTRY_COMPARE(currentItem(), third);
        QTRY_COMPARE(shownSize(), CImgEditProvider::readWorkingImage(third->info->basic->path).size());
        QVERIFY(!third->edit.clip.isValid());
        QVERIFY(second->edit.clip.isValid());
        QCOMPARE(second->edit.clip.clipW, second->edit.clip.clipH);
        QTRY_VERIFY_WITH_TIMEOUT(!second->lastFile.isEmpty(), 10000);
        const QImage secondFile(second->lastFile);
        QVERIFY2(qAbs(double(secondFile.width()) / secondFile.height() - 1) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(secondFile.width()).arg(secondFile.height())));
    }

    // "OK" on a crop dialog nobody drew in keeps the whole picture: no crop,
    // so a save keeps no edit and the export is a copy of the original.
    void untouchedCropDialogStoresNoCrop()
    {
        importSizes({QSize(800, 600)});
        openFirstInEditor();
        SImageModelData* item = currentItem();
        confirmCrop(openCropDialog());
        QVERIFY(!hub()->currentClip()->isValid());
        QCOMPARE(shownSize(), QSize(800, 600));
        clickButton(editView(), QStringLiteral("editOk"));
        QTRY_VERIFY_WITH_TIMEOUT(!item->lastFile.isEmpty(), 10000);
        QVERIFY(!item->edit.clip.isValid());
        QVERIFY(item->edit.isNone());
        clickButton(editView(), QStringLiteral("backButton"));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        const QStringList exported = exportFromTheGrid();
        QCOMPARE(exported.size(), 1);
        QCOMPARE(digest(exported.first()), digest(item->info->basic->path));
    }

    // With 3 of 6 photos shown, the editor opens on one of them, ">" stops
    // at the third, the counter says "3/3", and "OK" there saves that photo.
    void filteredEditorStepsThroughThePhotosShown_data()
    {
        QTest::addColumn<bool>("byToolBar");
        QTest::newRow("double click in the grid") << false;
        QTest::newRow("Edit, the current photo hidden") << true;
    }
    void filteredEditorStepsThroughThePhotosShown()
    {
        QFETCH(bool, byToolBar);
        importSizes({QSize(300, 200), QSize(320, 200), QSize(340, 200), QSize(360, 200), QSize(380, 200),
                     QSize(400, 200)},
                    {"kept0", "other1", "kept2", "other3", "kept4", "other5"});
        // Current in the grid before the filter hides it.
        for (int row = 0; row < 6; ++row)
            if (m_frame->model()->itemAt(m_frame->model()->getShowlistindex(row))->info->basic->name.startsWith("other"))
                hub()->setImgIndex(row);
        QObject* filters = m_frame->find("filterHeader")->property("settings").value<QObject*>();
        QVERIFY(filters->setProperty("searchtext", QStringLiteral("kept")));
        QTRY_COMPARE(m_frame->model()->showlength(), 3);
        if (byToolBar) {
            pressToolBar("editButton", "Edit");
            QTRY_VERIFY(editView());
            QTRY_COMPARE(currentItem(), m_frame->model()->itemAt(m_frame->model()->getShowlistindex(0)));
        } else {
            openFirstInEditor();
        }
        QQuickItem* counter = firstNamed(editView(), QStringLiteral("photoCounter"));
        QVERIFY(counter);
        QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("1/3"));
        for (int press = 0; press < 5; ++press)
            clickButton(editView(), QStringLiteral("nextButton"));
        QTRY_COMPARE(hub()->imgIndex(), 2);
        QTRY_COMPARE(counter->property("text").toString(), QStringLiteral("3/3"));
        SImageModelData* last = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(2));
        QTRY_COMPARE(currentItem(), last);
        QTRY_COMPARE(shownSize(), CImgEditProvider::readWorkingImage(last->info->basic->path).size());
        QTest::qWait(200);
        QCOMPARE(hub()->imgIndex(), 2);

        clickButton(editView(), QStringLiteral("fast_rotation"));
        clickButton(editView(), QStringLiteral("editOk"));
        QTRY_VERIFY_WITH_TIMEOUT(!last->lastFile.isEmpty(), 10000);
        QCOMPARE(last->edit.rotate, 90);
    }
};

BREVANTA_TEST_MAIN(TestEditorExits)
#include "tst_editorexits.moc"
