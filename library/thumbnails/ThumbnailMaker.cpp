/*
 * Scales a picture onto a black canvas of fixed size and stores the result in the shared thumbnail
 * cache. The path version reads the file and passes on to the key version, which letterboxes and
 * adds.
 */
#include "thumbnails/ThumbnailMaker.h"

#include "base/PhotoReader.h"
#include "thumbnails/CThumbnailCache.h"

#include <QPainter>

QImage letterboxThumbnail(const QImage& picture, int w, int h)
{
    if (w <= 0 || h <= 0 || picture.isNull())
        return QImage();
    QImage canvas(w, h, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // At least one pixel each way, so a 10000x1 strip still shows as a line.
    const QSize fitted = picture.size().scaled(w, h, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    // The aspect is already in fitted; keeping it again here would undo the one-pixel minimum.
    const QImage scaled = picture.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&canvas);
    painter.drawImage((w - scaled.width()) / 2, (h - scaled.height()) / 2, scaled);
    return canvas;
}

bool makeThumbnail(const QString& path, int w, int h)
{
    const QImage picture = readPhoto(path);
    if (picture.isNull())
        return false;
    return makeThumbnail(path, picture, w, h);
}

bool makeThumbnail(const QString& key, const QImage& picture, int w, int h)
{
    const QImage thumbnail = letterboxThumbnail(picture, w, h);
    if (thumbnail.isNull())
        return false;
    // The result is ignored on purpose: a key already cached counts as success.
    CThumbnailCache::instance().addThumbnail(key, thumbnail);
    return true;
}
