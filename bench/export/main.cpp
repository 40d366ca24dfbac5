// Export benchmark, run by hand:
//   bench_export
// It makes (once) 200 camera-sized 4000x3000 JPEGs in
// $XDG_CACHE_HOME/brevanta-bench/export (default ~/.cache/...), outside the
// tree, named *.jpeg so that an export as "JPG" re-encodes them rather than
// copying. It exports them with CExportPro as JPG and as PNG, then converts
// the same files with vips (Debian package libvips-tools), one
// single-threaded process per core, and prints the times of each (best of
// two alternating rounds, since other work on the machine would otherwise
// decide the ratio), each format on its own line with the total size of
// both outputs. The last line reads
// "export: N photos, JPG R x vips, PNG P x vips" with R and P = vips time /
// our time; PNG files should be no more than 10% larger than vips's.
//
// Before it, "memory: PNG P MB, JPG J MB" gives the peak resident memory of
// exporting 15 photos of 6000x4000 (made once beside the others) to PNG and
// to JPG, each export in a child process of its own (this program run with
// "--peak FORMAT") that reports its ru_maxrss. Target: at most 1500 MB each.
#include "export/CExportPro.h"
#include "hub/CPreviewDataModel.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace {

constexpr int kPhotos = 200;
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kRounds = 2;
// The memory corpus: fewer, larger photos.
constexpr int kLargePhotos = 15;
constexpr int kLargeWidth = 6000;
constexpr int kLargeHeight = 4000;

QTextStream& out()
{
    static QTextStream stream(stdout);
    return stream;
}

// Gradients, a pattern and sensor-like noise, so the JPEG is as large and as
// slow to decode as a camera's.
QImage cameraPicture(int index, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = 2463534242u + quint32(index) * 7919u;
    const QColor base = QColor::fromHsv((index * 37) % 360, 120, 180);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state & 31) - 16;
            const int wave = ((x / 97 + y / 61) & 1) ? 30 : -30;
            line[x] = qRgb(qBound(0, base.red() + x * 60 / width + wave + noise, 255),
                           qBound(0, base.green() + y * 60 / height + noise, 255),
                           qBound(0, base.blue() - wave + noise, 255));
        }
    }
    return image;
}

// count photos of width x height in the cache folder name, made once.
QStringList makeCorpus(const QString& name, int count, int width, int height)
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache + QStringLiteral("/brevanta-bench/") + name;
    QDir().mkpath(folder);
    QStringList files;
    for (int k = 0; k < count; ++k)
        files << QStringLiteral("%1/IMG_%2.jpeg").arg(folder).arg(k, 4, 10, QLatin1Char('0'));
    if (std::all_of(files.begin(), files.end(), [](const QString& f) { return QFileInfo::exists(f); }))
        return files;
    out() << "making the corpus in " << folder << " (once) ..." << Qt::endl;
    std::atomic<int> next{0};
    std::vector<std::thread> pool;
    for (int t = 0; t < std::max(1, QThread::idealThreadCount()); ++t)
        pool.emplace_back([&] {
            for (int k = next++; k < count; k = next++)
                cameraPicture(k, width, height).save(files.at(k), "JPG", 90);
        });
    for (std::thread& thread : pool)
        thread.join();
    return files;
}

struct Run
{
    double seconds = 1e30;
    qint64 bytes = 0;

    void keepBest(const Run& other)
    {
        if (other.seconds < seconds)
            *this = other;
    }
};

qint64 folderBytes(const QString& folder)
{
    qint64 bytes = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList(QDir::Files))
        bytes += file.size();
    return bytes;
}

Run exportRun(CPreviewDataModel& model, const QString& format)
{
    QTemporaryDir target;
    CExportPro exporter;
    QElapsedTimer timer;
    timer.start();
    exporter.exportCurrent(&model, target.path(), format);
    exporter.wait();
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (exporter.failureCount() > 0)
        out() << "export failures: " << exporter.failureCount() << Qt::endl;
    return Run{seconds, folderBytes(target.path())};
}

// One single-threaded vips process per core, each converting one file at a
// time; negative seconds when vips cannot run.
Run vipsRun(const QStringList& files, const QString& suffix)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("vips"));
    if (program.isEmpty())
        return Run{-1, 0};
    QTemporaryDir target;
    const int processes = std::max(1, QThread::idealThreadCount());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VIPS_CONCURRENCY"), QStringLiteral("1"));
    std::atomic<int> next{0};
    std::atomic<bool> ok{true};
    QElapsedTimer timer;
    timer.start();
    std::vector<std::thread> pool;
    for (int p = 0; p < processes; ++p)
        pool.emplace_back([&] {
            for (int k = next++; k < files.size(); k = next++) {
                QProcess vips;
                vips.setProcessEnvironment(env);
                vips.start(program, {QStringLiteral("copy"), files.at(k),
                                     QStringLiteral("%1/%2.%3").arg(target.path()).arg(k).arg(suffix)});
                if (!vips.waitForFinished(-1) || vips.exitCode() != 0)
                    ok = false;
            }
        });
    for (std::thread& thread : pool)
        thread.join();
    const double seconds = timer.nsecsElapsed() / 1e9;
    return Run{ok ? seconds : -1, folderBytes(target.path())};
}

QString megabytes(qint64 bytes)
{
    return QString::number(bytes / 1e6, 'f', 1) + QStringLiteral(" MB");
}

void report(const char* format, const Run& ours, const Run& vips)
{
    out() << format << ": export " << ours.seconds << " s, vips " << vips.seconds << " s, "
          << vips.seconds / ours.seconds << " x vips; files " << megabytes(ours.bytes) << ", vips "
          << megabytes(vips.bytes) << ", " << QString::number(double(ours.bytes) / double(qMax<qint64>(1, vips.bytes)), 'f', 3)
          << " of vips's size" << Qt::endl;
}

// Library items for files, as an import makes them.
struct Photos
{
    explicit Photos(const QStringList& files)
    {
        QList<SImageModelData*> list;
        for (const QString& file : files) {
            auto basic = std::make_unique<SBasicInfo>();
            basic->path = file;
            basic->name = QFileInfo(file).fileName();
            infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::make_unique<SExifInfo>()));
            items.push_back(std::make_unique<SImageModelData>());
            items.back()->info = infos.back().get();
            list << items.back().get();
        }
        model.setSource(list);
    }

    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;
    CPreviewDataModel model;
};

QStringList largeCorpus()
{
    return makeCorpus(QStringLiteral("export-24mp"), kLargePhotos, kLargeWidth, kLargeHeight);
}

// In the child: one export of the large corpus, then its own peak.
int peakChild(const QString& format)
{
    Photos photos(largeCorpus());
    const Run run = exportRun(photos.model, format);
    if (run.bytes == 0)
        return 1;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    out() << "peak: " << usage.ru_maxrss << Qt::endl; // kilobytes
    return 0;
}

// The peak resident memory of one export in a child process, in MB; -1 when it failed.
double peakMegabytes(const QString& format)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), format});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return -1;
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("peak: ")))
            return line.mid(6).toDouble() / 1024.0;
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == QLatin1String("--peak"))
        return peakChild(args.at(2));
    const QStringList files = makeCorpus(QStringLiteral("export"), kPhotos, kWidth, kHeight);
    largeCorpus();
    Photos photos(files);
    CPreviewDataModel& model = photos.model;

    Run ourJpg, ourPng, vipsJpg, vipsPng;
    for (int round = 0; round < kRounds; ++round) {
        ourJpg.keepBest(exportRun(model, QStringLiteral("JPG")));
        vipsJpg.keepBest(vipsRun(files, QStringLiteral("jpg")));
        ourPng.keepBest(exportRun(model, QStringLiteral("PNG")));
        vipsPng.keepBest(vipsRun(files, QStringLiteral("png")));
    }
    out() << "photos: " << kPhotos << " of " << kWidth << "x" << kHeight << ", " << QThread::idealThreadCount()
          << " cores" << Qt::endl;
    if (vipsJpg.seconds < 0 || vipsPng.seconds < 0) {
        out() << "export: " << kPhotos << " photos, vips not found (apt-get install libvips-tools)" << Qt::endl;
        return 1;
    }
    report("JPG", ourJpg, vipsJpg);
    report("PNG", ourPng, vipsPng);
    const double pngPeak = peakMegabytes(QStringLiteral("PNG"));
    const double jpgPeak = peakMegabytes(QStringLiteral("JPG"));
    out() << "memory: PNG " << QString::number(pngPeak, 'f', 0) << " MB, JPG " << QString::number(jpgPeak, 'f', 0)
          << " MB" << Qt::endl;
    out() << "export: " << kPhotos << " photos, JPG " << vipsJpg.seconds / ourJpg.seconds << " x vips, PNG "
          << vipsPng.seconds / ourPng.seconds << " x vips" << Qt::endl;
    return 0;
}
