#pragma once

#include <QString>
#include <QtGlobal>

// What the file system says about one imported file.
struct SBasicInfo
{
    QString path;       // as import received it, "/" separators
    QString name;       // file name with extension
    QString time;       // birth time (else last modification), "yyyy-MM-dd hh:mm:ss"
    QString dimensions; // "<width>×<height>" with U+00D7
    qint64 size = 0;    // bytes
    QString format;     // suffix as on disk, case kept
    QString created;    // same text as time
    QString modified;   // last modification, "yyyy-MM-dd hh:mm:ss"
    QString remark;     // the user's remark
};
