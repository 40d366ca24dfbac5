// The edit view and the crop dialog on the real engine and back end: they
// load without a warning, a turned picture is shown whole as its colour file
// holds it, a slider's clear button, the wheel over the page, an edit saved
// through the view shows in the grid with the edited pixels, a switch never
// carries one photo's colours into another, opening the colour tab renders
// nothing, quick switching ends on the last photo, and crops at free and
// fixed ratios, dragged and typed.

#include "AppFrame.h"
#include "ImageCompare.h"
#include "Lumivex.h"
#include "base/CGlobalValue.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgColorEditCache.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CSaveImgTasker.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"
#include "records/SClipRect.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "thumbnails/CImgProvider.h"
#include "TestMain.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

namespace {

// Every item under root with that object name, through both trees (delegates
// hang off their view's content item, dialogs off the overlay).
void collect(QObject* object, const QString& name, QList<QQuickItem*>& out, QSet<QObject*>& seen)
{
    if (!object || seen.contains(object))
        return;
    seen.insert(object);
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        if (object->objectName() == name)
            out << item;
        for (QQuickItem* child : item->childItems())
            collect(child, name, out, seen);
    }
    for (QObject* child : object->children())
        collect(child, name, out, seen);
}

void collect(QObject* object, const QString& name, QList<QQuickItem*>& out)
{
    QSet<QObject*> seen;
    collect(object, name, out, seen);
}

QQuickItem* named(QObject* root, const QString& name)
{
    QList<QQuickItem*> found;
    collect(root, name, found);
    return found.value(0);
}

// Where the crop dialog shows the picture, and its crop rectangle, in the
// clip area's own coordinates.
QRectF shownPicture(const QObject* clip)
{
    return QRectF(clip->property("img_x").toDouble(), clip->property("img_y").toDouble(),
                  clip->property("img_width").toDouble(), clip->property("img_height").toDouble());
}
QRectF clipRect(const QObject* clip)
{
    return QRectF(clip->property("clip_x").toDouble(), clip->property("clip_y").toDouble(),
                  clip->property("clip_w").toDouble(), clip->property("clip_h").toDouble());
}

void click(QQuickWindow* window, QQuickItem* item, QPointF at = QPointF(-1, -1))
{
    if (at.x() < 0)
        at = QPointF(item->width() / 2, item->height() / 2);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, item->mapToScene(at).toPoint());
}

// The working picture of a file with the saved colours run over it, as the
// editor shows it.
QImage edited(const QString& path, const SColorSetting& color)
{
    Lumivex lumivex;
    const auto render = CImgColorEdit::renderAll(CImgEditProvider::readWorkingImage(path), color, lumivex);
    return render ? lumivex.cvMat2QImage(render->result) : QImage();
}

} // namespace

class TestEditView : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFrame> m_frame;
    // A new folder per case: the thumbnail cache lives as long as the process.
    std::unique_ptr<QTemporaryDir> m_folder;
    QList<QSize> m_sizes;

    QObject* editView() const
    {
        QObject* area = m_frame->find("previewArea");
        QObject* view = area ? area->property("otherView").value<QObject*>() : nullptr;
        return view && view->objectName() == QLatin1String("editView") ? view : nullptr;
    }
    QSize shownSize() const { return m_frame->hub()->editProvider()->currentImage().size(); }

    // The main window over photos of the given sizes imported from a folder.
    void importPhotos(const QList<QSize>& sizes)
    {
        QList<QImage> pictures;
        for (int k = 0; k < sizes.size(); ++k) {
            QImage image(sizes[k], QImage::Format_RGB32);
            image.fill(QColor(30 + 25 * k, 140, 90));
            pictures << image;
        }
        importPictures(pictures);
    }
    void importPictures(const QList<QImage>& pictures)
    {
        m_sizes.clear();
        m_folder = std::make_unique<QTemporaryDir>();
        for (int k = 0; k < pictures.size(); ++k) {
            m_sizes << pictures[k].size();
            QVERIFY(pictures[k].save(m_folder->filePath(QStringLiteral("p%1.png").arg(k))));
        }
        m_frame = std::make_unique<AppFrame>();
        QCOMPARE(m_frame->loadMain(), QStringList());
        QVERIFY(QTest::qWaitForWindowExposed(m_frame->window()));
        m_frame->importThroughToolBar(m_folder->path(), pictures.size());
    }
    void openColourPanel()
    {
        QList<QQuickItem*> tabs;
        collect(editView(), QStringLiteral("editorTab"), tabs);
        QCOMPARE(tabs.size(), 2);
        click(m_frame->window(), tabs[1]);
        QTRY_VERIFY(named(editView(), QStringLiteral("subColor")));
    }
    QObject* openCropDialog()
    {
        click(m_frame->window(), named(editView(), QStringLiteral("fast_clip")));
        QObject* manager = m_frame->find("dialogManager");
        QObject* dialog = nullptr;
        [&] { QTRY_VERIFY((dialog = manager->property("clipDialog").value<QObject*>()) && dialog->property("opened").toBool()); }();
        return dialog;
    }

    // Opens the photo at shown position 0 by a double click in the grid.
    void openFirstInEditor()
    {
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QVERIFY(grid);
        QTRY_VERIFY(grid->isVisible());
        QTest::mouseDClick(m_frame->window(), Qt::LeftButton, Qt::NoModifier, grid->mapToScene(QPointF(80, 60)).toPoint());
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("Edit"));
        QTRY_VERIFY(editView());
        QTRY_VERIFY(!m_frame->hub()->imgMem().isEmpty());
        auto* edited = named(editView(), QStringLiteral("editedPicture"));
        QVERIFY(edited);
        QTRY_COMPARE(edited->property("status").toInt(), 1); // Image.Ready
    }

    // Presses a -100..100 slider of the colour panel where it gives about value.
    void pressSlider(const QString& name, double value)
    {
        QQuickItem* slider = named(editView(), name);
        QVERIFY(slider);
        QQuickItem* track = named(slider, QStringLiteral("sliderTrack"));
        click(m_frame->window(), track, QPointF((value + 100) / 200 * track->width(), track->height() / 2));
        QVERIFY(qAbs(slider->property("value").toDouble() - value) < 1);
    }
    double sliderValue(const QString& name) const { return named(editView(), name)->property("value").toDouble(); }

    int sizeIndexOf(const QSize& working) const
    {
        for (int k = 0; k < m_sizes.size(); ++k)
            if (CImgEditProvider::workingSize(QImage(m_sizes[k], QImage::Format_RGB32)).size() == working)
                return k;
        return -1;
    }

private slots:
    void initTestCase()
    {
        CCompositionRoot::setApplicationIdentity();
    }
    void cleanup()
    {
        m_frame.reset();
        m_folder.reset();
    }

    void componentLoadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("edit view") << QStringLiteral("qml/preview/CEditviewArea.qml");
        QTest::newRow("colour panel") << QStringLiteral("qml/preview/edit/CSubColor.qml");
        QTest::newRow("information panel") << QStringLiteral("qml/preview/edit/CSubProperties.qml");
        QTest::newRow("crop dialog") << QStringLiteral("qml/dialog/CClipDialog.qml");
    }
    void componentLoadsCleanly()
    {
        QFETCH(QString, file);
        AppFrame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    void turnedPictureIsShownWholeAndFitted()
    {
        // Four coloured quarters and a white mark at the top left, so every
        // turn and flip looks different.
        QImage photo(640, 427, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(0, 0, 320, 214, QColor(220, 40, 40));
        painter.fillRect(320, 0, 320, 214, QColor(40, 200, 60));
        painter.fillRect(0, 214, 320, 213, QColor(40, 60, 220));
        painter.fillRect(320, 214, 320, 213, QColor(230, 210, 40));
        painter.fillRect(20, 20, 100, 40, Qt::white);
        painter.end();
        importPictures({photo});
        openFirstInEditor();
        CImgEditProperty* property = m_frame->hub()->editProperty();
        const SImageModelData* item = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        auto* container = named(editView(), QStringLiteral("pictureContainer"));
        auto* edited = named(editView(), QStringLiteral("editedPicture"));
        QQuickItem* fitButton = named(editView(), QStringLiteral("fast_origi_size"));
        QVERIFY(container && edited && fitButton);

        for (int rotate : {0, 90, 180, 270}) {
            for (int flip : {0, 1, 2}) {
                const QString what = QStringLiteral("turn %1, flip %2").arg(rotate).arg(flip);
                property->setRotate(rotate);
                property->setFlipState(CImgEditProperty::FlipState(flip));
                // Zoomed in, then "Zoom to fit": the turned picture fits again.
                property->zoomIn();
                click(m_frame->window(), fitButton);
                const QRectF area = container->mapRectToScene(QRectF(0, 0, container->width(), container->height()));
                const QRectF shown = edited->mapRectToScene(QRectF(0, 0, edited->width(), edited->height()));
                QVERIFY2(area.adjusted(-1, -1, 1, 1).contains(shown), qPrintable(what));
                QVERIFY2(qAbs(shown.width() - area.width()) < 2 || qAbs(shown.height() - area.height()) < 2,
                         qPrintable(what));
                QVERIFY2(qAbs(shown.center().x() - area.center().x()) < 2
                             && qAbs(shown.center().y() - area.center().y()) < 2,
                         qPrintable(what));

                // What the view shows is the saved colour file.
                const QString before = item->colorFile;
                m_frame->hub()->saveTasker();
                QTRY_VERIFY_WITH_TIMEOUT(item->colorFile != before, 10000);
                const QImage colourFile(item->colorFile);
                QVERIFY2(qAbs(colourFile.width() - shown.width()) < 2.5 && qAbs(colourFile.height() - shown.height()) < 2.5,
                         qPrintable(what + QStringLiteral(": %1x%2 shown %3x%4").arg(colourFile.width()).arg(colourFile.height()).arg(shown.width()).arg(shown.height())));
                const QRect inside = shown.toAlignedRect().adjusted(2, 2, -2, -2);
                const QImage screen = m_frame->window()->grabWindow().copy(inside);
                const QImage expected = colourFile.scaled(shown.toAlignedRect().size(), Qt::IgnoreAspectRatio,
                                                          Qt::SmoothTransformation)
                                            .copy(2, 2, inside.width(), inside.height());
                const double db = brevanta::test::psnr(screen, expected);
                QVERIFY2(db > 25, qPrintable(what + QStringLiteral(": %1 dB").arg(db)));
            }
        }
    }

    void sliderClearButtonSetsExactlyZero()
    {
        importPhotos({QSize(640, 360)});
        openFirstInEditor();
        openColourPanel();
        QQuickItem* slider = named(editView(), QStringLiteral("saturationSlider"));
        QQuickItem* track = named(slider, QStringLiteral("sliderTrack"));
        QQuickItem* clear = named(slider, QStringLiteral("sliderClear"));
        QVERIFY(slider && track && clear);
        QSignalSpy moved(slider, SIGNAL(sigValueChanged(double)));
        click(m_frame->window(), track, QPointF(track->width() * 0.8, track->height() / 2));
        QTRY_VERIFY(m_frame->hub()->editProvider()->colorEdit()->colorSaturation() > 50);
        QCOMPARE(moved.size(), 1);

        click(m_frame->window(), clear);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(slider->property("value").toDouble(), 0.0);
        QTRY_COMPARE(m_frame->hub()->editProvider()->colorEdit()->colorSaturation(), 0.0f);

        // At 0 the button does nothing: no value, no render.
        const QString shown = m_frame->hub()->imgMem();
        click(m_frame->window(), clear);
        QTest::qWait(100);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(m_frame->hub()->imgMem(), shown);
    }

    void wheelAnywhereOnThePageScrollsTheStrip()
    {
        QList<QSize> sizes;
        for (int k = 0; k < 14; ++k)
            sizes << QSize(300 + k, 200);
        importPhotos(sizes);
        openFirstInEditor();
        auto* strip = named(editView(), QStringLiteral("editStrip"));
        QVERIFY(strip);
        QTRY_VERIFY(strip->property("contentWidth").toDouble() > strip->width());
        strip->setProperty("contentX", 0);
        auto turn = [&](QQuickItem* over, QPointF at, int delta) {
            const QPointF scene = over->mapToScene(at);
            QWheelEvent event(scene, m_frame->window()->mapToGlobal(scene.toPoint()), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(m_frame->window(), &event);
        };
        // Over the fitted picture, the empty end of the quick-function bar,
        // and the strip itself: one cell a notch each.
        const qreal cell = 162 + 8;
        auto* container = named(editView(), QStringLiteral("pictureContainer"));
        turn(container, QPointF(container->width() / 2, container->height() / 2), -120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), cell);
        auto* bar = named(editView(), QStringLiteral("fastFuncArea"));
        turn(bar, QPointF(bar->width() - 4, bar->height() / 2), -120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), 2 * cell);
        turn(strip, QPointF(strip->width() / 2, strip->height() / 2), 120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), cell);
    }

    void typedSizeAtAFixedRatioStaysOnThePicture_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("choice"); // index of the ratio list
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("ratio");
        QTest::newRow("tall ratio, wide width") << QSize(1600, 1200) << 3 << "widthField" << 9.0 / 16;
        QTest::newRow("square, wide width") << QSize(1600, 900) << 1 << "widthField" << 1.0;
        QTest::newRow("wide ratio, tall height") << QSize(900, 1600) << 4 << "heightField" << 16.0 / 9;
        QTest::newRow("4:3, tall height") << QSize(1200, 1200) << 2 << "heightField" << 4.0 / 3;
    }
    void typedSizeAtAFixedRatioStaysOnThePicture()
    {
        QFETCH(QSize, photo);
        QFETCH(int, choice);
        QFETCH(QString, field);
        QFETCH(double, ratio);
        importPhotos({photo});
        openFirstInEditor();
        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        const QRectF picture = shownPicture(clip);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, choice)));

        // Typed into the field as a user does, then Enter.
        QQuickItem* input = named(clip->parentItem(), field);
        QVERIFY(input);
        click(m_frame->window(), input);
        QTRY_VERIFY(input->hasActiveFocus());
        QTest::keyClick(m_frame->window(), Qt::Key_A, Qt::ControlModifier);
        for (int k = 0; k < 5; ++k)
            QTest::keyClick(m_frame->window(), Qt::Key_9);
        QTest::keyClick(m_frame->window(), Qt::Key_Return);
        const QRectF rect = clipRect(clip);
        QVERIFY2(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(rect),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height())));
        QVERIFY(qAbs(rect.width() / rect.height() - ratio) < 0.01);
        // As large as the ratio allows on the picture.
        QVERIFY(qAbs(rect.width() - picture.width()) < 1 || qAbs(rect.height() - picture.height()) < 1);

        // The saved crop keeps the ratio.
        click(m_frame->window(), named(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        const SClipRect* saved = m_frame->hub()->currentClip();
        QVERIFY(saved->isValid());
        QVERIFY(saved->clipX + saved->clipW <= saved->picW && saved->clipY + saved->clipH <= saved->picH);
        QVERIFY(qAbs(double(saved->clipW) / saved->clipH - ratio) < 0.02);
    }

    void editedAndSavedPhotoShowsInTheGrid()
    {
        importPhotos({QSize(1600, 1200), QSize(640, 480)});
        openFirstInEditor();
        const int row = m_frame->hub()->imgDataIndex();
        SImageModelData* item = m_frame->model()->itemAt(row);
        QVERIFY(item);

        // The colour tab, then a move of the Saturation slider.
        openColourPanel();
        pressSlider(QStringLiteral("saturationSlider"), 80);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));

        click(m_frame->window(), named(editView(), QStringLiteral("editOk")));
        QTRY_VERIFY_WITH_TIMEOUT(item->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        QVERIFY(item->color && item->color->colorSaturation > 50);
        // The effect file is the edited picture at working size, pixel for
        // pixel; the colour file is it at the view's zoom.
        const QImage expected = edited(item->info->basic->path, *item->color);
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(item->lastFile), expected), 0);
        QVERIFY(expected.pixelColor(10, 10) != QImage(item->info->basic->path).pixelColor(10, 10));
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(item->colorFile),
                                                      CSaveImgTasker::transformed(expected, item->zoom, 0, 0)),
                 0);

        // Back in the grid, the cell shows the edited picture.
        click(m_frame->window(), named(editView(), QStringLiteral("backButton")));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_VERIFY(grid->isVisible());
        QTRY_VERIFY([&] {
            QList<QQuickItem*> all;
            collect(grid, QString(), all);
            std::function<bool(QQuickItem*)> shows = [&](QQuickItem* it) {
                if (it->property("source").toString().contains(QLatin1String("Brevanta_")))
                    return true;
                for (QQuickItem* child : it->childItems())
                    if (shows(child))
                        return true;
                return false;
            };
            return shows(grid);
        }());
    }

    // Turned once in the editor and saved: the grid cell asks for the saved
    // picture turned, and shows it upright in its letterbox, while the file
    // the editor keeps stays unturned.
    void turnedAndSavedPhotoShowsTurnedInTheGrid()
    {
        importPhotos({QSize(640, 480)});
        openFirstInEditor();
        SImageModelData* item = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QVERIFY(item);
        click(m_frame->window(), named(editView(), QStringLiteral("fast_rotation")));
        QTRY_COMPARE(m_frame->hub()->editProperty()->rotate(), 90);
        click(m_frame->window(), named(editView(), QStringLiteral("editOk")));
        QTRY_VERIFY_WITH_TIMEOUT(item->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        QCOMPARE(QImage(item->lastFile).size(), QSize(640, 480));

        click(m_frame->window(), named(editView(), QStringLiteral("backButton")));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_VERIFY(grid->isVisible());
        QString source;
        QTRY_VERIFY([&] {
            QList<QQuickItem*> all;
            collect(grid, QString(), all);
            for (QQuickItem* it : all) {
                source = it->property("source").toString();
                if (source.contains(QLatin1String("Brevanta_")))
                    return it->property("status").toInt() == 1; // Image.Ready
            }
            return false;
        }());
        QVERIFY2(source.endsWith(QLatin1String("?turn=90&flip=0")), qPrintable(source));
        // 480x640 in 170x96: black beside the picture, the photo in the middle.
        const QImage cell = CImgProvider::thumbnailFor(source.mid(QStringLiteral("image://cache/").size()));
        QCOMPARE(cell.pixelColor(20, 48), QColor(Qt::black));
        QVERIFY(cell.pixelColor(85, 48) != QColor(Qt::black));
    }

    // A photo saved with a vignette: opening the colour tab shows its values
    // and starts no render (the picture shown stays the one loaded).
    void openingTheColourTabStartsNoRender()
    {
        importPhotos({QSize(640, 480)});
        SImageModelData* item = m_frame->model()->itemAt(0);
        QVERIFY(item);
        item->color = std::make_unique<SColorSetting>();
        item->color->amount = -40;
        item->color->vigExposure = 20;
        item->color->colorSaturation = -30;
        openFirstInEditor();
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        const QString loaded = m_frame->hub()->imgMem();
        openColourPanel();
        QTRY_COMPARE(sliderValue(QStringLiteral("amountSlider")), -40.0);
        QTest::qWait(300);
        QCOMPARE(m_frame->hub()->imgMem(), loaded);
    }

    // Photo A desaturated and vignetted with the colour panel shown; a step to
    // photo B, which has no edit, and "OK": B is saved as B's own picture,
    // with no value of A's.
    void switchNeverCarriesColoursIntoTheNextPhoto()
    {
        importPhotos({QSize(640, 480), QSize(600, 400)});
        openFirstInEditor();
        const int rowA = m_frame->hub()->imgDataIndex();
        openColourPanel();
        pressSlider(QStringLiteral("saturationSlider"), -90);
        pressSlider(QStringLiteral("amountSlider"), -60);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));

        auto* view = qobject_cast<QQuickItem*>(editView());
        view->forceActiveFocus();
        QTest::keyClick(m_frame->window(), Qt::Key_Right);
        QTRY_COMPARE(m_frame->hub()->imgIndex(), 1);
        SImageModelData* itemB = m_frame->model()->itemAt(m_frame->hub()->imgDataIndex());
        QVERIFY(itemB && m_frame->hub()->imgDataIndex() != rowA);
        const QImage pictureB = CImgEditProvider::readWorkingImage(itemB->info->basic->path);
        QTRY_COMPARE(shownSize(), pictureB.size());
        QTRY_COMPARE(sliderValue(QStringLiteral("saturationSlider")), 0.0);
        QCOMPARE(sliderValue(QStringLiteral("amountSlider")), 0.0);

        QQuickItem* ok = named(editView(), QStringLiteral("colorOk"));
        QVERIFY(ok && ok->isVisible());
        click(m_frame->window(), ok);
        QTRY_VERIFY_WITH_TIMEOUT(itemB->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        QVERIFY(itemB->color);
        QCOMPARE(*itemB->color, SColorSetting());
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(itemB->lastFile), pictureB), 0);
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(itemB->colorFile),
                                                      CSaveImgTasker::transformed(pictureB, itemB->zoom, 0, 0)),
                 0);
    }

    void quickSwitchingEndsOnTheLastPhoto()
    {
        importPhotos({QSize(300, 200), QSize(320, 200), QSize(340, 200), QSize(360, 200), QSize(380, 200), QSize(400, 200)});
        openFirstInEditor();
        auto* view = qobject_cast<QQuickItem*>(editView());
        view->forceActiveFocus();
        for (int press = 0; press < 4; ++press)
            QTest::keyClick(m_frame->window(), Qt::Key_Right);
        QTest::keyClick(m_frame->window(), Qt::Key_Left);
        QTRY_COMPARE(m_frame->hub()->imgIndex(), 3);
        const int expected = m_frame->model()->getShowlistindex(3);
        const SImageModelData* current = m_frame->model()->itemAt(expected);
        QVERIFY(current);
        const QImage original(current->info->basic->path);
        QTRY_COMPARE(shownSize(), original.size());
        QTest::qWait(300);
        // Each photo has its own colour: the pixels tell the photo shown.
        QCOMPARE(brevanta::test::maxChannelDifference(m_frame->hub()->editProvider()->currentImage(), original), 0);
    }

    void cropAtFreeAndFixedRatios_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<int>("choice"); // index of the ratio list
        QTest::addColumn<double>("ratio"); // 0 for free
        QTest::newRow("landscape 16:9") << QSize(1600, 1200) << 4 << 16.0 / 9;
        QTest::newRow("landscape 1:1") << QSize(1600, 1200) << 1 << 1.0;
        QTest::newRow("portrait 4:3") << QSize(900, 1600) << 2 << 4.0 / 3;
        QTest::newRow("portrait 9:16") << QSize(900, 1600) << 3 << 9.0 / 16;
        QTest::newRow("wide original") << QSize(1280, 720) << 0 << 16.0 / 9;
        QTest::newRow("wide custom") << QSize(1280, 720) << 5 << 0.0;
    }
    void cropAtFreeAndFixedRatios()
    {
        QFETCH(QSize, photo);
        QFETCH(int, choice);
        QFETCH(double, ratio);
        importPhotos({photo});
        openFirstInEditor();
        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        auto rect = [clip] { return clipRect(clip); };
        const QRectF picture = shownPicture(clip);
        QCOMPARE(rect(), picture); // at first the whole picture

        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, choice)));
        QRectF chosen = rect();
        QVERIFY(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(chosen));
        if (ratio > 0)
            QVERIFY2(qAbs(chosen.width() / chosen.height() - ratio) < 0.01, qPrintable(QString::number(chosen.width() / chosen.height())));

        // Drag the bottom-right corner far out: the rectangle stops at the
        // picture and keeps a fixed ratio.
        auto* mouse = named(clip, QStringLiteral("clipMouse"));
        const QPointF grip = QPointF(chosen.right() - 2, chosen.bottom() - 2);
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(grip).toPoint());
        QTest::mousePress(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(grip).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(grip + QPointF(40, 25)).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(QPointF(clip->width() + 50, clip->height() + 50)).toPoint());
        QTest::mouseRelease(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(QPointF(clip->width() - 1, clip->height() - 1)).toPoint());
        const QRectF dragged = rect();
        // The corner went far past the picture: the rectangle keeps its
        // top-left corner and grows until it meets the picture's right or
        // bottom edge.
        QVERIFY(qAbs(dragged.left() - chosen.left()) < 0.01 && qAbs(dragged.top() - chosen.top()) < 0.01);
        const double gap = qMin(picture.right() - dragged.right(), picture.bottom() - dragged.bottom());
        QVERIFY2(qAbs(gap) < 1, qPrintable(QStringLiteral("%1 from the picture's edge").arg(gap)));
        QVERIFY(picture.adjusted(-0.01, -0.01, 0.01, 0.01).contains(dragged));
        if (ratio > 0)
            QVERIFY(qAbs(dragged.width() / dragged.height() - ratio) < 0.01);
        else
            QVERIFY(qAbs(dragged.right() - picture.right()) < 1 && qAbs(dragged.bottom() - picture.bottom()) < 1);

        // "OK": the hub keeps the crop and the editor shows the cut picture.
        click(m_frame->window(), named(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        const SClipRect* saved = m_frame->hub()->currentClip();
        QVERIFY(saved->isValid());
        QCOMPARE(saved->picW, int(picture.width()));
        QCOMPARE(saved->clipW, int(dragged.width()));
        const QSize working = CImgEditProvider::workingSize(QImage(photo, QImage::Format_RGB32)).size();
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        QTRY_COMPARE(shownSize(), QSize(int(saved->clipW * float(working.width()) / saved->picW),
                                        int(saved->clipH * float(working.height()) / saved->picH)));
    }
};

BREVANTA_TEST_MAIN(TestEditView)
#include "tst_editview.moc"
