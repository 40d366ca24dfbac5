// Where Auto Sort spends its time: N photos (faces, GPS positions in two
// cities and none, dates over a year) through the real libraries, geocoding
// against a loopback service, without the pauses of the interactive run.

#include "autosort/CFaceDetectThread.h"
#include "base/CGlobalValue.h"
#include "FaceFixtures.h"
#include "GeoTestSupport.h"
#include "records/SClassifyGroup.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

// Owns the synthetic photos. Each item points at an SImageInfo in infos, and photos holds plain
// pointers to the items, so the list is usable only while this struct lives. Because the objects
// sit behind unique_ptr, growing the vectors or moving the struct leaves those pointers valid.
struct Library
{
    std::vector<std::unique_ptr<SImageInfo>> infos;
    std::vector<std::unique_ptr<SImageModelData>> items;
    QList<SImageModelData*> photos;
};

// Needs a non-empty faces list, because the picture is chosen by i modulo its size; dir must
// already exist for the copies to land in it.
Library makeLibrary(int n, const QStringList& faces, const QString& dir)
{
    Library library;
    for (int i = 0; i < n; ++i) {
        const QString path = QStringLiteral("%1/photo_%2.jpg").arg(dir).arg(i, 5, 10, QLatin1Char('0'));
        QFile::copy(faces.at(i % faces.size()), path);
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = path;
        auto exif = std::make_unique<SExifInfo>();
        // Cycles through the twelve months with the day fixed: i = 0 gives 2021-01-15, i = 13
        // gives 2021-02-15.
        exif->date = QStringLiteral("2021-%1-15").arg(1 + i % 12, 2, 10, QLatin1Char('0'));
        // Splits the photos in thirds: latitudes 45.76 to 45.82, then longitudes 2.35 to 2.39 at
        // latitude 48.85, then i % 3 == 2, where no position is set. The small steps give several
        // distinct coordinates within a city.
        if (i % 3 == 0) {
            exif->latitude = 45.76 + (i % 7) * 0.01;
            exif->longitude = 4.83;
        } else if (i % 3 == 1) {
            exif->latitude = 48.85;
            exif->longitude = 2.35 + (i % 5) * 0.01;
        }
        library.infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::move(exif)));
        library.items.push_back(std::make_unique<SImageModelData>());
        library.items.back()->info = library.infos.back().get();
        library.photos.append(library.items.back().get());
    }
    return library;
}

// Times one library of n photos and returns photos per second over the summed stage times, so
// building the library is not counted.
double runOnce(int n, const QStringList& faces, const QString& root)
{
    // A folder for each size keeps the runs apart: both name their files from photo_00000.jpg, and
    // QFile::copy does not overwrite.
    const QString dir = root + QStringLiteral("/n%1").arg(n);
    QDir().mkpath(dir);
    Library library = makeLibrary(n, faces, dir);
    CFaceDetectThread worker;
    QEventLoop loop;
    // Connected before classify() starts the work, so that an early finish cannot be missed.
    QObject::connect(&worker, &CFaceDetectThread::classifyFinished, &loop, &QEventLoop::quit);
    worker.classify(library.photos);
    loop.exec();
    // The finished signal can come before the thread has ended, so wait for it before reading the
    // results and before worker is destroyed.
    worker.wait();
    const QList<qint64> times = worker.stageTimes();
    const char* names[] = {"records", "face", "place", "month", "featured"};
    qint64 total = 0;
    std::printf("N=%d\n", n);
    for (int i = 0; i < times.size() && i < 5; ++i) {
        total += times.at(i);
        // Stage times are in milliseconds: 4000 ms for n = 1000 prints 4.000 s and 250.0 photos/s.
        // A stage of 0 ms prints a rate of 0.0 rather than dividing by zero.
        std::printf("  %-9s %8.3f s  %10.1f photos/s\n", names[i], times.at(i) / 1000.0,
                    times.at(i) > 0 ? n * 1000.0 / times.at(i) : 0.0);
    }
    const double rate = total > 0 ? n * 1000.0 / total : 0.0;
    std::printf("  %-9s %8.3f s  %10.1f photos/s  (%d people, %d places, %d months, %d featured)\n", "all",
                total / 1000.0, rate, worker.faceGroups().size(), worker.addrGroups().size(),
                worker.dateGroups().size(), worker.featGroups().isEmpty() ? 0 : worker.featGroups().first()->items.size());
    return rate;
}

} // namespace

int main(int argc, char** argv)
{
    // The avatars go to a scratch configuration, never the user's.
    QTemporaryDir scratch;
    // Set before the application object and the libraries start, so that whatever looks up the
    // configuration folder later finds the scratch one.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    if (qEnvironmentVariableIsEmpty("BREVANTA_SOURCE_DIR"))
        qputenv("BREVANTA_SOURCE_DIR", BREVANTA_SOURCE_DIR);
    QCoreApplication app(argc, argv);
    // The face library reads ./models and ./config.json of the working folder.
    if (chdir(BREVANTA_SOURCE_DIR) != 0 || access("models/dlib_face_recognition_resnet_model_v1.dat", R_OK) != 0) {
        std::fprintf(stderr, "bench_autosort: no models in %s/models; run scripts/provision-models.sh\n",
                     BREVANTA_SOURCE_DIR);
        return 1;
    }
    geotest::LoopbackHttpServer server;
    if (!server.start())
        return 1;
    // Tells the cities apart by latitude alone, which works because makeLibrary() uses just 45.x
    // and 48.85.
    server.setHandler([](const geotest::LoopbackHttpServer::Request& request) {
        const bool lyon = geotest::locationOf(request).startsWith("45.");
        return geotest::LoopbackHttpServer::Reply::json(geotest::cityJson(lyon ? "Lyon" : "Paris"));
    });
    geotest::clearServiceSettings();
    geotest::useServer(server);

    CFaceDetectThread::setPacing(false);
    CGlobalValue* global = CGlobalValue::instance();
    global->setFace(true);
    global->setAddr(true);
    global->setDate(true);
    global->setFeat(true);

    QStringList faces;
    for (const char* name : {"grace_hopper_300.jpg", "faceapi_sample1_face.jpg", "faceapi_sample3_face.jpg",
                             "faceapi_sample4_face.jpg", "faceapi_sample5_face.jpg", "faceapi_sample6_face.jpg"})
        faces += facefixtures::variants(facefixtures::fixture(QString::fromLatin1(name)), scratch.path());
    const double small = runOnce(100, faces, scratch.path());
    const double large = runOnce(1000, faces, scratch.path());
    server.stop();
    // A ratio near 1 means time grows in step with the number of photos; 0.5 means each photo
    // costs twice as much at N=1000.
    std::printf("autosort: N=1000, %.1f photos/s, %.2f x the rate at N=100\n", large, small > 0 ? large / small : 0.0);
    return 0;
}
