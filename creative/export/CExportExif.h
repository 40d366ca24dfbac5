#pragma once

#include <QSize>
#include <QString>

// Gives a re-encoded export the EXIF of the photo it came from (dates,
// camera, exposure, GPS), written by exiv2. The exported pixels are upright
// and may be cut or turned, so the orientation becomes 1 ("upright"), the
// stated pixel size becomes the picture's own, and the original's thumbnail,
// which shows the photo unedited, stays behind. The original is only read.
class CExportExif
{
public:
    // True when target now holds original's EXIF, or when there is none to
    // carry (no EXIF, or a format that cannot hold it); false with *error
    // set when the EXIF cannot be read or written.
    static bool carry(const QString& original, const QString& target, const QSize& size, QString* error = nullptr);
};
