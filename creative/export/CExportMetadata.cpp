#include "export/CExportMetadata.h"

#include "export/ExportLog.h"

#include <QFile>
#include <QObject>

// exiv2 0.27's handles are std::auto_ptr, deprecated in C++17.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <mutex>
#include <new>
#include <string>

namespace {

void logExiv2(int level, const char* message)
{
    qCDebug(lcExport) << "exiv2" << level << message;
}

// The XMP toolkit is not thread-safe: the export's pool reads and writes
// XMP on several threads, so exiv2 takes this lock around it.
void lockXmp(void* data, bool lock)
{
    auto* mutex = static_cast<std::recursive_mutex*>(data);
    if (lock)
        mutex->lock();
    else
        mutex->unlock();
}

// The XMP toolkit is set up once, with its lock, before threads use it;
// exiv2's own messages go to the export log instead of stderr.
void setUpOnce()
{
    static std::once_flag once;
    static std::recursive_mutex xmpMutex;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize(&lockXmp, &xmpMutex);
        Exiv2::LogMsg::setHandler(&logExiv2);
    });
}

struct Metadata
{
    Exiv2::ExifData exif;
    Exiv2::XmpData xmp;
    Exiv2::IptcData iptc;

    bool empty() const { return exif.empty() && xmp.empty() && iptc.empty(); }
};

template<typename Data, typename Key>
bool has(const Data& data, const char* key)
{
    return data.findKey(Key(key)) != data.end();
}

template<typename Data, typename Key>
void erase(Data& data, const char* key)
{
    const auto it = data.findKey(Key(key));
    if (it != data.end())
        data.erase(it);
}

// The original's EXIF as it belongs to the exported pixels.
void fitExif(Exiv2::ExifData& exif, const QSize& size)
{
    if (exif.empty())
        return;
    Exiv2::ExifThumb(exif).erase();
    exif["Exif.Image.Orientation"] = uint16_t(1);
    // Sizes of the original's own layout, wrong for the new file.
    erase<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.ImageWidth");
    erase<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Image.ImageLength");
    if (has<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.PixelXDimension")
        || has<Exiv2::ExifData, Exiv2::ExifKey>(exif, "Exif.Photo.PixelYDimension")) {
        exif["Exif.Photo.PixelXDimension"] = uint32_t(size.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(size.height());
    }
}

// The XMP's copies of the same: a viewer that reads the XMP orientation
// must not turn the upright pixels again.
void fitXmp(Exiv2::XmpData& xmp, const QSize& size)
{
    if (has<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.Orientation"))
        xmp["Xmp.tiff.Orientation"] = std::string("1");
    erase<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.ImageWidth");
    erase<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.tiff.ImageLength");
    if (has<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.PixelXDimension")
        || has<Exiv2::XmpData, Exiv2::XmpKey>(xmp, "Xmp.exif.PixelYDimension")) {
        xmp["Xmp.exif.PixelXDimension"] = std::to_string(size.width());
        xmp["Xmp.exif.PixelYDimension"] = std::to_string(size.height());
    }
}

bool canWrite(const Exiv2::Image& image, Exiv2::MetadataId kind)
{
    return (image.checkMode(kind) & Exiv2::amWrite) != 0;
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool CExportMetadata::carry(const QString& original, QByteArray* file, const QSize& size, QString* error)
{
    setUpOnce();
    Metadata metadata;
    try {
        Exiv2::Image::AutoPtr source = Exiv2::ImageFactory::open(QFile::encodeName(original).toStdString(), false);
        source->readMetadata();
        metadata.exif = source->exifData();
        metadata.xmp = source->xmpData();
        metadata.iptc = source->iptcData();
    } catch (const Exiv2::AnyError& e) {
        // A picture type exiv2 does not know holds no metadata it could carry.
        if (e.code() == Exiv2::kerFileContainsUnknownImageType)
            return true;
        return fail(error, QObject::tr("The photo's EXIF cannot be read: %1").arg(QString::fromStdString(e.what())));
    }
    if (metadata.empty())
        return true;
    fitExif(metadata.exif, size);
    fitXmp(metadata.xmp, size);
    try {
        // exiv2 reads the encoded file where it lies and writes the new one
        // into a block of its own.
        Exiv2::Image::AutoPtr out
            = Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(file->constData()), long(file->size()));
        // What the encoder wrote (a colour profile) is written back with it.
        out->readMetadata();
        bool any = false;
        if (canWrite(*out, Exiv2::mdExif) && !metadata.exif.empty()) {
            out->setExifData(metadata.exif);
            any = true;
        }
        if (canWrite(*out, Exiv2::mdXmp) && !metadata.xmp.empty()) {
            out->setXmpData(metadata.xmp);
            any = true;
        }
        if (canWrite(*out, Exiv2::mdIptc) && !metadata.iptc.empty()) {
            out->setIptcData(metadata.iptc);
            any = true;
        }
        if (!any)
            return true;
        out->writeMetadata();
        Exiv2::BasicIo& io = out->io();
        const long written = io.size();
        const char* data = reinterpret_cast<const char*>(io.mmap());
        if (written <= 0 || !data)
            return fail(error, QObject::tr("The photo's EXIF cannot be written: exiv2 wrote no file."));
        // The encoded file goes before its copy is made, when exiv2 no
        // longer reads it, so the two are never held three times.
        if (data != file->constData())
            *file = QByteArray();
        *file = QByteArray(data, int(written));
        io.munmap();
    } catch (const std::bad_alloc&) {
        *file = QByteArray();
        return fail(error, QObject::tr("There is not enough memory to write the photo's EXIF."));
    } catch (const Exiv2::AnyError& e) {
        return fail(error, QObject::tr("The photo's EXIF cannot be written: %1").arg(QString::fromStdString(e.what())));
    }
    return true;
}

#pragma GCC diagnostic pop
