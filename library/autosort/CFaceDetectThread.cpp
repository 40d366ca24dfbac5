/*
 * Runs one job at a time on a worker thread: finding the faces of one picture or sorting photos
 * into groups. detect() and classify() store the input and m_mode, then start the thread; run()
 * branches on m_mode, and announceResults() emits the matching signal afterwards. In a
 * classification the face and place stages read m_records, built from m_sources, while the month
 * and featured stages read m_sources directly. A stop travels through the atomic m_stopRequested
 * and a cancel call to the face clustering. The result lists have no lock, so leave them alone
 * during a run.
 */
#include "autosort/CFaceDetectThread.h"

#include "alDBSCAN.h"
#include "alPictureAlgorithm.h"
#include "autosort/AutoSortLog.h"
#include "autosort/CFaceLibrary.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "FaceClusteringApi.h"
#include "picsInfo.h"
#include "recInfo.h"
#include "records/SClassifyGroup.h"
#include "records/SFaceRect.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QTemporaryDir>

#include <algorithm>
#include <exception>
#include <memory>
#include <stdexcept>

// Atomic because setPacing() may be called while a worker reads it in pause(); one value serves
// the whole process.
std::atomic<bool> CFaceDetectThread::s_pacing{true};

namespace {

constexpr int kStagePauseMs = 800;

std::string encodedPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

// Text that is no real month, such as "2021-13" or "abc", gives an invalid date; "2021-03" gives 1
// March 2021.
QDate monthOf(const QString& name)
{
    return QDate::fromString(name, QStringLiteral("yyyy-MM"));
}

} // namespace

// The month text of a photo: its capture date, else the file's birth time.
QString CFaceDetectThread::monthText(const SSortSource& source)
{
    // Ten characters are taken as a full date, so "2021-03-10" gives "2021-03". Other non-empty
    // text is returned whole and becomes a group name as it stands.
    if (source.date.size() == 10)
        return source.date.left(7);
    if (!source.date.isEmpty())
        return source.date;
    // Only a photo without a capture date costs a file system query.
    const QFileInfo file(source.path);
    QDateTime born = file.birthTime();
    if (!born.isValid())
        born = file.lastModified(); // many Linux file systems keep no birth time
    if (born.isValid())
        return born.toString(QStringLiteral("yyyy-MM"));
    // The file is gone: the time import recorded.
    return source.importTime.left(7);
}

// The object lives in the thread that creates it, although run() works in another, so the finished
// signal is queued back to the creator. That thread needs a running event loop for the results to
// be announced.
CFaceDetectThread::CFaceDetectThread(QObject* parent)
    : QThread(parent)
    , m_useGpu(CFaceLibrary::hasNvidiaAdapter() && CFaceLibrary::gpuBuildHasCuda())
{
    // The results are announced on the GUI thread once the run is over, so a
    // handler that starts the next run is never refused as "still running".
    connect(this, &QThread::finished, this, &CFaceDetectThread::announceResults);
}

void CFaceDetectThread::announceResults()
{
    wait(); // finished comes just before run() has returned
    // Runs that were stopped or hit a caught exception are announced too, so a receiver must
    // expect empty or partial lists.
    if (m_mode == 0)
        emit faceDetectFinished();
    else if (m_mode == 1)
        emit classifyFinished();
}

// The worker must be joined before the groups and boxes it writes are deleted. Pointers obtained
// from the getters end here as well; the photos they list are not deleted.
CFaceDetectThread::~CFaceDetectThread()
{
    stop();
    wait();
    clearResults();
    clearFaces();
}

void CFaceDetectThread::setPacing(bool on)
{
    s_pacing = on;
}

// Returns without waiting for the run to end; a caller that needs the thread gone also calls
// wait(), as the destructor does.
void CFaceDetectThread::stop()
{
    m_stopRequested = true;
    requestInterruption();
    QMutexLocker locker(&m_clusteringLock);
    // A table may leave cancel null; the run then ends by the flag alone.
    if (m_clusteringObject && m_clusteringApi->cancel)
        m_clusteringApi->cancel(m_clusteringObject);
}

void CFaceDetectThread::detect(const QPixmap& picture)
{
    if (isRunning())
        return;
    // Reset here and not in run(), so that a stop() right after start() is not wiped out, and so
    // that an earlier stop does not end this run at once.
    m_stopRequested = false;
    m_picture = picture.toImage();
    m_mode = 0;
    start(InheritPriority);
}

void CFaceDetectThread::classify(const QList<SImageModelData*>& photos)
{
    if (isRunning())
        return;
    m_stopRequested = false;
    // Copies made here, on the GUI thread: the run never reads a live record.
    m_sources.clear();
    m_sources.reserve(photos.size());
    for (SImageModelData* item : photos) {
        SSortSource source;
        source.item = item;
        // An info must carry both its basic and its exif part. A photo without info keeps empty
        // texts: monthText() finds nothing for it, and the featured stage skips its empty path.
        if (item && item->info) {
            source.path = item->info->basic->path;
            source.importTime = item->info->basic->time;
            source.longitude = item->info->exif->longitude;
            source.latitude = item->info->exif->latitude;
            source.date = item->info->exif->date;
        }
        m_sources.append(source);
    }
    m_mode = 1;
    start(InheritPriority);
}

// Deletes the groups but not the photos listed in them. Face groups are plain lists of photos, so
// clearing them is enough.
void CFaceDetectThread::clearResults()
{
    m_faceGroups.clear();
    qDeleteAll(m_dateGroups);
    m_dateGroups.clear();
    qDeleteAll(m_addrGroups);
    m_addrGroups.clear();
    qDeleteAll(m_featGroups);
    m_featGroups.clear();
}

// Pointers given out by faceRects() dangle after this. CFaceProcess::detect() therefore empties
// its model before it starts the run that gets here.
void CFaceDetectThread::clearFaces()
{
    qDeleteAll(m_faces);
    m_faces.clear();
}

bool CFaceDetectThread::monthDescending(const SClassifyGroup* a, const SClassifyGroup* b)
{
    const QDate left = monthOf(a->name);
    const QDate right = monthOf(b->name);
    // Just one of the two is a month, and it goes first: "2020-12" comes ahead of "2021-13", which
    // does not parse.
    if (left.isValid() != right.isValid())
        return left.isValid();
    if (left.isValid())
        return left > right;
    return a->name < b->name;
}

// Looked up again by each run, so a table set between two runs takes effect with the next one.
const FaceClusteringApi* CFaceDetectThread::faceApi() const
{
    return m_faceApi ? m_faceApi : CFaceLibrary::api(m_useGpu);
}

// A pause of 800 ms is 40 steps of 20 ms; one of 50 ms would sleep 20, 20 and 10. A stop request
// is noticed after the step in hand.
void CFaceDetectThread::pause(int ms)
{
    if (!s_pacing)
        return;
    // In short steps, so that a stop request is not kept waiting.
    for (int waited = 0; waited < ms && !stopRequested(); waited += 20)
        msleep(std::min(20, ms - waited));
}

void CFaceDetectThread::run()
{
    if (m_mode == 0)
        runDetection();
    else if (m_mode == 1)
        runClassification();
    pause(kStagePauseMs);
    // Sent for both kinds of run, also after a stop or an early return, so the waiting dialog does
    // not stay open. The call is made on the worker thread.
    CGlobalValue::instance()->notifyCloseWaitingDialog();
}

// The old boxes go first, so each early return leaves m_faces empty. faceDetectFinished() still
// follows, and the receiver gets no boxes instead of stale ones.
void CFaceDetectThread::runDetection()
{
    clearFaces();
    // A private folder: the picture never lies under a fixed name in the shared temp folder.
    const QString scratchRoot = CAppSettings::configPath() + QStringLiteral("/tmp");
    if (!QDir().mkpath(scratchRoot))
        return;
    QTemporaryDir scratch(scratchRoot + QStringLiteral("/faces-XXXXXX"));
    if (!scratch.isValid())
        return;
    const QString file = scratch.filePath(QStringLiteral("picture.png"));
    // The library takes a file path, not pixels. The .png suffix makes save() choose a lossless
    // format.
    if (m_picture.isNull() || !m_picture.save(file))
        return;
    // Declared outside the try block, so boxes stored before an exception are still used.
    std::vector<std::vector<int>> boxes;
    try {
        const FaceClusteringApi* api = faceApi();
        // The table's own destroy is the deleter, because the object may come from another shared
        // library. It runs on return and on exception alike, and is not called for null.
        const std::unique_ptr<FaceClustering, void (*)(FaceClustering*)> object(api->create(), api->destroy);
        if (!object)
            return;
        // Avatars of this run stay in the scratch folder, away from the people's avatars.
        api->setAvatarDir(object.get(), QFile::encodeName(scratch.path() + QStringLiteral("/avatar/")).constData());
        api->detect(object.get(), encodedPath(file).c_str(), &boxes);
    } catch (const std::exception& e) {
        qCDebug(lcAutoSort) << "exception:" << e.what();
    }
    for (const std::vector<int>& box : boxes) {
        // A box holds x, y, width and height in that order; shorter ones are skipped and further
        // values ignored.
        if (box.size() < 4)
            continue;
        auto face = std::make_unique<SFaceRect>();
        face->x = box[0];
        face->y = box[1];
        face->w = box[2];
        face->h = box[3];
        m_faces.append(face.release());
    }
}

// Runs the stages in a fixed order, testing the switch and the stop request just before each one.
// m_stageTimes gets the time of the record building and then one entry per stage that ran: with
// only the month stage on, it holds two entries.
void CFaceDetectThread::runClassification()
{
    CGlobalValue* global = CGlobalValue::instance();
    // Nothing below returns early, so the flag is also cleared at the end of a stopped run.
    global->setIsClassifying(true);
    clearResults();
    m_stageTimes.clear();
    qCDebug(lcAutoSort) << "";
    qCDebug(lcAutoSort) << "-Classification init";
    // Read once: the options dialog may change them while a background run goes on.
    RunSwitches on;
    on.face = global->face();
    on.addr = global->addr();
    on.date = global->date();
    on.feat = global->feat();

    QElapsedTimer clock;
    clock.start();
    // Coordinates are filled in only for the place stage, hence the addr switch as argument.
    buildRecords(on.addr);
    m_stageTimes << clock.restart();
    qCDebug(lcAutoSort) << "";
    qCDebug(lcAutoSort) << "--Classification -- start";
    if (on.face && !stopRequested()) {
        faceStage();
        m_stageTimes << clock.restart();
        pause(kStagePauseMs);
    }
    if (on.addr && !stopRequested()) {
        // Restarted so that the pause after the stage before is not counted as time of this one.
        clock.restart();
        placeStage();
        m_stageTimes << clock.restart();
        pause(kStagePauseMs);
    }
    if (on.date && !stopRequested()) {
        clock.restart();
        monthStage();
        m_stageTimes << clock.restart();
        pause(kStagePauseMs);
    }
    if (on.feat && !stopRequested()) {
        clock.restart();
        featuredStage();
        m_stageTimes << clock.restart();
    }
    qCDebug(lcAutoSort) << "-----end [feature] Classification-->num:" << m_featGroups.size();
    pause(kStagePauseMs);
    freeRecords();
    qCDebug(lcAutoSort) << "--Classification end--\n";
    global->setIsClassifying(false);
}

// Makes one record per source in the same order, until a stop request cuts the list short. A null
// item gets a record too, so the stages that read the records must check item.
void CFaceDetectThread::buildRecords(bool withCoordinates)
{
    freeRecords();
    m_records.reserve(size_t(m_sources.size()));
    for (const SSortSource& source : qAsConst(m_sources)) {
        if (stopRequested())
            return;
        auto record = std::make_unique<picsInfo>();
        record->item = source.item;
        record->path = encodedPath(source.path);
        if (withCoordinates) {
            // Longitude comes first: a photo at latitude 45.76 and longitude 4.83 is stored as
            // {4.83, 45.76}.
            record->coordinate = new double[2]{source.longitude, source.latitude};
            qCDebug(lcAutoSort) << "----[info]:" << source.path << "   jd:" << record->coordinate[0] << "   wd:"
                     << record->coordinate[1];
        }
        m_records.push_back(record.release());
    }
}

// The coordinate array goes before the record that points to it. The item is left alone, as the
// photo does not belong to the worker.
void CFaceDetectThread::freeRecords()
{
    for (picsInfo* record : m_records) {
        delete[] record->coordinate;
        delete record;
    }
    m_records.clear();
}

// Uses the table in a set sequence: create, avatar folder, cluster, results, and destroy on
// leaving. A std::exception on the way ends this stage with the groups added so far, and the run
// goes on to the next stage.
void CFaceDetectThread::faceStage()
{
    qCDebug(lcAutoSort) << "----start [face] Classification";
    const char* build = m_useGpu ? "GPU" : "CPU";
    const FaceClusteringApi* api = faceApi();
    try {
        const std::unique_ptr<FaceClustering, void (*)(FaceClustering*)> owner(api->create(), api->destroy);
        FaceClustering* object = owner.get();
        if (!object)
            throw std::runtime_error("no face clustering object");
        const QString avatars = CAppSettings::configPath() + QStringLiteral("/avatar/");
        QDir().mkpath(avatars); // also when the configuration folder is not made yet
        api->setAvatarDir(object, QFile::encodeName(avatars).constData());
        {
            // From here stop() can cancel the clustering between photos.
            QMutexLocker locker(&m_clusteringLock);
            m_clusteringApi = api;
            m_clusteringObject = object;
        }
        // Tested after the object is published: a stop() that came earlier found nothing to cancel
        // and left only the flag, which is seen here.
        if (!stopRequested())
            api->cluster(object, &m_records);
        {
            QMutexLocker locker(&m_clusteringLock);
            m_clusteringObject = nullptr;
        }
        qCDebug(lcAutoSort) << "----[face] classify" << QByteArray(build) + "-start" << m_records.size();
        // Ordered by key, so the groups come out in ascending cluster number.
        std::map<int, std::vector<picsInfo*>> clusters;
        api->results(object, &clusters);
        qCDebug(lcAutoSort) << "----[face] classify" << QByteArray(build) + "-end" << clusters.size();
        qCDebug(lcAutoSort) << "----start [face] group";
        for (const auto& cluster : clusters) {
            QList<SImageModelData*> people;
            for (const picsInfo* record : cluster.second) {
                auto* item = record ? static_cast<SImageModelData*>(record->item) : nullptr;
                // A photo that occurs twice in a cluster is listed once, at its first place.
                if (item && !people.contains(item))
                    people.append(item);
            }
            // Appended even when empty, so a group's position matches its cluster's position in
            // the map.
            m_faceGroups.append(people);
        }
        qCDebug(lcAutoSort) << "----end [face] group";
    } catch (const std::exception& e) {
        qCDebug(lcAutoSort) << "Classification [face] Exception-->" << e.what();
    }
    qCDebug(lcAutoSort) << "----end [face] Classification";
}

void CFaceDetectThread::placeStage()
{
    qCDebug(lcAutoSort) << "----start [addr] Classification";
    // Declared outside the try block, so that the loop at the end also deletes the places when an
    // exception interrupts the grouping.
    std::vector<recInfo*> places;
    try {
        alDBSCAN clustering;
        // The library gets the address of the stop flag and can watch for a request while the call
        // is running.
        places = clustering.getAddClassifyResult(m_records, &m_stopRequested);
        qCDebug(lcAutoSort) << "----start [addr] group";
        for (const recInfo* place : places) {
            auto group = std::make_unique<SClassifyGroup>();
            // Only the names are recorded here; the GUI thread writes the
            // photos' place texts when it takes the groups over.
            group->name = QString::fromStdString(place->name);
            for (const picsInfo* record : place->pics)
                if (record && record->item)
                    group->items.append(static_cast<SImageModelData*>(record->item));
            m_addrGroups.append(group.release());
        }
        qCDebug(lcAutoSort) << "----end [addr] group";
    } catch (...) {
        qCDebug(lcAutoSort) << "xxxxx [addr] xxxxx";
    }
    for (recInfo* place : places)
        delete place;
    qCDebug(lcAutoSort) << "-----end [addr] Classification";
}

void CFaceDetectThread::monthStage()
{
    qCDebug(lcAutoSort) << "----start [date] Classification";
    // Serves only to find a group by its month text; m_dateGroups owns the groups.
    QHash<QString, SClassifyGroup*> byName;
    for (const SSortSource& source : qAsConst(m_sources)) {
        if (stopRequested())
            break;
        if (!source.item)
            continue;
        const QString text = monthText(source);
        if (text.isEmpty())
            continue;
        // For a new text, operator[] inserts a null pointer; as this is a reference, the group
        // made below lands in the map without a second lookup.
        SClassifyGroup*& group = byName[text];
        if (!group) {
            group = new SClassifyGroup{text, {}};
            m_dateGroups.append(group);
        }
        group->items.append(source.item);
    }
    qCDebug(lcAutoSort) << "-----end [date] Classification";
    qCDebug(lcAutoSort) << "----[desc] [date]";
    // Also done after a stop, so a partial list is in order too.
    std::stable_sort(m_dateGroups.begin(), m_dateGroups.end(), &CFaceDetectThread::monthDescending);
}

// With at least one source, one group named "recommends" is appended, even if no photo passes;
// without sources the list stays empty. A stop keeps the photos found so far.
void CFaceDetectThread::featuredStage()
{
    qCDebug(lcAutoSort) << "----start [feature] Classification";
    qDeleteAll(m_featGroups);
    m_featGroups.clear();
    if (m_sources.isEmpty())
        return;
    auto group = std::make_unique<SClassifyGroup>();
    group->name = QStringLiteral("recommends");
    for (const SSortSource& source : qAsConst(m_sources)) {
        if (stopRequested())
            break;
        if (source.item && !source.path.isEmpty() && isFeaturedPhoto(source.path))
            group->items.append(source.item);
    }
    m_featGroups.append(group.release());
}

// The library is given a list of one path, so a non-empty result means that this photo passed. An
// exception counts as not featured, so one bad photo does not end the stage.
bool CFaceDetectThread::isFeaturedPhoto(const QString& path)
{
    try {
        alPictureAlgorithm algorithm;
        algorithm.getFeaturedPhotos(algorithm, {encodedPath(path)});
        const std::vector<std::string> featured = algorithm.getFeaturedResults();
        if (featured.empty()) {
            qCDebug(lcAutoSort) << "----is not feature file:" << path;
            return false;
        }
        qCDebug(lcAutoSort) << "----is feature file:" << featured.size() << path;
        return true;
    } catch (...) {
        qCDebug(lcAutoSort) << "isFeaturedPhoto: exception, taken as not featured:" << path;
        return false;
    }
}
