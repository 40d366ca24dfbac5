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

    // The roots of every mounted file system worth scanning: ready, and not a
    // pseudo, snap or squashfs mount. The Linux form of "every drive".
    static QStringList driveRoots();
    static bool isScannableVolume(const QString& rootPath, const QByteArray& fileSystemType);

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
