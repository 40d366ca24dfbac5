#include "DeviceFolderFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>

namespace {

QDateTime day(int d, int hour)
{
    return QDateTime(QDate(2026, 3, d), QTime(hour, 15, 30), Qt::LocalTime);
}

bool setModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.setFileTime(when, QFileDevice::FileModificationTime);
}

} // namespace

DeviceFolderFixture::DeviceFolderFixture() = default;

QString DeviceFolderFixture::hostileName()
{
    return QStringLiteral("-rf\\..\\x\nname.jpg");
}

DeviceFolderFixture::Entry DeviceFolderFixture::entry(const QString& name) const
{
    for (const Entry& e : m_entries) {
        if (e.name == name)
            return e;
    }
    return {};
}

bool DeviceFolderFixture::writeJpeg(const QString& path, int seed, bool exifThumbnail,
                                    const QDateTime& taken, QStringList* exifArgs, QString* error)
{
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((seed * 47) % 360, 200, 220));
    QPainter painter(&image);
    painter.fillRect(20 + seed * 10, 20, 60, 60, Qt::black);
    painter.end();
    if (!image.save(path, "JPEG", 85)) {
        *error = QStringLiteral("cannot write ") + path;
        return false;
    }
    *exifArgs << QStringLiteral("-overwrite_original")
              << QStringLiteral("-DateTimeOriginal=") + taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"))
              << QStringLiteral("-CreateDate=") + taken.toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    if (exifThumbnail) {
        const QString thumb = path + QStringLiteral(".thumb");
        if (!image.scaled(160, 120).save(thumb, "JPEG", 80)) {
            *error = QStringLiteral("cannot write ") + thumb;
            return false;
        }
        *exifArgs << QStringLiteral("-ThumbnailImage<=") + thumb;
    }
    *exifArgs << path << QStringLiteral("-execute");
    return true;
}

bool DeviceFolderFixture::create(QString* error)
{
    if (!m_dir.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString root = m_dir.path();
    for (const char* sub : {"/DCIM/100TEST", "/DCIM/101TEST", "/DCIM/EMPTY"}) {
        if (!QDir().mkpath(root + QLatin1String(sub))) {
            *error = QStringLiteral("cannot create folders");
            return false;
        }
    }
    m_entries = {
        {"/DCIM/100TEST/IMG_0001.JPG", "IMG_0001.JPG", day(1, 9), true, true},
        {"/DCIM/100TEST/IMG_0002.JPG", "IMG_0002.JPG", day(2, 10), true, true},
        {"/DCIM/100TEST/IMG_0003.JPG", "IMG_0003.JPG", day(3, 11), true, false},
        {"/DCIM/100TEST/" + hostileName(), hostileName(), day(2, 12), true, true},
        {"/DCIM/101TEST/IMG_0001.JPG", "IMG_0001.JPG", day(3, 13), true, false},
        {"/DCIM/100TEST/BROKEN.JPG", "BROKEN.JPG", day(1, 14), false, false},
    };
    QStringList exifArgs;
    int seed = 0;
    for (const Entry& e : qAsConst(m_entries)) {
        if (e.picture && !writeJpeg(pathOf(e.id), seed++, e.thumbnail, e.modified, &exifArgs, error))
            return false;
    }
    // A JPEG cut off after its first bytes.
    QFile broken(pathOf("/DCIM/100TEST/BROKEN.JPG"));
    QFile whole(pathOf("/DCIM/100TEST/IMG_0003.JPG"));
    if (!whole.open(QIODevice::ReadOnly) || !broken.open(QIODevice::WriteOnly)
        || broken.write(whole.read(300)) != 300) {
        *error = QStringLiteral("cannot write the broken JPEG");
        return false;
    }
    broken.close();

    const QString exiftool = QStandardPaths::findExecutable(QStringLiteral("exiftool"));
    if (exiftool.isEmpty()) {
        *error = QStringLiteral("exiftool is missing");
        return false;
    }
    exifArgs.removeLast(); // no "-execute" after the last file
    QProcess process;
    process.start(exiftool, QStringList{QStringLiteral("-q")} + exifArgs);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        *error = QStringLiteral("exiftool failed: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    for (const Entry& e : qAsConst(m_entries)) {
        QFile::remove(pathOf(e.id) + QStringLiteral(".thumb"));
        if (!setModified(pathOf(e.id), e.modified)) {
            *error = QStringLiteral("cannot set the time of ") + e.id;
            return false;
        }
    }
    return true;
}
