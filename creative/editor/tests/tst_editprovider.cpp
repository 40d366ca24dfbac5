// The "mem" provider on real picture files: working size, crops, URLs, and
// what each kind of request answers.

#include "TestMain.h"
#include "editor/CImgColorEdit.h"
#include "editor/CImgEditProvider.h"
#include "records/SClipRect.h"
#include "records/SColorSetting.h"

#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(SClipRect)

class TestEditProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 40));
        const QString path = m_dir.filePath(QStringLiteral("%1x%2.png").arg(w).arg(h));
        image.save(path);
        return path;
    }

    static QString idOf(const QString& url) { return url.mid(QStringLiteral("image://mem/").size()); }

private slots:
    void workingSize_data()
    {
        QTest::addColumn<QSize>("photo");
        QTest::addColumn<QSize>("held");
        QTest::newRow("landscape") << QSize(4000, 3000) << QSize(960, 720);
        QTest::newRow("portrait") << QSize(3000, 4000) << QSize(720, 960);
        QTest::newRow("square") << QSize(1000, 1000) << QSize(720, 720);
        QTest::newRow("tall") << QSize(700, 1400) << QSize(640, 1280);
        QTest::newRow("already at size") << QSize(1280, 720) << QSize(1280, 720);
        QTest::newRow("small stays small") << QSize(320, 200) << QSize(320, 200);
    }
    void workingSize()
    {
        QFETCH(QSize, photo);
        QFETCH(QSize, held);
        CImgEditProvider provider;
        const QString url = provider.loadImage(write(photo.width(), photo.height()), nullptr, nullptr);
        QVERIFY(url.startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(provider.currentImage().size(), held);
    }

    void cropRecord()
    {
        QImage picture(960, 540, QImage::Format_RGB32);
        picture.fill(Qt::black);
        picture.setPixelColor(120, 60, Qt::red); // the cut's top-left pixel
        const QString path = m_dir.filePath(QStringLiteral("crop.png"));
        QVERIFY(picture.save(path));
        CImgEditProvider provider;
        const SClipRect clip{800, 450, 100, 50, 400, 300};
        const QString url = provider.loadImage(path, &clip, nullptr);
        QVERIFY(url.startsWith(QLatin1String("image://mem/clip_")));
        QCOMPARE(provider.currentImage().size(), QSize(480, 360));
        QCOMPARE(provider.currentImage().pixelColor(0, 0), QColor(Qt::red));

        // An "original" request after the crop still answers the whole picture.
        QSize size;
        QCOMPARE(provider.requestPixmap(idOf(provider.original()), &size, QSize()).size(), QSize(960, 540));
        QCOMPARE(provider.currentImage().size(), QSize(480, 360));

        // A new crop replaces the old one, cut from the loaded picture.
        const QString again = provider.clip(960, 540, 0, 0, 960, 270);
        QCOMPARE(provider.requestPixmap(idOf(again), &size, QSize()).size(), QSize(960, 270));
        QCOMPARE(provider.currentImage().size(), QSize(960, 270));
    }

    void invalidCropIsIgnored_data()
    {
        // Records drawn on an 800x450 display of a 640x360 picture.
        QTest::addColumn<SClipRect>("record");
        QTest::newRow("no width") << SClipRect{800, 450, 100, 50, 0, 300};
        QTest::newRow("wholly right of it") << SClipRect{800, 450, 900, 50, 100, 100};
        QTest::newRow("wholly below it") << SClipRect{800, 450, 0, 460, 200, 100};
        QTest::newRow("wholly left of it") << SClipRect{800, 450, -300, 0, 200, 100};
    }
    void invalidCropIsIgnored()
    {
        QFETCH(SClipRect, record);
        CImgEditProvider provider;
        QVERIFY(provider.loadImage(write(640, 360), &record, nullptr).startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(provider.currentImage().size(), QSize(640, 360));
        if (!record.isValid())
            return;
        // Drawn in the crop dialog, the same rectangle cuts nothing either.
        QCOMPARE(provider.clip(record.picW, record.picH, record.clipX, record.clipY, record.clipW, record.clipH),
                 QString());
        QSize size;
        QCOMPARE(provider.requestPixmap(idOf(provider.color()), &size, QSize()).size(), QSize(640, 360));
    }

    void cropOfAHalfIsExactlyHalf()
    {
        // The left half of a 6000-pixel-wide picture drawn 700 wide.
        QImage wide(6000, 4, QImage::Format_RGB32);
        wide.fill(Qt::white);
        QCOMPARE(CImgEditProvider::cut(wide, 700, 4, 0, 0, 350, 4).size(), QSize(3000, 4));
        QCOMPARE(CImgEditProvider::cut(wide, 700, 4, 350, 0, 350, 4).size(), QSize(3000, 4));
    }

    void colours()
    {
        CImgEditProvider provider;
        SColorSetting saved;
        saved.temprature = 40;
        saved.amount = -30;
        const QString url = provider.loadImage(write(640, 360), nullptr, &saved);
        QVERIFY(url.startsWith(QLatin1String("image://mem/color_")));
        QCOMPARE(provider.colorEdit()->temprature(), 40.0f);
        QSize size;
        const QImage adjusted = provider.requestPixmap(idOf(url), &size, QSize()).toImage();
        QCOMPARE(adjusted.size(), QSize(640, 360));
        QVERIFY(adjusted.pixelColor(320, 180) != QColor(200, 120, 40)); // warmer

        // Without a record every value is back at 0.
        QVERIFY(provider.loadImage(write(320, 200), nullptr, nullptr).startsWith(QLatin1String("image://mem/original_")));
        QCOMPARE(*provider.colorEdit()->toSetting(), SColorSetting());
        QVERIFY(provider.exColor(10, 0, 0, 0, 0).startsWith(QLatin1String("image://mem/color_")));
    }

    void nothingLoaded()
    {
        CImgEditProvider provider;
        QCOMPARE(provider.clip(100, 100, 0, 0, 50, 50), QString());
        QCOMPARE(provider.whiteBalance(10, 10), QString());
        QCOMPARE(provider.loadImage(m_dir.filePath(QStringLiteral("missing.png")), nullptr, nullptr).left(21),
                 QStringLiteral("image://mem/original_"));
        QVERIFY(provider.currentImage().isNull());
        QCOMPARE(provider.color(), QString());
    }

    void counterStartsAgain()
    {
        CImgEditProvider provider;
        QString url;
        for (int i = 0; i < 1048578; ++i)
            url = provider.original();
        QCOMPARE(url, QStringLiteral("image://mem/original_0"));
    }

    void clearColorResetsValues()
    {
        CImgEditProvider provider;
        provider.colorEdit()->setVibrance(30);
        provider.clearColor();
        QCOMPARE(provider.colorEdit()->vibrance(), 0.0f);
        QVERIFY(provider.enableColor());
    }
};

BREVANTA_TEST_MAIN(TestEditProvider)
#include "tst_editprovider.moc"
