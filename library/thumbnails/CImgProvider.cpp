#include "thumbnails/CImgProvider.h"

#include "thumbnails/CThumbnailCache.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QPixmap>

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

QImage CImgProvider::thumbnailFor(const QString& id, QSize* size)
{
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(id.toUtf8(), '%'));
    CThumbnailCache& cache = CThumbnailCache::instance();
    QImage thumbnail;
    if (cache.findThumbnail(path, thumbnail))
        return thumbnail;

    if (size)
        *size = QSize(kThumbnailWidth, kThumbnailHeight);
    if (makeThumbnail(path, kThumbnailWidth, kThumbnailHeight) && cache.findThumbnail(path, thumbnail))
        return thumbnail;

    if (cache.findThumbnail(kErrorPicture, thumbnail))
        return thumbnail;
    if (makeThumbnail(kErrorPicture, kThumbnailWidth, kThumbnailHeight) && cache.findThumbnail(kErrorPicture, thumbnail))
        return thumbnail;
    return QImage();
}
