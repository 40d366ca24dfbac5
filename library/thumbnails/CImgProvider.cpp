/*
 * Serves thumbnails by id, from the cache if possible and otherwise by making them first. An id is
 * a percent-encoded path, followed by turn and flip for an edited photo; turnedId writes this form
 * and thumbnailFor reads it back. If no thumbnail can be made, the error picture takes its place.
 */
#include "thumbnails/CImgProvider.h"

#include "base/PhotoReader.h"

#include "thumbnails/CThumbnailCache.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QPixmap>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kErrorPicture = QStringLiteral(":/res/error.png");

} // namespace

CImgProvider::CImgProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}

QPixmap CImgProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    Q_UNUSED(requestedSize)
    return QPixmap::fromImage(thumbnailFor(id, size));
}

QString CImgProvider::turnedId(const QString& path, int rotation, int flipState)
{
    const QString id = QString::fromLatin1(QUrl::toPercentEncoding(path));
    // The remainder keeps its sign in C++, so 360 is added: -90 becomes 270, and 450 becomes 90.
    const int turn = (rotation % 360 + 360) % 360;
    const int flip = flipState == 1 || flipState == 2 ? flipState : 0;
    if (turn == 0 && flip == 0)
        return id;
    return id + QStringLiteral("?turn=%1&flip=%2").arg(turn).arg(flip);
}

QImage CImgProvider::thumbnailFor(const QString& id, QSize* size)
{
    // The path is percent-encoded, so a '?' of its own never appears as one.
    const int mark = id.indexOf(QLatin1Char('?'));
    // Without a '?' the mark is -1, and left(-1) returns the whole id.
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(id.left(mark).toUtf8(), '%'));
    const QUrlQuery query(mark < 0 ? QString() : id.mid(mark + 1));
    // A missing or unreadable value converts to 0, which means no turn.
    const int turn = query.queryItemValue(QStringLiteral("turn")).toInt();
    const int flip = query.queryItemValue(QStringLiteral("flip")).toInt();
    // A turned picture has an entry of its own beside the file's.
    const QString key = turn == 0 && flip == 0 ? path : path + QStringLiteral("?turn=%1&flip=%2").arg(turn).arg(flip);
    CThumbnailCache& cache = CThumbnailCache::instance();
    QImage thumbnail;
    if (cache.findThumbnail(key, thumbnail))
        return thumbnail;

    if (size)
        *size = QSize(kThumbnailWidth, kThumbnailHeight);
    const bool made = key == path ? makeThumbnail(path, kThumbnailWidth, kThumbnailHeight)
                                  : makeThumbnail(key, turnedAndFlipped(readPhoto(path), turn, flip), kThumbnailWidth,
                                                  kThumbnailHeight);
    // The picture is fetched from the cache under the same key, so one that was made but is not
    // found there also ends at the error picture.
    if (made && cache.findThumbnail(key, thumbnail))
        return thumbnail;

    if (cache.findThumbnail(kErrorPicture, thumbnail))
        return thumbnail;
    if (makeThumbnail(kErrorPicture, kThumbnailWidth, kThumbnailHeight) && cache.findThumbnail(kErrorPicture, thumbnail))
        return thumbnail;
    // A null image, reached only when even the error picture fails.
    return QImage();
}
