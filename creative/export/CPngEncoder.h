#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// Encodes PNG files several times faster than Qt's writer, for the export of
// camera-sized photos: every row gets the "Up" filter and the whole picture
// is compressed at once by libdeflate, which beats zlib in speed and size;
// libpng writes the chunks around it, keeping what Qt's writer keeps: the
// colour profile, resolution, offset and texts. 8-bit grey, RGB and RGBA (a
// grey picture with a profile is written as RGB, as the profile is RGB); a
// picture with more bits per channel is left to Qt's writer, which keeps them.
class CPngEncoder
{
public:
    // libdeflate's level: the fastest, already smaller than zlib's default
    // on photos once the rows are filtered.
    static constexpr int kLevel = 1;

    // The PNG file in memory, so that its metadata can be added before it is
    // written once (COutputFile); empty with *error set (when given) when it
    // cannot be made (no memory). A picture handed over with std::move is let
    // go as soon as its rows are filtered, before compression.
    static QByteArray encode(QImage image, QString* error = nullptr);
};
