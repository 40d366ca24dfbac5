// The face box model, the GPU test and the single-picture face detection.

#include "autosort/CFaceDetectThread.h"
#include "autosort/CFaceInfoModel.h"
#include "autosort/CFaceLibrary.h"
#include "autosort/CFaceProcess.h"
#include "FaceFixtures.h"
#include "records/SFaceRect.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace facefixtures;

// QtTest runs each private slot as a test; nvidiaTest runs once for every row its _data partner
// adds.
class TestFaceProcess : public QObject
{
    Q_OBJECT

    static bool writeText(const QString& path, const QByteArray& text)
    {
        // The file closes when the helper returns, so the buffered bytes reach the disk before the
        // code under test reads them. A failed open or a short write gives false.
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

private slots:
    void modelRolesAndRows()
    {
        // The model gets pointers to these boxes and its edits are checked on a itself, so both
        // are declared before the model and outlive it.
        SFaceRect a{1, 2, 3, 4, {}};
        SFaceRect b{5, 6, 7, 8, "Ada"};
        CFaceInfoModel model;
        // The tester listens to the model's signals and fails the test when rows, indexes or
        // begin/end calls do not agree.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.columnCount(), 5);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Two faces have to arrive as one insertion of two rows, not as one signal per face.
        model.setFaces({&a, &b});
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.rowCount(model.index(0)), 0); // a list: rows have no children
        QCOMPARE(model.columnCount(), 5);
        // Role numbers are spelled out on purpose: Qt::UserRole is 256, so x is 257, y 258, the
        // third box value 259 and the name 261. Shifting a role fails here.
        QCOMPARE(model.roleNames().value(257), QByteArray("x_role"));
        QCOMPARE(model.roleNames().value(261), QByteArray("name_role"));
        QCOMPARE(model.data(model.index(1), 259).toInt(), 7);
        QCOMPARE(model.data(model.index(1), 261).toString(), QString("Ada"));
        QVERIFY(!model.data(model.index(1), 300).isValid());
        QVERIFY(!model.data(model.index(2), 257).isValid());

        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The text "12" has to be converted to the number 12 before it is stored.
        QVERIFY(model.setData(model.index(0), "12", 258));
        QCOMPARE(a.y, 12);
        QVERIFY(model.setData(model.index(0), "Bo", 261));
        QCOMPARE(a.name, QString("Bo"));
        QVERIFY(model.setData(model.index(0), 99, 300)); // announced, nothing stored
        // Three signals: y, the name, and role 300, which matches no field.
        QCOMPARE(changed.count(), 3);
        QCOMPARE(a.x, 1);
        QVERIFY(!model.setData(model.index(-1), 1, 257));
        QVERIFY(!model.setData(model.index(2), 1, 257));

        model.setFaces({});
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 5);
    }

    // A match needs both values: vendor 0x10de with a class beginning 0x03 is found, while the
    // same vendor's audio function (0x0403) and another vendor's display are not.
    void nvidiaTest_data()
    {
        QTest::addColumn<QByteArray>("vendor");
        QTest::addColumn<QByteArray>("deviceClass");
        QTest::addColumn<bool>("found");
        QTest::newRow("nvidia display") << QByteArray("0x10de\n") << QByteArray("0x030000\n") << true;
        QTest::newRow("nvidia 3d controller") << QByteArray("0x10de\n") << QByteArray("0x030200\n") << true;
        QTest::newRow("nvidia audio") << QByteArray("0x10de\n") << QByteArray("0x040300\n") << false;
        QTest::newRow("intel display") << QByteArray("0x8086\n") << QByteArray("0x030000\n") << false;
        // An empty vendor makes the test write neither file, so the device directory exists but
        // has nothing to read.
        QTest::newRow("unreadable") << QByteArray() << QByteArray() << false;
    }

    void nvidiaTest()
    {
        QFETCH(QByteArray, vendor);
        QFETCH(QByteArray, deviceClass);
        QFETCH(bool, found);
        QTemporaryDir sysfs;
        // This device matches in no row, so a hit can come only from the second directory and the
        // search has to go on past the first.
        QVERIFY(QDir(sysfs.path()).mkpath("0000:00:02.0"));
        QVERIFY(writeText(sysfs.filePath("0000:00:02.0/vendor"), "0x8086\n"));
        QVERIFY(writeText(sysfs.filePath("0000:00:02.0/class"), "0x060000\n"));
        QVERIFY(QDir(sysfs.path()).mkpath("0000:01:00.0"));
        if (!vendor.isEmpty()) {
            QVERIFY(writeText(sysfs.filePath("0000:01:00.0/vendor"), vendor));
            QVERIFY(writeText(sysfs.filePath("0000:01:00.0/class"), deviceClass));
        }
        QCOMPARE(CFaceLibrary::hasNvidiaAdapter(QFile::encodeName(sysfs.path()).constData()), found);
        // A missing device directory counts as no adapter.
        QVERIFY(!CFaceLibrary::hasNvidiaAdapter("/nonexistent/devices"));
    }

    void withoutCudaTheCpuBuildIsUsed()
    {
        CFaceDetectThread worker;
        // Only one direction is asserted: with a CUDA build this test makes no claim about the
        // worker.
        if (!CFaceLibrary::gpuBuildHasCuda())
            QVERIFY(!worker.usesGpu());
    }

    void detectionFindsTheFaceAndLeavesAvatarsAlone()
    {
        if (!linkModelsHere())
            QSKIP("face models not provisioned: run scripts/provision-models.sh after the build");
        const QString avatars = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/avatar";
        QVERIFY(QDir().mkpath(avatars));
        QVERIFY(writeText(avatars + "/0.jpg", "the people's avatar"));

        CFaceProcess process;
        // The spy is attached before detect() starts the worker, so the signal cannot be missed.
        QSignalSpy finished(process.worker(), &CFaceDetectThread::faceDetectFinished);
        const QPixmap picture(fixture("grace_hopper_300.jpg"));
        QVERIFY(!picture.isNull());
        process.detect(picture);
        process.detect(QPixmap(fixture("landscape_320.jpg"))); // refused: the worker is busy
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 60000);
        // The model is polled separately, because the finished signal alone does not prove that
        // the rows are in place.
        QTRY_COMPARE(process.faceModel()->rowCount(), 1);
        const QModelIndex row = process.faceModel()->index(0);
        const int w = process.faceModel()->data(row, 259).toInt();
        // Widths from 61 to 299 pass, so a box that moves by a few pixels does not break the test.
        QVERIFY2(w > 60 && w < 300, qPrintable(QString::number(w)));
        // The thread must have ended before the next detect(), which a busy worker would refuse
        // like the second call above.
        QVERIFY(process.worker()->wait(5000));

        QFile avatar(avatars + "/0.jpg");
        QVERIFY(avatar.open(QIODevice::ReadOnly));
        QCOMPARE(avatar.readAll(), QByteArray("the people's avatar"));
        // No working files may stay behind in tmp; a folder that does not exist also lists as
        // empty.
        QVERIFY(QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + "/tmp")
                    .entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());

        // A picture without faces empties the model.
        QSignalSpy again(process.worker(), &CFaceDetectThread::faceDetectFinished);
        process.detect(QPixmap(fixture("landscape_320.jpg")));
        // No event loop has run since detect(), so the old row has to be dropped by the call
        // itself and not by the later result.
        QCOMPARE(process.faceModel()->rowCount(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(again.count(), 1, 60000);
        // Delivers calls still queued from the worker, so that a late row would be seen by the
        // last check.
        QCoreApplication::processEvents();
        QCOMPARE(process.faceModel()->rowCount(), 0);
    }

    void emptyClassifyDoesNothing()
    {
        CFaceProcess process;
        QSignalSpy finished(&process, &CFaceProcess::classifyFinished);
        // An empty list must neither start the worker nor report completion; the event pass below
        // gives a queued signal the chance to appear.
        process.classify({});
        QVERIFY(!process.worker()->isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
    }
};

BREVANTA_TEST_MAIN(TestFaceProcess)
#include "tst_faceprocess.moc"
