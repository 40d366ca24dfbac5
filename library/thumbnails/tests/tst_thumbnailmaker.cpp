/*
 * Checks where letterboxing puts a picture, that files of unusual formats come out in the same
 * place, and which input is refused. White pictures on the black canvas let the tests measure the
 * drawn rectangle from the pixels alone. The file cases go through makeThumbnail and read the
 * result back from the shared cache, so they cover packing as well.
 */
#include "FixtureTools.h"
#include "TestMain.h"
#include "thumbnails/CThumbnailCache.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QImageReader>
#include <QTemporaryDir>

namespace {

// The bounding box of the non-black pixels: where the picture was drawn.
QRect pictureArea(const QImage& image)
{
    // Starts null, and uniting a null rectangle with a pixel gives that pixel. The limit of 40
    // instead of 0 keeps faint traces, such as lossy encoding can leave beside an edge, from
    // widening the box.
    QRect area;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 40)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// The thumbnail maker: letterboxing, files of awkward formats, refusals and
// the cache's first-entry rule.
class TestThumbnailMaker : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // The suffix of name chooses the file format. An empty string means that saving failed, and
    // the caller's next step on the path then fails.
    QString saveWhite(const QString& name, const QSize& size, QImage::Format format = QImage::Format_RGB32)
    {
        QImage image(size, format);
        image.fill(Qt::white);
        const QString path = m_dir.filePath(name);
        if (!image.save(path))
            return QString();
        return path;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void thumbnailLetterbox_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRect>("area");
        // The height 170 * 100 / 400 = 42.5 is cut to 42, and (96 - 42) / 2 = 27 rows stay black
        // above it.
        QTest::newRow("wide 400x100") << QSize(400, 100) << QRect(0, 27, 170, 42);
        QTest::newRow("tall 100x400") << QSize(100, 400) << QRect(73, 0, 24, 96);
        // Small pictures are enlarged: the height limits the square to 96x96, and (170 - 96) / 2 =
        // 37.
        QTest::newRow("1x1") << QSize(1, 1) << QRect(37, 0, 96, 96);
        // The height would be cut to 0 and is raised to 1; (96 - 1) / 2 = 47 after rounding down.
        // The column below is the same case sideways.
        QTest::newRow("strip 10000x1") << QSize(10000, 1) << QRect(0, 47, 170, 1);
        QTest::newRow("column 1x10000") << QSize(1, 10000) << QRect(84, 0, 1, 96);
        QTest::newRow("exact fit") << QSize(340, 192) << QRect(0, 0, 170, 96);
    }

    void thumbnailLetterbox()
    {
        QFETCH(QSize, size);
        QFETCH(QRect, area);
        QImage white(size, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QImage thumbnail = letterboxThumbnail(white, kThumbnailWidth, kThumbnailHeight);
        QCOMPARE(thumbnail.size(), QSize(170, 96));
        QCOMPARE(pictureArea(thumbnail), area);
    }

    void thumbnailOfFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QRect>("area");
        QTest::newRow("16-bit png") << "png16" << QRect(0, 27, 170, 42);
        QTest::newRow("cmyk jpeg") << "cmyk" << QRect(0, 27, 170, 42);
        QTest::newRow("exif-rotated jpeg") << "rotated" << QRect(73, 0, 24, 96);
    }

    void thumbnailOfFiles()
    {
        QFETCH(QString, kind);
        QFETCH(QRect, area);
        QString path;
        if (kind == QLatin1String("png16")) {
            // Saved from a 64-bit image so that the PNG has 16 bits per channel. The next line
            // makes sure of it, as an 8-bit file would pass without testing anything.
            path = saveWhite(QStringLiteral("deep.png"), QSize(400, 100), QImage::Format_RGBA64);
            QCOMPARE(QImageReader(path).imageFormat(), QImage::Format_RGBA64);
        } else {
            const QString magick = brevanta::test::imageMagick();
            if (magick.isEmpty())
                QSKIP("ImageMagick is not installed");
            // Both JPEG kinds start from the same 400x100 white picture, and the tools then change
            // its colour space or its orientation tag.
            const QString white = saveWhite(kind + ".png", QSize(400, 100));
            path = m_dir.filePath(kind + ".jpg");
            QStringList args{white};
            if (kind == QLatin1String("cmyk"))
                args << QStringLiteral("-colorspace") << QStringLiteral("CMYK");
            QVERIFY(brevanta::test::runTool(magick, args << path));
            // Orientation 6 means that the picture is to be shown turned 90 degrees clockwise. The
            // stored 400x100 then appears as 100x400, hence the same rectangle as in the tall row
            // above. With -n, exiftool takes the 6 as the raw value.
            if (kind == QLatin1String("rotated"))
                QVERIFY(brevanta::test::exiftool({QStringLiteral("-n"), QStringLiteral("-Orientation=6"), path}));
        }
        QVERIFY(makeThumbnail(path, kThumbnailWidth, kThumbnailHeight));
        QImage thumbnail;
        QVERIFY(CThumbnailCache::instance().findThumbnail(path, thumbnail));
        QCOMPARE(thumbnail.size(), QSize(170, 96));
        QCOMPARE(pictureArea(thumbnail), area);
    }

    void thumbnailRefusals()
    {
        QVERIFY(!makeThumbnail(m_dir.filePath(QStringLiteral("missing.jpg")), 170, 96));
        QFile text(m_dir.filePath(QStringLiteral("text.jpg")));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        // Closing writes the text out; until then the file could still be empty when it is read.
        text.close();
        QVERIFY(!makeThumbnail(text.fileName(), 170, 96));
        // The pixels are left unset, which does not matter: a width of 0 is refused before they
        // are read.
        QImage one(1, 1, QImage::Format_RGB32);
        QVERIFY(!makeThumbnail(QStringLiteral("k"), one, 0, 96));
        QVERIFY(!makeThumbnail(QStringLiteral("k"), QImage(), 170, 96));
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral("k")));
    }

    void thumbnailKeepsFirstEntry()
    {
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        QImage blue(10, 10, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(makeThumbnail(QStringLiteral("same"), red, 170, 96));
        // The second call also returns true, although its picture is dropped: true means that the
        // key has a thumbnail, not that this one was stored.
        QVERIFY(makeThumbnail(QStringLiteral("same"), blue, 170, 96));
        QImage kept;
        QVERIFY(CThumbnailCache::instance().findThumbnail(QStringLiteral("same"), kept));
        // 10x10 is enlarged to 96x96 from x = 37, so the point lies inside the picture.
        QCOMPARE(kept.pixel(85, 48), qRgb(255, 0, 0));
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral("SAME")));
    }
};

BREVANTA_TEST_MAIN(TestThumbnailMaker)
#include "tst_thumbnailmaker.moc"
