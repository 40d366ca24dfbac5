#pragma once

#include <QQuickImageProvider>

// The image provider "cache": "image://cache/<percent-encoded path>" gives
// that file's 170x96 thumbnail from the thumbnail cache, making it on a miss,
// and the error picture's thumbnail when the file cannot be loaded.
// Synchronous, so the engine calls it on the GUI thread, where pixmaps may be
// made from the cache's images.
class CImgProvider : public QQuickImageProvider
{
public:
    CImgProvider();

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

    // The cached thumbnail for a provider id, as an image; null when neither
    // the file nor the error picture gives one.
    static QImage thumbnailFor(const QString& id, QSize* size = nullptr);
};
