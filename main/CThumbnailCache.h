#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

// The process-wide map from a file path (compared exactly) to its 170x96
// thumbnail. The import worker and the GUI thread use it at once, so every
// operation holds the mutex for its whole duration.
class CThumbnailCache
{
public:
    static CThumbnailCache& instance();

    // Keeps an entry that already exists and returns false for it.
    bool addThumbnail(const QString& path, const QImage& thumbnail);
    bool removeThumbnail(const QString& path);
    bool findThumbnail(const QString& path, QImage& thumbnail) const;
    bool contains(const QString& path) const;
    int count() const;

private:
    CThumbnailCache() = default;

    mutable QMutex m_lock;
    QHash<QString, QImage> m_thumbnails;
};
