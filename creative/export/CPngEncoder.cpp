#include "export/CPngEncoder.h"

#include "export/ExportLog.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QStringList>

#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// The compressed rows go in IDAT chunks of this size.
constexpr std::size_t kPiece = 1 << 20;
// What one QByteArray holds at most.
constexpr qint64 kMaxFile = std::numeric_limits<int>::max() - 4096;

struct CompressorFree
{
    void operator()(libdeflate_compressor* compressor) const { libdeflate_free_compressor(compressor); }
};

// A buffer of n bytes left as it comes: each byte is written before it is
// read, so zero-filling it would only touch every page once more.
using Bytes = std::unique_ptr<unsigned char[]>;

Bytes uninitialised(std::size_t n)
{
    return Bytes(new (std::nothrow) unsigned char[n]);
}

// The picture's rows in the byte layout of a PNG colour type: straight from
// its own rows where they already are, else unpacked a row at a time.
class PngRows
{
public:
    // Takes the picture; a layout whose rows cannot be read directly or
    // unpacked is converted whole first.
    explicit PngRows(QImage image)
    {
        // A grey picture with a colour profile is written as RGB: the
        // profiles Qt keeps are RGB ones, which a grey PNG may not carry,
        // and r = g = b shows the same picture.
        if (image.format() == QImage::Format_Grayscale8 && !image.colorSpace().isValid()) {
            m_colorType = PNG_COLOR_TYPE_GRAY;
            m_channels = 1;
        } else if (image.hasAlphaChannel()) {
            m_colorType = PNG_COLOR_TYPE_RGB_ALPHA;
            m_channels = 4;
            if (image.format() != QImage::Format_RGBA8888)
                image = image.convertToFormat(QImage::Format_RGBA8888);
        } else {
            m_colorType = PNG_COLOR_TYPE_RGB;
            m_channels = 3;
            // Opaque 32-bit rows (what a JPEG decodes to) are unpacked a row
            // at a time rather than copied whole.
            m_unpack = image.format() == QImage::Format_RGB32;
            if (!m_unpack && image.format() != QImage::Format_RGB888)
                image = image.convertToFormat(QImage::Format_RGB888);
        }
        m_width = image.width();
        m_height = image.height();
        m_picture = std::move(image);
        if (m_unpack)
            for (std::vector<unsigned char>& row : m_rows)
                row.resize(rowBytes());
    }

    int colorType() const { return m_colorType; }
    int height() const { return m_height; }
    std::size_t rowBytes() const { return std::size_t(m_width) * std::size_t(m_channels); }
    void release() { m_picture = QImage(); }

    // The picture's own memory, to hold the filtered rows in its place, or
    // null. Only unpacked rows qualify: each is read whole before its
    // filtered row (3 bytes a pixel and one more) overwrites it, and a
    // filtered row never reaches the 4-byte rows below it.
    unsigned char* spareMemory() { return m_unpack ? m_picture.bits() : nullptr; }

    // Row y in the PNG layout, valid until the call after the next, so that
    // a row and the one above it can be read together.
    const unsigned char* row(int y)
    {
        const uchar* line = m_picture.constScanLine(y);
        if (!m_unpack)
            return line;
        const auto* pixels = reinterpret_cast<const QRgb*>(line);
        unsigned char* const row = m_rows[std::size_t(y & 1)].data();
        unsigned char* out = row;
        for (int x = 0; x < m_width; ++x, out += 3) {
            out[0] = static_cast<unsigned char>(qRed(pixels[x]));
            out[1] = static_cast<unsigned char>(qGreen(pixels[x]));
            out[2] = static_cast<unsigned char>(qBlue(pixels[x]));
        }
        return row;
    }

private:
    QImage m_picture;
    int m_width = 0;
    int m_height = 0;
    int m_colorType = PNG_COLOR_TYPE_RGB;
    int m_channels = 3;
    bool m_unpack = false;
    std::vector<unsigned char> m_rows[2];
};

// The rows as PNG stores them: each one its filter byte (2, "Up") and its
// samples minus those of the row above; the first row's "above" is zeros.
// They are written over the picture's own rows where those are wider, else
// into own. Null when there is no memory for them.
const unsigned char* filterRows(PngRows& rows, Bytes& own, std::size_t& size)
{
    const std::size_t rowBytes = rows.rowBytes();
    size = (rowBytes + 1) * std::size_t(rows.height());
    unsigned char* filtered = rows.spareMemory();
    if (!filtered) {
        own = uninitialised(size);
        filtered = own.get();
    }
    if (!filtered)
        return nullptr;
    const std::vector<unsigned char> zeros(rowBytes, 0);
    const unsigned char* above = zeros.data();
    unsigned char* out = filtered;
    for (int y = 0; y < rows.height(); ++y) {
        const unsigned char* line = rows.row(y);
        *out++ = 2;
        for (std::size_t x = 0; x < rowBytes; ++x)
            out[x] = static_cast<unsigned char>(line[x] - above[x]);
        above = line;
        out += rowBytes;
    }
    return filtered;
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

// What the chunks around the rows say of the picture, kept when its pixels go.
struct Header
{
    explicit Header(const QImage& picture)
        : width(picture.width())
        , height(picture.height())
        , dotsX(picture.dotsPerMeterX())
        , dotsY(picture.dotsPerMeterY())
        , offset(picture.offset())
        , profile(picture.colorSpace().isValid() ? picture.colorSpace().iccProfile() : QByteArray())
    {
    }
    int width;
    int height;
    int dotsX;
    int dotsY;
    QPoint offset;
    QByteArray profile;
};

struct Sink
{
    QByteArray* bytes;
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

    std::size_t bytes() const
    {
        std::size_t total = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            total += std::size_t(keys[i].size() + values[i].size()) + 32;
        return total;
    }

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
    static_cast<Sink*>(png_get_io_ptr(png))->bytes->append(reinterpret_cast<const char*>(data), int(length));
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
bool writeChunks(Sink* sink, const Header& picture, int colorType, Texts* texts, const unsigned char* data,
                 std::size_t size)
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
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!picture.profile.isEmpty())
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE,
                     reinterpret_cast<png_const_bytep>(picture.profile.constData()), png_uint_32(picture.profile.size()));
    if (picture.dotsX > 0 && picture.dotsY > 0)
        png_set_pHYs(png, info, png_uint_32(picture.dotsX), png_uint_32(picture.dotsY), PNG_RESOLUTION_METER);
    if (!picture.offset.isNull())
        png_set_oFFs(png, info, picture.offset.x(), picture.offset.y(), PNG_OFFSET_PIXEL);
    if (!texts->chunks.empty())
        png_set_text(png, info, texts->chunks.data(), int(texts->chunks.size()));
    png_write_info(png, info);
    for (std::size_t at = 0; at < size; at += kPiece)
        png_write_chunk(png, reinterpret_cast<png_const_bytep>("IDAT"), data + at, std::min(kPiece, size - at));
    png_write_chunk(png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

QByteArray fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return QByteArray();
}

} // namespace

QByteArray CPngEncoder::encode(QImage image, QString* error)
{
    if (image.isNull())
        return fail(error, QObject::tr("There is no picture to write."));
    if (hasDeepChannels(image)) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        return writer.write(image) ? bytes : fail(error, writer.errorString());
    }
    const Header header(image);
    Texts texts(image);
    PngRows rows(std::move(image));
    Bytes own;
    std::size_t rowsSize = 0;
    const unsigned char* filtered = filterRows(rows, own, rowsSize);
    if (!filtered)
        return fail(error, QObject::tr("Out of memory."));
    // Filtered beside the picture, the picture goes (when it was handed over)
    // before the compressed copy is made.
    if (own)
        rows.release();

    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(libdeflate_alloc_compressor(kLevel));
    if (!compressor)
        return fail(error, QObject::tr("Out of memory."));
    // Allocated for the worst case; only the part written is ever touched.
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rowsSize);
    const Bytes packed = uninitialised(bound);
    if (!packed)
        return fail(error, QObject::tr("Out of memory."));
    const std::size_t packedSize = libdeflate_zlib_compress(compressor.get(), filtered, rowsSize, packed.get(), bound);
    own.reset();
    rows.release();
    if (packedSize == 0)
        return fail(error, QObject::tr("The picture cannot be compressed."));
    if (packedSize > std::size_t(kMaxFile))
        return fail(error, QObject::tr("The picture is too large for one file."));

    // Room for all of it at once: the file is never copied while it grows.
    QByteArray bytes;
    const std::size_t pieces = packedSize / kPiece + 1;
    const std::size_t around = 4096 + std::size_t(header.profile.size()) + texts.bytes() + 12 * (pieces + 1);
    if (packedSize + around > std::size_t(kMaxFile))
        return fail(error, QObject::tr("The picture is too large for one file."));
    try {
        bytes.reserve(int(packedSize + around));
    } catch (const std::bad_alloc&) {
        return fail(error, QObject::tr("Out of memory."));
    }
    Sink sink{&bytes, {}, {}};
    const bool written = writeChunks(&sink, header, rows.colorType(), &texts, packed.get(), packedSize);
    for (const std::string& warning : sink.warnings)
        qCWarning(lcExport).noquote() << "PNG:" << QString::fromStdString(warning);
    if (!written)
        return fail(error, sink.error.empty() ? QObject::tr("The picture cannot be encoded.")
                                              : QString::fromStdString(sink.error));
    return bytes;
}
