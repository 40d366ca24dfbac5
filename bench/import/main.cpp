// Import benchmark, run by hand:
//   bench_import [folder]
// Without a folder it makes (once) a corpus of 500 camera-sized 6000x4000
// JPEGs with EXIF plus a few PNG, WebP and TIFF files in
// $XDG_CACHE_HOME/brevanta-bench/import (default ~/.cache/...), outside the
// tree. It imports the corpus exactly as the program does (CFuncManager::scan,
// scanFinished, the importer's run, imgProFinished; the dialog pauses of the
// two workers set to 0), then makes the same thumbnails with vipsthumbnail
// (Debian package libvips-tools) using as many single-threaded processes as
// the importer has threads, counting the thumbnails it made (a damaged input
// costs that file, not the comparison), and times the decode floor: djpeg
// -scale 1/8 (libjpeg-turbo-progs) over the same JPEGs on as many threads,
// the least any importer must spend to decode them at thumbnail size. It
// prints photos per second, peak resident memory, memory per photo and both
// ratios (best of three alternating rounds of each, since other work on the
// machine would otherwise decide them). scripts/bench.sh installs both
// references. The last line reads "import: N photos, P photos/s,
// R x vipsthumbnail, D x decode floor, M KiB/photo".
#include "base/CGlobalValue.h"
#include "CFuncManager.h"
#include "import/CImgProcess.h"
#include "import/CScan.h"
#include "thumbnails/CThumbnailCache.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr int kCameraPhotos = 500;
constexpr int kCameraWidth = 6000;
constexpr int kCameraHeight = 4000;
constexpr int kRounds = 3;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// A field of /proc/self/status in KiB (VmRSS, VmHWM).
qint64 statusKiB(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

bool run(const QString& program, const QStringList& args, int timeoutMs = 600000)
{
    QProcess process;
    process.start(program, args);
    return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The EXIF block a real tool writes, taken out of a small JPEG so it can be
// put into every generated file without rewriting gigabytes.
QByteArray exiftoolApp1(const QString& scratch)
{
    const QString path = scratch + "/exif-source.jpg";
    QImage small(16, 16, QImage::Format_RGB32);
    small.fill(Qt::gray);
    if (!small.save(path)
        || !run(QStringLiteral("exiftool"),
                {QStringLiteral("-q"), QStringLiteral("-overwrite_original"), QStringLiteral("-Make=Brevanta"),
                 QStringLiteral("-Model=Bench Camera"), QStringLiteral("-DateTimeOriginal=2024:06:01 12:00:00"),
                 QStringLiteral("-ExposureTime=1/250"), QStringLiteral("-FNumber=4"), QStringLiteral("-ISO=200"),
                 QStringLiteral("-ExposureCompensation=-0.3"), QStringLiteral("-FocalLength=35"),
                 QStringLiteral("-GPSLatitude=48.85"), QStringLiteral("-GPSLatitudeRef=N"),
                 QStringLiteral("-GPSLongitude=2.35"), QStringLiteral("-GPSLongitudeRef=E"), path}))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray jpeg = file.readAll();
    int at = 2;
    while (at + 4 <= jpeg.size() && uchar(jpeg[at]) == 0xFF) {
        const int length = (uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]);
        if (uchar(jpeg[at + 1]) == 0xE1)
            return jpeg.mid(at, length + 2);
        at += 2 + length;
    }
    return QByteArray();
}

// A photo-like picture: gradients and shapes with sensor-like noise, so the
// JPEG is as large and as slow to decode as a camera's.
QImage cameraPicture(int index)
{
    QImage image(kCameraWidth, kCameraHeight, QImage::Format_RGB32);
    quint32 state = 2463534242u + quint32(index) * 7919u;
    const int hue = (index * 37) % 360;
    const QColor base = QColor::fromHsv(hue, 120, 180);
    for (int y = 0; y < kCameraHeight; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kCameraWidth; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 31) - 16;
            const int wave = ((x / 97 + y / 61) & 1) ? 30 : -30;
            line[x] = qRgb(qBound(0, base.red() + x * 60 / kCameraWidth + wave + noise, 255),
                           qBound(0, base.green() + y * 60 / kCameraHeight + noise, 255),
                           qBound(0, base.blue() - wave + noise, 255));
        }
    }
    return image;
}

bool writeCorpus(const QString& folder)
{
    QDir().mkpath(folder);
    QTemporaryDir scratch;
    const QByteArray app1 = exiftoolApp1(scratch.path());
    if (app1.isEmpty())
        out() << "exiftool failed: the corpus has no EXIF blocks\n";
    out() << "making the corpus in " << folder << " (once) ..." << Qt::endl;
    std::atomic<int> next{0};
    std::atomic<bool> failed{false};
    auto work = [&]() {
        for (int k = next++; k < kCameraPhotos; k = next++) {
            QByteArray jpeg;
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            if (!cameraPicture(k).save(&buffer, "JPG", 90)) {
                failed = true;
                continue;
            }
            QFile file(QStringLiteral("%1/DSC%2.JPG").arg(folder).arg(k, 5, 10, QLatin1Char('0')));
            if (!file.open(QIODevice::WriteOnly) || file.write(jpeg.left(2) + app1 + jpeg.mid(2)) < 0)
                failed = true;
        }
    };
    std::vector<std::thread> pool;
    for (int w = 0; w < qMax(1, QThread::idealThreadCount()); ++w)
        pool.emplace_back(work);
    for (std::thread& thread : pool)
        thread.join();
    // A few of the other formats the scan looks for.
    const QImage other = cameraPicture(9999).copy(0, 0, 3000, 2000);
    for (const char* format : {"png", "webp", "tiff"})
        if (!other.save(QStringLiteral("%1/other.%2").arg(folder, QLatin1String(format)), format))
            out() << "cannot write " << format << " (Qt image plug-in missing)\n";
    QFile done(folder + "/.complete");
    return !failed && done.open(QIODevice::WriteOnly);
}

QStringList picturesIn(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, {QStringLiteral("*.JPG"), QStringLiteral("*.jpg"), QStringLiteral("*.png"),
                             QStringLiteral("*.webp"), QStringLiteral("*.tiff"), QStringLiteral("*.tif")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// Reads every file once, so neither side pays for a cold page cache.
void warmUp(const QStringList& files)
{
    QByteArray chunk(1 << 20, '\0');
    for (const QString& path : files) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            while (file.read(chunk.data(), chunk.size()) > 0) {
            }
    }
}

// What a reference made, and in how long; negative seconds when it cannot run.
struct Reference
{
    double seconds = -1;
    int made = 0;
    double rate() const { return seconds > 0 ? made / seconds : 0; }
};

// vipsthumbnail makes 170x96 thumbnails of files with that many
// single-threaded processes; the thumbnails it wrote are counted, so a file
// it cannot read does not void the run.
Reference vipsReference(const QStringList& files, int processes)
{
    Reference reference;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty())
        return reference;
    QTemporaryDir output;
    std::vector<std::unique_ptr<QProcess>> running;
    // Outputs are named after the input without its suffix, so other.png and
    // other.webp share one: what should appear is counted the same way.
    QSet<QString> expected;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < processes; ++p) {
        QStringList args{QStringLiteral("--size"), QStringLiteral("170x96"), QStringLiteral("-o"),
                         output.path() + QStringLiteral("/%s-") + QString::number(p) + QStringLiteral(".jpg")};
        for (int k = p; k < files.size(); k += processes) {
            args << files.at(k);
            expected << QFileInfo(files.at(k)).completeBaseName() + QLatin1Char('-') + QString::number(p);
        }
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->start(program, args);
        running.push_back(std::move(process));
    }
    bool ran = true;
    for (auto& process : running)
        ran = process->waitForFinished(-1) && process->exitStatus() == QProcess::NormalExit && ran;
    reference.seconds = timer.nsecsElapsed() / 1e9;
    const int missing = expected.size() - QDir(output.path()).entryList(QDir::Files).size();
    reference.made = int(files.size()) - std::max(0, missing);
    if (!ran || reference.made == 0)
        reference.seconds = -1;
    return reference;
}

// The decode floor: djpeg decodes each JPEG at 1/8 scale (what a thumbnail
// needs, done in the DCT) on that many threads, one process per file.
Reference decodeFloor(const QStringList& files, int threads)
{
    Reference reference;
    const QString program = QStandardPaths::findExecutable(QStringLiteral("djpeg"));
    if (program.isEmpty())
        return reference;
    QStringList jpegs;
    for (const QString& path : files) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
            jpegs << path;
    }
    std::atomic<int> next{0};
    std::atomic<int> decoded{0};
    auto work = [&]() {
        for (int k = next++; k < jpegs.size(); k = next++) {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(program, {QStringLiteral("-scale"), QStringLiteral("1/8"), jpegs.at(k)});
            // Exit code 2: decoded with warnings (a file cut short, say).
            if (process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit
                && (process.exitCode() == 0 || process.exitCode() == 2))
                ++decoded;
        }
    };
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread& thread : pool)
        thread.join();
    reference.seconds = timer.nsecsElapsed() / 1e9;
    reference.made = decoded;
    if (reference.made == 0)
        reference.seconds = -1;
    return reference;
}

// The faster of two runs of one reference.
Reference better(const Reference& a, const Reference& b)
{
    if (a.seconds < 0)
        return b;
    if (b.seconds < 0)
        return a;
    return b.rate() > a.rate() ? b : a;
}

// One import as the program runs it: scan, scanFinished, the importer's
// run, imgProFinished. Returns the seconds from the scan to the importer's end.
double importFolder(CFuncManager& manager, const QString& folder, int* failed = nullptr)
{
    manager.scanner()->setPauses(0, 0);
    manager.importer()->setPauses(0, 0);
    QElapsedTimer timer;
    timer.start();
    manager.scan(folder);
    manager.scanner()->wait();
    manager.scanFinished();
    manager.importer()->wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (failed)
        *failed = manager.importer()->faildList().size();
    manager.imgProFinished();
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qSetMessagePattern(QStringLiteral("%{if-warning}%{message}%{endif}")); // quiet import logs

    QString folder = app.arguments().value(1);
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/brevanta-bench/import";
        if (!QFile::exists(folder + "/.complete") && !writeCorpus(folder)) {
            out() << "could not make the corpus\n";
            return 1;
        }
    }
    folder = QDir(folder).absolutePath();
    const QStringList files = picturesIn(folder);
    if (files.isEmpty()) {
        out() << "no pictures in " << folder << "\n";
        return 1;
    }
    out() << "corpus: " << folder << ", " << files.size() << " files" << Qt::endl;
    warmUp(files);

    CGlobalValue::instance()->setImportByScanAll(false);
    const qint64 rssStart = statusKiB("VmRSS:");
    auto manager = std::make_unique<CFuncManager>();
    const int threads = manager->importer()->workerCount();

    // A first small import loads the image plug-ins and sets up the readers'
    // memory, costs paid once per run; the memory figures are the library's.
    QTemporaryDir warm;
    for (int k = 0; k < threads; ++k) {
        const QString& source = files.at(k % files.size());
        QFile::copy(source, QStringLiteral("%1/warm-%2.%3").arg(warm.path()).arg(k).arg(QFileInfo(source).suffix()));
    }
    importFolder(*manager, warm.path());
    const int warmPhotos = manager->getImageCount();
    const qint64 rssBefore = statusKiB("VmRSS:");
    const size_t heapBefore = mallinfo2().uordblks;

    // Round 1 gives the memory figures; every round gives a time, ours and
    // vipsthumbnail's in turn, and the best of each counts, so a machine
    // that is busy now and then treats both alike.
    int failed = 0;
    const double firstSeconds = importFolder(*manager, folder, &failed);
    const int photos = manager->getImageCount() - warmPhotos;
    const qint64 rssAfter = statusKiB("VmRSS:");
    const qint64 peak = statusKiB("VmHWM:");
    const size_t heapAfter = mallinfo2().uordblks;
    const qint64 packed = CThumbnailCache::instance().packedBytes();

    double best = firstSeconds;
    Reference vips = vipsReference(files, threads);
    Reference floor = decodeFloor(files, threads);
    out() << "round 1: import " << firstSeconds << " s, vipsthumbnail " << vips.seconds << " s, decode floor "
          << floor.seconds << " s" << Qt::endl;
    for (int round = 2; round <= kRounds; ++round) {
        // A fresh library: forget this run's thumbnails, or every file would
        // be refused as imported already.
        for (const QString& path : files)
            CThumbnailCache::instance().removeThumbnail(path);
        auto again = std::make_unique<CFuncManager>();
        const double seconds = importFolder(*again, folder);
        const Reference vipsRound = vipsReference(files, threads);
        const Reference floorRound = decodeFloor(files, threads);
        out() << "round " << round << ": import " << seconds << " s, vipsthumbnail " << vipsRound.seconds
              << " s, decode floor " << floorRound.seconds << " s" << Qt::endl;
        best = std::min(best, seconds);
        vips = better(vips, vipsRound);
        floor = better(floor, floorRound);
    }

    const double rate = photos / best;
    const double perPhoto = photos ? double(rssAfter - rssBefore) / photos : 0;
    out() << "imported: " << photos << " photos, " << failed << " failed, best " << best << " s with " << threads
          << " threads (dialog pauses off)" << Qt::endl;
    out() << "rate: " << rate << " photos/s" << Qt::endl;
    out() << "resident memory: " << rssStart << " KiB at start, " << rssBefore << " KiB before the import, "
          << rssAfter << " KiB after it, peak " << peak << " KiB" << Qt::endl;
    out() << "thumbnail bytes held: " << packed / qMax(1, photos + warmPhotos) << " per photo" << Qt::endl;
    out() << "heap in use per photo: " << (double(heapAfter) - double(heapBefore)) / 1024 / qMax(1, photos) << " KiB"
          << Qt::endl;
    out() << "memory per photo: " << perPhoto << " KiB (target < 12)" << Qt::endl;

    QString ratio = QStringLiteral("n/a");
    if (vips.seconds < 0) {
        out() << "vipsthumbnail did not run: install it with 'apt-get install libvips-tools'" << Qt::endl;
    } else {
        out() << "vipsthumbnail: " << vips.made << " of " << files.size() << " thumbnails, best " << vips.seconds
              << " s, " << vips.rate() << " photos/s with " << threads << " single-threaded processes" << Qt::endl;
        ratio = QString::number(rate / vips.rate(), 'f', 2);
    }
    QString floorRatio = QStringLiteral("n/a");
    if (floor.seconds < 0) {
        out() << "djpeg did not run: install it with 'apt-get install libjpeg-turbo-progs'" << Qt::endl;
    } else {
        out() << "decode floor: " << floor.made << " JPEGs at 1/8 scale, best " << floor.seconds << " s, "
              << floor.rate() << " photos/s on " << threads << " threads" << Qt::endl;
        floorRatio = QString::number(rate / floor.rate(), 'f', 2);
    }
    out() << "import: " << photos << " photos, " << QString::number(rate, 'f', 1) << " photos/s, " << ratio
          << " x vipsthumbnail, " << floorRatio << " x decode floor, " << QString::number(perPhoto, 'f', 1)
          << " KiB/photo" << Qt::endl;
    return 0;
}
