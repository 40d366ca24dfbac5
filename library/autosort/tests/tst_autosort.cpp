// Auto Sort end to end: the real face clustering, place grouping (against a
// loopback geocoding service) and featured-photo libraries on small photos,
// the classification nodes rebuilt from the results, failures, and stopping.

#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceProcess.h"
#include "base/CGlobalValue.h"
#include "FaceClusteringApi.h"
#include "FaceFixtures.h"
#include "GeoTestSupport.h"
#include "hub/CModelManager.h"
#include "hub/CNaviTreeItem.h"
#include "hub/CNaviTreeModel.h"
#include "hub/CPreviewDataModel.h"
#include "records/SClassifyGroup.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "records/SNaviNodeData.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

using namespace facefixtures;

namespace {

// Latitude comes first here, while the coordinate array of a picsInfo holds longitude first.
struct Position
{
    double latitude;
    double longitude;
};
const Position kLyon{45.76, 4.83};
const Position kParis{48.85, 2.35};
// Photos placed here are expected under "other".
const Position kNowhere{0, 0};

// A face clustering build whose clustering call throws.
FaceClustering* fakeCreate()
{
    // Only the address matters: being non-null, it passes the check in faceStage(), and
    // fakeDestroy() frees nothing.
    static int object;
    return reinterpret_cast<FaceClustering*>(&object);
}
void fakeDestroy(FaceClustering*) {}
void fakeAvatarDir(FaceClustering*, const char*) {}
void throwingCluster(FaceClustering*, const std::vector<picsInfo*>*)
{
    throw std::runtime_error("scripted failure");
}
void noResults(FaceClustering*, std::map<int, std::vector<picsInfo*>>*) {}
void noBoxes(FaceClustering*, const char*, std::vector<std::vector<int>>*) {}
void noCancel(FaceClustering*) {}
// Filled by position, so the entries must follow the field order of FaceClusteringApi.
const FaceClusteringApi kThrowingApi{FACE_CLUSTERING_API_VERSION, "alPhotoClusteringCPU", fakeCreate, fakeDestroy,
                                     fakeAvatarDir, throwingCluster, noResults, noBoxes, noCancel};

// For comparing groups whose photo order is not part of the check.
std::set<SImageModelData*> asSet(const QList<SImageModelData*>& list)
{
    return {list.begin(), list.end()};
}

} // namespace

// The cases share one loopback server, started once, and the global stage switches, which each
// case that calls classify() sets for itself. Photos made by photo() live as long as the test
// object, so they outlast each hub and its worker.
class TestAutoSort : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Items point into these infos, and m_items is declared later, so it is destroyed first.
    // Holding each object by pointer keeps its address when the vectors grow.
    std::vector<std::unique_ptr<SImageInfo>> m_infos;
    std::vector<std::unique_ptr<SImageModelData>> m_items;
    geotest::LoopbackHttpServer m_server;

    // Builds a photo record by hand, with no import. The import time gives the month "2019-05"
    // only if the photo has neither a capture date nor a file with a usable time.
    SImageModelData* photo(const QString& path, const QString& date, Position where)
    {
        auto basic = std::make_unique<SBasicInfo>();
        basic->path = path;
        basic->name = QFileInfo(path).fileName();
        basic->time = QStringLiteral("2019-05-01 10:00:00");
        auto exif = std::make_unique<SExifInfo>();
        exif->date = date;
        exif->latitude = where.latitude;
        exif->longitude = where.longitude;
        m_infos.push_back(std::make_unique<SImageInfo>(std::move(basic), std::move(exif)));
        m_items.push_back(std::make_unique<SImageModelData>());
        m_items.back()->info = m_infos.back().get();
        return m_items.back().get();
    }

    // Writes the photos straight into the data of the "All" node and then loads that node, so that
    // it is the one shown when classify() is called.
    static void showAll(CModelManager& hub, const QList<SImageModelData*>& photos)
    {
        hub.naviModel()->itemFromPath(QStringLiteral("All"))->getData()->images = photos;
        hub.loadViewData(hub.naviModel()->indexFromPath(QStringLiteral("All")));
    }

    // An unknown path gives an empty list, so a wrong tree shows up as a failed comparison and not
    // as a null access.
    static QList<SImageModelData*> photosOf(const CModelManager& hub, const QString& path)
    {
        const CNaviTreeItem* node = hub.naviModel()->itemFromPath(path);
        return node && node->getData() ? node->getData()->images : QList<SImageModelData*>{};
    }

    // An unknown path and a node without children both give an empty list.
    static QStringList childNames(const CModelManager& hub, const QString& path)
    {
        QStringList names;
        const CNaviTreeItem* node = hub.naviModel()->itemFromPath(path);
        for (int row = 0; node && row < node->childCount(); ++row)
            names << node->child(row)->getData()->name;
        return names;
    }

    // The spy exists before the run starts, so the signal cannot be missed. wait() also runs the
    // event loop, which the worker's queued finished signal needs; the result is false if nothing
    // comes within two minutes.
    static bool runAutoSort(CModelManager& hub)
    {
        QSignalSpy finished(hub.faceProcessor(), &CFaceProcess::classifyFinished);
        hub.classify(true);
        return finished.wait(120000);
    }

    // The switches sit in a process-wide object, so one left on would carry over into the next
    // case. Setting the four together rules that out.
    static void switches(bool face, bool addr, bool date, bool feat)
    {
        CGlobalValue* global = CGlobalValue::instance();
        global->setFace(face);
        global->setAddr(addr);
        global->setDate(date);
        global->setFeat(feat);
    }

    // Makes a landscape large enough to pass the featured test; the small fixture itself is used
    // in failuresEndWithEmptyGroups(), where nothing may be featured.
    QString enlargedLandscape()
    {
        const cv::Mat small = cv::imread(QFile::encodeName(fixture("landscape_320.jpg")).toStdString());
        cv::Mat big;
        // The empty size makes OpenCV use the factors: 320 pixels times 3.2 gives 1024.
        cv::resize(small, big, cv::Size(), 3.2, 3.2, cv::INTER_CUBIC);
        const QString path = m_dir.filePath(QStringLiteral("landscape_big.jpg"));
        cv::imwrite(QFile::encodeName(path).toStdString(), big);
        return path;
    }

    // Three photos of each of two people, in two cities and nowhere, over
    // three months, and one large landscape, the only featured photo.
    struct Sample
    {
        QList<SImageModelData*> grace;
        QList<SImageModelData*> other;
        SImageModelData* landscape = nullptr;
        // The order counts: the month nodes are later compared as lists, and their photos come in
        // this sequence.
        QList<SImageModelData*> all() const { return grace + other + QList<SImageModelData*>{landscape}; }
    };

    // The photos are dealt so that no grouping equals another. Lyon has two photos of one person
    // and one of the other, and December 2020 has one of each, so a stage that returned another
    // stage's groups would be noticed.
    Sample samplePhotos()
    {
        const QStringList grace = variants(fixture("grace_hopper_300.jpg"), m_dir.path()).mid(0, 3);
        const QStringList other = variants(fixture("faceapi_sample1_face.jpg"), m_dir.path()).mid(0, 3);
        Sample sample;
        sample.grace << photo(grace.at(0), "2021-03-10", kLyon) << photo(grace.at(1), "2021-03-22", kLyon)
                     << photo(grace.at(2), "2020-12-01", kParis);
        sample.other << photo(other.at(0), "2022-07-04", kParis) << photo(other.at(1), "2021-03-02", kNowhere)
                     << photo(other.at(2), "2020-12-24", kLyon);
        sample.landscape = photo(enlargedLandscape(), "2022-07-05", kNowhere);
        return sample;
    }

    // A node and everything below it as a view reads them: one "path|count"
    // line per node, depth first.
    static QStringList outline(const CNaviTreeModel& model, const QModelIndex& index, const QString& prefix = {})
    {
        // The path grows on the way down, so the line of a month starts with "Date/2022/2022-07"
        // and equal names under different parents stay apart.
        const QString path = prefix + model.data(index, CNaviTreeModel::NodeNameRole).toString();
        QStringList lines{path + "|" + model.data(index, CNaviTreeModel::CountRole).toString()};
        for (int row = 0; row < model.rowCount(index); ++row)
            lines += outline(model, model.index(row, 0, index), path + "/");
        return lines;
    }

private slots:
    void initTestCase()
    {
        // With the four stages on, the pauses would add five times 800 ms, or 4 s, to each run.
        CFaceDetectThread::setPacing(false);
        QVERIFY(m_server.start());
        m_server.setHandler([](const geotest::LoopbackHttpServer::Request& request) {
            const QByteArray location = geotest::locationOf(request);
            // The latitude leads the location text: "45.76" is answered with Lyon and "48.85" with
            // Paris. Other positions get the reply without a city.
            const QByteArray city = location.startsWith("45.") ? "Lyon" : location.startsWith("48.") ? "Paris" : "";
            return city.isEmpty() ? geotest::LoopbackHttpServer::Reply::json(geotest::noCityJson())
                                  : geotest::LoopbackHttpServer::Reply::json(geotest::cityJson(city));
        });
        geotest::clearServiceSettings();
        // From here on the place stage talks to the loopback server and not to a public service.
        geotest::useServer(m_server);
    }

    // Qt Test calls this before each test function and each data row, so a view set by one case
    // does not reach the next.
    void init() { CGlobalValue::instance()->setCurrentView(QStringLiteral("View")); }

    void monthOrder()
    {
        QList<SClassifyGroup*> groups;
        // "2021-13" looks like a month but does not parse, so it must be sorted by text with "abc"
        // and "bad", behind the real months.
        for (const char* name : {"bad", "2020-12", "2021-03", "abc", "2022-01", "2021-13"})
            groups << new SClassifyGroup{QString::fromLatin1(name), {}};
        std::stable_sort(groups.begin(), groups.end(), &CFaceDetectThread::monthDescending);
        QStringList names;
        for (const SClassifyGroup* g : groups)
            names << g->name;
        // Freed before the comparison, because a failing QCOMPARE returns from the function at
        // once.
        qDeleteAll(groups);
        QCOMPARE(names, QStringList({"2022-01", "2021-03", "2020-12", "2021-13", "abc", "bad"}));
    }

    void realRunFillsFacePlaceDateAndSelection()
    {
        if (!linkModelsHere())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        writeConfig(R"({"faceAlgorithm": {"face_similarity": 0.53, "closed_people_num": 2}})");
        switches(true, true, true, true);
        const Sample sample = samplePhotos();
        const QList<SImageModelData*>& gracePhotos = sample.grace;
        const QList<SImageModelData*>& otherPhotos = sample.other;
        SImageModelData* landscape = sample.landscape;
        const QList<SImageModelData*> all = sample.all();

        CModelManager hub;
        showAll(hub, all);
        QVERIFY(runAutoSort(hub));

        // Faces: two people, each with the photos of one person and an avatar.
        QCOMPARE(childNames(hub, "Face"), QStringList({"Name 1", "Name 2"}));
        // A set of sets, because which person becomes "Name 1" is left open; only the split into
        // two groups is checked.
        const std::set<std::set<SImageModelData*>> people{asSet(photosOf(hub, "Face/Name 1")),
                                                          asSet(photosOf(hub, "Face/Name 2"))};
        QCOMPARE(people, (std::set<std::set<SImageModelData*>>{asSet(gracePhotos), asSet(otherPhotos)}));
        const CNaviTreeItem* first = hub.naviModel()->itemFromPath("Face/Name 1");
        // Names count from 1 but avatar files from 0, so "Name 1" goes with 0.jpg.
        QCOMPARE(first->getData()->image, QString("/avatar/0.jpg"));
        QCOMPARE(first->getData()->flags, QString("canDelete"));
        QVERIFY(QFileInfo::exists(hub.configPath() + "/avatar/0.jpg"));
        QVERIFY(QFileInfo::exists(hub.configPath() + "/avatar/1.jpg"));

        // Places: the cities and "other", and the photos learnt their place.
        QStringList places = childNames(hub, "Place");
        // Sorted because the order of the places is not checked. Capitals sort before small
        // letters, which puts "other" last.
        places.sort();
        QCOMPARE(places, QStringList({"Lyon", "Paris", "other"}));
        QCOMPARE(asSet(photosOf(hub, "Place/Lyon")), asSet({gracePhotos.at(0), gracePhotos.at(1), otherPhotos.at(2)}));
        QCOMPARE(asSet(photosOf(hub, "Place/Paris")), asSet({gracePhotos.at(2), otherPhotos.at(0)}));
        QCOMPARE(asSet(photosOf(hub, "Place/other")), asSet({otherPhotos.at(1), landscape}));
        // The worker carries only the place names, so this text shows that the hub has written it
        // into the photo while taking over the groups.
        QCOMPARE(gracePhotos.at(0)->info->exif->place, QString("Lyon"));
        QCOMPARE(landscape->info->exif->place, QString("other"));

        // Months, newest first, under their years.
        QCOMPARE(childNames(hub, "Date"), QStringList({"2022", "2021", "2020"}));
        // Compared as lists, since monthStage() adds the photos in source order.
        QCOMPARE(photosOf(hub, "Date/2022/2022-07"), (QList<SImageModelData*>{otherPhotos.at(0), landscape}));
        QCOMPARE(photosOf(hub, "Date/2021/2021-03"),
                 (QList<SImageModelData*>{gracePhotos.at(0), gracePhotos.at(1), otherPhotos.at(1)}));
        QCOMPARE(photosOf(hub, "Date/2020/2020-12"), (QList<SImageModelData*>{gracePhotos.at(2), otherPhotos.at(2)}));

        // Featured: only the large sharp landscape (the portraits are too small).
        QCOMPARE(photosOf(hub, "Selection"), (QList<SImageModelData*>{landscape}));
        QVERIFY(hub.faceProcessor()->worker()->dateGroups().isEmpty()); // taken over

        // A second run replaces the people and months, finds the featured photo
        // already in Selection, and the shown person node, now gone, gives way to "All".
        const QModelIndex allIndex = hub.naviModel()->indexFromPath("All");
        // runAutoSort() cannot be used here, because the node has to change between the start of
        // the run and the wait.
        QSignalSpy finished(hub.faceProcessor(), &CFaceProcess::classifyFinished);
        hub.classify(true);
        // The results are handed over by a queued signal, so the old person node is still in the
        // tree at this point.
        hub.loadViewData(hub.naviModel()->indexFromPath("Face/Name 2")); // the user looks on meanwhile
        QCOMPARE(hub.previewModel()->rowCount(), 3);
        QVERIFY(finished.wait(120000));
        QCOMPARE(childNames(hub, "Face"), QStringList({"Name 1", "Name 2"}));
        QCOMPARE(QModelIndex(hub.shownNode()), allIndex);
        QCOMPARE(photosOf(hub, "Selection"), (QList<SImageModelData*>{landscape}));
        QVERIFY(!CGlobalValue::instance()->isClassifying());
    }

    // Sorting the same photos again gives the same classification node, with
    // the same children and counts, each stage on its own.
    void secondRunGivesTheSameNode_data()
    {
        QTest::addColumn<QString>("node");
        // One row per node, so each stage is tested alone and a failure names the node.
        for (const char* node : {"Face", "Place", "Date", "Selection"})
            QTest::newRow(node) << QString::fromLatin1(node);
    }

    void secondRunGivesTheSameNode()
    {
        QFETCH(QString, node);
        // Only the face row needs the models; the other rows run without them.
        if (node == "Face") {
            if (!linkModelsHere())
                QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
            writeConfig(R"({"faceAlgorithm": {"face_similarity": 0.53, "closed_people_num": 2}})");
        }
        // Turns on just the stage that fills the node under test; "Selection" belongs to the
        // featured stage.
        switches(node == "Face", node == "Place", node == "Date", node == "Selection");
        CModelManager hub;
        const CNaviTreeModel& model = *hub.naviModel();
        // Watches the model's signals through both runs and reports a broken model rule as a test
        // failure.
        QAbstractItemModelTester tester(hub.naviModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        showAll(hub, samplePhotos().all());
        const QModelIndex index = model.indexFromPath(node);

        QVERIFY(runAutoSort(hub));
        const QStringList first = outline(model, index);
        // Two empty outlines would be equal as well, so the first run must have produced
        // something: children, or a count other than 0 for a node such as "Selection" that holds
        // its photos itself.
        QVERIFY2(first.size() > 1 || !first.first().endsWith("|0"), qPrintable(first.join(", ")));
        QVERIFY(runAutoSort(hub));
        QCOMPARE(outline(model, index), first);
    }

    void failuresEndWithEmptyGroups()
    {
        switches(true, false, true, true);
        const QString gone = m_dir.filePath("gone.jpg");
        QFile::copy(fixture("grace_hopper_300.jpg"), gone);
        QList<SImageModelData*> photos{photo(gone, "2021-03-10", kNowhere), photo(fixture("landscape_320.jpg"), "", kNowhere)};
        QVERIFY(QFile::remove(gone)); // vanished before Auto Sort

        CModelManager hub;
        showAll(hub, photos);
        hub.faceProcessor()->worker()->setFaceApi(&kThrowingApi);
        QVERIFY(runAutoSort(hub));
        // The exception is caught in faceStage() before a group is added, and the later stages run
        // all the same.
        QVERIFY(childNames(hub, "Face").isEmpty());
        // One file is gone, and the other is the landscape in its small size, so neither is
        // featured.
        QVERIFY(photosOf(hub, "Selection").isEmpty());
        QCOMPARE(childNames(hub, "Date").size(), 2); // 2021 and the landscape file's own month
        // The capture date alone gives this month; monthText() does not look at the file when a
        // date is there, so the removed photo is still grouped.
        QCOMPARE(photosOf(hub, "Date/2021/2021-03"), QList<SImageModelData*>{photos.at(0)});

        // The program goes on: a later run works.
        hub.faceProcessor()->worker()->setFaceApi(nullptr);
        // Only the month stage is on, so the real face clustering, in place again, is not called
        // and no models are needed.
        switches(false, false, true, false);
        QVERIFY(runAutoSort(hub));
        QCOMPARE(photosOf(hub, "Date/2021/2021-03"), QList<SImageModelData*>{photos.at(0)});
    }

    void emptyNodeStartsNothing()
    {
        switches(true, true, true, true);
        CModelManager hub;
        showAll(hub, {});
        QSignalSpy opened(CGlobalValue::instance(), &CGlobalValue::openWaitingDialog);
        hub.classify(false);
        // No waiting is needed: a run would have been started before classify() returned.
        QVERIFY(!hub.faceProcessor()->worker()->isRunning());
        QCOMPARE(opened.count(), 0);
        QVERIFY(!CGlobalValue::instance()->isClassifying());
    }

    // A run with nothing to do must still end properly: classifyFinished() arrives, the tree stays
    // without months, and the waiting dialog is closed once.
    void allSwitchesOffGivesNoGroups()
    {
        switches(false, false, false, false);
        CModelManager hub;
        showAll(hub, {photo(fixture("landscape_320.jpg"), "2021-03-01", kNowhere)});
        QSignalSpy closed(CGlobalValue::instance(), &CGlobalValue::closeWaitingDialog);
        QVERIFY(runAutoSort(hub));
        QVERIFY(childNames(hub, "Date").isEmpty());
        // The closing is asked for on the worker thread, so the event loop is kept going until the
        // signal has been counted.
        QTRY_COMPARE(closed.count(), 1);
    }

    // The first block stops a run through the hub and joins the worker; the second destroys the
    // hub while its worker is busy. The photos outlive both blocks.
    void stoppingAndClosingDuringARun()
    {
        switches(false, true, true, false);
        CFaceDetectThread::setPacing(true); // so the run is still going when asked to stop
        QList<SImageModelData*> photos;
        // These are 200 separate records of one file, so the list is long without needing more
        // fixtures.
        for (int i = 0; i < 200; ++i)
            photos << photo(fixture("landscape_320.jpg"), "2021-03-01", kNowhere);
        {
            CModelManager hub;
            showAll(hub, photos);
            hub.classify(true);
            // Without this check the test could pass on a run that had already ended before the
            // stop.
            QVERIFY(hub.faceProcessor()->worker()->isRunning());
            hub.stopClassify();
            QVERIFY(hub.faceProcessor()->worker()->wait(10000));
            // wait() blocks without running the event loop, so the queued finished signal is
            // delivered here.
            QCoreApplication::processEvents();
            QVERIFY(!CGlobalValue::instance()->isClassifying());
        }
        {
            auto hub = std::make_unique<CModelManager>();
            showAll(*hub, photos);
            hub->classify(false);
            QVERIFY(hub->faceProcessor()->worker()->isRunning());
            hub.reset(); // closing the program: the worker is stopped and joined
        }
        // Pacing is shared by the whole process, so it is turned off again for whatever runs next.
        CFaceDetectThread::setPacing(false);
        QCoreApplication::processEvents();
    }

    void cleanupTestCase() { m_server.stop(); }
};

// The test class has Q_OBJECT inside a .cpp file, so the moc output must be included after it, as
// done below.
BREVANTA_TEST_MAIN(TestAutoSort)
#include "tst_autosort.moc"
