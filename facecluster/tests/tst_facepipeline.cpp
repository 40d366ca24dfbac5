// The clustering pipeline with a scripted detector, aligner and describer:
// detection geometry, group photos, face order, batches, failures inside
// worker threads, the graph and its clusters, avatars and closed people.

#include "BlasThreads.h"
#include "ClusterConfig.h"
#include "DetectionGeometry.h"
#include "FaceClusterer.h"
#include "HogFaceDetector.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <atomic>
#include <mutex>
#include <new>
#include <set>

using namespace facecluster;

namespace {

// A scripted photo is a 64x64 picture whose column block i (16 pixels wide)
// carries, in its blue channel, the person id of face i; the green channel of
// pixel (0, 0) holds the number of faces. Red 200 makes the detector throw.
struct Photo
{
    // Ids are stored as uchar, so they must lie between 0 and 255. Only the first four get a
    // column block, while the green count takes the whole size, so a script lists at most four
    // faces.
    std::vector<int> persons;
    // Puts 200 into the red channel of the corner pixel, which ScriptedDetector answers with
    // std::bad_alloc.
    bool throwing = false;
};

// Turns the script into a real file, so that a test also goes through reading and decoding. {1, 2,
// 1} paints columns 0 to 15 with 1, 16 to 31 with 2 and 32 to 47 with 1, and leaves the rest
// black.
std::string writePhoto(const QString &dir, const QString &name, const Photo &photo)
{
    cv::Mat image(64, 64, CV_8UC3, cv::Scalar(0, 0, 0));
    for (size_t i = 0; i < photo.persons.size() && i < 4; ++i)
        image(cv::Rect(int(i) * 16, 0, 16, 64)).setTo(cv::Scalar(photo.persons[i], 0, 0));
    // Written after the blocks, because filling block 0 would set the count and the throw mark
    // back to 0. Blue repeats the first person's id, so block 0 stays uniform.
    image.at<cv::Vec3b>(0, 0) = cv::Vec3b(uchar(photo.persons.empty() ? 0 : photo.persons[0]),
                                          uchar(photo.persons.size()), photo.throwing ? 200 : 0);
    // PNG is lossless, so ids, count and throw mark are read back exactly; a lossy format could
    // shift them.
    const std::string path = QFile::encodeName(dir + "/" + name + ".png").toStdString();
    cv::imwrite(path, image);
    return path;
}

// Shared by a detector and its clones, which may run in several worker threads at once.
struct DetectorLog
{
    std::mutex mutex;
    // Sizes of the pictures as the detector got them, that is after any downscaling. Guarded by
    // the mutex.
    std::vector<cv::Size> sizes;
    std::atomic<int> calls{0};
};

// Reads its answer out of the picture itself, so a clone needs no state beyond the shared log and
// gives the same faces in whichever thread it runs.
class ScriptedDetector : public FaceDetector
{
public:
    explicit ScriptedDetector(DetectorLog &log) : log(log) {}
    std::vector<RawFace> detect(const cv::Mat &bgr) override
    {
        // Counted before the throw below, so a photo that fails still shows up as a call.
        ++log.calls;
        {
            const std::lock_guard<std::mutex> lock(log.mutex);
            log.sizes.push_back(bgr.size());
        }
        const cv::Vec3b corner = bgr.at<cv::Vec3b>(0, 0);
        if (corner[2] == 200)
            throw std::bad_alloc();
        std::vector<RawFace> faces;
        // A raw face is confidence, left, top, width, height. Face 1 starts at x = 18 and is 12
        // wide, so its centre x = 24 falls into block 1 (columns 16 to 31), where the aligner
        // finds its id.
        for (int i = 0; i < corner[1]; ++i)
            faces.push_back({100, i * 16 + 2, 20, 12, 12});
        return faces;
    }
    // The clone writes to the same log, so the tests see the calls of all workers added up.
    std::unique_ptr<FaceDetector> clone() const override { return std::make_unique<ScriptedDetector>(log); }

private:
    DetectorLog &log;
};

// A detector that cannot be copied: every worker's turn fails at its start.
class UncopyableDetector : public FaceDetector
{
public:
    std::vector<RawFace> detect(const cv::Mat &) override { return {}; }
    std::unique_ptr<FaceDetector> clone() const override { throw std::runtime_error("no copy"); }
};

// The chip takes the person id at the centre of the search rectangle.
class ScriptedAligner : public FaceAligner
{
public:
    // The rectangle is left, top, right, bottom. The whole chip gets one colour, so its pixel (0,
    // 0) is enough to tell the person later.
    bool chip(const cv::Mat &bgr, const FaceBox &rect, FaceChip &out) const override
    {
        const int x = std::clamp((rect[0] + rect[2]) / 2, 0, bgr.cols - 1);
        // The lower bound is 1, not 0, so the corner pixel with the face count is never sampled.
        const int y = std::clamp((rect[1] + rect[3]) / 2, 1, bgr.rows - 1);
        out.set_size(150, 150);
        out = dlib::rgb_pixel(bgr.at<cv::Vec3b>(y, x)[0], 0, 0);
        return true;
    }
};

struct DescriberLog
{
    std::mutex mutex;
    // In the order in which the batches took the lock. With several threads that order is not
    // fixed, so those tests compare multisets.
    std::vector<size_t> batchSizes;
    // Read without the lock, so it is set only before a run starts. Chip values are 0 to 255, so
    // -1 matches nobody.
    int throwOnPerson = -1;
};

// The descriptor is the person id times 10 in its first element, so one
// person's faces are 0 apart and two persons at least 10.
class ScriptedDescriber : public FaceDescriber
{
public:
    explicit ScriptedDescriber(DescriberLog &log) : log(log) {}
    // The batch size is logged before a chip can throw, so a failing batch is logged too. The
    // throw discards the descriptors already made for the batch, so the batch fails as a whole.
    std::vector<FaceDescriptor> describe(const std::vector<FaceChip> &chips) override
    {
        {
            const std::lock_guard<std::mutex> lock(log.mutex);
            log.batchSizes.push_back(chips.size());
        }
        std::vector<FaceDescriptor> out;
        for (const FaceChip &chip : chips) {
            if (int(chip(0, 0).red) == log.throwOnPerson)
                throw std::bad_alloc();
            FaceDescriptor d = dlib::zeros_matrix<float>(128, 1);
            d(0) = float(chip(0, 0).red) * 10.0f;
            out.push_back(d);
        }
        return out;
    }
    std::unique_ptr<FaceDescriber> clone() const override { return std::make_unique<ScriptedDescriber>(log); }

private:
    DescriberLog &log;
};

// Makes the same kind of uniform chip as ScriptedAligner, for tests that start at the describer
// and need no photo.
FaceChip chipOf(int value)
{
    FaceChip chip(150, 150);
    chip = dlib::rgb_pixel(uchar(value), 0, 0);
    return chip;
}

} // namespace

// Each test scripts photos or chips, runs a part of FaceClusterer on the doubles and compares the
// result and the logs. All tests write into the one temporary folder, so photo names differ from
// test to test.
class TestFacePipeline : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The logs stand before the doubles that refer to them: members are built in this order and
    // destroyed in reverse, so no double outlives its log.
    DetectorLog detectorLog;
    DescriberLog describerLog;
    ScriptedDetector detector{detectorLog};
    ScriptedAligner aligner;
    ScriptedDescriber describer{describerLog};
    // Owns the records until the test object goes. The unique_ptr keeps each record at its address
    // when the vector grows, which the raw pointers held by the tests rely on.
    std::vector<std::unique_ptr<picsInfo>> records;

    // Points at members of this object, so the result must not be used beyond its life.
    FacePipeline pipeline() const { return {&detector, &aligner, &describer}; }

    // Creates the folder beforehand, for runs that do not ask for it through createAvatarDir. The
    // path ends in a slash, like the other avatar paths here.
    std::string avatarFolder(const QString &name)
    {
        const QString path = dir.path() + "/" + name + "/";
        QDir().mkpath(path);
        return QFile::encodeName(path).toStdString();
    }

    // The returned pointer stays owned by records; callers only borrow it, and compare it to tell
    // photos apart.
    picsInfo *record(const QString &name, const Photo &photo)
    {
        records.push_back(std::make_unique<picsInfo>());
        records.back()->path = writePhoto(dir.path(), name, photo);
        return records.back().get();
    }

private slots:
    // Qt Test calls this before every test function and every data row. Without it, counts such as
    // "7 calls" would include earlier tests, and a scripted failure would carry over into the next
    // one.
    void init()
    {
        detectorLog.sizes.clear();
        detectorLog.calls = 0;
        describerLog.batchSizes.clear();
        describerLog.throwOnPerson = -1;
    }

    void downscalesTheLongerSideTo500_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("detected");
        QTest::addColumn<double>("scale");
        QTest::newRow("wide") << QSize(1000, 400) << QSize(500, 200) << 2.0;
        QTest::newRow("tall") << QSize(400, 1000) << QSize(200, 500) << 2.0;
        // The scale is longer side / 500: 1250 / 500 = 2.5, and the width becomes 300 / 2.5 = 120.
        QTest::newRow("tall, odd") << QSize(300, 1250) << QSize(120, 500) << 2.5;
        // Exactly 500 is still within the limit. Smaller pictures are not enlarged either, so
        // their scale stays 1.
        QTest::newRow("square 500") << QSize(500, 500) << QSize(500, 500) << 1.0;
        QTest::newRow("small") << QSize(300, 200) << QSize(300, 200) << 1.0;
        QTest::newRow("square over") << QSize(800, 800) << QSize(500, 500) << 1.6;
    }

    void downscalesTheLongerSideTo500()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, detected);
        QFETCH(double, scale);
        const cv::Mat image(picture.height(), picture.width(), CV_8UC3, cv::Scalar(1, 2, 3));
        double got = 0;
        const cv::Mat small = DetectionGeometry::downscale(image, got);
        QCOMPARE(QSize(small.cols, small.rows), detected);
        QCOMPARE(got, scale);
    }

    // The lowest confidence kept is 95. Corner and size are scaled and truncated separately: at
    // scale 1.5, left 3 gives 4 and width 3 gives 4, so the right edge is 4 + 4 = 8, whereas
    // scaling the edge itself, 6 * 1.5, would give 9.
    void scalesBoxesBackAndDropsWeakFaces()
    {
        const std::vector<RawFace> faces = {{100, 10, 20, 30, 40}, {94, 1, 1, 5, 5}, {95, 3, 3, 7, 7}};
        const auto boxes = DetectionGeometry::keepAndScale(faces, 2.0);
        QCOMPARE(boxes.size(), size_t(2));
        QCOMPARE(boxes[0], (FaceBox{20, 40, 80, 120}));
        QCOMPARE(boxes[1], (FaceBox{6, 6, 20, 20}));
        // Truncation towards zero.
        QCOMPARE(DetectionGeometry::keepAndScale({{99, 3, 3, 3, 3}}, 1.5).at(0), (FaceBox{4, 4, 8, 8}));
    }

    void detectsOnTheDownscaledPicture()
    {
        // The count fills an 8x8 patch, not one pixel, so the corner still reads 1 after the
        // picture is halved.
        cv::Mat wide(400, 1000, CV_8UC3, cv::Scalar(0, 0, 0));
        wide(cv::Rect(0, 0, 8, 8)).setTo(cv::Scalar(0, 1, 0)); // one face at (2, 20) 12x12 of the small picture
        const auto boxes = DetectionGeometry::detect(detector, wide);
        QCOMPARE(detectorLog.sizes.back(), cv::Size(500, 200));
        // The small picture's box runs from (2, 20) to (14, 32); times the scale of 2 that is (4,
        // 40) to (28, 64).
        QCOMPARE(boxes.at(0), (FaceBox{4, 40, 28, 64}));
    }

    // The box is 60 wide and 80 high, and the result is a square of their mean, 70. Its horizontal
    // centre stays at 130, while the vertical centre moves down from 90 to 100.
    void landmarkRectStandsOnTheBottomEdge()
    {
        QCOMPARE(DetectionGeometry::landmarkRect({100, 50, 160, 130}), (FaceBox{95, 65, 165, 135}));
    }

    void hogScoreMapsOntoTheConfidenceScale_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<int>("confidence");
        QTest::newRow("dlib's threshold keeps") << 0.0 << 95;
        // Must come out as 94 and not be rounded back to 95, because keepAndScale keeps 95 and
        // drops 94. So the sign of the score decides whether a face stays.
        QTest::newRow("just below drops") << -0.01 << 94;
        // 0.3 above the threshold adds 3 points to 95; the next two rows would leave the range 0
        // to 100 and are held at its ends.
        QTest::newRow("strong") << 0.3 << 98;
        QTest::newRow("capped") << 4.0 << 100;
        QTest::newRow("floored") << -20.0 << 0;
    }

    void hogScoreMapsOntoTheConfidenceScale()
    {
        QFETCH(double, score);
        QFETCH(int, confidence);
        QCOMPARE(HogFaceDetector::confidenceOf(score), confidence);
    }

    void hogFindsNothingInAnEmptyPicture()
    {
        // The real detector, not the scripted one. An empty matrix has to give an empty list
        // rather than an exception.
        HogFaceDetector hog;
        QVERIFY(hog.detect(cv::Mat()).empty());
        QVERIFY(hog.detect(cv::Mat(200, 200, CV_8UC3, cv::Scalar(90, 90, 90))).empty());
    }

    // The chips come back in detector order, and the flag depends on how many faces there are, not
    // on who they show.
    void groupPhotosHaveTwoOrMoreFaces()
    {
        auto one = FaceClusterer::extractPhoto(writePhoto(dir.path(), "one", {{1}}), detector, aligner,
                                               ExtractionMode::Current);
        auto two = FaceClusterer::extractPhoto(writePhoto(dir.path(), "two", {{1, 2}}), detector, aligner,
                                               ExtractionMode::Current);
        QCOMPARE(one.chips.size(), size_t(1));
        QVERIFY(!one.groupPhoto);
        QCOMPARE(two.chips.size(), size_t(2));
        QVERIFY(two.groupPhoto);
        QCOMPARE(int(two.chips[1](0, 0).red), 2); // detector order
    }

    void aFileThatIsNotAPictureGivesNoFaces()
    {
        const QString path = dir.path() + "/not-a-picture.jpg";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is text, not a JPEG");
        file.close();
        const auto faces = FaceClusterer::extractPhoto(QFile::encodeName(path).toStdString(), detector, aligner,
                                                       ExtractionMode::Current);
        QVERIFY(faces.chips.empty());
        const auto missing = FaceClusterer::extractPhoto("/nonexistent/x.jpg", detector, aligner, ExtractionMode::Older);
        QVERIFY(missing.chips.empty());
        // Both files fail at reading, before detection, so the detector is not called even once.
        QCOMPARE(detectorLog.calls.load(), 0);
    }

    void anEmptyListStartsNothing()
    {
        FaceRunState state;
        ClusterRunOptions options;
        // A usable threshold, so the empty result comes from the empty list and not from a missing
        // configuration.
        options.faceSimilarity = 0.5;
        options.avatarDir = (dir.path() + "/empty/").toStdString();
        const auto result = FaceClusterer::run({}, pipeline(), options, state);
        QVERIFY(result.clusters.empty());
        QVERIFY(result.groupPhotos.empty());
        QCOMPARE(detectorLog.calls.load(), 0);
        QVERIFY(describerLog.batchSizes.empty());
    }

    void facesAreListedInPhotoOrder_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("five threads") << 5;
        QTest::newRow("one per core") << 0;
    }

    // The order of the faces must not depend on which worker finishes first, so each thread count
    // has to give the same list.
    void facesAreListedInPhotoOrder()
    {
        QFETCH(int, threads);
        // Seven photos: more than one wave of five.
        std::vector<picsInfo *> photos;
        for (int i = 0; i < 7; ++i)
            photos.push_back(record(QString("order%1").arg(i), {i == 3 ? std::vector<int>{4, 5} : std::vector<int>{i + 1}}));
        FaceRunState state;
        QVERIFY(FaceClusterer::extractAll(photos, pipeline(), ExtractionMode::Current, unsigned(threads), state));
        QCOMPARE(detectorLog.calls.load(), 7);
        QCOMPARE(state.faceChips.size(), size_t(8));
        // Photo 3 shows persons 4 and 5, and photo 4 shows person 5 again, hence the double 5.
        // Faces 3 and 4 both belong to photo 3.
        const std::vector<int> expected = {1, 2, 3, 4, 5, 5, 6, 7};
        for (size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(int(state.faceChips[i](0, 0).red), expected[i]);
        // facePics runs parallel to faceChips: entry f is the photo that face f came from.
        QCOMPARE(state.facePics[3], photos[3]);
        QCOMPARE(state.facePics[4], photos[3]);
        QCOMPARE(state.groupPhotos, std::vector<picsInfo *>{photos[3]});
    }

    void aThrowingDetectorLosesOnlyItsPhoto()
    {
        std::vector<picsInfo *> photos = {record("ok1", {{1}}), record("boom", {{2}, true}), record("ok2", {{3}})};
        FaceRunState state;
        // False reports that a photo was lost, but the state is still filled with the faces of the
        // others, and they close up without a gap.
        QVERIFY(!FaceClusterer::extractAll(photos, pipeline(), ExtractionMode::Current, 3, state));
        QCOMPARE(state.faceChips.size(), size_t(2));
        QCOMPARE(state.facePics, (std::vector<picsInfo *>{photos[0], photos[2]}));
    }

    // Every way out of a worker's turn marks its photo done, also one that
    // fails on a photo without a record: the run ends instead of waiting for
    // ever, and nothing is listed.
    void failingTurnsStillEndTheRun_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("1 thread") << 1;
        QTest::newRow("4 threads") << 4;
    }

    void failingTurnsStillEndTheRun()
    {
        QFETCH(int, threads);
        UncopyableDetector uncopyable;
        const FacePipeline broken{&uncopyable, &aligner, &describer};
        // The null entries stand between real ones, so both kinds of failing turn are mixed, and
        // six entries mean more turns than the one or four workers.
        std::vector<picsInfo *> photos = {record("t1", {{1}}), nullptr, record("t2", {{2}}), nullptr,
                                          record("t3", {{3}}), record("t4", {{4}})};
        FaceRunState state;
        std::vector<FaceDescriptor> descriptors;
        std::vector<bool> valid;
        QVERIFY(!FaceClusterer::extractAndDescribe(photos, broken, ExtractionMode::Current, unsigned(threads), state,
                                                   descriptors, valid));
        QVERIFY(state.faceChips.empty());
        QVERIFY(descriptors.empty());
    }

    // The run asks OpenBLAS for one thread while its workers describe faces
    // and gives the host's own count back afterwards.
    void blasThreadCountIsRestored()
    {
        // A count of 0 means that OpenBLAS cannot be reached, so there is nothing to restore.
        if (blasThreadCount() == 0)
            QSKIP("OpenBLAS is not the BLAS of this process");
        const int before = blasThreadCount();
        // 3 differs from the single thread used during a run, so a count that was not given back
        // would show.
        QVERIFY(setBlasThreadCount(3));
        {
            const ScopedSingleThreadedBlas single;
            QCOMPARE(blasThreadCount(), 1);
        }
        QCOMPARE(blasThreadCount(), 3);
        std::vector<picsInfo *> photos = {record("b1", {{1, 2}}), record("b2", {{3}})};
        FaceRunState state;
        std::vector<FaceDescriptor> descriptors;
        std::vector<bool> valid;
        QVERIFY(FaceClusterer::extractAndDescribe(photos, pipeline(), ExtractionMode::Current, 2, state, descriptors,
                                                  valid));
        QCOMPARE(descriptors.size(), size_t(3));
        QCOMPARE(blasThreadCount(), 3);
        std::vector<bool> described;
        // describeAll is also called on its own, so it has to restore the count just as the
        // combined run does.
        FaceClusterer::describeAll(state.faceChips, describer, true, 2, described);
        QCOMPARE(blasThreadCount(), 3);
        // The count belongs to the whole process, so the value found at the start is put back for
        // the tests that follow.
        setBlasThreadCount(before);
    }

    void descriptorsComeInBatchesOfFive()
    {
        // Twelve faces: batches of 5, 5 and 2; descriptor 10 belongs to chip 10.
        std::vector<FaceChip> chips;
        for (int i = 0; i < 12; ++i)
            chips.push_back(chipOf(i + 1));
        std::vector<bool> valid;
        const auto descriptors = FaceClusterer::describeAll(chips, describer, true, 3, valid);
        // Three threads may log their batches in any order, so only the sizes are compared.
        std::multiset<size_t> sizes(describerLog.batchSizes.begin(), describerLog.batchSizes.end());
        QCOMPARE(sizes, (std::multiset<size_t>{2, 5, 5}));
        QCOMPARE(descriptors.size(), size_t(12));
        for (int i = 0; i < 12; ++i) {
            QVERIFY(valid[size_t(i)]);
            // Chip i carries id i + 1, so descriptor 10, the first of the last batch, must be 110.
            // A batch stored at the wrong offset would show here.
            QCOMPARE(descriptors[size_t(i)](0), float(i + 1) * 10.0f);
        }
    }

    void theRunDescribesTwelveFacesInBatchesOfFive_data()
    {
        QTest::addColumn<int>("threads");
        QTest::newRow("one thread") << 1;
        QTest::newRow("three threads") << 3;
        QTest::newRow("one per core") << 0;
    }

    void theRunDescribesTwelveFacesInBatchesOfFive()
    {
        QFETCH(int, threads);
        // Twelve photos of twelve people: batches of 5, 5 and 2 in face
        // order; cluster c is face c's person, so descriptor 10 is chip 10's.
        std::vector<picsInfo *> photos;
        for (int i = 0; i < 12; ++i)
            photos.push_back(record(QString("twelve%1").arg(i), {{i + 1}}));
        FaceRunState state;
        ClusterRunOptions options;
        // Different people are at least 10 apart, far above 0.5, so each photo ends up in a
        // cluster of its own.
        options.faceSimilarity = 0.5;
        options.avatarDir = avatarFolder("twelve");
        options.threads = unsigned(threads);
        const auto result = FaceClusterer::run(photos, pipeline(), options, state);
        std::multiset<size_t> sizes(describerLog.batchSizes.begin(), describerLog.batchSizes.end());
        QCOMPARE(sizes, (std::multiset<size_t>{2, 5, 5}));
        QCOMPARE(result.clusters.size(), size_t(12));
        for (int c = 0; c < 12; ++c)
            QCOMPARE(result.clusters.at(c), std::vector<picsInfo *>{photos[size_t(c)]});
        QVERIFY(result.complete);
    }

    // The lost faces make the result incomplete, but the remaining ones are still clustered.
    void aFailingBatchInTheRunLosesOnlyItsFaces()
    {
        std::vector<picsInfo *> photos;
        for (int i = 0; i < 12; ++i)
            photos.push_back(record(QString("failing%1").arg(i), {{i + 1}}));
        describerLog.throwOnPerson = 8; // the second batch: faces 5 to 9
        FaceRunState state;
        ClusterRunOptions options;
        options.faceSimilarity = 0.5;
        options.avatarDir = avatarFolder("failing");
        const auto result = FaceClusterer::run(photos, pipeline(), options, state);
        QVERIFY(!result.complete);
        QCOMPARE(result.clusters.size(), size_t(7));
        // Faces 0 to 4, 10 and 11 are left. Cluster numbers have no gaps, so clusters 0 to 4 are
        // photos 0 to 4 and cluster 5 is photo 10.
        QCOMPARE(result.clusters.at(5), std::vector<picsInfo *>{photos[10]});
    }

    void theOlderPathDescribesAllFacesInOnePass()
    {
        std::vector<FaceChip> chips(7, chipOf(3));
        std::vector<bool> valid;
        // With batching off, all seven chips go to the describer in a single call.
        FaceClusterer::describeAll(chips, describer, false, 0, valid);
        QCOMPARE(describerLog.batchSizes, std::vector<size_t>{7});
    }

    void aFailingBatchLosesOnlyItsFaces()
    {
        std::vector<FaceChip> chips;
        for (int i = 0; i < 12; ++i)
            chips.push_back(chipOf(i + 1));
        describerLog.throwOnPerson = 8; // chip 7, in the second batch
        std::vector<bool> valid;
        const auto descriptors = FaceClusterer::describeAll(chips, describer, true, 2, valid);
        // One bad chip costs its whole batch, chips 5 to 9; the batches around it stay valid.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(bool(valid[size_t(i)]), i < 5 || i >= 10);
        long count = 0;
        const auto labels = FaceClusterer::clusterLabels(descriptors, valid, 0.5, count);
        QCOMPARE(count, 7L);
        // Labels keep one entry per face, and -1 marks a face that is in no cluster.
        QCOMPARE(labels[7], -1L);
    }

    void linksFacesCloserThanTheThreshold_data()
    {
        QTest::addColumn<double>("similarity");
        QTest::addColumn<long>("clusters");
        // A threshold of 0 gives no clusters at all, not one for each face.
        QTest::newRow("no configuration") << 0.0 << 0L;
        // 5 lies between the distances 0 and 10: the first two faces are linked and the third
        // stays alone. 50 links all three.
        QTest::newRow("between") << 5.0 << 2L;
        QTest::newRow("wide") << 50.0 << 1L;
    }

    void linksFacesCloserThanTheThreshold()
    {
        // Two faces 0 apart and a third 10 away.
        std::vector<FaceDescriptor> descriptors(3, FaceDescriptor(dlib::zeros_matrix<float>(128, 1)));
        descriptors[2](0) = 10.0f;
        QFETCH(double, similarity);
        QFETCH(long, clusters);
        // Starts at a value no row expects, so a call that leaves it unset fails the comparison.
        long count = -1;
        const auto labels = FaceClusterer::clusterLabels(descriptors, {true, true, true}, similarity, count);
        QCOMPARE(count, clusters);
        if (clusters == 2) {
            QCOMPARE(labels[0], labels[1]);
            QVERIFY(labels[0] != labels[2]);
        }
    }

    // The photos hold 1 + 1 + 1 + 3 + 2 = 8 faces of persons 1, 2 and 9. Clusters are numbered by
    // the first face of each person, so person 9, seen last, gets cluster 2.
    void clustersWriteAvatarsAndListPhotosOnce()
    {
        // Person 1: photos a, b and the group photo g (twice in it); person 2: c and g.
        picsInfo *a = record("a", {{1}});
        picsInfo *b = record("b", {{1}});
        picsInfo *c = record("c", {{2}});
        picsInfo *g = record("g", {{1, 2, 1}});
        picsInfo *h = record("h", {{2, 9}});
        const QString avatars = dir.path() + "/avatars/";
        QVERIFY(QDir().mkpath(avatars));
        FaceRunState state;
        ClusterRunOptions options;
        options.faceSimilarity = 0.5;
        options.avatarDir = avatars.toStdString();
        const auto result = FaceClusterer::run({a, b, c, g, h}, pipeline(), options, state);

        QCOMPARE(result.clusters.size(), size_t(3));
        // The photos of a cluster come ordered by address, which need not be the order of
        // creation, so the expected lists are sorted the same way.
        const auto sorted = [](std::vector<picsInfo *> v) {
            std::sort(v.begin(), v.end());
            return v;
        };
        // The first face (photo a) opens cluster 0.
        QCOMPARE(result.clusters.at(0), sorted({a, b, g}));
        QCOMPARE(result.clusters.at(1), sorted({c, g, h}));
        QCOMPARE(result.clusters.at(2), std::vector<picsInfo *>{h});
        // Group photos, unlike the photos of a cluster, keep the order of the input.
        QCOMPARE(result.groupPhotos, (std::vector<picsInfo *>{g, h}));
        for (const char *name : {"0.jpg", "1.jpg", "2.jpg"}) {
            const QImage avatar(avatars + name);
            QCOMPARE(avatar.size(), QSize(20, 20));
        }
        // Person 1 is in one group photo (g, counted once), person 2 in two.
        QCOMPARE(result.closedPeople.size(), size_t(1));
        QCOMPARE(result.closedPeople[0], sorted({c, g, h}));
        QCOMPARE(state.faceChips.size(), size_t(8));

        // Person 2 is in only two group photos, so a minimum of 3 leaves nobody.
        options.closedPeopleMin = 3;
        QVERIFY(FaceClusterer::run({a, b, c, g, h}, pipeline(), options, state).closedPeople.empty());
    }

    // Both photos show the same person, so a threshold would group them. The folder exists, so a
    // missing avatar cannot be put down to a failed write.
    void noThresholdMeansNoClustersAndNoAvatars()
    {
        const QString avatars = dir.path() + "/none/";
        QVERIFY(QDir().mkpath(avatars));
        FaceRunState state;
        ClusterRunOptions options;
        options.avatarDir = avatars.toStdString();
        const auto result = FaceClusterer::run({record("n1", {{1}}), record("n2", {{1}})}, pipeline(), options, state);
        QVERIFY(result.clusters.empty());
        QVERIFY(QDir(avatars).entryList(QDir::Files).isEmpty());
    }

    void theOlderPathCreatesTheAvatarFolder()
    {
        // Not created here: the run has to do it because createAvatarDir is set.
        const QString avatars = dir.path() + "/created/";
        FaceRunState state;
        ClusterRunOptions options;
        options.mode = ExtractionMode::Older;
        options.faceSimilarity = 0.5;
        options.avatarDir = avatars.toStdString();
        options.createAvatarDir = true;
        options.batchedDescriptors = false;
        const auto result = FaceClusterer::run({record("o1", {{1}})}, pipeline(), options, state);
        QCOMPARE(result.clusters.size(), size_t(1));
        QVERIFY(QFileInfo::exists(avatars + "0.jpg"));
    }

    // Losing an avatar does not cost the cluster, which is still returned.
    void avatarWritesIntoAMissingFolderAreIgnored()
    {
        FaceRunState state;
        ClusterRunOptions options;
        options.faceSimilarity = 0.5;
        options.avatarDir = (dir.path() + "/missing/deeper/").toStdString();
        const auto result = FaceClusterer::run({record("m1", {{1}})}, pipeline(), options, state);
        QCOMPARE(result.clusters.size(), size_t(1));
    }

    void readsTheFirstLineOfTheConfiguration_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<double>("similarity");
        QTest::addColumn<int>("closed");
        QTest::newRow("one line") << QByteArray(R"({"faceAlgorithm": {"face_similarity": 0.5, "closed_people_num": 3}})")
                                  << 0.5 << 3;
        // Only the first line is parsed. Here it is an unfinished object, so both values stay 0
        // although the file as a whole is valid JSON.
        QTest::newRow("several lines")
            << QByteArray("{\"faceAlgorithm\": {\n\"face_similarity\": 0.5,\n\"closed_people_num\": 3}}\n") << 0.0 << 0;
        QTest::newRow("empty first line") << QByteArray("\n{\"faceAlgorithm\": {\"face_similarity\": 0.5}}") << 0.0 << 0;
        QTest::newRow("not JSON") << QByteArray("face_similarity=0.5") << 0.0 << 0;
        // The members are read independently: a missing one is 0 and the other keeps its value.
        QTest::newRow("member missing") << QByteArray(R"({"faceAlgorithm": {"face_similarity": 0.4}})") << 0.4 << 0;
        QTest::newRow("wrong type") << QByteArray(R"({"faceAlgorithm": {"face_similarity": "high"}})") << 0.0 << 0;
        QTest::newRow("not an object") << QByteArray(R"([1, 2])") << 0.0 << 0;
    }

    void readsTheFirstLineOfTheConfiguration()
    {
        QFETCH(QByteArray, content);
        QFETCH(double, similarity);
        QFETCH(int, closed);
        const QString path = dir.path() + "/config.json";
        QFile file(path);
        // Every row rewrites the same file, so the previous content has to be cut off.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closing flushes the buffered text, which read() could otherwise miss.
        file.close();
        const ClusterConfig config = ClusterConfig::read(path.toStdString());
        QCOMPARE(config.faceSimilarity, similarity);
        QCOMPARE(config.closedPeopleNum, closed);
    }

    // ./config.json first; the installed one only when there is no local
    // file; with neither, the zeros (no faces are grouped).
    void configurationLookup_data()
    {
        QTest::addColumn<QByteArray>("local");     // "-": no file
        QTest::addColumn<QByteArray>("installed"); // "-": no file
        QTest::addColumn<double>("similarity");
        const QByteArray good = R"({"faceAlgorithm": {"face_similarity": 0.4, "closed_people_num": 2}})";
        const QByteArray other = R"({"faceAlgorithm": {"face_similarity": 0.7, "closed_people_num": 2}})";
        QTest::newRow("local wins") << good << other << 0.4;
        QTest::newRow("installed when no local") << QByteArray("-") << other << 0.7;
        // A local file that exists ends the search even when it cannot be parsed, so the result is
        // 0.0 and not the installed 0.7.
        QTest::newRow("a broken local is not passed over") << QByteArray("not json") << other << 0.0;
        QTest::newRow("neither") << QByteArray("-") << QByteArray("-") << 0.0;
    }

    void configurationLookup()
    {
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, installed);
        QFETCH(double, similarity);
        // A new folder for each row, so a "-" row cannot find a file left by an earlier one.
        QTemporaryDir folder;
        // Returns the path even when no file is written, so readFirst gets a name that does not
        // exist. The QFile is closed at the end of its block, before the configuration is read.
        const auto place = [&folder](const QString &name, const QByteArray &content) {
            const QString path = folder.path() + "/" + name;
            if (content != "-") {
                QFile file(path);
                file.open(QIODevice::WriteOnly);
                file.write(content);
            }
            return path.toStdString();
        };
        const ClusterConfig config = ClusterConfig::readFirst(place("local.json", local), place("installed.json", installed));
        QCOMPARE(config.faceSimilarity, similarity);
    }

    // A missing file is not an error. It reads as threshold 0, with which no clusters are formed.
    void aMissingConfigurationReadsAsZero()
    {
        const ClusterConfig config = ClusterConfig::read((dir.path() + "/nothing.json").toStdString());
        QCOMPARE(config.faceSimilarity, 0.0);
        QCOMPARE(config.closedPeopleNum, 0);
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included after it.
BREVANTA_TEST_GUILESS_MAIN(TestFacePipeline)
#include "tst_facepipeline.moc"
