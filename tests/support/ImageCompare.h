#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QRectF>

namespace brevanta::test {

// The largest difference of one colour channel between two pictures of the
// same size, compared as RGB32; -1 when the sizes differ or one is null.
int maxChannelDifference(const QImage& a, const QImage& b);

// Peak signal-to-noise ratio over R, G and B in dB: 99 for equal pictures,
// 0 when the sizes differ or one is null.
double psnr(const QImage& a, const QImage& b);

// Whether two pixels differ clearly: by more than 60 in some channel, far
// beyond what encoding or scaling changes.
bool clearlyDiffers(QRgb a, QRgb b);

// Where two pictures of one size differ clearly: the bounding box and number
// of such pixels, how many of them lie outside every box given (a pixel is
// inside a box when its centre is), and the bounding box of those inside each.
struct SPixelDifference
{
    QRect bounds;
    int count = 0;
    int outside = 0;
    QList<QRect> boundsIn;
};

// Empty (no pixel counted) when the sizes differ or a picture is null.
SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QList<QRectF>& boxes = {});
SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QList<QRect>& boxes);
SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QRectF& box);

// How many pixels differ clearly; -1 when the sizes differ or one is null.
int clearlyDifferentPixels(const QImage& a, const QImage& b);

} // namespace brevanta::test
