/*
 * Checks the image provider together with the cache behind it, by direct calls and through real
 * QML Image items. The cases write small pictures to a temporary folder, request them by encoded
 * id and look at both the pixels and the cache entries. The cache is one for the whole process and
 * keeps its entries from case to case, so file names differ and counts are compared before and
 * after. Qt Test runs the slots in the order they are declared, and the cases around the error
 * picture depend on that.
 */
#include "TestMain.h"
#include "thumbnails/CImgProvider.h"
#include "thumbnails/CThumbnailCache.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QUrl>

#include <random>

namespace {

// A picture with the detail of a photo: noise over a gradient.
QImage photoLike(const QSize& size, unsigned seed)
{
    // A fixed seed gives the same noise on each run, so the limits in packedStorage are tested
    // against the same picture.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> noise(-40, 40);
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb(qBound(0, x * 255 / size.width() + noise(random), 255),
                                      qBound(0, y * 255 / size.height() + noise(random), 255),
                                      qBound(0, 128 + noise(random), 255)));
    return image;
}

// The mean difference per colour channel, from 0 for equal pictures to 255 for black against
// white. Both must have the same size, and not be empty.
double meanDifference(const QImage& a, const QImage& b)
{
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * a.width() * a.height());
}

// Percent-encoding leaves plain ASCII, so fromLatin1 loses nothing. Slashes, '?', '#' and '%' in
// the path are encoded as well.
QString idFor(const QString& path)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(path));
}

} // namespace

class TestImgProvider : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Used by the cases that call the provider directly; those with an engine make their own,
    // since the engine takes ownership of the provider it is given.
    CImgProvider m_provider;

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void returnsTheCachedThumbnailForAnEncodedPath_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "plain.png";
        QTest::newRow("spaces and accents") << QString::fromUtf8("été à la mer.png");
        QTest::newRow("CJK") << QString::fromUtf8("中山公园.png");
        // The name holds what look like escapes. Decoded once too often it would become "100% sure
        // A.png", a file that does not exist.
        QTest::newRow("percent") << "100%25 sure %41.png";
        QTest::newRow("hash") << "#1 best#.png";
    }

    void returnsTheCachedThumbnailForAnEncodedPath()
    {
        QFETCH(QString, name);
        const QString path = m_dir.filePath(name);
        // 400x100 is fitted to 170x42 at y = 27, so rows 27 to 68 are yellow: the point (85, 48)
        // below lies in the picture and (85, 10) in the black bar.
        QImage picture(400, 100, QImage::Format_RGB32);
        picture.fill(Qt::yellow);
        QVERIFY(picture.save(path));
        QVERIFY(makeThumbnail(path, 170, 96));
        // Taken after the thumbnail is made, so an unchanged count at the end shows that the
        // request found the entry and added none.
        const int cached = CThumbnailCache::instance().count();

        QSize size(-1, -1);
        const QPixmap pixmap = m_provider.requestPixmap(idFor(path), &size, QSize());
        QCOMPARE(pixmap.size(), QSize(170, 96));
        QCOMPARE(size, QSize(-1, -1)); // a plain lookup leaves the size alone
        // An exact colour can be asked for because a flat picture has few colours and is packed
        // without loss.
        QCOMPARE(pixmap.toImage().pixel(85, 48), qRgb(255, 255, 0));
        QCOMPARE(pixmap.toImage().pixel(85, 10), qRgb(0, 0, 0));
        QCOMPARE(CThumbnailCache::instance().count(), cached);
    }

    // The same through a real QML Image, which hands the provider the id as
    // the engine decodes it from the URL.
    void servesAQmlImage()
    {
        const QString path = m_dir.filePath(QString::fromUtf8("qml %23 é #x.png"));
        QImage picture(96, 96, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(path));
        QVERIFY(makeThumbnail(path, 170, 96));

        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("cache"), new CImgProvider);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.12\nImage { property string file; source: \"image://cache/\" + "
                          "encodeURIComponent(file) }",
                          QUrl());
        // Created in two steps so that file is set before the Image completes; it then loads with
        // its full id at once, not first with an empty file name.
        QScopedPointer<QObject> image(component.beginCreate(engine.rootContext()));
        QVERIFY2(image, qPrintable(component.errorString()));
        image->setProperty("file", path);
        component.completeCreate();
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        // The file itself is 96x96, so this size shows that the thumbnail was served and not the
        // picture.
        QCOMPARE(image->property("sourceSize").toSize(), QSize(170, 96));
        // Served from the file's entry, not the error picture (made later).
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral(":/res/error.png")));
    }

    // A saved edit's picture is kept unturned; the id of its turn and flip
    // serves it as saved, under an entry of its own, through a QML Image too.
    void servesAPictureTurnedAndFlippedAsSaved_data()
    {
        // Red fills x 0 to 59 of 300, a fifth of the length. A quarter turn clockwise brings the
        // left end to the top, so in the 96 rows red takes about the first 19: y = 8 is red and y
        // = 88 blue.
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("flip");
        QTest::addColumn<QPoint>("red"); // in the 170x96 thumbnail
        QTest::addColumn<QPoint>("blue");
        // 300x100 with a red left end: turned it is 32x96 in the middle.
        QTest::newRow("turn 90") << 90 << 0 << QPoint(85, 8) << QPoint(85, 88);
        // The flip comes first and moves red to the right end, which the turn then brings to the
        // bottom. Turning first and mirroring after would leave red at the top, so this row pins
        // the order.
        QTest::newRow("turn 90, mirror") << 90 << 1 << QPoint(85, 88) << QPoint(85, 8);
        // Unturned, the picture is 170x56 from y = 20, with red in about the last 34 columns after
        // the mirroring.
        QTest::newRow("mirror") << 0 << 1 << QPoint(160, 48) << QPoint(10, 48);
        // Flipping top to bottom leaves red at the left end, and three quarter turns clockwise
        // take that end to the bottom.
        QTest::newRow("turn 270, upside down") << 270 << 2 << QPoint(85, 88) << QPoint(85, 8);
    }
    void servesAPictureTurnedAndFlippedAsSaved()
    {
        QFETCH(int, turn);
        QFETCH(int, flip);
        QFETCH(QPoint, red);
        QFETCH(QPoint, blue);
        // Turn and flip are part of the name, so each row has a file of its own and the check that
        // the plain path is not cached is not upset by another row.
        const QString path = m_dir.filePath(QStringLiteral("Brevanta_edit %1 %2.png").arg(turn).arg(flip));
        QImage picture(300, 100, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 60; ++x)
                picture.setPixelColor(x, y, Qt::red);
        QVERIFY(picture.save(path));
        const QString id = CImgProvider::turnedId(path, turn, flip);
        // A '?' within the path would be encoded as %3F, so the first plain '?' in an id can only
        // start the turn and flip.
        QVERIFY(id.startsWith(idFor(path) + '?'));

        QQmlEngine engine;
        engine.addImageProvider(QStringLiteral("cache"), new CImgProvider);
        QQmlComponent component(&engine);
        // The id goes into the URL as it is, because turnedId has encoded the path already.
        // Encoding it again would hide the '?' as well.
        component.setData("import QtQuick 2.12\nImage { property string id; source: \"image://cache/\" + id }", QUrl());
        QScopedPointer<QObject> image(component.beginCreate(engine.rootContext()));
        QVERIFY2(image, qPrintable(component.errorString()));
        image->setProperty("id", id);
        component.completeCreate();
        QTRY_COMPARE(image->property("status").toInt(), 1); // Image.Ready
        // The cache key is built from the plain path, not from its encoded form.
        const QString key = path + QStringLiteral("?turn=%1&flip=%2").arg(turn).arg(flip);
        QVERIFY(CThumbnailCache::instance().contains(key));
        QVERIFY(!CThumbnailCache::instance().contains(path)); // the file's own entry is another

        const QImage thumbnail = CImgProvider::thumbnailFor(id);
        QCOMPARE(thumbnail.size(), QSize(170, 96));
        // The points lie well inside their colours, and the limits below leave room for small
        // changes from scaling and packing.
        const QColor atRed = thumbnail.pixelColor(red);
        const QColor atBlue = thumbnail.pixelColor(blue);
        QVERIFY2(atRed.red() > 200 && atRed.blue() < 60, qPrintable(atRed.name()));
        QVERIFY2(atBlue.blue() > 200 && atBlue.red() < 60, qPrintable(atBlue.name()));
    }

    // An edited copy that import never saw: made once, then looked up.
    void makesAndCachesOnAMiss()
    {
        const QString path = m_dir.filePath(QStringLiteral("edited copy.png"));
        QImage picture(100, 400, QImage::Format_RGB32);
        picture.fill(Qt::cyan);
        QVERIFY(picture.save(path));
        QVERIFY(!CThumbnailCache::instance().contains(path));
        // A default QSize is (-1, -1), so the 170x96 checked below must have been written by the
        // provider: making a thumbnail reports its size, while the plain lookup tested above does
        // not.
        QSize size;
        // The requested 10x10 must have no effect; the thumbnail keeps its one size.
        const QPixmap first = m_provider.requestPixmap(idFor(path), &size, QSize(10, 10));
        QCOMPARE(size, QSize(170, 96));
        QCOMPARE(first.size(), QSize(170, 96));
        QVERIFY(CThumbnailCache::instance().contains(path));
        // With the file gone, the second request can only be answered from the cache. It must
        // equal the first exactly, so the picture given on a miss has to match the one that later
        // lookups give.
        QVERIFY(QFile::remove(path));
        const QPixmap second = m_provider.requestPixmap(idFor(path), nullptr, QSize());
        QCOMPARE(second.toImage(), first.toImage());
    }

    // Without the error picture in the resources there is nothing to show:
    // a null pixmap, and nothing cached.
    void nullWithoutTheErrorPicture()
    {
        // Taking the resource away shows an effect only while the error picture is not cached yet,
        // so this case has to stay ahead of unknownPathGivesTheErrorPicture.
        Q_CLEANUP_RESOURCE(res);
        const QPixmap pixmap = m_provider.requestPixmap(idFor(m_dir.filePath(QStringLiteral("none.jpg"))), nullptr, QSize());
        // Restored before the checks, because a failing QVERIFY returns at once and would leave
        // the later cases without the resource.
        Q_INIT_RESOURCE(res);
        QVERIFY(pixmap.isNull());
        QVERIFY(!CThumbnailCache::instance().contains(QStringLiteral(":/res/error.png")));
    }

    // A deleted file gives the error picture, made once under its own key.
    void unknownPathGivesTheErrorPicture()
    {
        // No file was ever written here, which looks the same to the provider as one that was
        // deleted.
        const QString gone = m_dir.filePath(QStringLiteral("deleted.jpg"));
        const QPixmap pixmap = m_provider.requestPixmap(idFor(gone), nullptr, QSize());
        QCOMPARE(pixmap.size(), QSize(170, 96));
        // The failing path itself gets no entry, so the error picture is not stored as if it were
        // this file's thumbnail.
        QVERIFY(!CThumbnailCache::instance().contains(gone));
        QImage error;
        QVERIFY(CThumbnailCache::instance().findThumbnail(QStringLiteral(":/res/error.png"), error));
        // QImage compares the format too, and a pixmap may convert to another one than the RGB32
        // that unpack returns.
        QCOMPARE(pixmap.toImage().convertToFormat(QImage::Format_RGB32), error);
        // The error picture is cached by now, so a second missing file must add nothing at all.
        const int cached = CThumbnailCache::instance().count();
        m_provider.requestPixmap(idFor(m_dir.filePath(QStringLiteral("also-gone.jpg"))), nullptr, QSize());
        QCOMPARE(CThumbnailCache::instance().count(), cached);
    }

    // Adding a key twice and removing it twice are both refused the second time, and paths that
    // differ only in case are separate entries.
    void keysAreExact()
    {
        QImage red(4, 4, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(CThumbnailCache::instance().addThumbnail(QStringLiteral("/x/Case.jpg"), red));
        QVERIFY(!CThumbnailCache::instance().addThumbnail(QStringLiteral("/x/Case.jpg"), red));
        QVERIFY(CThumbnailCache::instance().addThumbnail(QStringLiteral("/x/case.jpg"), red));
        QVERIFY(CThumbnailCache::instance().removeThumbnail(QStringLiteral("/x/case.jpg")));
        QVERIFY(!CThumbnailCache::instance().removeThumbnail(QStringLiteral("/x/case.jpg")));
    }

    // Packed entries: bars exactly black, photos close to the original and
    // small, flat pictures exact.
    void packedStorage_data()
    {
        // The sizes put the bars in different places: 4000x1000 gives 170x42 with bars above and
        // below, 500x2000 gives 24x96 and 600x400 gives 144x96, both with bars at the sides.
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("photo");
        QTest::newRow("wide photo") << QSize(4000, 1000) << true;
        QTest::newRow("tall photo") << QSize(500, 2000) << true;
        QTest::newRow("3:2 photo") << QSize(600, 400) << true;
        QTest::newRow("flat colour") << QSize(600, 400) << false;
    }

    void packedStorage()
    {
        QFETCH(QSize, size);
        QFETCH(bool, photo);
        // The noise yields far more than 256 colours and so takes the JPEG path; the single colour
        // takes the PNG path.
        QImage picture = photo ? photoLike(size, 7) : QImage(size, QImage::Format_RGB32);
        if (!photo)
            picture.fill(QColor(12, 200, 77));
        const QImage thumbnail = letterboxThumbnail(picture, 170, 96);
        const CThumbnailCache::Packed packed = CThumbnailCache::pack(thumbnail);
        const QImage back = CThumbnailCache::unpack(packed);
        QCOMPARE(back.size(), thumbnail.size());
        // Intersecting with the whole thumbnail changes nothing only if the area lies inside it.
        QCOMPARE(packed.area, QRect(QPoint(0, 0), thumbnail.size()).intersected(packed.area));
        // The bars are compared exactly even for photos: they are not encoded but filled in by
        // unpack, so JPEG errors cannot reach them.
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 170; ++x)
                if (!packed.area.contains(x, y))
                    QCOMPARE(back.pixel(x, y), qRgb(0, 0, 0));
        if (photo) {
            // JPEG is allowed a mean error below 6 of 255 per channel. The size limit compares
            // with 144 * 96 * 4 = 55296 bytes for the unpacked 3:2 picture.
            QVERIFY(meanDifference(back, thumbnail) < 6);
            QVERIFY2(packed.bytes.size() < 9000, qPrintable(QString::number(packed.bytes.size())));
        } else {
            QCOMPARE(back, thumbnail.convertToFormat(QImage::Format_RGB32));
        }
    }
};

BREVANTA_TEST_MAIN(TestImgProvider)
#include "tst_imgprovider.moc"
