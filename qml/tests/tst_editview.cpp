// The edit view on the real engine and back end: it and the crop dialog load
// without a warning, a turned picture is shown whole as its colour file holds
// it, a slider's clear button, the wheel over the page, an edit saved through
// the view shows in the grid with the edited pixels, opening the colour tab
// renders nothing, the flip buttons flip as seen, and a slider knob is taken
// at its track's end. Switching photos in the view is in tst_editswitch, the
// crop dialog's own cases in tst_cropratios and tst_cropdialog.

#include "EditViewFixture.h"

using namespace brevanta::test;

class TestEditView : public EditViewFixture
{
    Q_OBJECT

private slots:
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
        auto* container = firstNamed(editView(), QStringLiteral("pictureContainer"));
        auto* edited = firstNamed(editView(), QStringLiteral("editedPicture"));
        QQuickItem* fitButton = firstNamed(editView(), QStringLiteral("fast_origi_size"));
        QVERIFY(container && edited && fitButton);

        for (int rotate : {0, 90, 180, 270}) {
            for (int flip : {0, 1, 2}) {
                const QString what = QStringLiteral("turn %1, flip %2").arg(rotate).arg(flip);
                property->setRotate(rotate);
                property->setFlipState(CImgEditProperty::FlipState(flip));
                // Zoomed in, then "Zoom to fit": the turned picture fits again.
                property->zoomIn();
                clickOn(m_frame->window(), fitButton);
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
        QQuickItem* slider = firstNamed(editView(), QStringLiteral("saturationSlider"));
        QQuickItem* track = firstNamed(slider, QStringLiteral("sliderTrack"));
        QQuickItem* clear = firstNamed(slider, QStringLiteral("sliderClear"));
        QVERIFY(slider && track && clear);
        QSignalSpy moved(slider, SIGNAL(sigValueChanged(double)));
        clickOn(m_frame->window(), track, QPointF(track->width() * 0.8, track->height() / 2));
        QTRY_VERIFY(m_frame->hub()->editProvider()->colorEdit()->colorSaturation() > 50);
        QCOMPARE(moved.size(), 1);

        clickOn(m_frame->window(), clear);
        QCOMPARE(moved.size(), 2);
        QCOMPARE(slider->property("value").toDouble(), 0.0);
        QTRY_COMPARE(m_frame->hub()->editProvider()->colorEdit()->colorSaturation(), 0.0f);

        // At 0 the button does nothing: no value, no render.
        const QString shown = m_frame->hub()->imgMem();
        clickOn(m_frame->window(), clear);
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
        auto* strip = firstNamed(editView(), QStringLiteral("editStrip"));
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
        auto* container = firstNamed(editView(), QStringLiteral("pictureContainer"));
        turn(container, QPointF(container->width() / 2, container->height() / 2), -120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), cell);
        auto* bar = firstNamed(editView(), QStringLiteral("fastFuncArea"));
        turn(bar, QPointF(bar->width() - 4, bar->height() / 2), -120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), 2 * cell);
        turn(strip, QPointF(strip->width() / 2, strip->height() / 2), 120);
        QTRY_COMPARE(strip->property("contentX").toDouble(), cell);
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

        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("editOk")));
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
        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("backButton")));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_VERIFY(grid->isVisible());
        QTRY_VERIFY([&] {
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
        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("fast_rotation")));
        QTRY_COMPARE(m_frame->hub()->editProperty()->rotate(), 90);
        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("editOk")));
        QTRY_VERIFY_WITH_TIMEOUT(item->lastFile.contains(QLatin1String("Brevanta_")), 10000);
        QCOMPARE(QImage(item->lastFile).size(), QSize(640, 480));

        clickOn(m_frame->window(), firstNamed(editView(), QStringLiteral("backButton")));
        QTRY_COMPARE(CGlobalValue::instance()->currentView(), QStringLiteral("View"));
        auto* grid = m_frame->find<QQuickItem>("iconGrid");
        QTRY_VERIFY(grid->isVisible());
        QString source;
        QTRY_VERIFY([&] {
            for (QQuickItem* it : allNamed(grid, QString())) {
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
        QQuickItem* slider = firstNamed(editView(), QStringLiteral("radiusSlider"));
        QVERIFY(slider);
        QCOMPARE(slider->property("value").toDouble(), 0.0);
        QQuickItem* handle = firstNamed(slider, QStringLiteral("sliderHandle"));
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
