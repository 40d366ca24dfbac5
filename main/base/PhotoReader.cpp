#include "base/PhotoReader.h"

#include <QImageReader>
#include <QObject>
#include <QTransform>

QSize uprightPhotoSize(QImageReader& reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (reader.transformation() & QImageIOHandler::TransformationRotate90)
        size.transpose();
    return size;
}

QSize uprightPhotoSize(const QString& path)
{
    QImageReader reader(path);
    return uprightPhotoSize(reader);
}

QImage readPhoto(QImageReader& reader, const QSize& within, QString* error)
{
    const QSize shown = uprightPhotoSize(reader);
    if (within.isValid() && shown.isValid()) {
        const QSize fit = shown.scaled(within, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
        // The reader's scaled size is before the turn.
        const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
        if (fit.width() < shown.width() && fit.height() < shown.height())
            reader.setScaledSize(turned ? fit.transposed() : fit);
    }
    QImage picture = reader.read();
    if (picture.isNull() && error)
        *error = QObject::tr("The photo cannot be read: %1").arg(reader.errorString());
    return picture;
}

QImage readPhoto(const QString& path, const QSize& within, QString* error)
{
    QImageReader reader(path);
    return readPhoto(reader, within, error);
}

QImage turnedAndFlipped(const QImage& picture, int rotation, int flipState)
{
    QImage out = picture;
    if (flipState == 1)
        out = out.mirrored(true, false);
    else if (flipState == 2)
        out = out.mirrored(false, true);
    if (rotation % 360 != 0 && !out.isNull())
        out = out.transformed(QTransform().rotate(rotation));
    return out;
}
