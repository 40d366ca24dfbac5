#include "import/CImgProcess.h"

#include "base/CGlobalValue.h"
#include "base/PhotoReader.h"
#include "import/CExifReader.h"
#include "import/ImportLog.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "thumbnails/CThumbnailCache.h"
#include "thumbnails/ThumbnailMaker.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int kFullScanMinimum = 257; // a whole-drive scan skips smaller pictures
constexpr int kMaxWorkers = 32;
constexpr int kLookAhead = 4; // files per worker that may wait for the in-order output

const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// What reading one file gave.
struct Outcome
{
    std::unique_ptr<SImageInfo> info;
    CThumbnailCache::Packed thumbnail;
};

QString fromReader(const std::string& text)
{
    // The reader keeps padding NULs; the text ends at the first one.
    return QString::fromUtf8(text.c_str());
}

QString datePart(const std::string& dateTimeOriginal)
{
    return fromReader(dateTimeOriginal).left(10).replace(QLatin1Char(':'), QLatin1Char('-'));
}

QString dateTaken(const std::string& dateTimeOriginal)
{
    QString text = fromReader(dateTimeOriginal);
    if (text.size() >= 5)
        text[4] = QLatin1Char('-');
    if (text.size() >= 8)
        text[7] = QLatin1Char('-');
    return text;
}

void copyExif(const CExifReader& reader, SExifInfo& exif)
{
    exif.latitude = reader.gpsLatitude;
    exif.longitude = reader.gpsLongitude;
    exif.altitude = reader.gpsAltitude;
    exif.title = fromReader(reader.xpTitle);
    exif.author = fromReader(reader.artist);
    exif.tag = fromReader(reader.xpKeywords);
    exif.rating = reader.rating;
    exif.date = datePart(reader.dateTimeOriginal);
    exif.dateTaken = dateTaken(reader.dateTimeOriginal);
    exif.iso = reader.isoSpeedRatings;
    exif.fNumber = reader.fNumber;
    exif.exposureTime = reader.exposureTime;
    exif.exposureBias = reader.exposureBiasValue;
    exif.exposureProgram = reader.exposureProgram;
    exif.focalLength = reader.focalLength;
    exif.maxAperture = reader.maxApertureValue;
    exif.flash = reader.flashMode;
    exif.camera = fromReader(reader.model);
    exif.gps = QStringLiteral("%1 , %2").arg(QString::number(exif.latitude, 'g', 6),
                                              QString::number(exif.longitude, 'g', 6));
}

// Reads the whole file into buffer (which only ever grows; the reader wants
// it all in memory). Never mapped: a file cut short by another program while
// it is mapped ends the process with SIGBUS; read, it is only a short read.
void readExif(const QString& path, SExifInfo& exif, std::vector<unsigned char>& buffer)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const qint64 size = file.size();
    if (size <= 0 || size > std::numeric_limits<qint32>::max())
        return;
    if (buffer.size() < size_t(size))
        buffer.resize(size_t(size));
    const qint64 got = file.read(reinterpret_cast<char*>(buffer.data()), size);
    if (got <= 0)
        return;
    CExifReader reader;
    if (reader.parse(buffer.data(), unsigned(got)) == CExifReader::Success)
        copyExif(reader, exif);
}

QString birthOrModified(const QFileInfo& info)
{
    const QDateTime birth = info.birthTime();
    return (birth.isValid() ? birth : info.lastModified()).toString(kTimeFormat);
}

// Reads one file; an empty outcome means it goes to the failed list.
Outcome readFile(const QString& path, bool byScanAll, std::vector<unsigned char>& buffer)
{
    Outcome outcome;
    const QFileInfo info(path);
    if (!info.exists() || info.isDir()) {
        qCDebug(lcImport) << "not find file:" << path;
        return outcome;
    }
    if (CThumbnailCache::instance().contains(path))
        return outcome;

    // The header gives the size, so a full scan refuses small pictures
    // without decoding them, and the decoder only makes what the thumbnail
    // needs (a JPEG is scaled down in its DCT).
    QImageReader reader(path);
    QSize shown = uprightPhotoSize(reader);
    if (shown.isValid() && byScanAll && (shown.width() < kFullScanMinimum || shown.height() < kFullScanMinimum))
        return outcome;
    const QImage picture = readPhoto(reader, QSize(kThumbnailWidth, kThumbnailHeight));
    if (picture.isNull()) {
        qCDebug(lcImport) << "QPixmap load error." << path;
        return outcome;
    }
    if (!shown.isValid())
        shown = picture.size();
    if (byScanAll && (shown.width() < kFullScanMinimum || shown.height() < kFullScanMinimum))
        return outcome;

    outcome.thumbnail = CThumbnailCache::pack(letterboxThumbnail(picture, kThumbnailWidth, kThumbnailHeight));

    auto basic = std::make_unique<SBasicInfo>();
    basic->path = path;
    basic->name = info.fileName();
    basic->time = birthOrModified(info);
    basic->created = basic->time;
    basic->modified = info.lastModified().toString(kTimeFormat);
    basic->size = info.size();
    basic->format = info.suffix();
    basic->dimensions = QStringLiteral("%1\u00D7%2").arg(shown.width()).arg(shown.height());

    auto exif = std::make_unique<SExifInfo>();
    exif->width = shown.width();
    exif->height = shown.height();
    readExif(path, *exif, buffer);

    outcome.info = std::make_unique<SImageInfo>(std::move(basic), std::move(exif));
    return outcome;
}

} // namespace

CImgProcess::CImgProcess(QObject* parent)
    : QThread(parent)
{
}

CImgProcess::~CImgProcess()
{
    stop();
}

QStringList CImgProcess::faildList() const
{
    return m_faildList;
}

void CImgProcess::stop()
{
    if (!isRunning())
        return;
    requestInterruption();
    wait();
}

void CImgProcess::importFiles(const QStringList& paths)
{
    if (isRunning())
        return;
    m_paths = paths;
    // Read here, on the GUI thread that owns the global state.
    m_byScanAll = CGlobalValue::instance()->importByScanAll();
    start();
}

QList<SImageInfo*> CImgProcess::infoList() const
{
    QList<SImageInfo*> list;
    for (const auto& info : m_infoList)
        list << info.get();
    return list;
}

QList<SImageModelData*> CImgProcess::itemList() const
{
    QList<SImageModelData*> list;
    for (const auto& item : m_itemList)
        list << item.get();
    return list;
}

std::vector<std::unique_ptr<SImageInfo>> CImgProcess::takeInfos()
{
    return std::exchange(m_infoList, {});
}

std::vector<std::unique_ptr<SImageModelData>> CImgProcess::takeItems()
{
    return std::exchange(m_itemList, {});
}

void CImgProcess::reset()
{
    m_paths.clear();
    m_faildList.clear();
    m_itemList.clear(); // items first: they point into the records
    m_infoList.clear();
}

void CImgProcess::setPauses(int beforeMs, int afterMs)
{
    m_pauseBefore = qMax(0, beforeMs);
    m_pauseAfter = qMax(0, afterMs);
}

void CImgProcess::setWorkerCount(int count)
{
    m_workerCount = qBound(0, count, kMaxWorkers);
}

int CImgProcess::workerCount() const
{
    return m_workerCount > 0 ? m_workerCount : qBound(1, QThread::idealThreadCount(), kMaxWorkers);
}

void CImgProcess::run()
{
#ifdef __GLIBC__
    // Decode buffers are large and short-lived: a fixed threshold keeps them
    // in their own mappings, returned at once, instead of letting glibc raise
    // the threshold and keep them in the heap between the long-lived records.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    m_faildList.clear();
    m_itemList.clear();
    m_infoList.clear();
    const int total = m_paths.size();
    msleep(static_cast<unsigned long>(m_pauseBefore));

    // A path listed twice fails the second time, as a second import does.
    std::vector<char> repeated(size_t(total), 0);
    QSet<QString> seen;
    for (int k = 0; k < total; ++k)
        if (!seen.contains(m_paths.at(k)))
            seen.insert(m_paths.at(k));
        else
            repeated[size_t(k)] = 1;
    seen.clear();

    const bool byScanAll = m_byScanAll;
    const int workers = std::min(workerCount(), std::max(total, 1));
    const int window = workers * kLookAhead;

    std::vector<Outcome> outcomes(static_cast<size_t>(total));
    std::vector<char> done(size_t(total), 0);
    std::mutex lock;
    std::condition_variable changed;
    int next = 0;    // the next file a worker takes
    int emitted = 0; // files handed out in order so far
    std::atomic<bool> quit{false};

    auto work = [&]() {
        std::vector<unsigned char> buffer;
        for (;;) {
            int k = 0;
            {
                std::unique_lock<std::mutex> guard(lock);
                changed.wait(guard, [&] { return quit || next >= total || next < emitted + window; });
                if (quit || next >= total)
                    return;
                k = next++;
            }
            Outcome outcome;
            if (!repeated[size_t(k)])
                outcome = readFile(m_paths.at(k), byScanAll, buffer);
            std::lock_guard<std::mutex> guard(lock);
            outcomes[size_t(k)] = std::move(outcome);
            done[size_t(k)] = 1;
            changed.notify_all();
        }
    };
    std::vector<std::thread> pool;
    for (int w = 0; w < workers; ++w)
        pool.emplace_back(work);

    CThumbnailCache& cache = CThumbnailCache::instance();
    for (int k = 0; k < total; ++k) {
        if (isInterruptionRequested())
            break;
        emit infoIndex(k + 1, total);
        Outcome outcome;
        {
            std::unique_lock<std::mutex> guard(lock);
            // Wakes now and then to notice stop(), which cannot signal us.
            while (!done[size_t(k)] && !(isInterruptionRequested() && next <= k))
                changed.wait_for(guard, std::chrono::milliseconds(20));
            if (!done[size_t(k)])
                break;
            outcome = std::move(outcomes[size_t(k)]);
            emitted = k + 1;
            changed.notify_all();
        }
        if (!outcome.info) {
            m_faildList << m_paths.at(k);
            continue;
        }
        cache.addPacked(m_paths.at(k), outcome.thumbnail);
        const QString format = outcome.info->basic->format;
        const QString camera = outcome.info->exif->camera;
        auto item = std::make_unique<SImageModelData>();
        item->info = outcome.info.get();
        m_infoList.push_back(std::move(outcome.info));
        m_itemList.push_back(std::move(item));
        emit sigFormatCamerainfo(format, camera);
    }

    {
        std::lock_guard<std::mutex> guard(lock);
        quit = true;
        changed.notify_all();
    }
    for (std::thread& thread : pool)
        thread.join();
    // Files read past a stop are dropped: their thumbnails were never cached.
    outcomes.clear();
#ifdef __GLIBC__
    // The readers' decode buffers stay in their malloc arenas after they
    // are freed; hand them back, so a library of 100,000 photos keeps only
    // what it holds.
    malloc_trim(0);
#endif

    msleep(static_cast<unsigned long>(m_pauseAfter));
}
