// Switching photos in the edit view: a switch never carries one photo's
// colours into another, quick switching ends on the last photo, and an edit
// survives a switch and back and a press on the photo shown.

#include "EditViewFixture.h"

using namespace brevanta::test;

class TestEditSwitch : public EditViewFixture
{
    Q_OBJECT

private slots:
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

        QQuickItem* ok = firstNamed(editView(), QStringLiteral("colorOk"));
        QVERIFY(ok && ok->isVisible());
        clickOn(m_frame->window(), ok);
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
        clickOn(m_frame->window(), firstNamed(clip->parentItem(), QStringLiteral("clipOk")));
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
};

BREVANTA_TEST_MAIN(TestEditSwitch)
#include "tst_editswitch.moc"
