#pragma once

#include "records/SBasicInfo.h"
#include "records/SExifInfo.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// The photos of a show as the library holds them: each item owns nothing,
// so the file records live beside it for as long as the show.
struct SSlidePhotos
{
    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;

    // A new item for the photo at path.
    SImageModelData* add(const QString& path)
    {
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = path;
        infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::make_unique<SExifInfo>()));
        auto item = std::make_unique<SImageModelData>();
        item->info = infos.back().get();
        items.push_back(std::move(item));
        return items.back().get();
    }

    QList<SImageModelData*> list() const
    {
        QList<SImageModelData*> out;
        for (const auto& item : items)
            out.append(item.get());
        return out;
    }
};
