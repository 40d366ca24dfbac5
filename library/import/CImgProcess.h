#pragma once

#include <QList>
#include <QStringList>
#include <QThread>

#include <memory>
#include <vector>

struct SImageInfo;
struct SImageModelData;

// Turns a list of file paths into library records on its own thread: per file
// the thumbnail (into the thumbnail cache), the file and EXIF records and one
// library item. Inside its run a bounded pool of threads reads the files in
// parallel; records, infoIndex and sigFormatCamerainfo still come out in
// input order. Results are read after the thread has finished.
class CImgProcess : public QThread
{
    Q_OBJECT

public:
    explicit CImgProcess(QObject* parent = nullptr);
    ~CImgProcess() override;

    Q_INVOKABLE QStringList faildList() const;
    Q_INVOKABLE void stop();

    // Replaces the path list and starts the thread; ignored while it runs.
    void importFiles(const QStringList& paths);

    // The results, in input order; item k points to record k. The importer
    // owns them until they are taken.
    QList<SImageInfo*> infoList() const;
    QList<SImageModelData*> itemList() const;
    std::vector<std::unique_ptr<SImageInfo>> takeInfos();
    std::vector<std::unique_ptr<SImageModelData>> takeItems();
    // Empties the paths, the failed list and whatever records were not taken.
    void reset();

    // The pauses before and after a run, which pace the progress dialog;
    // tests and the benchmark set them to 0.
    void setPauses(int beforeMs, int afterMs);
    // Threads that read files; 0 means one per core.
    void setWorkerCount(int count);
    int workerCount() const;

signals:
    void infoIndex(int index, int total);
    void sigFormatCamerainfo(QString format, QString camera);

protected:
    void run() override;

private:
    QStringList m_paths;
    QStringList m_faildList;
    std::vector<std::unique_ptr<SImageInfo>> m_infoList;
    std::vector<std::unique_ptr<SImageModelData>> m_itemList;
    int m_pauseBefore = 500;
    int m_pauseAfter = 800;
    int m_workerCount = 0;
    bool m_byScanAll = false; // a whole-drive scan: small pictures are skipped
};
