#pragma once

#include <QImage>
#include <QString>

// Writes PNG files several times faster than Qt's writer, for the export of
// camera-sized photos: every row gets the "Up" filter and the whole picture
// is compressed at once by libdeflate, which beats zlib in speed and size;
// libpng writes the chunks around it (with the picture's colour profile and
// resolution). 8-bit grey, RGB and RGBA; a picture with more bits per
// channel is left to Qt's writer, which keeps them.
class CPngEncoder
{
public:
    // libdeflate's level: the fastest, already smaller than zlib's default
    // on photos once the rows are filtered.
    static constexpr int kLevel = 1;

    // False with *error set (when given) if the file cannot be written; a
    // partly written file is removed. A picture handed over with std::move
    // is let go as soon as its rows are filtered, before compression.
    static bool write(QImage image, const QString& path, QString* error = nullptr);
};
