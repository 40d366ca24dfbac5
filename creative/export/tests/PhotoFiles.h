#pragma once

#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QList>
#include <QString>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

// Real picture files in a folder, each with its library item, for the export
// and print tests.
class PhotoFiles
{
public:
    // Writes a picture of the given size and colour to folder/name (the format
    // follows the suffix) and makes its item.
    SImageModelData* add(const QString& folder, const QString& name, int width, int height,
                         const QColor& color = QColor(200, 30, 30))
    {
        QDir().mkpath(folder);
        const QString file = folder + QLatin1Char('/') + name;
        QImage picture(width, height, QImage::Format_RGB32);
        picture.fill(color);
        picture.save(file);
        return addExisting(file);
    }

    // An item for a file as it stands (or a path that does not exist).
    SImageModelData* addExisting(const QString& file)
    {
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = file;
        basic->name = QFileInfo(file).fileName();
        basic->size = QFileInfo(file).size();
        m_infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::make_unique<SExifInfo>()));
        m_items.push_back(std::make_unique<SImageModelData>());
        m_items.back()->info = m_infos.back().get();
        m_items.back()->selected = false;
        return m_items.back().get();
    }

    // A file with a picture suffix that holds no picture.
    SImageModelData* addBroken(const QString& folder, const QString& name)
    {
        QDir().mkpath(folder);
        QFile file(folder + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        file.write("\xFF\xD8 not a picture");
        file.close();
        return addExisting(file.fileName());
    }

    // Puts an EXIF block that is not TIFF data first into a JPEG file, as a
    // damaged camera file has it: exiv2 cannot read the file's EXIF.
    static bool damageExif(const QString& jpeg)
    {
        QFile file(jpeg);
        if (!file.open(QIODevice::ReadWrite))
            return false;
        QByteArray bytes = file.readAll();
        const QByteArray payload = QByteArray("Exif\0\0II*\0\xff\xff\xff\x7f", 14) + QByteArray(40, '\1');
        QByteArray segment("\xff\xe1");
        segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xff)).append(payload);
        bytes.insert(2, segment);
        return file.seek(0) && file.write(bytes) == bytes.size();
    }

private:
    std::vector<std::unique_ptr<SImageInfo>> m_infos;
    std::vector<std::unique_ptr<SImageModelData>> m_items;
};

// A named pipe that stands for a photo: whoever reads it (an export copying
// it) waits until release(), so an export stays running as long as a case
// needs. Its thumbnail must be in the cache before any view shows it.
class HeldPhoto
{
public:
    explicit HeldPhoto(const QString& file)
        : m_file(file)
    {
        m_made = ::mkfifo(QFile::encodeName(file).constData(), 0600) == 0;
    }
    ~HeldPhoto() { release(); }
    HeldPhoto(const HeldPhoto&) = delete;
    HeldPhoto& operator=(const HeldPhoto&) = delete;

    bool made() const { return m_made; }
    const QString& file() const { return m_file; }

    // Opens and closes the writing end once a reader waits, which ends the
    // reader's file; false when nobody came to read it.
    bool release()
    {
        if (!m_made || m_released)
            return m_released;
        for (int tries = 0; tries < 500; ++tries) {
            const int fd = ::open(QFile::encodeName(m_file).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
                m_released = true;
                return true;
            }
            QThread::msleep(10);
        }
        return false;
    }

private:
    QString m_file;
    bool m_made = false;
    bool m_released = false;
};
