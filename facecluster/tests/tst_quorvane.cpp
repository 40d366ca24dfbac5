// Quorvane: the same class under its GPU name, its exported marker, and the C
// entry point that the program reaches through dlopen.

#include "FaceClusteringApi.h"
#include "FaceFixtures.h"
#include "TestMain.h"
#include "alPhotoClusteringGPU.h"

#include <QFile>

#include <tuple>

#include <dlfcn.h>

using namespace facefixtures;

// Uses the class in two ways, linked directly as a C++ type and through the function table of a
// library loaded at run time.
class TestQuorvane : public QObject
{
    Q_OBJECT

private slots:
    void exportsEveryOperation()
    {
        // A fixed count, so adding or removing an exported operation means changing it here too.
        QCOMPARE(exportedOperations<alPhotoClusteringGPU>(), std::size_t(8));
    }

    void exportsTheClassUnderItsOwnName()
    {
        // Written before the object is built, because the threshold is expected to be there right
        // after construction.
        writeConfig(R"({"faceAlgorithm": {"face_similarity": 0.53, "closed_people_num": 3}})");
        alPhotoClusteringGPU clustering;
        QCOMPARE(clustering.faceSimilarity, 0.53);
        QCOMPARE(NvOptimusEnablementCuda, 1);
        const std::string landscape = QFile::encodeName(fixture("landscape_320.jpg")).toStdString();
        QVERIFY(clustering.faceDetection(landscape).empty());
        QVERIFY(clustering.faceDetection_v2(landscape).empty());
        alPhotoClusteringGPU copy(clustering);
        // The copy is both the object and the argument; an empty list must leave empty results.
        copy.photoClusteringByFace_v2(copy, {});
        QVERIFY(copy.getclassifyResults().empty());
        QVERIFY(copy.getGroupPhoto().empty());
        // The older clustering on a picture without faces.
        linkModelsHere();
        picsInfo photo;
        photo.path = landscape;
        copy.avatarDir = "./older-avatars/";
        copy.photoClusteringByFace(copy, {&photo});
        QVERIFY(copy.getclassifyResults().empty());
        QVERIFY(copy.getGroupPhoto().empty());
        QVERIFY(copy.getClosedPeople().empty());
    }

    void isReachableThroughDlopen()
    {
        const QByteArray path = qgetenv("QUORVANE_LIBRARY");
        // RTLD_NOW resolves the library's undefined functions at loading, so a missing one fails
        // here and not at a later call.
        void *library = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(library, dlerror());
        auto getter = reinterpret_cast<FaceClusteringApiGetter>(dlsym(library, "Quorvane_faceClusteringApi"));
        QVERIFY(getter);
        const FaceClusteringApi *api = getter();
        // The version is compared before the function pointers of the table are used.
        QCOMPARE(api->version, FACE_CLUSTERING_API_VERSION);
        QCOMPARE(QByteArray(api->className), QByteArray("alPhotoClusteringGPU"));
        FaceClustering *object = api->create();
        QVERIFY(object);
        std::vector<std::vector<int>> boxes;
        api->detect(object, QFile::encodeName(fixture("grace_hopper_300.jpg")).constData(), &boxes);
        QCOMPARE(boxes.size(), size_t(1));
        // The object goes back through the table and before dlclose, since its code is in the
        // library.
        api->destroy(object);
        dlclose(library);
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestQuorvane)
#include "tst_quorvane.moc"
