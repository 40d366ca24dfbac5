#pragma once

#include <QFileInfoList>
#include <QMutex>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <set>
#include <utility>

class QTimer;

// Lists the picture files under one or more folders on its own thread and
// reports the count found every 50 ms while it runs. Results are read after
// the thread has finished.
class CScan : public QThread
{
    Q_OBJECT

public:
    explicit CScan(QObject* parent = nullptr);
    ~CScan() override;

    Q_INVOKABLE void scan(const QString& dir);
    Q_INVOKABLE void scan(const QStringList& dirs);
    Q_INVOKABLE void stop();
    Q_INVOKABLE void clear();
    Q_INVOKABLE int length() const;

    QStringList fileList() const;

    // The places a whole-drive scan ("Scan All") walks, the Linux form of
    // "every drive": the home folder, then the mount root of every ready
    // removable or data volume (driveRoots). The system's own folders are
    // never among them.
    static QStringList scanAllPlaces();
    // The mount roots of the volumes where users keep files: ready, not a
    // pseudo, snap or squashfs mount, not the system's root volume or one of
    // its folders (/usr, /opt, /var, /boot, /etc, /srv, /tmp, /snap), and not
    // the volume that holds the home folder (the home folder stands for it).
    static QStringList driveRoots();
    static bool isScannableVolume(const QString& rootPath, const QByteArray& fileSystemType);
    static bool isUserVolume(const QString& rootPath, const QByteArray& fileSystemType, const QString& home);

    // Folders no scan walks into, whoever asks for it: the device import's
    // thumbnail folders, which hold previews rather than photos.
    static void excludeFolder(const QString& folder);
    static bool isExcludedFolder(const QString& folder);

    // The pauses before and after a run, which pace the scan dialog; tests
    // and the benchmark set them to 0.
    void setPauses(int beforeMs, int afterMs);

signals:
    void foundCount(int count);

protected:
    void run() override;

private:
    using FolderId = std::pair<quint64, quint64>; // device, inode

    QFileInfoList list(const QString& folder) const;
    void listSystemRoot(const QString& root);
    void walk(const QString& folder);
    bool firstVisit(const QString& folder);
    void addFile(const QString& path);
    void tick();

    QMutex m_lock; // held for a whole run, and by scan()
    QStringList m_queue;
    QStringList m_results;
    const QStringList m_nameFilters;
    QTimer* m_progress = nullptr;
    std::atomic<int> m_foundSoFar{0};
    std::set<FolderId> m_visited;   // worker only: each folder is walked once
    QStringList m_excludedMounts;  // worker only: pseudo and snap mounts
    int m_pauseBefore = 500;
    int m_pauseAfter = 800;
};
