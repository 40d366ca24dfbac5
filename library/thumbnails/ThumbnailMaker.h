#pragma once

#include <QImage>
#include <QString>

// Every thumbnail of the system is this size.
constexpr int kThumbnailWidth = 170;
constexpr int kThumbnailHeight = 96;

// The picture scaled to fit w x h with its aspect kept, centred on black.
// A null picture or a non-positive size gives a null image.
QImage letterboxThumbnail(const QImage& picture, int w, int h);

// Loads the picture at path (EXIF orientation applied) and caches its
// thumbnail under path. False when it cannot be loaded.
bool makeThumbnail(const QString& path, int w, int h);

// Caches the thumbnail of picture under key; an entry already cached under key
// is kept. False for a null picture or a non-positive size. Safe on any thread.
bool makeThumbnail(const QString& key, const QImage& picture, int w, int h);
