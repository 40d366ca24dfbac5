#pragma once

#include "records/SBasicInfo.h"
#include "records/SExifInfo.h"

#include <memory>

// The records of one imported file; owns both halves, which are never null.
struct SImageInfo
{
    SImageInfo(std::unique_ptr<SBasicInfo> basicInfo, std::unique_ptr<SExifInfo> exifInfo)
        : basic(std::move(basicInfo))
        , exif(std::move(exifInfo))
    {
        if (!basic)
            basic = std::make_unique<SBasicInfo>();
        if (!exif)
            exif = std::make_unique<SExifInfo>();
    }

    std::unique_ptr<SBasicInfo> basic;
    std::unique_ptr<SExifInfo> exif;
};
