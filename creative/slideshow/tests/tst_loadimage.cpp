/*
 * Checks where CLoadImage draws a picture inside its item and what it keeps when it is given
 * nothing usable. Each case builds its own item, sets a size and a picture, and compares
 * drawnRect() in item coordinates, so the cases share no state. Only the sizes of the pictures
 * matter to the results, not their colours.
 */
#include "TestMain.h"

#include "slideshow/CLoadImage.h"

#include <QSignalSpy>
#include <QTemporaryDir>

class TestLoadImage : public QObject
{
    Q_OBJECT

private slots:
    void picturesAreFittedAndCentred_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("drawn");
        // The scale is the smaller of 640/1280 and 480/720, here 0.5, giving 640x360 with (480 -
        // 360) / 2 = 60 left above.
        QTest::newRow("a frame into a 4:3 item") << QSize(1280, 720) << QRect(0, 60, 640, 360);
        // A smaller picture is not enlarged, only centred: (640 - 100) / 2 = 270 and (480 - 100) /
        // 2 = 190.
        QTest::newRow("small: its own size") << QSize(100, 100) << QRect(270, 190, 100, 100);
        QTest::newRow("as wide as the item") << QSize(640, 360) << QRect(0, 60, 640, 360);
        QTest::newRow("tall") << QSize(300, 960) << QRect(245, 0, 150, 480);
    }
    void picturesAreFittedAndCentred()
    {
        QFETCH(QSize, picture);
        QFETCH(QRect, drawn);
        CLoadImage item;
        item.setSize(QSizeF(640, 480));
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        item.setPixmap(image);
        QCOMPARE(item.drawnRect(), drawn);
    }

    // A stretched picture fills the item whatever its shape, small or large.
    void stretchedPicturesFillTheItem_data()
    {
        QTest::addColumn<QSize>("picture");
        // Fitting by proportion would give about 640x39 in the 640x48 item, so this row tells
        // stretching from fitting.
        QTest::newRow("a wide line, larger") << QSize(1300, 80);
        QTest::newRow("small") << QSize(100, 100);
    }
    void stretchedPicturesFillTheItem()
    {
        QFETCH(QSize, picture);
        CLoadImage item;
        item.setStretch(true);
        item.setSize(QSizeF(640, 48));
        QImage image(picture, QImage::Format_RGB32);
        image.fill(Qt::red);
        item.setPixmap(image);
        QCOMPARE(item.drawnRect(), QRect(0, 0, 640, 48));
        // Resizing after the picture is set must update the rectangle without another setPixmap().
        item.setSize(QSizeF(320, 24));
        QCOMPARE(item.drawnRect(), QRect(0, 0, 320, 24));
    }

    void nullPicturesAndUnreadableFilesKeepWhatIsShown()
    {
        CLoadImage item;
        item.setSize(QSizeF(640, 480));
        QSignalSpy changed(&item, &CLoadImage::pixmapChanged);
        QImage image(QSize(1280, 720), QImage::Format_RGB32);
        image.fill(Qt::blue);
        item.setPixmap(image);
        item.setPixmap(QImage());
        QCOMPARE(changed.count(), 1);
        // source() takes the new path although the picture on show stays the blue one.
        item.setSource(QStringLiteral("/no/such/picture.png"));
        QCOMPARE(item.source(), QStringLiteral("/no/such/picture.png"));
        QCOMPARE(item.pixmap().size(), QSize(1280, 720));
        QCOMPARE(item.framesShown(), 1);

        QTemporaryDir dir;
        QImage small(QSize(64, 32), QImage::Format_RGB32);
        small.fill(Qt::green);
        QVERIFY(small.save(dir.filePath("p.png")));
        item.setSource(QUrl::fromLocalFile(dir.filePath("p.png")).toString());
        QCOMPARE(item.drawnRect(), QRect(288, 224, 64, 32));
    }

    void anItemWithoutWidthKeepsItsFitUntilItHasOne()
    {
        CLoadImage item;
        item.setSize(QSizeF(640, 480));
        QImage image(QSize(1280, 720), QImage::Format_RGB32);
        item.setPixmap(image);
        // A zero width leaves the last rectangle standing; at 320 the scale is 0.25, so 320x180
        // starts at y = 150.
        item.setWidth(0);
        QCOMPARE(item.drawnRect(), QRect(0, 60, 640, 360));
        item.setWidth(320);
        QCOMPARE(item.drawnRect(), QRect(0, 150, 320, 180));
    }
};

BREVANTA_TEST_MAIN(TestLoadImage)
#include "tst_loadimage.moc"
