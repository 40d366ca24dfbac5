#pragma once

#include <QImage>
#include <QList>
#include <QMutex>
#include <QPixmap>
#include <QThread>
#include <QVector>

#include <atomic>
#include <string>
#include <vector>

struct FaceClustering;
struct FaceClusteringApi;
struct SClassifyGroup;
struct SFaceRect;
struct SImageModelData;
struct picsInfo;

// The Auto Sort worker: groups photos by person, place, month and the
// featured-photo test, and finds the faces of the editor's picture. Results
// are read on the GUI thread only after the finishing signal.
class CFaceDetectThread : public QThread
{
    Q_OBJECT

public:
    explicit CFaceDetectThread(QObject* parent = nullptr);
    ~CFaceDetectThread() override;

    // Finds the faces of one picture; refused while a run is going on.
    void detect(const QPixmap& picture);
    // Starts Auto Sort over the photos; refused while a run is going on.
    // What the run reads of them is copied here, on the calling thread.
    void classify(const QList<SImageModelData*>& photos);
    // Asks a run to end: the face clustering after the photos in hand, the
    // place stage before its next request, the other stages at the next photo.
    void stop();

    QList<SFaceRect*> faceRects() const { return m_faces; }
    QList<QList<SImageModelData*>> faceGroups() const { return m_faceGroups; }
    QList<SClassifyGroup*> dateGroups() const { return m_dateGroups; }
    QList<SClassifyGroup*> addrGroups() const { return m_addrGroups; }
    QList<SClassifyGroup*> featGroups() const { return m_featGroups; }
    void clearResults();

    bool usesGpu() const { return m_useGpu; }
    // Months newest first, then the names that are no month, by text.
    static bool monthDescending(const SClassifyGroup* a, const SClassifyGroup* b);

    // The pauses between the stages (on by default) let the busy cover be
    // seen; tests and benchmarks turn them off.
    static void setPacing(bool on);
    // Replaces the face clustering build (null: the chosen build again).
    void setFaceApi(const FaceClusteringApi* api) { m_faceApi = api; }
    // The time in milliseconds of each stage of the last run: records, face,
    // place, month, featured.
    QList<qint64> stageTimes() const { return m_stageTimes; }

signals:
    void faceDetectFinished();
    void classifyFinished();

protected:
    void run() override;

private:
    // The copy of one photo that a run reads; the item is only handed back
    // in the results, never read by the worker.
    struct SSortSource
    {
        SImageModelData* item = nullptr;
        QString path;
        double longitude = 0;
        double latitude = 0;
        QString date;       // EXIF capture date
        QString importTime; // the time import recorded
    };
    static QString monthText(const SSortSource& source);
    bool stopRequested() const { return m_stopRequested.load(); }

    void announceResults();
    struct RunSwitches
    {
        bool face = false;
        bool addr = false;
        bool date = false;
        bool feat = false;
    };

    void runDetection();
    void runClassification();
    void buildRecords(bool withCoordinates);
    void freeRecords();
    void faceStage();
    void placeStage();
    void monthStage();
    void featuredStage();
    bool isFeaturedPhoto(const QString& path);
    const FaceClusteringApi* faceApi() const;
    void pause(int ms);
    void clearFaces();

    QList<SFaceRect*> m_faces; // owned
    QImage m_picture;          // a QImage, as it is used off the GUI thread
    QVector<SSortSource> m_sources;
    QList<QList<SImageModelData*>> m_faceGroups;
    QList<SClassifyGroup*> m_dateGroups; // owned
    QList<SClassifyGroup*> m_addrGroups; // owned
    QList<SClassifyGroup*> m_featGroups; // owned
    int m_mode = -1;
    bool m_useGpu = false;
    const FaceClusteringApi* m_faceApi = nullptr;
    std::vector<picsInfo*> m_records; // owned, for one run
    QList<qint64> m_stageTimes;
    std::atomic<bool> m_stopRequested{false};
    // The face clustering object of the running stage, so stop() can cancel it.
    QMutex m_clusteringLock;
    const FaceClusteringApi* m_clusteringApi = nullptr;
    FaceClustering* m_clusteringObject = nullptr;

    static std::atomic<bool> s_pacing;
};
