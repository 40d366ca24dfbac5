// The converted descriptor model and the landmark model on real faces: the
// same person (mirrored, re-lit, cropped) lies closer than the configured
// threshold, different people farther than dlib's 0.6. Damaged model files
// give a reason instead of a crash.

#include "FaceClusterer.h"
#include "FaceFixtures.h"
#include "FaceModels.h"
#include "HogFaceDetector.h"
#include "NetFaceDescriber.h"
#include "ShapeFaceAligner.h"
#include "TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace facecluster;
using namespace facefixtures;

namespace {

// Other tests pick entries by index, for example people[3] for the row named sample4, so new names
// belong at the end.
const QStringList people = {"grace_hopper_300.jpg", "faceapi_sample1_face.jpg", "faceapi_sample3_face.jpg",
                            "faceapi_sample4_face.jpg", "faceapi_sample5_face.jpg", "faceapi_sample6_face.jpg"};

std::string local(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// The threshold shipped in facecluster/config.json.
const double shippedThreshold = 0.53;

} // namespace

class TestFaceModels : public QObject
{
    Q_OBJECT

    std::shared_ptr<const LoadedModels> models;
    QTemporaryDir dir;

    // Returns the descriptor only when exactly one face is found. No face or several give an empty
    // descriptor, which callers recognize by a size other than 128.
    FaceDescriptor describeOnly(const QString &path)
    {
        HogFaceDetector detector;
        const auto faces = FaceClusterer::extractPhoto(local(path), detector, *models->aligner, ExtractionMode::Current);
        if (faces.chips.size() != 1)
            return FaceDescriptor();
        std::vector<bool> valid;
        return FaceClusterer::describeAll(faces.chips, *models->describer, true, 1, valid).at(0);
    }

private slots:
    // A skip or failure here keeps Qt Test from running the other slots, so they can dereference
    // models without checking it.
    void initTestCase()
    {
        if (modelsDir().isEmpty())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        std::string error;
        models = FaceModels::loadFrom(local(landmarksModel()), local(descriptorModel()), error);
        QVERIFY2(models, error.c_str());
    }

    void samePersonLiesBelowTheThreshold_data()
    {
        QTest::addColumn<QString>("photo");
        QTest::newRow("grace") << people[0];
        QTest::newRow("sample1") << people[1];
        QTest::newRow("sample4") << people[3];
    }

    void samePersonLiesBelowTheThreshold()
    {
        QFETCH(QString, photo);
        const QStringList paths = variants(fixture(photo), dir.path());
        std::vector<FaceDescriptor> d;
        for (const QString &path : paths) {
            d.push_back(describeOnly(path));
            // Checked before any distance is computed, because dlib subtracts only vectors of the
            // same size.
            QVERIFY2(d.back().size() == 128, qPrintable("no single face in " + path));
        }
        // Starting b at a + 1 visits each pair once and never compares a descriptor with itself:
        // four variants give six pairs.
        for (size_t a = 0; a < d.size(); ++a)
            for (size_t b = a + 1; b < d.size(); ++b) {
                // The length of the difference is the Euclidean distance between the two
                // descriptors; smaller means more alike.
                const double distance = dlib::length(d[a] - d[b]);
                QVERIFY2(distance < shippedThreshold, qPrintable(QString("%1 vs %2: %3").arg(paths[int(a)], paths[int(b)]).arg(distance)));
            }
    }

    void differentPeopleLieAbove06()
    {
        std::vector<FaceDescriptor> d;
        for (const QString &photo : people) {
            d.push_back(describeOnly(fixture(photo)));
            QVERIFY2(d.back().size() == 128, qPrintable("no single face in " + photo));
        }
        // Six people give 15 pairs. The bound of 0.6 lies 0.07 above the shipped threshold, so
        // passing also shows that 0.53 keeps these people apart.
        for (size_t a = 0; a < d.size(); ++a)
            for (size_t b = a + 1; b < d.size(); ++b) {
                const double distance = dlib::length(d[a] - d[b]);
                QVERIFY2(distance > 0.6, qPrintable(QString("%1 vs %2: %3").arg(people[int(a)], people[int(b)]).arg(distance)));
            }
    }

    void aLandscapeHasNoFaces()
    {
        HogFaceDetector detector;
        const auto faces = FaceClusterer::extractPhoto(local(fixture("landscape_320.jpg")), detector, *models->aligner,
                                                       ExtractionMode::Current);
        // Holds at the extraction step already, so no descriptor is computed for such a picture.
        QVERIFY(faces.chips.empty());
    }

    void aMissingModelFileGivesAReason()
    {
        std::string error;
        // Only the landmark path is wrong; the descriptor path is valid, so the reason has to name
        // none.dat.
        const auto loaded = FaceModels::loadFrom(local(dir.path() + "/none.dat"), local(descriptorModel()), error);
        QVERIFY(!loaded);
        QVERIFY(error.find("none.dat") != std::string::npos);
    }

    void damagedModelFilesGiveAReason_data()
    {
        // The flag chooses which loader gets the damaged file; each loader is called directly,
        // without the other model.
        QTest::addColumn<bool>("damageLandmarks");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("landmarks: empty") << true << QByteArray();
        QTest::newRow("landmarks: text") << true << QByteArray("not a model");
        QTest::newRow("descriptor: empty") << false << QByteArray();
        // The explicit length is needed because the content starts with a zero byte, where a plain
        // C string would end.
        QTest::newRow("descriptor: truncated") << false << QByteArray("\x00\x01\x02\x03", 4);
    }

    void damagedModelFilesGiveAReason()
    {
        QFETCH(bool, damageLandmarks);
        QFETCH(QByteArray, content);
        const QString bad = dir.path() + "/bad.dat";
        QFile file(bad);
        // All rows use the same file name, so Truncate removes the previous row's content. The
        // file is closed before loading so that the bytes are on disk.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        std::string error;
        // The two loaders return different pointer types; converting both to bool gives the
        // conditional one common type.
        const bool loaded = damageLandmarks ? bool(ShapeFaceAligner::load(local(bad), error))
                                            : bool(NetFaceDescriber::load(local(bad), error));
        QVERIFY(!loaded);
        // A null result alone is not enough: the loader must also have filled in a reason.
        QVERIFY(!error.empty());
    }
};

BREVANTA_TEST_GUILESS_MAIN(TestFaceModels)
#include "tst_facemodels.moc"
