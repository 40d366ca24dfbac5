#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTemporaryDir>

// A folder laid out like a camera card, for libgphoto2's folder-backed
// driver: DCIM/100TEST with real JPEGs over three days (some with an EXIF
// thumbnail, some without), a broken JPEG and a file with a hostile name,
// DCIM/101TEST with a second IMG_0001.JPG, and an empty folder.
class DeviceFolderFixture
{
public:
    struct Entry
    {
        QString id;         // device object id
        QString name;       // name on the "device"
        QDateTime modified; // file time the device reports
        bool picture;       // a loadable JPEG
        bool thumbnail;     // carries an EXIF thumbnail
    };

    DeviceFolderFixture();

    bool create(QString* error);
    QString root() const { return m_dir.path(); }
    QString pathOf(const QString& id) const { return m_dir.path() + id; }
    QList<Entry> entries() const { return m_entries; }
    Entry entry(const QString& name) const;

    static QString hostileName();

private:
    bool writeJpeg(const QString& path, int seed, bool exifThumbnail, const QDateTime& taken,
                   QStringList* exifArgs, QString* error);

    QTemporaryDir m_dir;
    QList<Entry> m_entries;
};
