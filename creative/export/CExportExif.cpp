#include "export/CExportExif.h"

#include "export/ExportLog.h"

#include <QFile>
#include <QObject>

// exiv2 0.27's handles are std::auto_ptr, deprecated in C++17.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

#include <mutex>
#include <string>

namespace {

void logExiv2(int level, const char* message)
{
    qCDebug(lcExport) << "exiv2" << level << message;
}

// The XMP toolkit must be set up once before threads use it; exiv2's own
// messages go to the export log instead of stderr.
void setUpOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Exiv2::XmpParser::initialize();
        Exiv2::LogMsg::setHandler(&logExiv2);
    });
}

Exiv2::Image::AutoPtr openFile(const QString& path)
{
    return Exiv2::ImageFactory::open(QFile::encodeName(path).toStdString(), false);
}

void erase(Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it != exif.end())
        exif.erase(it);
}

// The original's EXIF as it belongs to the exported pixels.
void fitToPicture(Exiv2::ExifData& exif, const QSize& size)
{
    Exiv2::ExifThumb(exif).erase();
    exif["Exif.Image.Orientation"] = uint16_t(1);
    // Sizes of the original's own layout, wrong for the new file.
    erase(exif, "Exif.Image.ImageWidth");
    erase(exif, "Exif.Image.ImageLength");
    if (exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelXDimension")) != exif.end()
        || exif.findKey(Exiv2::ExifKey("Exif.Photo.PixelYDimension")) != exif.end()) {
        exif["Exif.Photo.PixelXDimension"] = uint32_t(size.width());
        exif["Exif.Photo.PixelYDimension"] = uint32_t(size.height());
    }
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

bool CExportExif::carry(const QString& original, const QString& target, const QSize& size, QString* error)
{
    setUpOnce();
    Exiv2::ExifData exif;
    try {
        Exiv2::Image::AutoPtr source = openFile(original);
        source->readMetadata();
        exif = source->exifData();
    } catch (const Exiv2::AnyError& e) {
        // A picture type exiv2 does not know holds no EXIF it could carry.
        if (e.code() == Exiv2::kerFileContainsUnknownImageType)
            return true;
        return fail(error, QObject::tr("The photo's EXIF cannot be read: %1").arg(QString::fromStdString(e.what())));
    }
    if (exif.empty())
        return true;
    fitToPicture(exif, size);
    try {
        Exiv2::Image::AutoPtr out = openFile(target);
        if (!(out->checkMode(Exiv2::mdExif) & Exiv2::amWrite))
            return true;
        // What the encoder wrote (a colour profile) is written back with it.
        out->readMetadata();
        out->setExifData(exif);
        out->writeMetadata();
    } catch (const Exiv2::AnyError& e) {
        return fail(error, QObject::tr("The photo's EXIF cannot be written: %1").arg(QString::fromStdString(e.what())));
    }
    return true;
}

#pragma GCC diagnostic pop
