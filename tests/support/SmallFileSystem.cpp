#include "SmallFileSystem.h"

#include <QDir>

namespace brevanta::test {

SmallFileSystem::SmallFileSystem(const QString& mountPoint, int kilobytes)
{
    m_helper.setProcessChannelMode(QProcess::MergedChannels);
    m_helper.setStandardInputFile(QProcess::nullDevice());
    // unshare runs sh in place and sh runs sleep in place, so the helper's
    // own process holds the namespace as long as it lives.
    m_helper.start(QStringLiteral("unshare"),
                   {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                    QStringLiteral("mount -t tmpfs -o size=\"$1\"k brevanta-test \"$2\" && echo ready && exec sleep 600"),
                    QStringLiteral("sh"), QString::number(kilobytes), QDir(mountPoint).absolutePath()});
    QByteArray said;
    while (m_helper.waitForReadyRead(10000)) {
        said += m_helper.readAll();
        if (said.contains("ready\n"))
            break;
    }
    if (!said.contains("ready\n")) {
        m_why = QStringLiteral("no small file system here: ") + QString::fromLocal8Bit(said).trimmed()
            + m_helper.errorString();
        return;
    }
    const QString path
        = QStringLiteral("/proc/%1/root%2").arg(m_helper.processId()).arg(QDir(mountPoint).absolutePath());
    if (!QDir(path).exists()) {
        m_why = QStringLiteral("the helper's file system cannot be reached at ") + path;
        return;
    }
    m_path = path;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_helper.state() != QProcess::NotRunning) {
        m_helper.kill();
        m_helper.waitForFinished(5000);
    }
}

} // namespace brevanta::test
