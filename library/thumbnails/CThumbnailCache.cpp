/*
 * Packs letterboxed thumbnails into small encoded pictures and keeps them in one map shared by the
 * whole process. pack finds the part that is not black, encodes just that and records where it
 * lay; unpack paints it back on a black canvas of the full size. addThumbnail and findThumbnail
 * join these steps to the map, with the encoding and decoding done before or after the mutex is
 * held. An entry is inserted once and not overwritten, so replacing one takes a removeThumbnail
 * first.
 */
#include "thumbnails/CThumbnailCache.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QSet>

namespace {

constexpr int kJpegQuality = 85;
constexpr int kFewColours = 256;

// The mask drops the top byte, which Format_RGB32 fills with 0xFF: black is stored as 0xFF000000,
// not 0.
bool isBlack(QRgb pixel)
{
    return (pixel & 0x00FFFFFF) == 0;
}

// Reads the line as 32-bit pixels, so the image must be in a 32-bit format; pack converts before
// it calls.
bool rowIsBlack(const QImage& image, int y)
{
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x)
        if (!isBlack(line[x]))
            return false;
    return true;
}

bool columnIsBlack(const QImage& image, int x, int top, int bottom)
{
    for (int y = top; y <= bottom; ++y)
        if (!isBlack(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]))
            return false;
    return true;
}

// The smallest rectangle outside which every pixel is black.
QRect pictureArea(const QImage& image)
{
    int top = 0;
    int bottom = image.height() - 1;
    while (top <= bottom && rowIsBlack(image, top))
        ++top;
    // An all-black image ends here with a null rectangle. Past this point some pixel is known not
    // to be black, which is what stops the three loops below without a bounds check.
    if (top > bottom)
        return QRect();
    while (rowIsBlack(image, bottom))
        --bottom;
    int left = 0;
    int right = image.width() - 1;
    while (columnIsBlack(image, left, top, bottom))
        ++left;
    while (columnIsBlack(image, right, top, bottom))
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

// Gives up at the 257th colour, so a photo is usually settled within its first rows.
bool hasFewColours(const QImage& image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(line[x]);
            if (colours.size() > kFewColours)
                return false;
        }
    }
    return true;
}

QByteArray encode(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool lossless = hasFewColours(image);
    QImageWriter writer(&buffer, lossless ? QByteArrayLiteral("png") : QByteArrayLiteral("jpg"));
    if (!lossless)
        writer.setQuality(kJpegQuality);
    // An empty array stands for failure; pack then clears the area too, so an entry without bytes
    // has no area.
    if (!writer.write(image))
        return QByteArray();
    return bytes;
}

} // namespace

CThumbnailCache& CThumbnailCache::instance()
{
    static CThumbnailCache cache;
    return cache;
}

CThumbnailCache::Packed CThumbnailCache::pack(const QImage& thumbnail)
{
    Packed packed;
    if (thumbnail.isNull())
        return packed;
    const QImage image = thumbnail.convertToFormat(QImage::Format_RGB32);
    packed.size = image.size();
    packed.area = pictureArea(image);
    if (!packed.area.isEmpty())
        packed.bytes = encode(image.copy(packed.area));
    if (packed.bytes.isEmpty())
        packed.area = QRect();
    return packed;
}

QImage CThumbnailCache::unpack(const Packed& packed)
{
    if (packed.size.isEmpty())
        return QImage();
    QImage canvas(packed.size, QImage::Format_RGB32);
    canvas.fill(Qt::black);
    // No bytes means an all-black thumbnail, still of its full size; a null image comes back only
    // for an entry without a size.
    if (packed.bytes.isEmpty())
        return canvas;
    const QImage picture = QImage::fromData(packed.bytes);
    if (!picture.isNull()) {
        QPainter painter(&canvas);
        painter.drawImage(packed.area.topLeft(), picture);
    }
    return canvas;
}

bool CThumbnailCache::addThumbnail(const QString& path, const QImage& thumbnail)
{
    // Spares the encoding when the path is already known. The lock is released again before
    // packing, so another thread may add the path meanwhile; addPacked checks once more under its
    // own lock and decides.
    if (contains(path))
        return false;
    return addPacked(path, pack(thumbnail));
}

bool CThumbnailCache::addPacked(const QString& path, const Packed& packed)
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (m_thumbnails.contains(path))
        return false;
    m_thumbnails.insert(path, packed);
    return true;
}

bool CThumbnailCache::removeThumbnail(const QString& path)
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_thumbnails.remove(path) > 0;
}

bool CThumbnailCache::findThumbnail(const QString& path, QImage& thumbnail) const
{
    Packed packed;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        const auto it = m_thumbnails.constFind(path);
        if (it == m_thumbnails.constEnd())
            return false;
        packed = it.value(); // shares the bytes; decoding runs outside the lock
    }
    thumbnail = unpack(packed);
    return true;
}

bool CThumbnailCache::contains(const QString& path) const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_thumbnails.contains(path);
}

int CThumbnailCache::count() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_thumbnails.size();
}

qint64 CThumbnailCache::packedBytes() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    qint64 total = 0;
    for (const Packed& packed : m_thumbnails)
        total += packed.bytes.size();
    return total;
}
