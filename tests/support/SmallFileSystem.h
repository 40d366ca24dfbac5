#pragma once

#include <QProcess>
#include <QString>

namespace brevanta::test {

// A small, empty file system of a test's own, to fill up for real: a tmpfs
// mounted over a folder in the private mount namespace of a helper process
// ("unshare -Urm", which needs no root where user namespaces are allowed)
// and reached through that process's /proc/PID/root, so the machine's mounts
// stay as they are. Unmounted when the helper ends with the object.
class SmallFileSystem
{
public:
    // mountPoint: an empty folder the test made.
    SmallFileSystem(const QString& mountPoint, int kilobytes);
    ~SmallFileSystem();
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    // False where namespaces or mounts are not allowed; why() says what failed.
    bool isReady() const { return !m_path.isEmpty(); }
    QString why() const { return m_why; }
    // The folder on the small file system, as this process reaches it.
    QString path() const { return m_path; }

private:
    QProcess m_helper;
    QString m_path;
    QString m_why;
};

} // namespace brevanta::test
