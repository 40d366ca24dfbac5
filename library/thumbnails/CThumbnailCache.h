#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <mutex>

// The process-wide map from a file path (compared exactly) to its 170x96
// thumbnail. The import worker and the GUI thread use it at once, so every
// operation holds the mutex for its whole duration.
//
// A library holds 100,000 photos and more, so entries are kept packed: the
// black bars are dropped and only the picture area is stored, as JPEG for
// photos and as lossless PNG for pictures of few colours (drawings, flat
// test pictures), where JPEG would be both larger and inexact.
class CThumbnailCache
{
public:
    struct Packed
    {
        QSize size;       // the whole thumbnail
        QRect area;       // where the picture lies; the rest is black
        QByteArray bytes; // the area encoded; empty when all black
    };

    static CThumbnailCache& instance();

    // Packing costs a little CPU; it runs outside the lock, so workers can do
    // it in parallel and hand in the result with addPacked.
    static Packed pack(const QImage& thumbnail);
    static QImage unpack(const Packed& packed);

    // Keeps an entry that already exists and returns false for it.
    bool addThumbnail(const QString& path, const QImage& thumbnail);
    bool addPacked(const QString& path, const Packed& packed);
    bool removeThumbnail(const QString& path);
    bool findThumbnail(const QString& path, QImage& thumbnail) const;
    bool contains(const QString& path) const;
    int count() const;
    // Bytes held by the packed pictures, for memory figures.
    qint64 packedBytes() const;

private:
    CThumbnailCache() = default;

    mutable std::mutex m_lock; // std::mutex, so thread checkers see it
    QHash<QString, Packed> m_thumbnails;
};
