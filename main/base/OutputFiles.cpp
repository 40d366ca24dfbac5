#include "base/OutputFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kAttempts = 100;
constexpr int kHiddenBaseLength = 40; // keeps the hidden name within the file system's limit

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// rename() that fails with EEXIST instead of replacing the target.
int renameNoReplace(const QByteArray& from, const QByteArray& to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return -1;
    // A file system without the flag: a hard link fails on an existing name too.
    if (::link(from.constData(), to.constData()) == 0)
        return ::unlink(from.constData());
    if (errno == EEXIST)
        return -1;
    // No hard links either (FAT): test, then rename.
    if (::access(to.constData(), F_OK) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(from.constData(), to.constData());
}

bool isFree(const QString& folder, const QString& name, const QSet<QString>& taken)
{
    return !taken.contains(name.toLower()) && !QFileInfo::exists(folder + name);
}

} // namespace

QString uniqueFileName(const QString& folder, const QString& name, QSet<QString>& taken)
{
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A leading dot is part of the base name (".jpg" is a name, not a suffix).
    const bool hasSuffix = dot > 0;
    const QString base = hasSuffix ? name.left(dot) : name;
    const QString suffix = hasSuffix ? name.mid(dot) : QString();
    QString candidate = name;
    for (int n = 1; !isFree(folder, candidate, taken); ++n)
        candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(suffix);
    taken.insert(candidate.toLower());
    return candidate;
}

int openHiddenFile(const QString& folder, const QString& base, const QString& suffix, QString* path, QString* error)
{
    const QString stem = folder + "/." + base.left(kHiddenBaseLength) + ".";
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const QString tag = QString::number(QRandomGenerator::global()->bounded(0x1000000), 16).rightJustified(6, '0');
        const QString candidate = stem + tag + suffix;
        // Mode 0666: the kernel takes the umask off, as for any new file of the user's.
        const int fd = ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            *path = candidate;
            return fd;
        }
        if (errno != EEXIST) {
            if (error)
                *error = errorText(errno);
            return -1;
        }
    }
    if (error)
        *error = errorText(EEXIST);
    return -1;
}

QString reserveHiddenFile(const QString& folder, const QString& base, const QString& suffix, QString* error)
{
    QString path;
    const int fd = openHiddenFile(folder, base, suffix, &path, error);
    if (fd < 0)
        return QString();
    ::close(fd);
    return path;
}

QString moveToFreeName(const QString& file, const QString& folder, const QString& fileName, QString* error)
{
    QSet<QString> taken;
    int code = EEXIST;
    for (int attempt = 0; attempt < kAttempts && code == EEXIST; ++attempt) {
        const QString target = folder + "/" + uniqueFileName(folder + "/", fileName, taken);
        if (renameNoReplace(QFile::encodeName(file), QFile::encodeName(target)) == 0)
            return target;
        // EEXIST: taken since it was looked at, so the next number.
        code = errno;
    }
    if (error)
        *error = errorText(code);
    return QString();
}

QStringList makeFolder(const QString& folder, QString* error)
{
    QStringList missing;
    for (QString path = QDir::cleanPath(QDir(folder).absolutePath()); !QFileInfo::exists(path);
         path = QFileInfo(path).path()) {
        missing.append(path);
        if (QDir(path).isRoot())
            break;
    }
    if (missing.isEmpty())
        return {};
    QStringList made;
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        // One level at a time, so what was made is known when a level fails.
        if (::mkdir(QFile::encodeName(*it).constData(), 0777) == 0) {
            made.prepend(*it);
            continue;
        }
        if (errno == EEXIST) // made by someone else meanwhile: not ours to remove
            continue;
        if (error)
            *error = errorText(errno);
        break;
    }
    return made;
}

void removeEmptyFolders(const QStringList& folders)
{
    for (const QString& folder : folders) {
        // rmdir() fails on a folder that holds anything.
        if (::rmdir(QFile::encodeName(folder).constData()) != 0)
            return;
    }
}
