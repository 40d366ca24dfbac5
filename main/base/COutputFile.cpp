#include "base/COutputFile.h"

#include "base/OutputFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

// Large writes go in pieces the kernel takes whole (it caps one at 2 GB).
constexpr qint64 kMaxPiece = qint64(1) << 30;

} // namespace

COutputFile::COutputFile(const QString& folder, const QString& fileName)
    : m_folder(QDir::cleanPath(folder))
    , m_fileName(fileName)
{
    // No folder is not the root folder.
    if (m_folder.isEmpty()) {
        fail(ENOENT);
        return;
    }
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? fileName.left(dot) : fileName;
    const QString suffix = dot > 0 ? fileName.mid(dot) : QString();
    m_fd = openHiddenFile(m_folder, base, suffix, &m_hidden, &m_error);
    if (m_fd < 0 && m_error.isEmpty())
        m_error = QString::fromLocal8Bit(std::strerror(EIO));
}

COutputFile::~COutputFile()
{
    drop();
}

bool COutputFile::write(const char* data, qint64 size)
{
    if (failed())
        return false;
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(std::min(size, kMaxPiece)));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // A write that ran out of room came back short before; this
            // one says why.
            return fail(errno);
        }
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        size -= n;
    }
    return true;
}

QString COutputFile::commit()
{
    if (failed())
        return QString();
    const int fd = m_fd;
    m_fd = -1;
    // A file system that writes late (over a network) may say only now
    // that the bytes did not all go in.
    if (::close(fd) != 0 && errno != EINTR) {
        fail(errno);
        return QString();
    }
    const QString path = moveToFreeName(m_hidden, m_folder, m_fileName, &m_error);
    if (path.isEmpty()) {
        if (m_error.isEmpty())
            m_error = QString::fromLocal8Bit(std::strerror(EIO));
        drop();
        return QString();
    }
    m_hidden.clear();
    return path;
}

bool COutputFile::fail(int code)
{
    m_error = QString::fromLocal8Bit(std::strerror(code));
    drop();
    return false;
}

void COutputFile::drop()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_hidden.isEmpty()) {
        ::unlink(QFile::encodeName(m_hidden).constData());
        m_hidden.clear();
    }
}
