// The edit view and the crop dialog on the real engine and back end: they
// load without a warning, a turned picture is shown whole as its colour file
// holds it, a slider's clear button, the wheel over the page, an edit saved
// through the view shows in the grid with the edited pixels, a switch never
// carries one photo's colours into another, opening the colour tab renders
// nothing, quick switching ends on the last photo, and crops at free and
// fixed ratios, dragged and typed. An edit survives a switch and a press on
// the photo shown, the crop dialog crops the photo it shows and shows it
// turned and flipped as the view does, the flip buttons flip as seen, and a
// slider knob is taken at its track's end.

#include "AppFrame.h"
#include "ImageCompare.h"
#include "Lumivex.h"
#include "base/CGlobalValue.h"
#include "editor/CEditRender.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgColorEditCache.h"
#include "editor/CImgEditProperty.h"
#include "editor/CImgEditProvider.h"
#include "editor/CImgLoadThread.h"
#include "editor/CSaveImgTasker.h"
#include "editor/SEditPicture.h"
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

    // Presses the strip cell of shown row, at a point of the 162 x 84 cell.
    void pressStripCell(int row, QPointF at = QPointF(81, 42))
    {
        auto* strip = named(editView(), QStringLiteral("editStrip"));
        QVERIFY(strip);
        click(m_frame->window(), strip, QPointF(row * 170 + at.x() - strip->property("contentX").toDouble(), at.y()));
    }
    SImageModelData* currentItem() const { return m_frame->model()->itemAt(m_frame->hub()->imgDataIndex()); }
    // What the edit view shows of the edited picture, less a 2-pixel rim.
    QImage viewPicture() const
    {
        auto* edited = named(editView(), QStringLiteral("editedPicture"));
        const QRect shown = edited->mapRectToScene(QRectF(0, 0, edited->width(), edited->height())).toAlignedRect();
        return m_frame->window()->grabWindow().copy(shown.adjusted(2, 2, -2, -2));
    }
    void clickButton(const QString& name) { click(m_frame->window(), named(editView(), name)); }
    // The crop dialog's picture as it is on screen, less a 2-pixel rim.
    QImage dialogPicture(QQuickItem* clip) const
    {
        const QRect shown = clip->mapRectToScene(shownPicture(clip)).toAlignedRect();
        return m_frame->window()->grabWindow().copy(shown.adjusted(2, 2, -2, -2));
    }
    // A picture in four coloured quarters with a white mark at the top left,
    // so every turn and flip looks different.
    static QImage quarters(int w, int h)
    {
        QImage photo(w, h, QImage::Format_RGB32);
        QPainter painter(&photo);
        painter.fillRect(0, 0, w / 2, h / 2, QColor(220, 40, 40));
        painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(40, 200, 60));
        painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(40, 60, 220));
        painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(230, 210, 40));
        painter.fillRect(w / 32, h / 20, w / 6, h / 10, Qt::white);
        painter.end();
        return photo;
    }
    static double psnrScaled(const QImage& a, const QImage& b)
    {
        return brevanta::test::psnr(a, b.scaled(a.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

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
        QVERIFY(item->edit.hasColor() && item->edit.color.colorSaturation > 50);
        // The effect file is the edited picture at working size, pixel for
        // pixel; the colour file is it at the view's zoom.
        const QImage expected = edited(item->info->basic->path, item->edit.color);
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(item->lastFile), expected), 0);
        QVERIFY(expected.pixelColor(10, 10) != QImage(item->info->basic->path).pixelColor(10, 10));
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(item->colorFile),
                                                      CEditRender::transformed(expected, item->zoom, 0, 0)),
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

    // A photo saved with a vignette, stepped to in the editor: opening the
    // colour tab shows its values and starts no render (the picture shown
    // stays the one loaded). The record is set before the editor first holds
    // the photo, as a saved edit is.
    void openingTheColourTabStartsNoRender()
    {
        importPhotos({QSize(640, 480), QSize(600, 400)});
        SImageModelData* item = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(1));
        QVERIFY(item);
        item->edit.color = SColorSetting();
        item->edit.color.amount = -40;
        item->edit.color.vigExposure = 20;
        item->edit.color.colorSaturation = -30;
        openFirstInEditor();
        qobject_cast<QQuickItem*>(editView())->forceActiveFocus();
        QTest::keyClick(m_frame->window(), Qt::Key_Right);
        QTRY_COMPARE(m_frame->hub()->imgIndex(), 1);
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
        // No colours at all: no edit has one form, no record.
        QVERIFY(!itemB->edit.hasColor());
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(itemB->lastFile), pictureB), 0);
        QCOMPARE(brevanta::test::maxChannelDifference(QImage(itemB->colorFile),
                                                      CEditRender::transformed(pictureB, itemB->zoom, 0, 0)),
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
        // The edges are rounded, not the position and the width apart.
        const double left = dragged.left() - picture.left(), top = dragged.top() - picture.top();
        QCOMPARE(saved->clipX, qRound(left));
        QCOMPARE(saved->clipW, qRound(left + dragged.width()) - qRound(left));
        QCOMPARE(saved->clipH, qRound(top + dragged.height()) - qRound(top));
        // Dragged to an edge, the crop ends on it, on the shown picture and
        // on the photo.
        const bool toRight = qAbs(dragged.right() - picture.right()) < 0.5;
        const bool toBottom = qAbs(dragged.bottom() - picture.bottom()) < 0.5;
        QVERIFY(toRight || toBottom);
        if (toRight)
            QCOMPARE(saved->clipX + saved->clipW, saved->picW);
        if (toBottom)
            QCOMPARE(saved->clipY + saved->clipH, saved->picH);
        const QSize working = CImgEditProvider::workingSize(QImage(photo, QImage::Format_RGB32)).size();
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        auto edge = [](int value, int size, int shown) { return int(double(value) * size / shown); };
        QTRY_COMPARE(shownSize(), QSize(edge(saved->clipX + saved->clipW, working.width(), saved->picW)
                                            - edge(saved->clipX, working.width(), saved->picW),
                                        edge(saved->clipY + saved->clipH, working.height(), saved->picH)
                                            - edge(saved->clipY, working.height(), saved->picH)));
        if (toRight)
            QCOMPARE(shownSize().width(), working.width() - edge(saved->clipX, working.width(), saved->picW));
    }

    // Turned, coloured and cropped at 16:9 through the window, then another
    // photo from the strip and back: the edit is there again, and it was
    // written as "OK" writes it.
    void switchAndBackKeepsTheEdit()
    {
        importPhotos({QSize(1600, 1200), QSize(1200, 800)});
        openFirstInEditor();
        SImageModelData* first = currentItem();
        clickButton(QStringLiteral("fast_rotation"));
        QCOMPARE(m_frame->hub()->editProperty()->rotate(), 90);
        openColourPanel();
        pressSlider(QStringLiteral("saturationSlider"), 60);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        const float saturation = m_frame->hub()->editProvider()->colorEdit()->colorSaturation();
        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 4)));
        click(m_frame->window(), named(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        const QSize cropped = shownSize();
        // Turned a quarter, the crop of the picture is 9:16 so the view shows 16:9.
        QVERIFY2(qAbs(double(cropped.height()) / cropped.width() - 16.0 / 9) < 0.02,
                 qPrintable(QStringLiteral("%1x%2").arg(cropped.width()).arg(cropped.height())));

        pressStripCell(1);
        QTRY_COMPARE(m_frame->hub()->imgIndex(), 1);
        QTRY_COMPARE(shownSize(), CImgEditProvider::readWorkingImage(currentItem()->info->basic->path).size());
        QCOMPARE(m_frame->hub()->editProperty()->rotate(), 0);
        QTRY_COMPARE(sliderValue(QStringLiteral("saturationSlider")), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(first->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        QCOMPARE(QImage(first->lastFile).size(), cropped);

        pressStripCell(0);
        QTRY_COMPARE(m_frame->hub()->imgIndex(), 0);
        QTRY_COMPARE(shownSize(), cropped);
        QCOMPARE(m_frame->hub()->editProperty()->rotate(), 90);
        QCOMPARE(m_frame->hub()->editProvider()->colorEdit()->colorSaturation(), saturation);
        QTRY_COMPARE(sliderValue(QStringLiteral("saturationSlider")), double(saturation));
        QVERIFY(m_frame->hub()->currentClip()->isValid());
    }

    // A press on the shown photo's own cell, or a rating given on its stars,
    // keeps the edit on screen.
    void pressOnTheShownPhotoInTheStripKeepsItsEdit()
    {
        importPhotos({QSize(640, 480), QSize(600, 400)});
        openFirstInEditor();
        SImageModelData* item = currentItem();
        clickButton(QStringLiteral("fast_rotation"));
        openColourPanel();
        pressSlider(QStringLiteral("saturationSlider"), -70);
        QTRY_VERIFY(m_frame->hub()->imgMem().startsWith(QLatin1String("image://mem/color_")));
        const QString shown = m_frame->hub()->imgMem();

        pressStripCell(0);
        QTest::qWait(200);
        QCOMPARE(m_frame->hub()->imgMem(), shown);
        // The third star of the cell's rating, 15 pixels into the stars.
        pressStripCell(0, QPointF(5 + 15 + 15, 2 + 75));
        const int row = m_frame->model()->rowOf(item);
        QTRY_COMPARE(m_frame->model()->data(m_frame->model()->index(row), CPreviewDataModel::SelfRatingRole).toInt(), 3);
        QTest::qWait(200);
        QCOMPARE(m_frame->hub()->imgMem(), shown);
        QCOMPARE(m_frame->hub()->editProperty()->rotate(), 90);
        QVERIFY(qAbs(sliderValue(QStringLiteral("saturationSlider")) + 70) < 1);
        QVERIFY(qAbs(m_frame->hub()->editProvider()->colorEdit()->colorSaturation() + 70) < 1);
    }

    // The crop dialog opened while the photo switched to is still loading
    // shows the photo before and crops it; confirmed after the other has
    // loaded, the photo switched to keeps no crop.
    void cropDialogBeforeTheLoadCropsThePhotoItShows()
    {
        importPhotos({QSize(1600, 1200), QSize(900, 1600)});
        openFirstInEditor();
        SImageModelData* first = currentItem();
        const QSize firstSize = shownSize();
        auto* loader = m_frame->hub()->findChild<CImgLoadThread*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(loader);
        QObject* manager = m_frame->find("dialogManager");
        // In one go, as a fast user: the next photo, then "Crop".
        SImageModelData* second = m_frame->model()->itemAt(m_frame->model()->getShowlistindex(1));
        const QSize secondSize = CImgEditProvider::readWorkingImage(second->info->basic->path).size();
        QVERIFY(secondSize != firstSize);
        QSignalSpy landed(loader, SIGNAL(loaded(quint64, std::shared_ptr<SEditPicture>)));
        m_frame->hub()->setImgIndex(1);
        QVERIFY(QMetaObject::invokeMethod(manager, "showClipDialog"));
        auto* dialog = manager->property("clipDialog").value<QObject*>();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        QTRY_COMPARE(landed.size(), 1);
        QTest::qWait(100);
        // Still the first photo, in the dialog and behind it.
        QCOMPARE(QSize(clip->property("img_real_width").toInt(), clip->property("img_real_height").toInt()), firstSize);
        QCOMPARE(shownSize(), firstSize);
        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 1)));
        click(m_frame->window(), named(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QTRY_COMPARE(shownSize(), secondSize);
        QCOMPARE(currentItem(), second);
        QVERIFY(!m_frame->hub()->currentClip()->isValid());
        QVERIFY(!second->edit.clip.isValid());
        QVERIFY(first->edit.clip.isValid());
        QCOMPARE(first->edit.clip.clipW, first->edit.clip.clipH);
        QTRY_VERIFY_WITH_TIMEOUT(first->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        const QImage firstFile(first->lastFile);
        QVERIFY2(qAbs(double(firstFile.width()) / firstFile.height() - 1) < 0.01,
                 qPrintable(QStringLiteral("%1x%2").arg(firstFile.width()).arg(firstFile.height())));
        QTest::qWait(200);
        QCOMPARE(shownSize(), secondSize);
    }

    // The crop dialog shows the photo turned and flipped as the view does,
    // and the ratio chosen is the ratio of the result as the view shows it,
    // with the very part drawn on.
    void cropDialogWorksOnThePictureAsShown_data()
    {
        QTest::addColumn<int>("rotate");
        QTest::addColumn<int>("flip");
        QTest::newRow("quarter turn") << 90 << 0;
        QTest::newRow("three quarters, mirrored") << 270 << 1;
        QTest::newRow("half turn, upside down") << 180 << 2;
        QTest::newRow("quarter turn, upside down") << 90 << 2;
        QTest::newRow("upright, mirrored") << 0 << 1;
    }
    void cropDialogWorksOnThePictureAsShown()
    {
        QFETCH(int, rotate);
        QFETCH(int, flip);
        const QImage photo = quarters(1600, 1200);
        importPictures({photo});
        openFirstInEditor();
        CImgEditProperty* property = m_frame->hub()->editProperty();
        property->setRotate(rotate);
        property->setFlipState(CImgEditProperty::FlipState(flip));
        const QImage working = CImgEditProvider::workingSize(photo);
        const QImage asShown = CEditRender::transformed(working, 1.0f, rotate, flip);

        QObject* dialog = openCropDialog();
        QVERIFY(dialog);
        auto* clip = dialog->property("clipArea").value<QQuickItem*>();
        QTRY_VERIFY(clip->property("img_width").toInt() > 0);
        QTest::qWait(100);
        const QRectF picture = shownPicture(clip);
        QVERIFY(qAbs(picture.width() / picture.height() - double(asShown.width()) / asShown.height()) < 0.01);
        QCOMPARE(clip->property("img_real_width").toInt(), asShown.width());
        const double onScreen = psnrScaled(dialogPicture(clip), asShown.copy(QRect(QPoint(3, 3), asShown.size() - QSize(6, 6))));
        QVERIFY2(onScreen > 20, qPrintable(QStringLiteral("%1 dB").arg(onScreen)));

        QVERIFY(QMetaObject::invokeMethod(dialog, "chooseRatio", Q_ARG(QVariant, 4))); // 16:9
        // Off the middle, so a rectangle taken back the wrong way shows.
        auto* mouse = named(clip, QStringLiteral("clipMouse"));
        const QRectF chosen = clipRect(clip);
        const QPointF from = chosen.center();
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from).toPoint());
        QTest::mousePress(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(from).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from - QPointF(30, 20)).toPoint());
        QTest::mouseMove(m_frame->window(), mouse->mapToScene(from - QPointF(400, 400)).toPoint());
        QTest::mouseRelease(m_frame->window(), Qt::LeftButton, Qt::NoModifier, mouse->mapToScene(from - QPointF(400, 400)).toPoint());
        const QRectF drawn = clipRect(clip).translated(-picture.topLeft());
        QCOMPARE(drawn.topLeft(), QPointF(0, 0));
        click(m_frame->window(), named(clip->parentItem(), QStringLiteral("clipOk")));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        QTRY_VERIFY(shownSize() != working.size());
        const QImage result = CEditRender::transformed(m_frame->hub()->editProvider()->currentImage(), 1.0f,
                                                          property->rotate(), property->flipState());
        QVERIFY2(qAbs(double(result.width()) / result.height() - 16.0 / 9) < 0.02,
                 qPrintable(QStringLiteral("%1x%2").arg(result.width()).arg(result.height())));
        const double scale = asShown.width() / picture.width();
        const QRect part = QRectF(drawn.x() * scale, drawn.y() * scale, drawn.width() * scale, drawn.height() * scale).toRect();
        const double db = psnrScaled(result, asShown.copy(part));
        QVERIFY2(db > 30, qPrintable(QStringLiteral("%1 dB").arg(db)));
    }

    // "Flip horizontally" mirrors the picture left to right as it is seen,
    // turned or not.
    void flipHorizontallyMirrorsThePictureAsSeen()
    {
        importPictures({quarters(640, 427)});
        openFirstInEditor();
        for (int turns = 0; turns < 4; ++turns) {
            const QImage before = viewPicture();
            clickButton(QStringLiteral("fast_flip_hor"));
            QTRY_VERIFY(m_frame->hub()->editProperty()->flipState() != CImgEditProperty::NoFlip);
            QTest::qWait(50);
            const double db = brevanta::test::psnr(viewPicture(), before.mirrored(true, false));
            QVERIFY2(db > 25, qPrintable(QStringLiteral("turn %1: %2 dB").arg(turns * 90).arg(db)));
            clickButton(QStringLiteral("fast_flip_hor"));
            QTRY_COMPARE(m_frame->hub()->editProperty()->flipState(), CImgEditProperty::NoFlip);
            clickButton(QStringLiteral("fast_rotation"));
            QTest::qWait(50);
        }
    }

    // The Vignette "Radius" knob at its left end is dragged by its face.
    void sliderKnobIsDraggedFromItsEnd()
    {
        importPhotos({QSize(640, 360)});
        openFirstInEditor();
        openColourPanel();
        QQuickItem* slider = named(editView(), QStringLiteral("radiusSlider"));
        QVERIFY(slider);
        QCOMPARE(slider->property("value").toDouble(), 0.0);
        QQuickItem* handle = named(slider, QStringLiteral("sliderHandle"));
        const QPoint face = handle->mapToScene(QPointF(handle->width() / 2 - 2, handle->height() / 2)).toPoint();
        QTest::mouseMove(m_frame->window(), face);
        QTest::mousePress(m_frame->window(), Qt::LeftButton, Qt::NoModifier, face);
        for (int step = 1; step <= 6; ++step)
            QTest::mouseMove(m_frame->window(), face + QPoint(10 * step, 0));
        QTest::mouseRelease(m_frame->window(), Qt::LeftButton, Qt::NoModifier, face + QPoint(60, 0));
        const double value = slider->property("value").toDouble();
        QVERIFY2(qAbs(value - 58.0 / 187 * 100) < 2, qPrintable(QString::number(value)));
        QTRY_VERIFY(qAbs(m_frame->hub()->editProvider()->colorEdit()->size() - value) < 0.01);
    }
};

BREVANTA_TEST_MAIN(TestEditView)
#include "tst_editview.moc"
