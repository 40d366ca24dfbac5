#pragma once

#include <QImage>
#include <QSize>
#include <QString>

class QImageReader;

// Every photo of the program is read through here, so the editor, its crop
// records, the thumbnails, the slideshow, export and print all see the same
// upright picture: the EXIF orientation is applied to the pixels.

// The photo's size as it is shown (turned by its orientation), from its
// header; invalid when the header says none.
QSize uprightPhotoSize(QImageReader& reader);
QSize uprightPhotoSize(const QString& path);

// Reads the photo upright. With a valid within, the picture is decoded to
// fit within it, its shape kept and never enlarged (a JPEG is scaled in its
// DCT, so a small picture never costs the whole photo's memory). A null
// picture, with the reader's reason in error, when it cannot be read.
QImage readPhoto(QImageReader& reader, const QSize& within = QSize(), QString* error = nullptr);
QImage readPhoto(const QString& path, const QSize& within = QSize(), QString* error = nullptr);

// A picture as a saved edit holds it: mirrored (flipState 1 left to right,
// 2 top to bottom), then turned clockwise by rotation degrees. Null when the
// picture cannot be made (no memory).
QImage turnedAndFlipped(const QImage& picture, int rotation, int flipState);
