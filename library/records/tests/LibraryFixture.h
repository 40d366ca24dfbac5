/*
 * Builds photo records for tests without any file on disk, each a model record pointing at its own
 * info record. The fixture owns both, so the pointers it hands out are valid only while it lives.
 */
#pragma once

#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

// Owns a handful of in-memory photos for the model tests.
class LibraryFixture
{
public:
    SImageModelData* add(const QString& name, int width = 400, int height = 300)
    {
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = "/photos/" + name;
        basic->name = name;
        auto exif = std::make_unique<SExifInfo>();
        exif->width = width;
        exif->height = height;
        m_infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::move(exif)));
        m_items.push_back(std::make_unique<SImageModelData>());
        m_items.back()->info = m_infos.back().get();
        return m_items.back().get();
    }

    QList<SImageModelData*> addMany(const QStringList& names)
    {
        QList<SImageModelData*> out;
        for (const QString& name : names)
            out << add(name);
        return out;
    }

private:
    // Held by unique_ptr so that a growing vector moves the pointers, not the records, and photos
    // handed out earlier stay valid.
    std::vector<std::unique_ptr<SImageInfo>> m_infos;
    std::vector<std::unique_ptr<SImageModelData>> m_items;
};
