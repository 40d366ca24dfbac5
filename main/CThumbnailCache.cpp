#include "CThumbnailCache.h"

#include <QMutexLocker>

CThumbnailCache& CThumbnailCache::instance()
{
    static CThumbnailCache cache;
    return cache;
}

bool CThumbnailCache::addThumbnail(const QString& path, const QImage& thumbnail)
{
    QMutexLocker locker(&m_lock);
    if (m_thumbnails.contains(path))
        return false;
    m_thumbnails.insert(path, thumbnail);
    return true;
}

bool CThumbnailCache::removeThumbnail(const QString& path)
{
    QMutexLocker locker(&m_lock);
    return m_thumbnails.remove(path) > 0;
}

bool CThumbnailCache::findThumbnail(const QString& path, QImage& thumbnail) const
{
    QMutexLocker locker(&m_lock);
    const auto it = m_thumbnails.constFind(path);
    if (it == m_thumbnails.constEnd())
        return false;
    thumbnail = it.value();
    return true;
}

bool CThumbnailCache::contains(const QString& path) const
{
    QMutexLocker locker(&m_lock);
    return m_thumbnails.contains(path);
}

int CThumbnailCache::count() const
{
    QMutexLocker locker(&m_lock);
    return m_thumbnails.size();
}
