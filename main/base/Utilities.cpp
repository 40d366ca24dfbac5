/*
 * Free functions that translate between file URLs and local paths, create folders, and pass paths
 * and addresses to the desktop. The two folder makers report failure differently: ensureDir falls
 * back to another folder, while makeFolders stops at the first folder it cannot make and returns
 * the reason as text. Showing a file goes through the session bus, with QDesktopServices as the
 * substitute both when there is no bus and when the call fails. None of the functions keeps state
 * between calls.
 */
#include "base/Utilities.h"

#include "base/BaseLog.h"
#include "base/CAppSettings.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <cstring>

#include <sys/stat.h>

bool fuzzyEqual(float a, float b)
{
    // The tolerance is absolute, so it suits values of modest size: above 16, neighbouring floats
    // are already more than 1e-6 apart and only identical values match. A NaN on either side gives
    // false.
    return std::fabs(a - b) <= 1e-6f;
}

QString stripFileScheme(const QString& text)
{
    // Case-sensitive like the URLs QML hands out; anything else is a path.
    if (!text.startsWith(QLatin1String("file://")))
        return text;
    return QUrl(text).toLocalFile();
}

QString stripFileScheme(const QUrl& url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    if (url.scheme().isEmpty())
        return url.path(QUrl::FullyDecoded);
    return QString();
}

QString toFileUrl(const QString& localPath)
{
    return QUrl::fromLocalFile(localPath).toString(QUrl::FullyEncoded);
}

QString ensureDir(const QString& path)
{
    if (QDir(path).exists())
        return path;
    qCDebug(lcBase) << "not exists, ready create: " << path;
    if (QDir().mkpath(path))
        return path;
    qWarning() << "---create faild !";
    const QString fallback = CAppSettings::configPath() + "/tmp/";
    // Ends the recursion: when the fallback itself cannot be made, the call below would repeat
    // forever. Both sides are cleaned because the fallback is written with a trailing slash.
    if (QDir::cleanPath(path) == QDir::cleanPath(fallback))
        return QString();
    return ensureDir(fallback);
}

QString makeFolders(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    // Folder by folder, so the one that fails and the system's reason are known.
    for (int at = clean.indexOf(QLatin1Char('/'), 1); ; at = clean.indexOf(QLatin1Char('/'), at + 1)) {
        const QString folder = at < 0 ? clean : clean.left(at);
        const QFileInfo info(folder);
        if (info.exists() && !info.isDir())
            return QCoreApplication::translate("Utilities", "%1 is a file, not a folder").arg(folder);
        // EEXIST counts as success, since another process may create the folder between the check
        // and mkdir. The mode 0777 is still narrowed by the process's umask.
        if (!info.exists() && ::mkdir(QFile::encodeName(folder).constData(), 0777) != 0 && errno != EEXIST)
            return folder + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
        if (at < 0)
            return QString();
    }
}

bool showInExplorer(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    const QUrl folder = QUrl::fromLocalFile(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QDesktopServices::openUrl(folder);
        // True says that the path exists and a request was made, not that a window opened.
        return true;
    }
    // The freedesktop file-manager interface selects the file in its folder.
    // The call is asynchronous: a slow file manager never holds up the
    // window, and the folder is opened instead only when the call fails.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
    // The application owns the watcher, so one still waiting at exit is destroyed with it. Until
    // the reply or the 25 s limit, nothing else holds it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 25000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [folder](QDBusPendingCallWatcher* done) {
        if (done->isError()) {
            qCDebug(lcBase) << "file manager did not answer:" << done->error().message();
            QDesktopServices::openUrl(folder);
        }
        // The watcher is still emitting its signal here, so it is deleted later from the event
        // loop rather than at once.
        done->deleteLater();
    });
    return true;
}

bool desktopOpenUrl(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

int currentPid()
{
    return static_cast<int>(QCoreApplication::applicationPid());
}
