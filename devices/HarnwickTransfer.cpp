#include "HarnwickTransfer.h"

#include "HarnwickCamera.h"
#include "HarnwickFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const int kMaxNumbered = 9999;

// Removes the temporary file unless it was given its final name.
struct TempGuard
{
    QString path;
    ~TempGuard()
    {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

QString suffixForMime(const QString& mime)
{
    if (mime == QLatin1String("image/jpeg"))
        return QStringLiteral("jpg");
    if (mime == QLatin1String("image/png"))
        return QStringLiteral("png");
    if (mime == QLatin1String("image/tiff"))
        return QStringLiteral("tif");
    if (mime == QLatin1String("image/bmp") || mime == QLatin1String("image/x-ms-bmp"))
        return QStringLiteral("bmp");
    return QString();
}

// Gives the file at from the name to, failing with EEXIST when to exists.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    // File systems without renameat2: a hard link also refuses to replace.
    if (::link(from.constData(), to.constData()) == 0) {
        ::unlink(from.constData());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP)
        return errno;
    // Neither (FAT, some network shares): test first; the gap is small.
    struct stat st;
    if (::lstat(to.constData(), &st) == 0)
        return EEXIST;
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

} // namespace

HarnwickTransfer::HarnwickTransfer(HarnwickCamera& camera, const QString& deviceFolder,
                                   const QString& deviceName)
    : m_camera(camera)
    , m_deviceFolder(deviceFolder)
    , m_deviceName(deviceName)
{
}

bool HarnwickTransfer::copyFile(const QString& targetFolder, const QString& safeName)
{
    if (!download(targetFolder, false))
        return false;
    TempGuard guard{m_tempPath};
    if (!commitNew(targetFolder, safeName))
        return false;
    guard.path.clear();
    return true;
}

bool HarnwickTransfer::copyThumbnail(const QString& targetFolder, const QString& displayName,
                                     const QString& id)
{
    if (!download(targetFolder, true))
        return false;
    TempGuard guard{m_tempPath};
    if (QFileInfo(m_tempPath).size() == 0) {
        m_error = QStringLiteral("The device has no thumbnail for ") + m_deviceName;
        return false;
    }
    const QString name = HarnwickFileName::thumbnailName(displayName, id, suffixForMime(m_mimeType));
    if (!commitReplacing(QDir(targetFolder).filePath(name)))
        return false;
    guard.path.clear();
    return true;
}

bool HarnwickTransfer::download(const QString& targetFolder, bool preview)
{
    if (!QFileInfo(targetFolder).isDir()) {
        m_error = QStringLiteral("The folder does not exist: ") + targetFolder;
        return false;
    }
    QTemporaryFile temp(QDir(targetFolder).filePath(QStringLiteral(".harnwick-XXXXXX.part")));
    if (!temp.open()) {
        m_error = QStringLiteral("Failed to create a file in ") + targetFolder + QStringLiteral(": ")
                  + temp.errorString();
        return false;
    }
    temp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                        | QFileDevice::WriteUser | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    m_tempPath = temp.fileName();
    TempGuard guard{m_tempPath};
    const int fd = ::dup(temp.handle());
    if (fd < 0) {
        m_error = QStringLiteral("Failed to create a file in ") + targetFolder;
        return false;
    }
    // From here the temporary file is ours to remove, not QTemporaryFile's.
    temp.setAutoRemove(false);
    if (!m_camera.download(m_deviceFolder, m_deviceName, preview, fd, &m_mimeType, &m_error))
        return false;
    if (::fsync(temp.handle()) != 0) {
        m_error = QStringLiteral("Failed to write the file in ") + targetFolder;
        return false;
    }
    guard.path.clear();
    return true;
}

bool HarnwickTransfer::commitNew(const QString& targetFolder, const QString& safeName)
{
    const QDir dir(targetFolder);
    const QByteArray from = QFile::encodeName(m_tempPath);
    for (int n = 0; n <= kMaxNumbered; ++n) {
        const QString target = dir.filePath(HarnwickFileName::numbered(safeName, n));
        const int rc = renameNoReplace(from, QFile::encodeName(target));
        if (rc == 0) {
            m_localPath = target;
            return true;
        }
        if (rc != EEXIST) {
            m_error = QStringLiteral("Failed to name the file ") + target + QStringLiteral(": ")
                      + QString::fromLocal8Bit(std::strerror(rc));
            return false;
        }
    }
    m_error = QStringLiteral("Too many files named like ") + safeName + QStringLiteral(" in ")
              + targetFolder;
    return false;
}

bool HarnwickTransfer::commitReplacing(const QString& target)
{
    if (::rename(QFile::encodeName(m_tempPath).constData(), QFile::encodeName(target).constData())
        != 0) {
        m_error = QStringLiteral("Failed to name the file ") + target + QStringLiteral(": ")
                  + QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    m_localPath = target;
    return true;
}
