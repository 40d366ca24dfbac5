#pragma once

#include "HarnwickExport.h"

#include <QString>

// Turns the names a device reports into names that are safe to create in a
// local folder. A device's name is never trusted as a path.
class HARNWICK_EXPORT HarnwickFileName
{
public:
    // The base name only (after the last "/" or "\"), with control characters
    // and characters that common file systems cannot hold replaced by "_", no
    // leading "-" or "." and at most 255 bytes; "unnamed" when nothing is left.
    static QString safeName(const QString& deviceName);
    // "IMG_0001 (n).JPG" for n > 0, the name itself for n == 0.
    static QString numbered(const QString& safe, int n);
    // The thumbnail file of one device object: the object's safe name with a
    // short digest of its id, so same names in different device folders keep
    // apart; suffix replaces the extension when not empty.
    static QString thumbnailName(const QString& deviceName, const QString& id,
                                 const QString& suffix);
    // The object id split into device folder and file name; false when the id
    // is not a plain absolute path (empty parts, "." or "..").
    static bool splitId(const QString& id, QString* folder, QString* name);
};
