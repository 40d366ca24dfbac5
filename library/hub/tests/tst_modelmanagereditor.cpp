// The hub's editor glue on real picture files: the current-photo loader,
// storing the edit state into the photo and saving it.

#include "Lumivex.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "editor/CEditRender.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "export/CExportPro.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SNaviNodeData.h"
#include "ImageCompare.h"
#include "records/tests/LibraryFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

namespace {

// Counts the renders that reach the GUI thread's colour editor: each starts
// with a conversion.
class CountingLumivex : public Lumivex
{
public:
    explicit CountingLumivex(int* renders) : m_renders(renders) {}
    cv::Mat QImage2cvMat(const QImage& image) override
    {
        ++*m_renders;
        return Lumivex::QImage2cvMat(image);
    }

private:
    int* m_renders;
};

} // namespace

class TestModelManagerEditor : public QObject
{
    Q_OBJECT

    LibraryFixture m_photos;
    QTemporaryDir m_dir;

    // Photo k is 200 + 20k pixels wide, so the loaded picture tells which it is.
    static int widthOf(int k) { return 200 + 20 * k; }

    QList<SImageModelData*> fill(CModelManager& hub, int count)
    {
        QList<SImageModelData*> items;
        for (int k = 0; k < count; ++k) {
            const QString name = QStringLiteral("photo%1.png").arg(k);
            QImage image(widthOf(k), 150, QImage::Format_RGB32);
            image.fill(QColor(40 + 20 * k, 120, 200));
            const QString path = m_dir.filePath(name);
            image.save(path);
            SImageModelData* item = m_photos.add(name);
            item->info->basic->path = path;
            items << item;
        }
        CNaviTreeItem* all = hub.naviModel()->itemFromPath(QStringLiteral("All"));
        all->getData()->images = items;
        hub.loadViewData(hub.naviModel()->indexFromPath(QStringLiteral("All")));
        return items;
    }

    static bool shows(CModelManager& hub, int k)
    {
        return !hub.imgMem().isEmpty() && hub.editProvider()->currentImage().width() == widthOf(k);
    }

private slots:
    void init() { CGlobalValue::instance()->setCurrentView(QStringLiteral("Edit")); }
    void cleanup()
    {
        const QString folder = CAppSettings::configPath() + QStringLiteral("/tmp");
        if (QFileInfo(folder).isFile())
            QFile::remove(folder);
        CGlobalValue::instance()->setCurrentView(QStringLiteral("View"));
    }

    void quickSwitchingEndsOnTheLastChoice()
    {
        CModelManager hub;
        fill(hub, 8);
        for (int k : {1, 5, 2, 7, 3, 6, 4})
            hub.setImgIndex(k);
        QTRY_VERIFY(shows(hub, 4));
        QTest::qWait(200); // nothing older arrives later
        QVERIFY(shows(hub, 4));
        QCOMPARE(hub.imgIndex(), 4);
    }

    void photoSwitchRestoresItsEdits()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 3);
        items[1]->edit.rotate = 90;
        items[1]->edit.flipState = 2;
        items[1]->edit.clip = SClipRect{240, 150, 0, 0, 120, 75};
        items[1]->edit.color = SColorSetting();
        items[1]->edit.color.vibrance = 35;
        // Saved before, with the files of that edit.
        items[1]->lastFile = QStringLiteral("/saved/Brevanta_1.png");
        items[1]->filesEdit = items[1]->edit;
        int renders = 0;
        hub.editProvider()->colorEdit()->setAdjuster(std::make_unique<CountingLumivex>(&renders));
        hub.setImgIndex(1);
        QTRY_VERIFY(hub.imgMem().startsWith(QLatin1String("image://mem/color_")));
        // The colours were rendered on the loader thread; the GUI thread only took the pictures.
        QCOMPARE(renders, 0);
        QVERIFY(hub.editProvider()->currentImage().pixelColor(10, 10) != QColor(40 + 20, 120, 200));
        QCOMPARE(hub.editProperty()->rotate(), 90);
        QCOMPARE(hub.editProperty()->flipState(), CImgEditProperty::VerFlip);
        QCOMPARE(hub.editProvider()->colorEdit()->vibrance(), 35.0f);
        QVERIFY(hub.currentClip()->isValid());

        hub.setImgIndex(2);
        QTRY_VERIFY(shows(hub, 2));
        QCOMPARE(hub.editProvider()->colorEdit()->vibrance(), 0.0f);
        QVERIFY(!hub.currentClip()->isValid());
        // Left as it was loaded: nothing to keep, so nothing is written.
        QTest::qWait(200);
        QCOMPARE(items[1]->lastFile, QStringLiteral("/saved/Brevanta_1.png"));
    }

    // Turned, cropped and coloured, then another photo: the edit goes into
    // the photo and its files as "OK" would, and is there on coming back.
    void switchKeepsTheEditOfThePhotoLeft()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        hub.editProperty()->rightRotate90();
        hub.editProperty()->toggleFlipVer();
        hub.saveClip(200, 150, 10, 20, 100, 50);
        hub.editProvider()->clip(200, 150, 10, 20, 100, 50);
        hub.setImgMem(hub.editProvider()->exColor(0, 0, 0, 0, 40));
        hub.setImgIndex(1);
        QTRY_VERIFY(shows(hub, 1));
        QCOMPARE(items[0]->edit.rotate, 90);
        QCOMPARE(items[0]->edit.flipState, int(CImgEditProperty::VerFlip));
        QVERIFY(items[0]->edit.clip.isValid());
        QCOMPARE(items[0]->edit.clip.clipW, 100);
        QCOMPARE(items[0]->edit.color.colorSaturation, 40.0f);
        QTRY_VERIFY_WITH_TIMEOUT(!items[0]->lastFile.isEmpty(), 10000);
        QCOMPARE(QImage(items[0]->lastFile).size(), QSize(100, 50));
        QCOMPARE(hub.editProperty()->rotate(), 0);
        QVERIFY(!items[1]->edit.hasColor());

        hub.setImgIndex(0);
        QTRY_VERIFY(hub.editProvider()->currentImage().size() == QSize(100, 50));
        QCOMPARE(hub.editProperty()->rotate(), 90);
        QCOMPARE(hub.editProperty()->flipState(), CImgEditProperty::VerFlip);
        QCOMPARE(hub.editProvider()->colorEdit()->colorSaturation(), 40.0f);
        QVERIFY(hub.currentClip()->isValid());
    }

    // A press on the photo already shown (its strip cell, its stars) keeps
    // the edit on screen: nothing is loaded again.
    void pressOnTheShownPhotoKeepsItsEdit()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        hub.editProperty()->rightRotate90();
        const QString coloured = hub.editProvider()->exColor(0, 0, 0, 0, -50);
        hub.setImgMem(coloured);
        hub.previewModel()->setSelected(hub.previewModel()->rowOf(items[1]), true);
        hub.setImgIndex(0);
        QTest::qWait(200);
        QCOMPARE(hub.imgMem(), coloured);
        QCOMPARE(hub.editProperty()->rotate(), 90);
        QCOMPARE(hub.editProvider()->colorEdit()->colorSaturation(), -50.0f);
        QCOMPARE(hub.previewModel()->selectedItems(), QList<SImageModelData*>{items[0]});
        QVERIFY(!items[0]->edit.hasColor());
    }

    // The crop dialog open on a photo while the next one is on its way: its
    // crop goes to the photo it shows; the photo switched to comes after
    // and keeps no crop.
    void keptPhotoTakesTheCropMadeOnIt()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        hub.setImgIndex(1);
        QObject dialog;
        hub.keepHeldPhoto(&dialog, true);
        QTest::qWait(300); // photo 1 is ready by now
        QVERIFY(shows(hub, 0));
        hub.saveClip(200, 150, 0, 0, 100, 150);
        hub.editProvider()->clip(200, 150, 0, 0, 100, 150);
        hub.setImgMem(hub.editProvider()->color());
        hub.keepHeldPhoto(&dialog, false);
        QVERIFY(shows(hub, 1));
        QVERIFY(!hub.currentClip()->isValid());
        QVERIFY(!items[1]->edit.clip.isValid());
        QVERIFY(items[0]->edit.clip.isValid());
        QCOMPARE(items[0]->edit.clip.clipW, 100);
        QTRY_VERIFY_WITH_TIMEOUT(!items[0]->lastFile.isEmpty(), 10000);
        QCOMPARE(QImage(items[0]->lastFile).size(), QSize(100, 150));
    }

    // Each holder lets go of its own hold only: one that lets go twice (a
    // dialog closed, then destroyed later) frees nothing another keeps, and
    // a holder destroyed lets go.
    void everyHolderKeepsThePhotoForItself()
    {
        CModelManager hub;
        fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        auto first = std::make_unique<QObject>();
        auto second = std::make_unique<QObject>();
        hub.keepHeldPhoto(first.get(), true);
        hub.keepHeldPhoto(first.get(), false);
        hub.setImgIndex(1);
        hub.keepHeldPhoto(second.get(), true);
        QTest::qWait(300); // photo 1 is ready by now
        hub.keepHeldPhoto(first.get(), false);
        first.reset();
        QVERIFY(shows(hub, 0));
        second.reset();
        QVERIFY(shows(hub, 1));
    }

    // A turn stored with its save on the way, then undone and stored again:
    // no edit, no files, and the save that lands for the turn is dropped
    // with its files.
    void saveForAnEditNoLongerKeptIsDropped()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 1);
        QTRY_VERIFY(shows(hub, 0));
        QSignalSpy saved(hub.saveImgTasker(), &CSaveImgTasker::saveSuccess);
        hub.editProperty()->rightRotate90();
        hub.storeHeldEdit();
        QCOMPARE(items[0]->edit.rotate, 90);
        hub.editProperty()->leftRotate90();
        hub.storeHeldEdit();
        QVERIFY(items[0]->edit.isNone());
        QTRY_COMPARE_WITH_TIMEOUT(saved.size(), 1, 10000);
        QTest::qWait(50);
        QVERIFY(items[0]->lastFile.isEmpty() && items[0]->colorFile.isEmpty());
        const QString written = saved.first().at(2).toString();
        QVERIFY(!written.isEmpty());
        QVERIFY(!QFile::exists(written));
        // Stored again unchanged: nothing more is written.
        hub.storeHeldEdit();
        QTest::qWait(200);
        QCOMPARE(saved.size(), 1);
    }

    void slideshowPagesStartFromAResetView()
    {
        CGlobalValue::instance()->setCurrentView(QStringLiteral("Slideshow"));
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        items[1]->edit.rotate = 90;
        items[1]->edit.flipState = 1;
        hub.setImgIndex(1);
        QTRY_COMPARE(hub.editProperty()->rotate(), 90);
        hub.editProperty()->zoomIn();
        for (int page : {-1, 2}) {
            hub.setImgIndex(1);
            QTRY_COMPARE(hub.editProperty()->rotate(), 90);
            hub.setImgIndex(page);
            QCOMPARE(hub.imgDataIndex(), -1);
            QCOMPARE(hub.editProperty()->rotate(), 0);
            QCOMPARE(hub.editProperty()->flipState(), CImgEditProperty::NoFlip);
            QCOMPARE(hub.editProperty()->zoom(), 1.0f);
        }
    }

    void saveStoresTheStateAndTheFiles()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        hub.editProperty()->rightRotate90();
        hub.saveClip(200, 150, 10, 20, 100, 50);
        hub.editProvider()->clip(200, 150, 10, 20, 100, 50);
        QVERIFY(!hub.editProvider()->exColor(0, 0, 0, 0, 30).isEmpty());
        QSignalSpy rowChanged(hub.previewModel(), &QAbstractItemModel::dataChanged);
        hub.saveTasker();
        QCOMPARE(items[0]->edit.rotate, 90);
        QCOMPARE(items[0]->edit.clip.clipY, 20);
        QCOMPARE(items[0]->edit.color.colorSaturation, 30.0f);
        QTRY_VERIFY(!items[0]->lastFile.isEmpty());
        QVERIFY(QFile::exists(items[0]->lastFile));
        QVERIFY(QFile::exists(items[0]->colorFile));
        QVERIFY(rowChanged.count() > 0);

        // Saving again keeps the crop and takes the colours shown.
        const SClipRect clip = items[0]->edit.clip;
        hub.saveCurInfo();
        QCOMPARE(items[0]->edit.clip, clip);
        QCOMPARE(items[0]->edit.color, *hub.editProvider()->colorEdit()->toSetting());
    }

    // The colour layers in the order the controls were last moved: the saved
    // picture, a reopen and the export all use one order, so the export
    // scaled to the saved picture's size is the saved picture.
    void savedPictureReopenAndExportAgree_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::newRow("temperature 60, then saturation -80") << "balance saturation";
        QTest::newRow("vignette -80 with exposure -50, then brightness 70") << "vignette brightness";
    }
    void savedPictureReopenAndExportAgree()
    {
        QFETCH(QString, steps);
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        // A photo with soft detail, larger than the working size.
        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixelColor(x, y, QColor::fromHsv(x * 300 / photo.width(), 80 + y * 150 / photo.height(),
                                                          int(140 + 80 * std::sin(x / 90.0) * std::cos(y / 70.0))));
        QVERIFY(photo.save(items[0]->info->basic->path));
        hub.setImgIndex(1);
        QTRY_VERIFY(shows(hub, 1));
        hub.setImgIndex(0);
        QTRY_VERIFY(!hub.imgMem().isEmpty() && hub.editProvider()->currentImage().width() == 960);
        CImgEditProvider* editor = hub.editProvider();
        for (const QString& step : steps.split(' ')) {
            QString url;
            if (step == "balance")
                url = editor->whiteBalance(60, 0);
            else if (step == "saturation")
                url = editor->exColor(0, 0, 0, 0, -80);
            else if (step == "vignette")
                url = editor->vignette(-80, 0, 0, 0, -50, 0);
            else if (step == "brightness")
                url = editor->exColor(0, 70, 0, 0, 0);
            QVERIFY(!url.isEmpty());
        }
        hub.saveTasker();
        QTRY_VERIFY_WITH_TIMEOUT(!items[0]->lastFile.isEmpty(), 10000);
        const QImage saved(items[0]->lastFile);
        QCOMPARE(saved.size(), QSize(960, 720));
        // What the view shows after "OK" is what was saved.
        QCOMPARE(brevanta::test::maxChannelDifference(editor->currentImage(), saved), 0);

        // A reopen shows the saved picture.
        hub.setImgIndex(1);
        QTRY_VERIFY(shows(hub, 1));
        hub.setImgIndex(0);
        QTRY_VERIFY(hub.imgMem().startsWith(QLatin1String("image://mem/color_")));
        QCOMPARE(brevanta::test::maxChannelDifference(editor->currentImage(), saved), 0);

        // The export, at the original's size, scaled to the saved picture's.
        CPreviewDataModel shown;
        shown.setSource({items[0]});
        CExportPro exporter;
        const QString out = m_dir.filePath("agree-" + steps.section(' ', 0, 0));
        exporter.exportCurrent(&shown, out, "PNG");
        QTRY_VERIFY_WITH_TIMEOUT(exporter.isFinished(), 60000);
        QCOMPARE(exporter.failures(), QVariantList());
        const QStringList written = QDir(out).entryList(QDir::Files);
        QCOMPARE(written.size(), 1);
        const QImage exported(out + '/' + written.first());
        QCOMPARE(exported.size(), QSize(1600, 1200));
        const QImage scaled = exported.scaled(saved.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double db = brevanta::test::psnr(scaled, saved);
        QVERIFY2(db >= 40.0, qPrintable(QString::number(db)));
    }

    void savedFilesGoToTheSavedPhoto()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 3);
        QTRY_VERIFY(shows(hub, 0));
        hub.saveTasker();
        hub.setImgIndex(2); // before the save has finished
        QTRY_VERIFY(!items[0]->lastFile.isEmpty());
        QVERIFY(items[2]->lastFile.isEmpty());
    }

    // "OK", or the state stored, just after a switch and before the photo
    // switched to has landed: it is that photo that is saved, with its own
    // picture and turn, and an edit made meanwhile stays with the picture it
    // was made on, kept as "OK" keeps it.
    void saveJustAfterASwitchSavesThePhotoSwitchedTo_data()
    {
        QTest::addColumn<bool>("files");
        QTest::newRow("OK") << true;
        QTest::newRow("state only") << false;
    }
    void saveJustAfterASwitchSavesThePhotoSwitchedTo()
    {
        QFETCH(bool, files);
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 2);
        QTRY_VERIFY(shows(hub, 0));
        hub.editProperty()->rightRotate90();
        hub.setImgIndex(1);
        // Still photo 0's picture: a colour step lands on it, not on photo 1.
        QVERIFY(!hub.editProvider()->exColor(0, 0, 0, 0, -90).isEmpty());
        hub.editProperty()->flipShownHor();
        if (files)
            hub.saveTasker();
        else
            QVERIFY(hub.saveCurInfo());
        QCOMPARE(items[1]->edit.rotate, 0);
        QVERIFY(!items[1]->edit.hasColor());

        QTRY_VERIFY(shows(hub, 1));
        // Photo 1 is stored as it stands: no edit, in the one form of none.
        QVERIFY(items[1]->edit.isNone());
        QVERIFY(!items[1]->edit.hasColor());
        QCOMPARE(items[1]->edit.rotate, 0);
        QCOMPARE(items[0]->edit.rotate, 90);
        QCOMPARE(items[0]->edit.flipState, int(CImgEditProperty::VerFlip));
        QCOMPARE(items[1]->edit.flipState, int(CImgEditProperty::NoFlip));
        QCOMPARE(hub.editProperty()->flipState(), CImgEditProperty::NoFlip);
        QVERIFY(items[0]->edit.hasColor());
        QCOMPARE(items[0]->edit.color.colorSaturation, -90.0f);
        const QImage expected = CImgEditProvider::readWorkingImage(items[1]->info->basic->path);
        QCOMPARE(brevanta::test::maxChannelDifference(hub.editProvider()->currentImage(), expected), 0);
        if (!files)
            return;
        QTRY_VERIFY_WITH_TIMEOUT(!items[1]->lastFile.isEmpty(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!items[0]->lastFile.isEmpty(), 10000);
        QVERIFY(items[0]->lastFile != items[1]->lastFile);
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(items[1]->lastFile), expected), 0);
        const QImage colorFile(items[1]->colorFile);
        QCOMPARE(brevanta::test::maxChannelDifference(colorFile, CEditRender::transformed(expected, items[1]->zoom, 0, 0)),
                 0);
    }

    // A save waiting for a photo that is switched away from before it lands
    // is dropped, not applied to the next one.
    void waitingSaveIsDroppedByTheNextSwitch()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 3);
        QTRY_VERIFY(shows(hub, 0));
        hub.setImgIndex(1);
        hub.saveTasker();
        hub.setImgIndex(2);
        QTRY_VERIFY(shows(hub, 2));
        QTest::qWait(200);
        for (const SImageModelData* item : items) {
            QVERIFY(item->lastFile.isEmpty());
            QVERIFY(!item->edit.hasColor());
        }
    }

    void failedSaveKeepsTheOldPictures()
    {
        CModelManager hub;
        const QList<SImageModelData*> items = fill(hub, 1);
        QTRY_VERIFY(shows(hub, 0));
        items[0]->lastFile = QStringLiteral("/earlier/edit.png");
        QDir(CAppSettings::configPath() + QStringLiteral("/tmp")).removeRecursively();
        QDir().mkpath(CAppSettings::configPath());
        QFile blocker(CAppSettings::configPath() + QStringLiteral("/tmp"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QSignalSpy failed(&hub, &CModelManager::sigSaveFailed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("create faild")));
        hub.saveTasker();
        QVERIFY(failed.wait(10000));
        QCOMPARE(items[0]->lastFile, QStringLiteral("/earlier/edit.png"));
        QVERIFY(!failed.first().at(0).toString().isEmpty());
    }

    void noCurrentPhotoSavesNothing()
    {
        CModelManager hub;
        fill(hub, 0);
        QVERIFY(!hub.saveCurInfo());
    }
};

BREVANTA_TEST_MAIN(TestModelManagerEditor)
#include "tst_modelmanagereditor.moc"
