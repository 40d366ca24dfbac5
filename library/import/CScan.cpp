#include "import/CScan.h"

#include "import/ImportLog.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTimer>

#include <sys/stat.h>

namespace {

// Folders at the root of the system that hold no user files (programs,
// their data, system state) and, for the kernel's pseudo file systems, never
// end. /usr/share alone holds thousands of wallpapers and icons.
const QStringList kSkippedRootFolders{
    QStringLiteral("proc"), QStringLiteral("sys"),   QStringLiteral("dev"),   QStringLiteral("run"),
    QStringLiteral("usr"),  QStringLiteral("opt"),   QStringLiteral("var"),   QStringLiteral("boot"),
    QStringLiteral("etc"),  QStringLiteral("srv"),   QStringLiteral("tmp"),   QStringLiteral("snap"),
    QStringLiteral("bin"),  QStringLiteral("sbin"),  QStringLiteral("lib"),   QStringLiteral("lib32"),
    QStringLiteral("lib64"), QStringLiteral("libx32"), QStringLiteral("lost+found")};

const QStringList kPseudoPaths{QStringLiteral("/proc"), QStringLiteral("/sys"), QStringLiteral("/dev"),
                               QStringLiteral("/run"), QStringLiteral("/snap")};

// Removable media are mounted below /run/media by some desktops.
const QString kRunMedia = QStringLiteral("/run/media");

// System folders of the root volume; a volume mounted at or below one of
// them holds programs or system state, not photos.
const QStringList kSystemPaths{QStringLiteral("/usr"),  QStringLiteral("/opt"), QStringLiteral("/var"),
                               QStringLiteral("/boot"), QStringLiteral("/etc"), QStringLiteral("/srv"),
                               QStringLiteral("/tmp"),  QStringLiteral("/snap")};

const QList<QByteArray> kPseudoTypes{
    "proc",       "sysfs",    "devtmpfs",   "devpts",      "cgroup",      "cgroup2", "securityfs",
    "debugfs",    "tracefs",  "configfs",   "fusectl",     "mqueue",      "hugetlbfs", "pstore",
    "bpf",        "autofs",   "binfmt_misc", "efivarfs",   "squashfs",    "nsfs",    "rpc_pipefs",
    "selinuxfs",  "ramfs",    "fuse.gvfsd-fuse", "fuse.portal", "fuse.snapfuse"};

QMutex excludedLock;
QStringList excludedFolders; // under excludedLock

bool isUnder(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

} // namespace

CScan::CScan(QObject* parent)
    : QThread(parent)
    , m_nameFilters{QStringLiteral("*.bmp"),  QStringLiteral("*.dib"),  QStringLiteral("*.jpeg"),
                    QStringLiteral("*.jpg"),  QStringLiteral("*.jpe"),  QStringLiteral("*.jp2"),
                    QStringLiteral("*.png"),  QStringLiteral("*.webp"), QStringLiteral("*.pbm"),
                    QStringLiteral("*.pgm"),  QStringLiteral("*.pxm"),  QStringLiteral("*.pnm"),
                    QStringLiteral("*.pfm"),  QStringLiteral("*.tiff"), QStringLiteral("*.tif"),
                    QStringLiteral("*.pic")}
    , m_progress(new QTimer(this))
{
    m_progress->setInterval(50);
    connect(m_progress, &QTimer::timeout, this, &CScan::tick);
}

CScan::~CScan()
{
    stop();
}

void CScan::scan(const QString& dir)
{
    scan(QStringList{dir});
}

void CScan::scan(const QStringList& dirs)
{
    // Waiting outside the lock: a run that has started but not yet taken the
    // lock would otherwise wait for us while we wait for it.
    wait();
    QMutexLocker locker(&m_lock);
    m_results.clear();
    m_queue.clear();
    m_foundSoFar = 0;
    m_queue << dirs;
    m_progress->start();
    start();
}

void CScan::stop()
{
    if (!isRunning())
        return;
    requestInterruption();
    wait();
}

void CScan::clear()
{
    m_results.clear();
    m_queue.clear();
}

int CScan::length() const
{
    return m_results.size();
}

QStringList CScan::fileList() const
{
    return m_results;
}

void CScan::setPauses(int beforeMs, int afterMs)
{
    m_pauseBefore = qMax(0, beforeMs);
    m_pauseAfter = qMax(0, afterMs);
}

bool CScan::isScannableVolume(const QString& rootPath, const QByteArray& fileSystemType)
{
    if (kPseudoTypes.contains(fileSystemType))
        return false;
    if (isUnder(rootPath, kRunMedia))
        return rootPath != kRunMedia;
    for (const QString& pseudo : kPseudoPaths)
        if (isUnder(rootPath, pseudo))
            return false;
    return true;
}

bool CScan::isUserVolume(const QString& rootPath, const QByteArray& fileSystemType, const QString& home)
{
    const QString root = QDir::cleanPath(rootPath);
    if (root == QLatin1String("/") || !isScannableVolume(root, fileSystemType))
        return false;
    for (const QString& system : kSystemPaths)
        if (isUnder(root, system))
            return false;
    // The volume of the home folder (/home): the home folder covers the
    // user's part of it, the other users' folders are not ours to scan.
    return !isUnder(QDir::cleanPath(home), root);
}

QStringList CScan::driveRoots()
{
    const QString home = QDir::homePath();
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid() || !volume.isReady())
            continue;
        if (isUserVolume(volume.rootPath(), volume.fileSystemType(), home) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    }
    return roots;
}

QStringList CScan::scanAllPlaces()
{
    QStringList places{QDir::homePath()};
    for (const QString& root : driveRoots())
        if (!places.contains(root))
            places << root;
    return places;
}

void CScan::excludeFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QMutexLocker locker(&excludedLock);
    if (!excludedFolders.contains(clean))
        excludedFolders << clean;
}

bool CScan::isExcludedFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    QMutexLocker locker(&excludedLock);
    return excludedFolders.contains(clean);
}

void CScan::run()
{
    QMutexLocker locker(&m_lock);
    qCDebug(lcImport) << "---scan start:" << m_queue;
    msleep(static_cast<unsigned long>(m_pauseBefore));

    m_visited.clear();
    m_excludedMounts.clear();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (!isScannableVolume(volume.rootPath(), volume.fileSystemType()))
            m_excludedMounts << volume.rootPath();

    const QString root = QDir::rootPath();
    const int rootAt = m_queue.indexOf(root);
    if (rootAt >= 0) {
        m_queue.removeAt(rootAt);
        listSystemRoot(root);
    }
    qCDebug(lcImport) << "scan: " << m_queue;
    for (int k = 0; k < m_queue.size() && !isInterruptionRequested(); ++k)
        walk(m_queue.at(k));

    emit foundCount(m_results.size());
    msleep(static_cast<unsigned long>(m_pauseAfter));
    qCDebug(lcImport) << "---scan end:" << m_results.size();
    m_visited.clear();
}

QFileInfoList CScan::list(const QString& folder) const
{
    // Sub-folders whatever their names, hidden entries left out, no sorting.
    QDir dir(folder);
    dir.setNameFilters(m_nameFilters);
    dir.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    dir.setSorting(QDir::Unsorted);
    return dir.entryInfoList();
}

void CScan::listSystemRoot(const QString& root)
{
    firstVisit(root);
    const QFileInfoList entries = list(root);
    for (const QFileInfo& entry : entries) {
        if (isInterruptionRequested())
            return;
        if (entry.isDir()) {
            // Each in front of the previous ones: reverse listing order.
            if (!kSkippedRootFolders.contains(entry.fileName()))
                m_queue.prepend(root + entry.fileName());
        } else {
            addFile(entry.absoluteFilePath());
        }
    }
}

void CScan::walk(const QString& folder)
{
    if (isInterruptionRequested() || isExcludedFolder(folder) || !firstVisit(folder))
        return;
    QString prefix = QDir(folder).absolutePath();
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QFileInfoList entries = list(folder);
    for (const QFileInfo& entry : entries) {
        if (isInterruptionRequested())
            return;
        if (entry.isDir()) {
            const QString child = prefix + entry.fileName();
            if (!m_excludedMounts.contains(child))
                walk(child);
        } else {
            addFile(entry.absoluteFilePath());
        }
    }
}

// A folder reached a second time (through a link to a parent, or a mount
// that is also listed on its own) is not walked again.
bool CScan::firstVisit(const QString& folder)
{
    struct stat status;
    if (::stat(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return m_visited.insert({quint64(status.st_dev), quint64(status.st_ino)}).second;
}

void CScan::addFile(const QString& path)
{
    m_results << path;
    ++m_foundSoFar;
}

void CScan::tick()
{
    if (!isRunning()) {
        m_progress->stop();
        return;
    }
    emit foundCount(m_foundSoFar);
}
