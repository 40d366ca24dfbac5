#include "export/CPngEncoder.h"

#include "export/ExportLog.h"

#include <QColorSpace>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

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

// The picture in the byte layout of a PNG colour type. A grey picture with
// a colour profile is written as RGB: the profiles Qt keeps are RGB ones,
// which a grey PNG may not carry, and r = g = b shows the same picture.
QImage pngLayout(const QImage& image, int& colorType, int& channels)
{
    if (image.format() == QImage::Format_Grayscale8 && !image.colorSpace().isValid()) {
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
    // The system's word on the first write that failed: a later write that
    // fits the buffer clears the file's error, so it is kept here.
    QString writeError;
    // What libpng said: the error that stopped it, and its warnings.
    std::string error;
    std::vector<std::string> warnings;
};

// The picture's texts as Qt's writer keeps them: Latin-1 as tEXt (zTXt when
// long), anything else as UTF-8 iTXt; keys of at most 79 Latin-1 characters.
struct Texts
{
    std::vector<QByteArray> keys;
    std::vector<QByteArray> values;
    std::vector<png_text> chunks;

    explicit Texts(const QImage& image)
    {
        const QStringList names = image.textKeys();
        for (const QString& name : names) {
            const QString value = image.text(name);
            const QByteArray key = name.left(79).toLatin1();
            if (key.isEmpty())
                continue;
            const bool latin1 = QString::fromLatin1(value.toLatin1()) == value;
            keys.push_back(key);
            values.push_back(latin1 ? value.toLatin1() : value.toUtf8());
            png_text chunk{};
            chunk.compression = latin1 ? (values.back().size() > 1024 ? PNG_TEXT_COMPRESSION_zTXt
                                                                      : PNG_TEXT_COMPRESSION_NONE)
                                       : PNG_ITXT_COMPRESSION_NONE;
            chunks.push_back(chunk);
        }
        // Pointers last: the vectors above no longer move.
        for (std::size_t i = 0; i < chunks.size(); ++i) {
            chunks[i].key = keys[i].data();
            chunks[i].text = values[i].data();
            chunks[i].text_length = chunks[i].compression == PNG_ITXT_COMPRESSION_NONE ? 0 : std::size_t(values[i].size());
            chunks[i].itxt_length = chunks[i].compression == PNG_ITXT_COMPRESSION_NONE ? std::size_t(values[i].size()) : 0;
        }
    }
};

void writeBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* sink = static_cast<Sink*>(png_get_io_ptr(png));
    if (sink->failed)
        return;
    if (sink->file->write(reinterpret_cast<const char*>(data), qint64(length)) != qint64(length)) {
        sink->failed = true;
        sink->writeError = sink->file->errorString();
    }
}

void flushBytes(png_structp) {}

[[noreturn]] void keepError(png_structp png, png_const_charp message)
{
    static_cast<Sink*>(png_get_error_ptr(png))->error = message ? message : "";
    png_longjmp(png, 1);
}

// A chunk libpng finds fault with (a damaged profile) is dropped, not
// fatal; what it said is logged.
void keepWarning(png_structp png, png_const_charp message)
{
    static_cast<Sink*>(png_get_error_ptr(png))->warnings.emplace_back(message ? message : "");
}

// The chunks: header, profile, resolution, offset and texts, the
// compressed rows in pieces, the end. Only plain data lives in this frame,
// so libpng's error jump leaves nothing behind.
bool writeChunks(Sink* sink, const QImage& picture, int colorType, const QByteArray& profile, Texts* texts,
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
    png_set_error_fn(png, sink, &keepError, &keepWarning);
    png_set_benign_errors(png, 1);
    png_set_IHDR(png, info, png_uint_32(picture.width()), png_uint_32(picture.height()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!profile.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(profile.constData()), png_uint_32(profile.size()));
    if (picture.dotsPerMeterX() > 0 && picture.dotsPerMeterY() > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsPerMeterX()), png_uint_32(picture.dotsPerMeterY()),
                     PNG_RESOLUTION_METER);
    if (!picture.offset().isNull())
        png_set_oFFs(png, info, picture.offset().x(), picture.offset().y(), PNG_OFFSET_PIXEL);
    if (!texts->chunks.empty())
        png_set_text(png, info, texts->chunks.data(), int(texts->chunks.size()));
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
    Sink sink{&file, false, {}, {}, {}};
    const QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    Texts texts(image);
    const bool written = writeChunks(&sink, picture, colorType, profile, &texts, packed.data(), packedSize);
    for (const std::string& warning : sink.warnings)
        qCWarning(lcExport).noquote() << "PNG:" << QString::fromStdString(warning) << "in" << path;
    if (written && !sink.failed && file.flush()) {
        file.close();
        if (file.error() == QFileDevice::NoError)
            return true;
    }
    // The system's reason first (the disk is full), else libpng's.
    QString reason = sink.failed ? sink.writeError
                                 : (file.error() != QFileDevice::NoError ? file.errorString()
                                                                         : QString::fromStdString(sink.error));
    if (reason.isEmpty())
        reason = QObject::tr("The file cannot be written.");
    file.close();
    // Only a file of ours: the path may name a device or something the caller keeps.
    if (QFileInfo(path).isFile())
        file.remove();
    return fail(error, reason);
}
