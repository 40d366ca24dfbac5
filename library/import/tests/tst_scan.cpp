/*
 * Runs CScan over small folder trees built in temporary directories, and checks its static volume
 * rules against tables of mount points and file system types. A walking test writes its files,
 * sets the pauses, starts the scan, lets it end through wait, stop or isFinished, and only then
 * compares what was found. Counts come as queued calls, so a test has to run the event loop before
 * it looks at them. The folder excluded in one test is registered through a static call, not on
 * that test's scanner.
 */
#include "import/CScan.h"
#include "TestMain.h"

#include <QTemporaryDir>

#include <memory>

#include <unistd.h>

namespace {

// Makes the parent folders first, because opening a QFile for writing does not create them. The
// single byte is no real picture, so the tests that expect such a file to be listed rely on its
// name, not its content.
bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("x") == 1;
}

// Works on its own copy and leaves the caller's list in walk order. Both sides of a comparison go
// through it, since the order in which a folder lists its entries is not fixed.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the
// slot of the same name without the ending. The static helpers stand outside the slots section, so
// they are not run as tests.
class TestScan : public QObject
{
    Q_OBJECT

    static bool runScan(CScan& scanner, const QStringList& dirs)
    {
        scanner.scan(dirs);
        // The limit of 20 seconds lets the caller's check fail when a walk does not end, instead
        // of blocking for good.
        return scanner.wait(20000);
    }

    // The counts as QML sees them: queued to this thread, delivered once the
    // event loop runs. (A QSignalSpy would be written from the worker while
    // this thread reads it.)
    static std::shared_ptr<QList<int>> collectCounts(CScan& scanner)
    {
        // Shared with the lambda, because the test's own pointer is declared after the scanner and
        // so goes first; the connection still has a list to write to until the scanner is gone.
        auto counts = std::make_shared<QList<int>>();
        connect(&scanner, &CScan::foundCount, &scanner, [counts](int count) { counts->append(count); },
                Qt::QueuedConnection);
        return counts;
    }

private slots:
    void listsPicturesAndEntersEveryFolder()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // Five of these nine names must be found. Capital suffixes count, the last suffix decides
        // (h.jpeg.txt is text), and a leading dot hides a file as well as everything in a folder.
        for (const char* name : {"a.JPG", "b.txt", "c/d.png", "c/deeper/e.webp", "f.TIFF", ".hidden.jpg",
                                 ".hiddenfolder/g.jpg", "h.jpeg.txt", "i.pic"})
            QVERIFY(touch(root + "/" + QString::fromLatin1(name)));
        CScan scanner;
        scanner.setPauses(0, 0);
        const auto counts = collectCounts(scanner);
        QVERIFY(runScan(scanner, {root}));
        // Waiting for the worker blocks this thread without running its event loop, so the queued
        // counts are delivered only here.
        QCoreApplication::processEvents();
        QCOMPARE(sorted(scanner.fileList()),
                 sorted({root + "/a.JPG", root + "/c/d.png", root + "/c/deeper/e.webp", root + "/f.TIFF",
                         root + "/i.pic"}));
        QCOMPARE(scanner.length(), 5);
        QVERIFY(!counts->isEmpty());
        // The final report must agree with the finished list, whatever was reported on the way.
        QCOMPARE(counts->last(), 5);
        // Depth first: a folder's files come right after the folder is met.
        const QStringList found = scanner.fileList();
        // Whether c lists its file or its subfolder first is left open, so the two may stand in
        // either order. They must be neighbours, though: a file of another folder between them
        // would make the distance 2 or more.
        QCOMPARE(found.indexOf(root + "/c/deeper/e.webp") - found.indexOf(root + "/c/d.png") == 1
                     || found.indexOf(root + "/c/d.png") - found.indexOf(root + "/c/deeper/e.webp") == 1,
                 true);
        scanner.clear();
        QCOMPARE(scanner.length(), 0);
    }

    // An excluded folder (the device import's thumbnails) is walked neither
    // below a scanned folder nor when it is asked for itself; a folder of the
    // same name elsewhere still is.
    void skipsExcludedFolders()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        for (const char* name : {"Upload/a.jpg", "Upload/Thumbnail/a.jpg", "Other/Thumbnail/b.jpg"})
            QVERIFY(touch(root + "/" + QString::fromLatin1(name)));
        CScan::excludeFolder(root + "/Upload/Thumbnail/");
        // Registered with a trailing slash and asked for with "/./" inside, so this holds only if
        // different spellings of one path are treated as equal.
        QVERIFY(CScan::isExcludedFolder(root + "/Upload/./Thumbnail"));
        CScan scanner;
        scanner.setPauses(0, 0);
        QVERIFY(runScan(scanner, {root}));
        QCOMPARE(sorted(scanner.fileList()), sorted({root + "/Upload/a.jpg", root + "/Other/Thumbnail/b.jpg"}));
        // Emptied so that the empty list expected next cannot be confused with results of the
        // first walk.
        scanner.clear();
        QVERIFY(runScan(scanner, {root + "/Upload/Thumbnail"}));
        QCOMPARE(scanner.fileList(), QStringList());
    }

    // Links back to a parent or to the folder itself do not make the walk
    // endless, and each file is found once.
    void followsNoLinkIntoALoop()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(touch(root + "/top.jpg"));
        QVERIFY(touch(root + "/c/inner.png"));
        // QFile::link takes the target first. Here c/up leads back to the root and c/self to c, so
        // a walk that followed them blindly would go through c/up/c/up and so on; broken points at
        // nothing.
        QVERIFY(QFile::link(root, root + "/c/up"));
        QVERIFY(QFile::link(root + "/c", root + "/c/self"));
        QVERIFY(QFile::link(root + "/nowhere", root + "/broken"));
        CScan scanner;
        scanner.setPauses(0, 0);
        QVERIFY(runScan(scanner, {root}));
        QCOMPARE(sorted(scanner.fileList()), sorted({root + "/top.jpg", root + "/c/inner.png"}));
    }

    // A folder given twice (or a mount that is also listed by itself) is
    // walked once.
    void walksAFolderOnce()
    {
        QTemporaryDir dir;
        QVERIFY(touch(dir.path() + "/sub/one.jpg"));
        CScan scanner;
        scanner.setPauses(0, 0);
        // The folder sub is reached below the first entry and again as the second, which would
        // list one.jpg twice if visited folders were not remembered.
        QVERIFY(runScan(scanner, {dir.path(), dir.path() + "/sub"}));
        QCOMPARE(scanner.fileList(), QStringList{dir.path() + "/sub/one.jpg"});
    }

    // A folder that is missing or cannot be opened must not end the walk: the folders beside it
    // are still listed.
    void skipsUnreadableAndMissingFolders()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(touch(root + "/locked/hidden.jpg"));
        QVERIFY(touch(root + "/open/seen.jpg"));
        // An empty permission set takes away reading and entering, even for the owner.
        QVERIFY(QFile::setPermissions(root + "/locked", QFileDevice::Permissions()));
        CScan scanner;
        scanner.setPauses(0, 0);
        QVERIFY(runScan(scanner, {root + "/gone", root}));
        // Given back before the checks below, because a failing check returns from the function
        // and QTemporaryDir could not clear a locked folder.
        QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(scanner.fileList().contains(root + "/open/seen.jpg"));
        // root reads every folder; anyone else finds nothing in the locked one.
        if (::geteuid() != 0)
            QCOMPARE(scanner.length(), 1);
    }

    // The pause of 200 ms holds the walk back long enough for stop to arrive before a file is
    // found, hence the expected length of 0.
    void stopDuringRunKeepsPartialResults()
    {
        QTemporaryDir dir;
        QVERIFY(touch(dir.path() + "/a/one.jpg"));
        CScan scanner;
        scanner.setPauses(200, 0);
        const auto counts = collectCounts(scanner);
        scanner.scan(dir.path());
        scanner.stop(); // arrives during the pause: the walk stops at once
        // Checked without a wait, so stop must return only after the worker has ended.
        QVERIFY(!scanner.isRunning());
        QCOMPARE(scanner.length(), 0);
        QCoreApplication::processEvents();
        QVERIFY(!counts->isEmpty());
        // A stopped walk still sends a closing count, here 0.
        QCOMPARE(counts->last(), 0);
    }

    // With no run to end, stop must neither block nor start one.
    void stopWhenIdleReturnsAtOnce()
    {
        CScan scanner;
        scanner.stop();
        QVERIFY(!scanner.isRunning());
    }

    // A second scan right after the first waits for it and then runs.
    void secondScanWaitsForTheFirst()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        QVERIFY(touch(first.path() + "/1.jpg"));
        QVERIFY(touch(second.path() + "/2.jpg"));
        CScan scanner;
        scanner.setPauses(50, 0);
        scanner.scan(first.path());
        scanner.scan(second.path());
        QVERIFY(scanner.wait(20000));
        // Only the second folder's file is left: a new scan replaces the earlier results instead
        // of adding to them.
        QCOMPARE(scanner.fileList(), QStringList{second.path() + "/2.jpg"});
    }

    void progressTimerReportsWhileRunning()
    {
        QTemporaryDir dir;
        QVERIFY(touch(dir.path() + "/1.jpg"));
        CScan scanner;
        // A pause of 300 ms has room for about five ticks of 50 ms; asking for three counts in all
        // leaves slack for a slow machine.
        scanner.setPauses(300, 0);
        const auto counts = collectCounts(scanner);
        scanner.scan(dir.path());
        // Unlike wait, this keeps the event loop running while it polls, so counts are delivered
        // during the scan.
        QTRY_VERIFY_WITH_TIMEOUT(scanner.isFinished(), 20000);
        QCoreApplication::processEvents();
        QVERIFY(counts->size() >= 3); // ticks every 50 ms during the pause, and the last one
        QCOMPARE(counts->last(), 1);
    }

    // Each row pairs a mount point with its file system type, and either can rule a volume out:
    // squashfs is refused even under /opt, while /run/user is refused and /run/media accepted.
    void scannableVolumes_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("scannable");
        QTest::newRow("root ext4") << "/" << QByteArray("ext4") << true;
        QTest::newRow("root overlay") << "/" << QByteArray("overlay") << true;
        QTest::newRow("usb stick") << "/media/ana/CARD" << QByteArray("vfat") << true;
        QTest::newRow("home btrfs") << "/home" << QByteArray("btrfs") << true;
        QTest::newRow("proc") << "/proc" << QByteArray("proc") << false;
        QTest::newRow("sysfs") << "/sys" << QByteArray("sysfs") << false;
        QTest::newRow("dev shm") << "/dev/shm" << QByteArray("tmpfs") << false;
        QTest::newRow("run user") << "/run/user/1000" << QByteArray("tmpfs") << false;
        QTest::newRow("snap") << "/snap/core/123" << QByteArray("squashfs") << false;
        QTest::newRow("squashfs elsewhere") << "/opt/image" << QByteArray("squashfs") << false;
        QTest::newRow("cgroup") << "/some/cgroup" << QByteArray("cgroup2") << false;
        // Starts with the letters of /proc but is another folder, so system paths must match by
        // whole component.
        QTest::newRow("a folder named proc-like") << "/processing" << QByteArray("ext4") << true;
        QTest::newRow("run media") << "/run/media/ana/CARD" << QByteArray("vfat") << true;
    }

    void scannableVolumes()
    {
        QFETCH(QString, root);
        QFETCH(QByteArray, type);
        QFETCH(bool, scannable);
        QCOMPARE(CScan::isScannableVolume(root, type), scannable);
    }

    // A narrower choice than the scannable volumes: ext4 on / may be scanned but is not the user's
    // own.
    void userVolumes_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("user");
        QTest::newRow("system root") << "/" << QByteArray("ext4") << false;
        QTest::newRow("media stick") << "/media/ana/CARD" << QByteArray("vfat") << true;
        QTest::newRow("run media stick") << "/run/media/ana/CARD" << QByteArray("exfat") << true;
        QTest::newRow("mnt disk") << "/mnt/photos" << QByteArray("ext4") << true;
        QTest::newRow("data volume") << "/data" << QByteArray("xfs") << true;
        // Holds the home folder rather than lying inside it, so it does not count, while a volume
        // mounted below /home/ana does.
        QTest::newRow("home volume") << "/home" << QByteArray("btrfs") << false;
        QTest::newRow("volume inside home") << "/home/ana/nas" << QByteArray("nfs4") << true;
        QTest::newRow("usr") << "/usr" << QByteArray("ext4") << false;
        QTest::newRow("usr share") << "/usr/share/backgrounds" << QByteArray("ext4") << false;
        QTest::newRow("opt") << "/opt" << QByteArray("ext4") << false;
        QTest::newRow("var") << "/var/lib/docker" << QByteArray("overlay") << false;
        QTest::newRow("boot efi") << "/boot/efi" << QByteArray("vfat") << false;
        QTest::newRow("etc") << "/etc/hosts" << QByteArray("ext4") << false;
        QTest::newRow("srv") << "/srv" << QByteArray("ext4") << false;
        QTest::newRow("tmp") << "/tmp" << QByteArray("tmpfs") << false;
        QTest::newRow("snap") << "/snap/core/1" << QByteArray("squashfs") << false;
        QTest::newRow("run user") << "/run/user/1000" << QByteArray("tmpfs") << false;
        QTest::newRow("optical, not opt") << "/optical" << QByteArray("iso9660") << true;
    }

    void userVolumes()
    {
        QFETCH(QString, root);
        QFETCH(QByteArray, type);
        QFETCH(bool, user);
        // The home folder is passed in, which keeps the rows independent of the account running
        // the test.
        QCOMPARE(CScan::isUserVolume(root, type, QStringLiteral("/home/ana")), user);
    }

    // Scan All: the home folder first, then user volumes only.
    void scanAllPlacesAreUserPlaces()
    {
        const QStringList places = CScan::scanAllPlaces();
        QVERIFY(!places.isEmpty());
        QCOMPARE(places.first(), QDir::homePath());
        // The first entry is left out because a home folder may itself lie under a system path
        // such as /var.
        for (const QString& place : places.mid(1)) {
            QVERIFY2(place != QLatin1String("/"), qPrintable(place));
            for (const char* system : {"/usr", "/opt", "/var", "/boot", "/etc", "/srv", "/tmp", "/snap", "/proc",
                                       "/sys", "/dev"})
                QVERIFY2(!place.startsWith(QLatin1String(system)), qPrintable(place));
        }
    }

    // A scan of the system root itself never enters the system's folders.
    void systemRootSkipsSystemFolders()
    {
        CScan scanner;
        scanner.setPauses(0, 0);
        scanner.scan(QDir::rootPath());
        // Walk only far enough to see where it goes; home may be large.
        QTest::qWait(300);
        scanner.stop();
        // The list depends on how far the walk came and may be empty; the check is about where
        // files come from, not how many there are.
        for (const QString& path : scanner.fileList())
            for (const char* system : {"/usr/", "/opt/", "/var/", "/boot/", "/etc/", "/srv/", "/tmp/", "/snap/"})
                QVERIFY2(!path.startsWith(QLatin1String(system)), qPrintable(path));
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included after it, at
// the end.
BREVANTA_TEST_GUILESS_MAIN(TestScan)
#include "tst_scan.moc"
