/*
 * Runs CImgProcess on real files in a temporary folder and compares its records, failure list,
 * signals and cached thumbnails with the input list. A case writes its files, imports them through
 * runImport, which waits for the thread to end, and then reads the results. The thumbnail cache
 * and CGlobalValue are shared by the whole process: a file already in the cache is listed as
 * failed, so cases need file names of their own, and the scan-all flag has to be put back after
 * use.
 */
#include "base/CGlobalValue.h"
#include "ExifBlockBuilder.h"
#include "import/CImgProcess.h"
#include "records/SImageInfo.h"
#include "records/SImageModelData.h"
#include "TestMain.h"
#include "thumbnails/CThumbnailCache.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QLoggingCategory>
#include <QSignalSpy>
#include <QTemporaryDir>

using brevanta::test::ExifBlockBuilder;

namespace {

QByteArray jpegBytes(const QSize& size, const QColor& colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Returns a whole APP1 segment, marker included, that can go right behind a JPEG's start marker.
// It has no size and no GPS tags, so the record's dimensions must come from the picture.
QByteArray cameraExif()
{
    ExifBlockBuilder b;
    b.addIfd0(b.ascii(0x0110, "X100"));
    b.addExif(b.ascii(0x9003, "2021:12:31 23:59:58"));
    b.addExif(b.srationals(0x9204, {{-1, 3}}));
    b.addExif(b.shortValue(0x9209, 0x19));
    return ExifBlockBuilder::app1(b.segment());
}

// What a file looked like before the import: its bytes and its time.
struct Fingerprint
{
    QByteArray hash;
    QDateTime modified;
    bool operator==(const Fingerprint& other) const { return hash == other.hash && modified == other.modified; }
};

// A path that can't be opened, such as the missing file or the folder, gives an empty fingerprint;
// two of these are equal, so such inputs pass the before-and-after check.
Fingerprint fingerprint(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fingerprint();
    return Fingerprint{QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256),
                       QFileInfo(path).lastModified()};
}

QStringList pathsOf(const QList<SImageInfo*>& infos)
{
    QStringList paths;
    for (const SImageInfo* info : infos)
        paths << info->basic->path;
    return paths;
}

} // namespace

class TestImgProcess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Runs one import to its end.
    static void runImport(CImgProcess& importer, const QStringList& paths)
    {
        QSignalSpy finished(&importer, &QThread::finished);
        importer.importFiles(paths);
        // Blocks for up to 30 seconds without running an event loop. Spies still fill, since
        // QSignalSpy records in the emitting thread.
        QVERIFY(importer.wait(30000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The flag is process-wide; with it set, the small pictures used below would be refused.
        CGlobalValue::instance()->setImportByScanAll(false);
        // The per-file lines are off by default; the cases below expect them.
        QLoggingCategory::setFilterRules(QStringLiteral("brevanta.import.debug=true"));
    }

    // Mixes three pictures that load, five inputs that can't and one JPEG cut in half that may go
    // either way, then imports the same list again to show that a file already in the cache counts
    // as a failure.
    void importsWhatLoadsAndListsTheRest()
    {
        const QString camera = path(QStringLiteral("IMG.JPG"));
        QVERIFY(writeFile(camera, ExifBlockBuilder::withApp1(jpegBytes(QSize(400, 100), Qt::white), cameraExif())));
        const QString png = path(QStringLiteral("p.png"));
        QVERIFY(QImage(QSize(30, 20), QImage::Format_RGB32).save(png));
        const QString text = path(QStringLiteral("a.jpg"));
        QVERIFY(writeFile(text, "not a picture"));
        const QString empty = path(QStringLiteral("zero.jpg"));
        QVERIFY(writeFile(empty, QByteArray()));
        const QString corrupt = path(QStringLiteral("corrupt.jpg"));
        // Starts like a JPEG but goes on with filler, so it takes the decoder, not the first
        // bytes, to find that it is no picture.
        QVERIFY(writeFile(corrupt, QByteArray("\xFF\xD8\xFF\xDB", 4) + QByteArray(200, '\x55')));
        const QString truncated = path(QStringLiteral("truncated.jpg"));
        const QByteArray whole = jpegBytes(QSize(640, 480), Qt::green);
        QVERIFY(writeFile(truncated, whole.left(whole.size() / 2)));
        // Taken as a URL, %41 would turn into A and the part from # on would be cut off; the path
        // has to stay a plain file name.
        const QString odd = path(QString::fromUtf8("a b é中 %41 #1.jpg"));
        QVERIFY(writeFile(odd, jpegBytes(QSize(50, 50), Qt::blue)));
        const QString missing = path(QStringLiteral("missing.jpg"));
        const QString folder = m_dir.path();

        // The order matters: camera and png are the first two that load and odd is the last, which
        // the index checks below rely on.
        const QStringList input{camera, text, png, empty, corrupt, truncated, missing, folder, odd};
        QList<Fingerprint> before;
        for (const QString& file : input)
            before << fingerprint(file);

        CImgProcess importer;
        importer.setPauses(0, 0);
        // One reader thread: Qt Test's handling of ignored messages is not
        // thread-safe, and this run logs from its readers.
        importer.setWorkerCount(1);
        QSignalSpy progress(&importer, &CImgProcess::infoIndex);
        QSignalSpy formats(&importer, &CImgProcess::sigFormatCamerainfo);
        // Each call takes one matching message, and the test fails if it does not come: three for
        // text, empty and corrupt, then two for missing and folder.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not find file:")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not find file:")));
        runImport(importer, input);

        // A cut-off JPEG still decodes (its lower part grey) in Qt's reader;
        // whichever way it goes, the files after it are imported.
        QStringList expectedFailed{text, empty, corrupt, missing, folder};
        QStringList imported = pathsOf(importer.infoList());
        QVERIFY(imported.startsWith(camera));
        QCOMPARE(imported.first(), camera);
        QCOMPARE(imported.at(1), png);
        QCOMPARE(imported.last(), odd);
        if (!imported.contains(truncated))
            expectedFailed.insert(3 + 0, truncated);
        QCOMPARE(importer.faildList().size(), input.size() - imported.size());
        for (const QString& failed : expectedFailed)
            QVERIFY2(importer.faildList().contains(failed), qPrintable(failed));

        // Failed files count in the progress too: nine inputs give (1, 9) up to (9, 9).
        QCOMPARE(progress.size(), input.size());
        for (int k = 0; k < progress.size(); ++k) {
            QCOMPARE(progress.at(k).at(0).toInt(), k + 1);
            QCOMPARE(progress.at(k).at(1).toInt(), input.size());
        }
        QCOMPARE(formats.size(), imported.size());
        // The format is the suffix as written, JPG here and jpg for the last file; None stands for
        // a picture without a camera name.
        QCOMPARE(formats.at(0), (QVariantList{QStringLiteral("JPG"), QStringLiteral("X100")}));
        QCOMPARE(formats.at(1), (QVariantList{QStringLiteral("png"), QStringLiteral("None")}));
        QCOMPARE(formats.last(), (QVariantList{QStringLiteral("jpg"), QStringLiteral("None")}));

        const QList<SImageModelData*> items = importer.itemList();
        QCOMPARE(items.size(), imported.size());
        for (int k = 0; k < items.size(); ++k) {
            // Pointers are compared: an item refers to the record in infoList, not to a copy.
            QCOMPARE(items.at(k)->info, importer.infoList().at(k));
            QVERIFY(items.at(k)->selected);
        }

        const SImageInfo* first = importer.infoList().first();
        QCOMPARE(first->basic->name, QStringLiteral("IMG.JPG"));
        QCOMPARE(first->basic->format, QStringLiteral("JPG"));
        QCOMPARE(first->basic->dimensions, QString::fromUtf8("400×100"));
        QCOMPARE(first->basic->size, QFileInfo(camera).size());
        QCOMPARE(first->basic->modified, QFileInfo(camera).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
        QVERIFY(!first->basic->time.isEmpty());
        QCOMPARE(first->basic->created, first->basic->time);
        QCOMPARE(first->exif->width, 400);
        QCOMPARE(first->exif->height, 100);
        QCOMPARE(first->exif->camera, QStringLiteral("X100"));
        QCOMPARE(first->exif->date, QStringLiteral("2021-12-31"));
        QCOMPARE(first->exif->dateTaken, QStringLiteral("2021-12-31 23:59:58"));
        QCOMPARE(first->exif->exposureBias, -1.0 / 3);
        QCOMPARE(first->exif->flash, 3);
        QCOMPARE(first->exif->exposureProgram, 0); // cleared by a successful read
        // The EXIF block was read but has no GPS, so the zeros are written out. The PNG below has
        // no EXIF block and keeps the -1 and empty defaults, which tells the two cases apart.
        QCOMPARE(first->exif->gps, QStringLiteral("0 , 0"));

        const SImageInfo* plain = importer.infoList().at(1);
        QCOMPARE(plain->exif->camera, QStringLiteral("None"));
        QCOMPARE(plain->exif->exposureProgram, -1);
        QCOMPARE(plain->exif->flash, -1);
        QVERIFY(plain->exif->gps.isEmpty());
        QVERIFY(plain->exif->date.isEmpty());

        // The 400x100 picture: 170x42 at y = 27, black bars above and below.
        QImage thumbnail;
        // 400 to 170 is a factor of 0.425, so 100 becomes 42.5, cut to 42. (96 - 42) / 2 = 27 puts
        // the picture on rows 27 to 68, with bars at 26 and 69.
        QVERIFY(CThumbnailCache::instance().findThumbnail(camera, thumbnail));
        QCOMPARE(thumbnail.size(), QSize(170, 96));
        QCOMPARE(thumbnail.pixel(85, 26), qRgb(0, 0, 0));
        QCOMPARE(thumbnail.pixel(85, 69), qRgb(0, 0, 0));
        QVERIFY(qGray(thumbnail.pixel(85, 27)) > 200);
        QVERIFY(qGray(thumbnail.pixel(85, 68)) > 200);

        for (int k = 0; k < input.size(); ++k)
            QVERIFY2(fingerprint(input.at(k)) == before.at(k), qPrintable(input.at(k)));

        // The second import of the same files: every one is already cached.
        importer.reset();
        // The same five inputs log again: a failed load leaves nothing in the cache, so the second
        // run tries them anew.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^QPixmap load error\\.")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not find file:")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^not find file:")));
        runImport(importer, input);
        QVERIFY(importer.infoList().isEmpty());
        QCOMPARE(importer.faildList(), input);
    }

    // The picture as it is shown: a camera held upright (orientation 6)
    // gives a tall record and a tall thumbnail.
    void appliesTheExifOrientation()
    {
        ExifBlockBuilder b;
        b.addIfd0(b.shortValue(0x0112, 6));
        const QString file = path(QStringLiteral("upright.jpg"));
        QVERIFY(writeFile(file, ExifBlockBuilder::withApp1(jpegBytes(QSize(400, 100), Qt::white),
                                                           ExifBlockBuilder::app1(b.segment()))));
        CImgProcess importer;
        importer.setPauses(0, 0);
        runImport(importer, {file});
        QCOMPARE(importer.infoList().size(), 1);
        const SImageInfo* info = importer.infoList().first();
        QCOMPARE(info->exif->width, 100);
        QCOMPARE(info->exif->height, 400);
        QCOMPARE(info->basic->dimensions, QString::fromUtf8("100×400"));
        QImage thumbnail;
        QVERIFY(CThumbnailCache::instance().findThumbnail(file, thumbnail));
        // A 24x96 picture at x = 73.
        QCOMPARE(thumbnail.pixel(72, 48), qRgb(0, 0, 0));
        // 400 to 96 is a factor of 0.24, so 100 becomes 24, and (170 - 24) / 2 = 73 gives columns
        // 73 to 96. The white checks stay one column inside, away from edges that scaling may
        // blend.
        QCOMPARE(thumbnail.pixel(97, 48), qRgb(0, 0, 0));
        QVERIFY(qGray(thumbnail.pixel(74, 48)) > 200);
        QVERIFY(qGray(thumbnail.pixel(95, 48)) > 200);
    }

    // In a full scan one side of 256 is enough for refusal, however long the other is; 257 on both
    // sides passes. A plain import has no such limit.
    void fullScanSizeRule_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("byScanAll");
        QTest::addColumn<bool>("imported");
        QTest::newRow("256x4000, full scan") << QSize(256, 4000) << true << false;
        QTest::newRow("4000x256, full scan") << QSize(4000, 256) << true << false;
        QTest::newRow("257x257, full scan") << QSize(257, 257) << true << true;
        QTest::newRow("256x4000, plain import") << QSize(256, 4000) << false << true;
    }

    void fullScanSizeRule()
    {
        QFETCH(QSize, size);
        QFETCH(bool, byScanAll);
        QFETCH(bool, imported);
        // The row's tag keeps the names apart, so no row meets a thumbnail cached by another.
        const QString file = path(QStringLiteral("size-%1.jpg").arg(QTest::currentDataTag()));
        QVERIFY(writeFile(file, jpegBytes(size, Qt::red)));
        CGlobalValue::instance()->setImportByScanAll(byScanAll);
        CImgProcess importer;
        importer.setPauses(0, 0);
        runImport(importer, {file});
        // Put back before the checks, because a failed QCOMPARE leaves the function and later
        // cases would run with the flag set.
        CGlobalValue::instance()->setImportByScanAll(false);
        QCOMPARE(importer.infoList().size(), imported ? 1 : 0);
        QCOMPARE(importer.faildList().size(), imported ? 0 : 1);
        QCOMPARE(CThumbnailCache::instance().contains(file), imported);
    }

    // Many files over several workers: records and signals in input order.
    void keepsInputOrder()
    {
        QStringList input;
        for (int k = 0; k < 40; ++k) {
            const QString file = path(QStringLiteral("order-%1.png").arg(k));
            // Sizes run from 20x10 to 242x102, so the workers need different times and may finish
            // out of input order.
            QImage image(QSize(20 + 37 * (k % 7), 10 + 23 * (k % 5)), QImage::Format_RGB32);
            image.fill(QColor::fromHsv((k * 9) % 360, 200, 200));
            QVERIFY(image.save(file));
            input << file;
        }
        input.insert(10, input.at(3)); // listed twice: the second fails
        CImgProcess importer;
        importer.setPauses(0, 0);
        importer.setWorkerCount(6);
        QSignalSpy progress(&importer, &CImgProcess::infoIndex);
        runImport(importer, input);
        QStringList expected = input;
        // The same path stands at index 3 and at index 10; the earlier one must win even with
        // several workers running.
        expected.removeAt(10);
        QCOMPARE(pathsOf(importer.infoList()), expected);
        QCOMPARE(importer.faildList(), QStringList{input.at(3)});
        for (int k = 0; k < progress.size(); ++k)
            QCOMPARE(progress.at(k).at(0).toInt(), k + 1);
        QCOMPARE(importer.infoList().at(5)->exif->width, 20 + 37 * 5);
    }

    // stop() returns after the current file; the files not handed out are
    // left uncached, so a later import takes them.
    void stopDuringRun()
    {
        QStringList input;
        for (int k = 0; k < 60; ++k) {
            const QString file = path(QStringLiteral("stop-%1.jpg").arg(k));
            QVERIFY(writeFile(file, jpegBytes(QSize(300, 200), Qt::darkCyan)));
            input << file;
        }
        CImgProcess importer;
        importer.setPauses(0, 0);
        importer.setWorkerCount(3);
        // The direct connection runs the lambda in the emitting thread. A queued call would wait
        // for the test thread, which is blocked in wait() until the run is over.
        connect(
            &importer, &CImgProcess::infoIndex, &importer,
            [&importer](int index, int) {
                if (index == 5)
                    importer.requestInterruption();
            },
            Qt::DirectConnection);
        runImport(importer, input);
        const int made = importer.infoList().size();
        // The request comes while the fifth file is being reported, so its record may or may not
        // be kept; the four before it are.
        QVERIFY2(made == 4 || made == 5, qPrintable(QString::number(made)));
        QVERIFY(importer.faildList().isEmpty());
        QCOMPARE(pathsOf(importer.infoList()), input.mid(0, made));
        // Other workers may have read ahead by now, yet nothing past the last record may be left
        // in the cache.
        for (int k = made; k < input.size(); ++k)
            QVERIFY(!CThumbnailCache::instance().contains(input.at(k)));

        CImgProcess again;
        again.setPauses(0, 0);
        runImport(again, input);
        // With made = 5, the second run imports 55 files and lists the first five, which are
        // cached, as failed.
        QCOMPARE(again.infoList().size(), input.size() - made);
        QCOMPARE(again.faildList(), input.mid(0, made));
    }

    // Another program cuts files short while the import runs: each such file
    // is imported or listed as failed, and the import goes on to its end.
    void fileTruncatedDuringImport()
    {
        QStringList input;
        const QByteArray bytes = cameraExif();
        QByteArray jpeg = jpegBytes(QSize(1600, 1200), Qt::darkYellow);
        jpeg.insert(2, bytes);
        for (int k = 0; k < 24; ++k) {
            const QString file = path(QStringLiteral("cut-%1.jpg").arg(k));
            QVERIFY(writeFile(file, jpeg));
            input << file;
        }
        CImgProcess importer;
        importer.setPauses(0, 0);
        importer.setWorkerCount(3);
        connect(
            &importer, &CImgProcess::infoIndex, &importer,
            [&input](int index, int) {
                if (index != 2)
                    return;
                // Files 0 to 3 stay whole. From 4 on, odd ones are emptied and even ones cut to
                // 300 bytes, while the workers may be reading them.
                for (int k = 4; k < input.size(); ++k)
                    QFile::resize(input.at(k), k % 2 ? 0 : 300);
            },
            Qt::DirectConnection);
        runImport(importer, input);
        // How many files fail depends on timing, so only the sum, 24, is exact.
        QCOMPARE(importer.infoList().size() + importer.faildList().size(), input.size());
        QVERIFY(importer.infoList().size() >= 2);
        QVERIFY(!importer.faildList().isEmpty());
    }

    void stopWhenIdleReturnsAtOnce()
    {
        // stop() on a thread that was never started must return and not wait for a run.
        CImgProcess importer;
        importer.stop();
        QVERIFY(!importer.isRunning());
    }

    void emptyListEndsEmpty()
    {
        CImgProcess importer;
        importer.setPauses(0, 0);
        runImport(importer, {});
        QVERIFY(importer.infoList().isEmpty());
        QVERIFY(importer.faildList().isEmpty());
    }

    void takenRecordsLeaveTheImporter()
    {
        const QString file = path(QStringLiteral("take.png"));
        QVERIFY(QImage(QSize(8, 8), QImage::Format_RGB32).save(file));
        CImgProcess importer;
        importer.setPauses(0, 0);
        runImport(importer, {file});
        // Items point at the records, so both lists are taken, and reset() afterwards must not
        // free the records.
        auto items = importer.takeItems();
        auto infos = importer.takeInfos();
        QCOMPARE(items.size(), size_t(1));
        QCOMPARE(items.front()->info, infos.front().get());
        QVERIFY(importer.itemList().isEmpty());
        importer.reset();
        QCOMPARE(infos.front()->basic->path, file); // still alive: the caller owns it
    }
};

BREVANTA_TEST_MAIN(TestImgProcess)
#include "tst_imgprocess.moc"
