#include "export/CPngEncoder.h"

#include <QColorSpace>
#include <QFile>
#include <QImage>
#include <QImageWriter>

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct CompressorFree
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// The rows as PNG stores them: each one its filter byte (2, "Up") and its
// samples minus those of the row above; the first row's "above" is zeros.
std::vector<unsigned char> filteredRows(const QImage& picture, int channels)
{
    const std::size_t rowBytes = std::size_t(picture.width()) * std::size_t(channels);
    std::vector<unsigned char> rows((rowBytes + 1) * std::size_t(picture.height()));
    unsigned char* out = rows.data();
    for (int y = 0; y < picture.height(); ++y) {
        const uchar* line = picture.constScanLine(y);
        *out++ = 2;
        if (y == 0) {
            std::memcpy(out, line, rowBytes);
        } else {
            const uchar* above = picture.constScanLine(y - 1);
            for (std::size_t x = 0; x < rowBytes; ++x)
                out[x] = static_cast<unsigned char>(line[x] - above[x]);
        }
        out += rowBytes;
    }
    return rows;
}

// The picture in the byte layout of a PNG colour type.
QImage pngLayout(const QImage& image, int& colorType, int& channels)
{
    if (image.format() == QImage::Format_Grayscale8) {
        colorType = PNG_COLOR_TYPE_GRAY;
        channels = 1;
        return image;
    }
    if (image.hasAlphaChannel()) {
        colorType = PNG_COLOR_TYPE_RGB_ALPHA;
        channels = 4;
        return image.convertToFormat(QImage::Format_RGBA8888);
    }
    colorType = PNG_COLOR_TYPE_RGB;
    channels = 3;
    return image.convertToFormat(QImage::Format_RGB888);
}

bool hasDeepChannels(const QImage& image)
{
    switch (image.format()) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
    case QImage::Format_BGR30:
    case QImage::Format_A2BGR30_Premultiplied:
    case QImage::Format_RGB30:
    case QImage::Format_A2RGB30_Premultiplied:
        return true;
    default:
        return false;
    }
}

struct Sink
{
    QFile* file;
    bool failed;
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length))
        sink->failed = true;
}

void flushBytes(png_structp) {}

// A profile libpng finds fault with is dropped, not fatal, and says nothing.
void ignoreWarning(png_structp, png_const_charp) {}

// The chunks: header, profile and resolution, the compressed rows in
// pieces, the end. Only plain data lives in this frame, so libpng's error
// jump leaves nothing behind.
bool writeChunks(Sink* sink, const QImage& picture, int colorType, const QByteArray& profile,
                 const unsigned char* data, std::size_t size)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, &writeBytes, &flushBytes);
    png_set_error_fn(png, nullptr, nullptr, &ignoreWarning);
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!profile.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsPerMeterX()), png_uint_32(picture.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    constexpr std::size_t kPiece = 1 << 20;
    for (std::size_t at = 0; at < size; at += kPiece)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data + at, std::min(kPiece, size - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool CPngEncoder::write(const QImage& image, const QString& path, QString* error)
{
    if (image.isNull())
        return fail(error, QObject::tr("There is no picture to write."));
    if (hasDeepChannels(image)) {
        QImageWriter writer(path, "png");
        return writer.write(image) || fail(error, writer.errorString());
    }
    int colorType = 0;
    int channels = 0;
    const QImage picture = pngLayout(image, colorType, channels);
    const std::vector<unsigned char> rows = filteredRows(picture, channels);

    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        return fail(error, QObject::tr("Out of memory."));
    std::vector<unsigned char> packed(libdeflate_zlib_compress_bound(compressor.get(), rows.size()));
    const std::size_t packedSize
        = libdeflate_zlib_compress(compressor.get(), rows.data(), rows.size(), packed.data(), packed.size());
    if (packedSize == 0)
        return fail(error, QObject::tr("The picture cannot be compressed."));

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(error, file.errorString());
    Sink sink{&file, false};
    const QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    const bool written = writeChunks(&sink, picture, colorType, profile, packed.data(), packedSize);
    if (written && !sink.failed && file.flush()) {
        file.close();
        return true;
    }
    const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : QObject::tr("The file cannot be written.");
    file.close();
    file.remove();
    return fail(error, reason);
}
