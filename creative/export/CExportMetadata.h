#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// Gives a re-encoded export the metadata of the photo it came from, written
// by exiv2 into the new file while it is still in memory, so the file is
// written once, whole: the EXIF (dates, camera, exposure, GPS), and the XMP
// and IPTC that other photo tools keep ratings, keywords, titles and
// captions in. The exported pixels are upright and may be cut or turned, so
// the orientation (EXIF and XMP alike) becomes 1 ("upright"), the stated
// pixel size becomes the picture's own, and the original's thumbnail, which
// shows the photo unedited, stays behind. The original is only read.
class CExportMetadata
{
public:
    // True when *file (an encoded picture) now holds original's metadata, or
    // when there is none to carry (no metadata, or a format that cannot hold
    // it); false with *error set, and *file as it was, when the metadata
    // cannot be read or written (*file empty when there was no memory for
    // the new file).
    static bool carry(const QString& original, QByteArray* file, const QSize& size, QString* error = nullptr);
};
