/*
 * Scaling is kept apart from painting: a new picture, a changed stretch flag or a resize makes
 * fit() rebuild m_fitted and its offsets, and paint() only draws that cached result. Each path
 * therefore calls fit() before update(), or the old picture would be drawn again. Loading through
 * the source ends in setPixmap() too, so both ways in share the null check and the frame count.
 */
#include "slideshow/CLoadImage.h"

#include "base/PhotoReader.h"
#include "base/Utilities.h"

#include <QPainter>

CLoadImage::CLoadImage(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void CLoadImage::setPixmap(const QImage& picture)
{
    if (picture.isNull())
        return;
    m_picture = picture;
    ++m_framesShown;
    fit();
    emit pixmapChanged();
    update();
}

void CLoadImage::setSource(const QString& source)
{
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    setPixmap(readPhoto(stripFileScheme(source)));
}

void CLoadImage::setStretch(bool stretch)
{
    if (stretch == m_stretch)
        return;
    m_stretch = stretch;
    emit stretchChanged();
    fit();
    update();
}

void CLoadImage::fit()
{
    const int w = int(width());
    const int h = int(height());
    if (m_picture.isNull() || w <= 0 || h <= 0)
        return;
    // Fitted from the picture as handed in, so shrinking and growing the
    // item loses nothing.
    if (m_stretch) {
        m_fitted = m_picture.size() == QSize(w, h)
            ? m_picture
            : m_picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        m_left = 0;
        m_top = 0;
        return;
    }
    // A picture smaller than the item both ways keeps its own size. Otherwise 1600x900 in a
    // 400x400 item becomes 400x225, with m_top = (400 - 225) / 2 = 87.
    if (m_picture.width() < w && m_picture.height() < h)
        m_fitted = m_picture;
    else
        m_fitted = m_picture.scaled(w, h, Qt::KeepAspectRatio, Qt::FastTransformation);
    m_left = (w - m_fitted.width()) / 2;
    m_top = (h - m_fitted.height()) / 2;
}

void CLoadImage::paint(QPainter* painter)
{
    if (m_fitted.isNull())
        return;
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter->drawImage(m_left, m_top, m_fitted);
    painter->restore();
}

void CLoadImage::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    // A mere move keeps the size, so the costly rescale is skipped.
    if (qFuzzyCompare(newGeometry.width(), oldGeometry.width())
        && qFuzzyCompare(newGeometry.height(), oldGeometry.height()))
        return;
    fit();
    update();
}
