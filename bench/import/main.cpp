// Import benchmark, run by hand:
//   bench_import [folder]
// Without a folder it makes (once) a corpus of 500 camera-sized 6000x4000
// JPEGs with EXIF plus a few PNG, WebP and TIFF files in
// $XDG_CACHE_HOME/brevanta-bench/import (default ~/.cache/...), outside the
// tree. It imports the corpus exactly as the program does (CFuncManager::scan,
// scanFinished, the importer's run, imgProFinished; the dialog pauses of the
// two workers set to 0), then makes the same thumbnails with vipsthumbnail
// (Debian package libvips-tools: apt-get install libvips-tools) using as many
// single-threaded processes as the importer has threads, and prints photos
// per second, peak resident memory, memory per photo and the ratio (best of
// three alternating rounds of each, since other work on the machine would
// otherwise decide the ratio). The last
// line reads "import: N photos, P photos/s, R x vipsthumbnail, M KiB/photo".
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

// Seconds for vipsthumbnail to make 170x96 thumbnails of files with
// processes single-threaded processes; negative when it cannot run.
double vipsSeconds(const QStringList& files, int processes)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (program.isEmpty())
        return -1;
    QTemporaryDir output;
    std::vector<std::unique_ptr<QProcess>> running;
    QElapsedTimer timer;
    timer.start();
    for (int p = 0; p < processes; ++p) {
        QStringList args{QStringLiteral("--size"), QStringLiteral("170x96"), QStringLiteral("-o"),
                         output.path() + QStringLiteral("/%s-") + QString::number(p) + QStringLiteral(".jpg")};
        for (int k = p; k < files.size(); k += processes)
            args << files.at(k);
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
        process->setProcessEnvironment(env);
        process->start(program, args);
        running.push_back(std::move(process));
    }
    bool ok = true;
    for (auto& process : running)
        ok = process->waitForFinished(-1) && process->exitCode() == 0 && ok;
    const double seconds = timer.nsecsElapsed() / 1e9;
    return ok ? seconds : -1;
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
    double bestVips = vipsSeconds(files, threads);
    out() << "round 1: import " << firstSeconds << " s, vipsthumbnail " << bestVips << " s" << Qt::endl;
    for (int round = 2; round <= kRounds; ++round) {
        // A fresh library: forget this run's thumbnails, or every file would
        // be refused as imported already.
        for (const QString& path : files)
            CThumbnailCache::instance().removeThumbnail(path);
        auto again = std::make_unique<CFuncManager>();
        const double seconds = importFolder(*again, folder);
        const double vips = vipsSeconds(files, threads);
        out() << "round " << round << ": import " << seconds << " s, vipsthumbnail " << vips << " s" << Qt::endl;
        best = std::min(best, seconds);
        if (vips >= 0)
            bestVips = bestVips < 0 ? vips : std::min(bestVips, vips);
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
    if (bestVips < 0) {
        out() << "vipsthumbnail did not run: install it with 'apt-get install libvips-tools'" << Qt::endl;
    } else {
        const double vipsRate = files.size() / bestVips;
        out() << "vipsthumbnail: " << files.size() << " files, best " << bestVips << " s, " << vipsRate
              << " photos/s with " << threads << " single-threaded processes" << Qt::endl;
        ratio = QString::number(rate / vipsRate, 'f', 2);
    }
    out() << "import: " << photos << " photos, " << QString::number(rate, 'f', 1) << " photos/s, " << ratio
          << " x vipsthumbnail, " << QString::number(perPhoto, 'f', 1) << " KiB/photo" << Qt::endl;
    return 0;
}
