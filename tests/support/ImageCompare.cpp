/*
 * Measures how far two pictures differ, pixel by pixel. Both are first converted to RGB32, which
 * leaves alpha out of the comparison and lets each scan line be read as an array of QRgb. The
 * pixelDifference() overloads all end in the one taking a list of QRectF, and
 * clearlyDifferentPixels() takes its count from there.
 */
#include "ImageCompare.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace brevanta::test {

int maxChannelDifference(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return -1;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    int worst = 0;
    for (int y = 0; y < left.height(); ++y) {
        const auto* l = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* r = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(l[x]) - qRed(r[x])), std::abs(qGreen(l[x]) - qGreen(r[x])),
                              std::abs(qBlue(l[x]) - qBlue(r[x]))});
        }
    }
    return worst;
}

double psnr(const QImage& a, const QImage& b)
{
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    // A double, because one pixel can add up to 195075 and an int would overflow after some 11000
    // such pixels.
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            const int dr = qRed(p[col]) - qRed(q[col]), dg = qGreen(p[col]) - qGreen(q[col]);
            const int db = qBlue(p[col]) - qBlue(q[col]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = sum / (3.0 * x.width() * x.height());
    // Equal pictures would divide by zero, hence the fixed 99. If every channel is off by 5, mse
    // is 25 and the result about 34.2 dB.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

bool clearlyDiffers(QRgb a, QRgb b)
{
    // The bound is strict: a difference of 60 does not count, 61 does.
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))}) > 60;
}

SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QList<QRectF>& boxes)
{
    SPixelDifference d;
    // One rectangle per box, in the same order, added before the size check so that boundsIn can
    // be indexed by box even when the pictures cannot be compared.
    for (int k = 0; k < boxes.size(); ++k)
        d.boundsIn << QRect();
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return d;
    const QImage left = a.convertToFormat(QImage::Format_RGB32);
    const QImage right = b.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < left.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(left.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(right.constScanLine(y));
        for (int x = 0; x < left.width(); ++x) {
            if (!clearlyDiffers(p[x], q[x]))
                continue;
            ++d.count;
            // Uniting with a null rectangle gives the other one, so the first pixel found starts
            // the bounds.
            d.bounds |= QRect(x, y, 1, 1);
            bool inside = false;
            for (int k = 0; k < boxes.size(); ++k) {
                // A box from x = 10 to 20 holds columns 10 to 19, since the centre of column 20 is
                // at 20.5. Where boxes overlap, a pixel extends the bounds of each, while outside
                // counts it once at most.
                if (boxes[k].contains(x + 0.5, y + 0.5)) {
                    d.boundsIn[k] |= QRect(x, y, 1, 1);
                    inside = true;
                }
            }
            if (!inside)
                ++d.outside;
        }
    }
    return d;
}

SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QList<QRect>& boxes)
{
    // QRectF keeps the position and size, so a box 10 wide at x = 10 ends at 20 and still covers
    // columns 10 to 19.
    QList<QRectF> exact;
    for (const QRect& box : boxes)
        exact << QRectF(box);
    return pixelDifference(a, b, exact);
}

SPixelDifference pixelDifference(const QImage& a, const QImage& b, const QRectF& box)
{
    return pixelDifference(a, b, QList<QRectF>{box});
}

int clearlyDifferentPixels(const QImage& a, const QImage& b)
{
    // Checked here too, because pixelDifference() would report a count of 0, the same as for
    // matching pictures.
    if (a.isNull() || b.isNull() || a.size() != b.size())
        return -1;
    return pixelDifference(a, b).count;
}

} // namespace brevanta::test
