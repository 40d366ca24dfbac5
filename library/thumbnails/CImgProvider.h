#pragma once

#include <QQuickImageProvider>
#include <QString>

// The image provider "cache": "image://cache/<percent-encoded path>" gives
// that file's 170x96 thumbnail from the thumbnail cache, making it on a miss,
// and the error picture's thumbnail when the file cannot be loaded. An id
// may ask for the picture turned and flipped ("?turn=90&flip=1", as a saved
// edit holds it), which is cached under its own entry.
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
    // The id of a file's thumbnail turned clockwise by rotation degrees after
    // the flip (flipState 1 left to right, 2 top to bottom); the plain id
    // when neither is asked for.
    static QString turnedId(const QString& path, int rotation, int flipState);
};
