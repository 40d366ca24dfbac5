// Dravolin's exported class: configuration, copies, missing models, one real
// clustering of two people with avatars, group photos and closed people, and
// the older entry points.

#include "FaceClusteringApi.h"
#include "FaceFixtures.h"
#include "TestMain.h"
#include "alPhotoClusteringCPU.h"

#include <QDir>
#include <QFile>

#include <tuple>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <thread>

using namespace facefixtures;

namespace {

// Kept on a single line because the constructor parses only the first line of config.json.
const QByteArray shippedConfig = R"({"faceAlgorithm": {"face_similarity": 0.53, "closed_people_num": 3}})";

// Owns the photo records that the clusterings refer to by raw pointer. Each record is allocated
// separately, so its address stays the same when the vector grows, and tests can identify a photo
// by comparing pointers.
struct Records
{
    std::vector<std::unique_ptr<picsInfo>> owned;
    picsInfo *add(const QString &path)
    {
        owned.push_back(std::make_unique<picsInfo>());
        owned.back()->path = QFile::encodeName(path).toStdString();
        return owned.back().get();
    }
};

bool contains(const std::vector<picsInfo *> &list, const picsInfo *p)
{
    return std::find(list.begin(), list.end(), p) != list.end();
}

} // namespace

class TestDravolin : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // A member rather than a local, so the records outlive every clustering object the tests
    // create.
    Records records;

    // Creates the folder up front because photoClusteringByFace_v2 runs with createAvatarDir off.
    // The path ends in a slash so that a file name can be appended directly.
    QString avatarFolder(const QString &name)
    {
        const QString path = dir.path() + "/" + name + "/";
        QDir().mkpath(path);
        return path;
    }

private slots:
    // The helper names each member function, so a missing export already breaks the link; the
    // count at run time confirms that all eight are in the table.
    void exportsEveryOperation()
    {
        QCOMPARE(exportedOperations<alPhotoClusteringCPU>(), std::size_t(8));
    }

    void constructionReadsTheFirstLineOfConfigJson()
    {
        writeConfig(R"({"faceAlgorithm": {"face_similarity": 0.5, "closed_people_num": 3}})");
        alPhotoClusteringCPU one;
        QCOMPARE(one.faceSimilarity, 0.5);
        QCOMPARE(one.closedPeopleNum, 3);
        QCOMPARE(one.avatarDir, std::string("./avatar/"));

        // The same values spread over several lines: the first line alone is incomplete JSON, so
        // both settings end up 0 instead of 0.5 and 3.
        writeConfig("{\"faceAlgorithm\": {\n  \"face_similarity\": 0.5,\n  \"closed_people_num\": 3\n}}\n");
        alPhotoClusteringCPU spread;
        QCOMPARE(spread.faceSimilarity, 0.0);
        QCOMPARE(spread.closedPeopleNum, 0);

        // Without the file, construction still succeeds and the similarity stays 0.0.
        QVERIFY(QFile::remove("config.json"));
        alPhotoClusteringCPU none;
        QCOMPARE(none.faceSimilarity, 0.0);
    }

    void aCopyCarriesEverything()
    {
        alPhotoClusteringCPU original;
        original.avatarDir = "/somewhere/";
        original.faceSimilarity = 0.7;
        original.closedPeopleNum = 4;
        picsInfo photo;
        // The address of a local is enough here because nothing is clustered; the copy must hold
        // this same pointer, not a record of its own.
        original.classifyResults[0] = {&photo};
        original.groupPhoto = {&photo};
        original.closedPeople = {{&photo}};
        alPhotoClusteringCPU copy(original);
        QCOMPARE(copy.avatarDir, std::string("/somewhere/"));
        QCOMPARE(copy.faceSimilarity, 0.7);
        QCOMPARE(copy.closedPeopleNum, 4);
        QCOMPARE(copy.getclassifyResults().at(0).at(0), &photo);
        QCOMPARE(copy.getGroupPhoto().at(0), &photo);
        QCOMPARE(copy.getClosedPeople().at(0).at(0), &photo);
        alPhotoClusteringCPU assigned;
        assigned = original;
        // Self-assignment must leave the string as it was.
        assigned = assigned;
        QCOMPARE(assigned.avatarDir, std::string("/somewhere/"));
    }

    void withoutModelsTheResultsAreEmpty()
    {
        // The current folder has no models/ yet.
        writeConfig(shippedConfig);
        // Qt Test runs the slots in declaration order, and later ones create the models link in
        // this folder. This test therefore has to stay above them.
        alPhotoClusteringCPU clustering;
        clustering.avatarDir = avatarFolder("nomodels").toStdString();
        picsInfo *photo = records.add(fixture("grace_hopper_300.jpg"));
        clustering.photoClusteringByFace_v2(clustering, {photo});
        QVERIFY(clustering.getclassifyResults().empty());
        // The older entry point reaches the same model check, so both calls return with cleared
        // lists.
        clustering.photoClusteringByFace(clustering, {photo});
        QVERIFY(clustering.getclassifyResults().empty());
    }

    void olderDetectionFindsNoFaceInALandscape()
    {
        alPhotoClusteringCPU clustering;
        const std::string landscape = QFile::encodeName(fixture("landscape_320.jpg")).toStdString();
        QVERIFY(clustering.faceDetection(landscape).empty());
        QVERIFY(clustering.faceDetection_v2(landscape).empty());
        // An unreadable path gives an empty Mat and then no boxes; the caller sees no exception.
        QVERIFY(clustering.faceDetection("/nonexistent/picture.jpg").empty());
    }

    void detectionReturnsBoxesOfTheFace()
    {
        alPhotoClusteringCPU clustering;
        const std::string grace = QFile::encodeName(fixture("grace_hopper_300.jpg")).toStdString();
        std::vector<int *> boxes = clustering.faceDetection(grace);
        QCOMPARE(boxes.size(), size_t(1));
        // Copied out before the rows are freed, because a failing QVERIFY returns from the
        // function and would skip a later delete.
        const int left = boxes[0][0], top = boxes[0][1], width = boxes[0][2], height = boxes[0][3];
        for (int *box : boxes)
            delete[] box;
        // The limits leave room for detector differences but require a box of more than 80 pixels
        // a side that lies inside the 300-pixel picture.
        QVERIFY(left > 30 && top > 20 && width > 80 && height > 80 && left + width < 300 && top + height < 300);
        const auto v2 = clustering.faceDetection_v2(grace);
        QCOMPARE(v2.size(), size_t(1));
        QCOMPARE(v2[0].size(), size_t(4));
        // Here the third and fourth values are compared with the first two as opposite corners,
        // whereas faceDetection returns a width and height.
        QVERIFY(v2[0][0] < v2[0][2] && v2[0][1] < v2[0][3]);
    }

    void twoPeopleGiveTwoClustersWithAvatars()
    {
        // The link stays in the current folder, so the tests after this one find the models as
        // well.
        if (!linkModelsHere())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        writeConfig(shippedConfig);
        const QStringList grace = variants(fixture("grace_hopper_300.jpg"), dir.path());
        const QStringList other = variants(fixture("faceapi_sample1_face.jpg"), dir.path());
        std::vector<picsInfo *> gracePhotos, otherPhotos;
        for (const QString &path : grace)
            gracePhotos.push_back(records.add(path));
        for (const QString &path : other)
            otherPhotos.push_back(records.add(path));
        std::vector<picsInfo *> photos = gracePhotos;
        photos.insert(photos.end(), otherPhotos.begin(), otherPhotos.end());
        picsInfo *group1 = records.add(groupPhoto(fixture("grace_hopper_300.jpg"), fixture("faceapi_sample1_face.jpg"),
                                                  dir.path() + "/group1.jpg", false));
        picsInfo *group2 = records.add(groupPhoto(fixture("grace_hopper_300.jpg"), fixture("faceapi_sample1_face.jpg"),
                                                  dir.path() + "/group2.jpg", true));
        picsInfo *landscape = records.add(fixture("landscape_320.jpg"));
        // Named like a picture but holding text: it cannot be decoded, and must add no face
        // without ending the run.
        QFile text(dir.path() + "/notes.jpg");
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        picsInfo *notAPicture = records.add(text.fileName());
        // Twelve photos in all: four variants of each person, two group pictures, a landscape and
        // the text file. The first group picture sits at index 2, so the input is not neatly
        // sorted by person.
        photos.insert(photos.begin() + 2, group1);
        photos.push_back(group2);
        photos.push_back(landscape);
        photos.push_back(notAPicture);

        alPhotoClusteringCPU clustering;
        const QString avatars = avatarFolder("avatar");
        clustering.avatarDir = avatars.toStdString();
        clustering.photoClusteringByFace_v2(clustering, photos);

        const auto results = clustering.getclassifyResults();
        QCOMPARE(results.size(), size_t(2));
        // Which person gets which number is left open: the cluster holding the first photo is
        // taken as mine, and 1 minus its number is the other. at throws if the numbers are not 0
        // and 1.
        const int graceCluster = contains(results.at(0), gracePhotos[0]) ? 0 : 1;
        const auto &mine = results.at(graceCluster);
        const auto &theirs = results.at(1 - graceCluster);
        // Four variants plus the two group pictures; the landscape and the text file belong to
        // neither cluster.
        QCOMPARE(mine.size(), size_t(6));
        QCOMPARE(theirs.size(), size_t(6));
        for (int i = 0; i < 4; ++i) {
            QVERIFY2(contains(mine, gracePhotos[size_t(i)]), qPrintable(grace[i]));
            QVERIFY2(contains(theirs, otherPhotos[size_t(i)]), qPrintable(other[i]));
        }
        // A picture with both faces has to be listed under both people.
        for (const auto *group : {group1, group2}) {
            QVERIFY(contains(mine, group));
            QVERIFY(contains(theirs, group));
        }
        // Compares pointers, so the photos of a cluster are expected in address order, not in
        // input order.
        QVERIFY(std::is_sorted(mine.begin(), mine.end()));
        // Group photos, by contrast, are expected in input order: group1 at index 2 comes before
        // group2 near the end.
        QCOMPARE(clustering.getGroupPhoto(), (std::vector<picsInfo *>{group1, group2}));
        // One 20x20 avatar per cluster, named after the cluster number; with two clusters there
        // must be no 2.jpg.
        for (const char *name : {"0.jpg", "1.jpg"})
            QCOMPARE(QImage(avatars + name).size(), QSize(20, 20));
        QVERIFY(!QFileInfo::exists(avatars + "2.jpg"));
        // Each person is in two group photos.
        QCOMPARE(clustering.getClosedPeople().size(), size_t(2));

        // A second call replaces the clusters and adds to the closed people.
        clustering.photoClusteringByFace_v2(clustering, photos);
        QCOMPARE(clustering.getclassifyResults().size(), size_t(2));
        QCOMPARE(clustering.getGroupPhoto().size(), size_t(2));
        // Two entries from each run: closedPeople is extended, while the other two lists are
        // replaced.
        QCOMPARE(clustering.getClosedPeople().size(), size_t(4));
    }

    void theOlderClusteringCreatesItsAvatarFolder()
    {
        if (!linkModelsHere())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        writeConfig(shippedConfig); // closed_people_num 3
        std::vector<picsInfo *> photos = {
            records.add(fixture("grace_hopper_300.jpg")), records.add(fixture("faceapi_sample4_face.jpg")),
            records.add(groupPhoto(fixture("grace_hopper_300.jpg"), fixture("faceapi_sample4_face.jpg"),
                                   dir.path() + "/old1.jpg", false)),
            records.add(groupPhoto(fixture("grace_hopper_300.jpg"), fixture("faceapi_sample4_face.jpg"),
                                   dir.path() + "/old2.jpg", true))};
        alPhotoClusteringCPU clustering;
        const QString avatars = dir.path() + "/new-avatars/";
        // Makes sure the folder is really absent, so that the avatars found below prove the older
        // run created it.
        QVERIFY(!QFileInfo::exists(avatars));
        clustering.avatarDir = avatars.toStdString();
        clustering.photoClusteringByFace(clustering, photos);
        QCOMPARE(clustering.getclassifyResults().size(), size_t(2));
        QVERIFY(QFileInfo::exists(avatars + "0.jpg"));
        QVERIFY(QFileInfo::exists(avatars + "1.jpg"));
        QCOMPARE(clustering.getGroupPhoto().size(), size_t(2));
        // Two group photos each, fewer than closed_people_num 3.
        QVERIFY(clustering.getClosedPeople().empty());
    }

    // Cancelling from another thread ends the run with no people; the next
    // run is not affected.
    void cancellingEndsTheClusteringWithoutPeople()
    {
        if (!linkModelsHere())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        writeConfig(shippedConfig);
        const FaceClusteringApi *api = Dravolin_faceClusteringApi();
        QVERIFY(api->cancel);
        FaceClustering *object = api->create();
        QVERIFY(object);
        // The temporary byte array lives until the end of this statement, which is enough because
        // apiSetAvatarDir stores the text in a std::string.
        api->setAvatarDir(object, avatarFolder("cancel").toLocal8Bit().constData());
        const QStringList grace = variants(fixture("grace_hopper_300.jpg"), dir.path());
        const QStringList other = variants(fixture("faceapi_sample1_face.jpg"), dir.path());
        std::vector<picsInfo *> many;
        // 40 rounds of 8 paths give 320 photos, which makes the run long enough for the cancel to
        // arrive before it ends. Every repetition gets its own record.
        for (int round = 0; round < 40; ++round)
            for (const QString &path : grace + other)
                many.push_back(records.add(path));
        // The cancel may land before the run has started or in the middle of it. The thread uses
        // many and object by reference, so it is joined before either is touched again.
        std::thread run([&]() { api->cluster(object, &many); });
        api->cancel(object);
        run.join();
        // The leftover entry 7 shows that results replaces the map instead of merging into it.
        std::map<int, std::vector<picsInfo *>> results = {{7, {}}};
        api->results(object, &results);
        QVERIFY(results.empty());

        // The same object is used again: clusterInto reset the flag when the cancelled run
        // returned, so these eight photos must form the usual two clusters.
        std::vector<picsInfo *> few;
        for (const QString &path : grace + other)
            few.push_back(records.add(path));
        api->cluster(object, &few);
        api->results(object, &results);
        QCOMPARE(results.size(), size_t(2));
        api->destroy(object);
    }

    void theCEntryPointDrivesTheSameClass()
    {
        const FaceClusteringApi *api = Dravolin_faceClusteringApi();
        QVERIFY(api);
        QCOMPARE(api->version, FACE_CLUSTERING_API_VERSION);
        QCOMPARE(QByteArray(api->className), QByteArray("alPhotoClusteringCPU"));
        FaceClustering *object = api->create();
        QVERIFY(object);
        api->setAvatarDir(object, avatarFolder("api").toLocal8Bit().constData());
        // A picture without faces gives the same empty result with or without models, so this test
        // needs no skip.
        std::vector<picsInfo *> photos = {records.add(fixture("landscape_320.jpg"))};
        api->cluster(object, &photos);
        std::map<int, std::vector<picsInfo *>> results = {{7, {}}};
        api->results(object, &results);
        QVERIFY(results.empty());
        // The stale row must be gone afterwards, since apiDetect clears the list before it
        // detects.
        std::vector<std::vector<int>> boxes = {{1}};
        api->detect(object, QFile::encodeName(fixture("landscape_320.jpg")).constData(), &boxes);
        QVERIFY(boxes.empty());
        api->destroy(object);
    }
};

// Q_OBJECT is used inside a .cpp file, so the moc file has to be included after the class
// definition.
BREVANTA_TEST_GUILESS_MAIN(TestDravolin)
#include "tst_dravolin.moc"
