/*
 * Reads photos upright through QImageReader and applies a saved edit's flip and turn to a picture.
 * The reading functions share one size calculation, so the size reported and the picture decoded
 * agree; the path versions only open a reader and pass it on.
 */
#include "base/PhotoReader.h"

#include <QImageReader>
#include <QObject>
#include <QTransform>

#include <cstring>

QSize uprightPhotoSize(QImageReader& reader)
{
    reader.setAutoTransform(true);
    QSize size = reader.size();
    // reader.size() is the size before the turn. The 90 degree bit is also part of the 270 degree
    // and mirrored quarter turns, so one test covers them all.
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
        // A very thin photo could round to nothing: 4000x2 within 100x100 gives 100x0, which
        // becomes 100x1.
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

namespace {

template<int Bytes>
void turnPixels(const QImage& in, int turn, QImage& out)
{
    const int w = in.width(), h = in.height();
    for (int y = 0; y < h; ++y) {
        const uchar* src = in.constScanLine(y);
        for (int x = 0; x < w; ++x) {
            // For a 3x2 picture turned by 90, the top left pixel (0,0) goes to (1,0), the top
            // right of the 2x3 result.
            const int tx = turn == 90 ? h - 1 - y : turn == 180 ? w - 1 - x : y;
            const int ty = turn == 90 ? x : turn == 180 ? h - 1 - y : w - 1 - x;
            std::memcpy(out.scanLine(ty) + qsizetype(tx) * Bytes, src + qsizetype(x) * Bytes, Bytes);
        }
    }
}

// A quarter turn into a picture made first, so a turn that gets no memory
// answers a null picture (Qt's own turn gives up the process then).
QImage quarterTurned(const QImage& in, int turn)
{
    const int depth = in.depth();
    // Below 8 bits several pixels share a byte, which turnPixels() cannot move singly.
    if (depth % 8 != 0)
        return in.transformed(QTransform().rotate(turn));
    QImage out(turn == 180 ? in.size() : in.size().transposed(), in.format());
    if (out.isNull())
        return QImage();
    out.setColorTable(in.colorTable());
    // A quarter turn swaps the axes, so the two resolutions swap too.
    out.setDotsPerMeterX(turn == 180 ? in.dotsPerMeterX() : in.dotsPerMeterY());
    out.setDotsPerMeterY(turn == 180 ? in.dotsPerMeterY() : in.dotsPerMeterX());
    switch (depth / 8) {
    case 1: turnPixels<1>(in, turn, out); break;
    case 2: turnPixels<2>(in, turn, out); break;
    case 3: turnPixels<3>(in, turn, out); break;
    case 4: turnPixels<4>(in, turn, out); break;
    case 8: turnPixels<8>(in, turn, out); break;
    default: return in.transformed(QTransform().rotate(turn));
    }
    return out;
}

} // namespace

QImage turnedAndFlipped(const QImage& picture, int rotation, int flipState)
{
    // The flip comes before the turn; for a quarter turn the other order gives a different
    // picture.
    QImage out = picture;
    if (flipState == 1)
        out = out.mirrored(true, false);
    else if (flipState == 2)
        out = out.mirrored(false, true);
    // Brings any angle into 0 to 359: -90 becomes 270, and 450 becomes 90.
    const int turn = (rotation % 360 + 360) % 360;
    if (turn == 0 || out.isNull())
        return out;
    if (turn % 90 == 0)
        return quarterTurned(out, turn);
    // Other angles give a larger picture that holds the tilted one.
    return out.transformed(QTransform().rotate(rotation));
}
