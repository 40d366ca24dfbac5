#include "TestMain.h"

#include "DeviceFolderFixture.h"
#include "Harnwick.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <condition_variable>
#include <memory>
#include <mutex>

// libgphoto2 keeps what its port and driver loaders and its USB scan
// allocate for the life of the process; the leak check of the sanitizer
// build is told so here, by the functions that allocate it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:gp_port_info_list_load\n"
           "leak:gp_abilities_list_detect\n"
           "leak:gp_abilities_list_load\n";
}

namespace {

// Collects what a listing delivers; the callback runs on the library's thread.
struct Collector
{
    std::mutex mutex;
    std::condition_variable ended;
    QList<int> statuses;
    QList<int> batchSizes;
    QList<LFileInfo> files;
    bool emptyStartAndEnd = true;
    // Optional: fetch thumbnails from inside the callback, as the program does.
    Harnwick* device = nullptr;
    QString thumbnailFolder;
    int thumbnailsOk = 0;
    bool cancelInCallback = false;
    Result askedAtEnd; // LastListingResult asked from inside FileInfoEnd

    static void callBack(void* context, QList<LFileInfo> infos, int status)
    {
        auto* self = static_cast<Collector*>(context);
        if (status == FileInfoBatch && self->device && !self->thumbnailFolder.isEmpty()) {
            for (LFileInfo& info : infos) {
                if (info.size.isEmpty()) // a folder
                    continue;
                if (self->device->GetFile(info, self->thumbnailFolder, true).ok)
                    ++self->thumbnailsOk;
            }
        }
        if (status == FileInfoStart && self->cancelInCallback && self->device)
            self->device->CancelListing();
        if (status == FileInfoEnd && self->device)
            self->askedAtEnd = self->device->LastListingResult();
        std::lock_guard<std::mutex> guard(self->mutex);
        self->statuses.append(status);
        if (status == FileInfoBatch) {
            self->batchSizes.append(infos.size());
            self->files += infos;
        } else if (!infos.isEmpty()) {
            self->emptyStartAndEnd = false;
        }
        if (status == FileInfoEnd)
            self->ended.notify_all();
    }

    bool waitForEnd()
    {
        std::unique_lock<std::mutex> lock(mutex);
        return ended.wait_for(lock, std::chrono::seconds(60),
                              [this] { return statuses.contains(FileInfoEnd); });
    }

    LFileInfo find(const QString& id)
    {
        for (const LFileInfo& f : qAsConst(files)) {
            if (f.id == id)
                return f;
        }
        return {};
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

class TestHarnwickDevice : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void listsFolderDevices();
    void badIndexLeavesNoDevice();
    void listingDeliversEverythingInOrder();
    void thumbnails();
    void thumbnailsFromInsideTheCallback();
    void transferCopiesBytes();
    void sameNamesNeverOverwrite();
    void hostileNamesStayInTheFolder_data();
    void hostileNamesStayInTheFolder();
    void failedTransferLeavesNothing_data();
    void failedTransferLeavesNothing();
    void listingOfVanishedDeviceStillEnds();
    void cancelJoinsAndStillEnds();
    void cancelFromInsideTheCallback();
    void destructionJoinsTheListing();
    void copiesShareTheDevice();
    void noDeviceLeavesTheCountAlone();
    void callBackSetOnAnyInstanceServesTheOthers();
    void savePathAndDeviceInfosAreFields();

private:
    // Selects the fixture's folder device on h.
    bool selectFixture(Harnwick& h);

    DeviceFolderFixture m_fixture;
};

void TestHarnwickDevice::initTestCase()
{
    QString error;
    QVERIFY2(m_fixture.create(&error), qPrintable(error));
    // A missing folder in the list is skipped, not offered.
    qputenv("BREVANTA_DEVICE_FOLDERS", (QStringLiteral("/nonexistent/brevanta-card:") + m_fixture.root()).toUtf8());
}

bool TestHarnwickDevice::selectFixture(Harnwick& h)
{
    int count = -1;
    const QList<LDeviceInfo> devices = h.GetDeviceInfos(count);
    for (const LDeviceInfo& d : devices) {
        if (d.port == QStringLiteral("disk:") + m_fixture.root())
            return h.SelectDevice(d.index).ok;
    }
    return false;
}

void TestHarnwickDevice::listsFolderDevices()
{
    QTemporaryDir second;
    QVERIFY(second.isValid());
    Harnwick h;
    h.SetFolderDevices({second.path(), m_fixture.root()}); // the fixture twice: listed once
    int count = -1;
    const QList<LDeviceInfo> devices = h.GetDeviceInfos(count);
    QCOMPARE(count, devices.size());
    int folderDevices = 0;
    for (int i = 0; i < devices.size(); ++i) {
        const LDeviceInfo& d = devices.at(i);
        QCOMPARE(d.index, i); // what SelectDevice takes
        if (d.model != QLatin1String("Directory Browse"))
            continue;
        ++folderDevices;
        QVERIFY(d.canBulk);
        QVERIFY(d.name.contains(d.port.mid(5)));
        QVERIFY(!d.port.contains("nonexistent"));
    }
    QCOMPARE(folderDevices, 2);
}

void TestHarnwickDevice::noDeviceLeavesTheCountAlone()
{
    const QByteArray folders = qgetenv("BREVANTA_DEVICE_FOLDERS");
    qunsetenv("BREVANTA_DEVICE_FOLDERS");
    Harnwick h;
    int count = -7;
    const QList<LDeviceInfo> devices = h.GetDeviceInfos(count);
    qputenv("BREVANTA_DEVICE_FOLDERS", folders);
    if (!devices.isEmpty())
        QSKIP("a camera is attached to this machine");
    QCOMPARE(count, -7);
}

// One registration serves every instance that set none of its own; it goes
// with the instance that made it.
void TestHarnwickDevice::callBackSetOnAnyInstanceServesTheOthers()
{
    Collector c;
    Harnwick lister;
    {
        Harnwick registrar;
        registrar.SetCallBack(&Collector::callBack, &c);
        QVERIFY(selectFixture(lister));
        QVERIFY(lister.GetAllFileInfosAsyc().ok);
        QVERIFY(c.waitForEnd());
        lister.CancelListing();
    }
    QVERIFY(lister.LastListingResult().ok);
    {
        std::lock_guard<std::mutex> guard(c.mutex);
        QCOMPARE(c.statuses.first(), int(FileInfoStart));
        c.statuses.clear();
    }
    // The registrar is gone: a listing now reports to nobody.
    QVERIFY(lister.GetAllFileInfosAsyc().ok);
    lister.CancelListing();
    std::lock_guard<std::mutex> guard(c.mutex);
    QVERIFY(c.statuses.isEmpty());
}

void TestHarnwickDevice::savePathAndDeviceInfosAreFields()
{
    Harnwick h;
    QVERIFY(h.SetFileSavePath("/somewhere").ok);
    QCOMPARE(h.savePath, QString("/somewhere"));
    int count = 0;
    const QList<LDeviceInfo> devices = h.GetDeviceInfos(count);
    QCOMPARE(h.deviceInfos.size(), devices.size());
    const Harnwick copy(h);
    QCOMPARE(copy.savePath, QString("/somewhere"));
    QCOMPARE(copy.deviceInfos.size(), devices.size());
}

void TestHarnwickDevice::badIndexLeavesNoDevice()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    int count = 0;
    const QList<LDeviceInfo> devices = h.GetDeviceInfos(count);
    const Result r = h.SelectDevice(devices.size());
    QVERIFY(!r.ok);
    QCOMPARE(r.message, QStringLiteral("This device is not exsist now,please refresh it!"));
    QVERIFY(!h.SelectDevice(-1).ok);
    LFileInfo info{"/DCIM/100TEST/IMG_0001.JPG", "IMG_0001.JPG", "", "", ""};
    QCOMPARE(h.GetFile(info, QDir::currentPath(), false).message, QStringLiteral("please select a device first!"));
    QCOMPARE(h.GetAllFileInfosAsyc().message, QStringLiteral("please selected a device first!"));
}

void TestHarnwickDevice::listingDeliversEverythingInOrder()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    Collector c;
    c.device = &h;
    h.SetCallBack(&Collector::callBack, &c);
    const Result r = h.GetAllFileInfosAsyc();
    QVERIFY2(r.ok, qPrintable(r.message));
    QVERIFY(c.waitForEnd());
    h.CancelListing(); // joins the ended thread
    QVERIFY(!h.IsListing());
    QVERIFY(h.LastListingResult().ok);
    // The outcome is already final when the end is delivered.
    QVERIFY2(c.askedAtEnd.ok, qPrintable(c.askedAtEnd.message));

    std::lock_guard<std::mutex> guard(c.mutex);
    QVERIFY(c.statuses.size() >= 3);
    QCOMPARE(c.statuses.first(), int(FileInfoStart));
    QCOMPARE(c.statuses.last(), int(FileInfoEnd));
    QCOMPARE(c.statuses.count(FileInfoStart), 1);
    QCOMPARE(c.statuses.count(FileInfoEnd), 1);
    QVERIFY(c.emptyStartAndEnd);
    QVERIFY(c.batchSizes.size() > 1); // one per folder with files
    for (int size : qAsConst(c.batchSizes))
        QVERIFY(size > 0 && size <= 50);

    // Every object once: the files and the folders.
    QSet<QString> ids;
    for (const LFileInfo& f : qAsConst(c.files))
        ids.insert(f.id);
    QCOMPARE(ids.size(), c.files.size());
    for (const char* folder : {"/DCIM", "/DCIM/100TEST", "/DCIM/101TEST", "/DCIM/EMPTY"}) {
        const LFileInfo f = c.find(folder);
        QCOMPARE(f.id, QString(folder));
        QVERIFY(f.size.isEmpty());
    }
    const QList<DeviceFolderFixture::Entry> entries = m_fixture.entries();
    QCOMPARE(c.files.size(), entries.size() + 4);
    for (const DeviceFolderFixture::Entry& e : entries) {
        const LFileInfo f = c.find(e.id);
        QCOMPARE(f.id, e.id);
        QCOMPARE(f.name, e.name);
        QCOMPARE(f.size, QString::number(QFileInfo(m_fixture.pathOf(e.id)).size()));
        QCOMPARE(f.dateModified, e.modified.toString("yyyy-MM-dd HH:mm:ss"));
    }
}

void TestHarnwickDevice::thumbnails()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    for (const DeviceFolderFixture::Entry& e : m_fixture.entries()) {
        LFileInfo info{e.id, e.name, "", "", ""};
        const Result r = h.GetFile(info, target.path(), true);
        QCOMPARE(r.ok, e.thumbnail);
        if (!r.ok) {
            QVERIFY(!r.message.isEmpty()); // a clear answer where the device has none
            QVERIFY(info.localPath.isEmpty());
            continue;
        }
        QCOMPARE(QFileInfo(info.localPath).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        const QImage thumb(info.localPath);
        QCOMPARE(thumb.size(), QSize(160, 120));
        // Fetching again replaces the library's own thumbnail of that object.
        LFileInfo again{e.id, e.name, "", "", ""};
        QVERIFY(h.GetFile(again, target.path(), true).ok);
        QCOMPARE(again.localPath, info.localPath);
    }
    // Only finished thumbnails, no temporary files; the two IMG_0001 stay apart.
    int expected = 0;
    for (const DeviceFolderFixture::Entry& e : m_fixture.entries())
        expected += e.thumbnail ? 1 : 0;
    QCOMPARE(entriesOf(target.path()).size(), expected);
}

void TestHarnwickDevice::thumbnailsFromInsideTheCallback()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    Collector c;
    c.device = &h;
    c.thumbnailFolder = target.path();
    h.SetCallBack(&Collector::callBack, &c);
    QVERIFY(h.GetAllFileInfosAsyc().ok);
    QVERIFY(c.waitForEnd());
    h.CancelListing();
    int expected = 0;
    for (const DeviceFolderFixture::Entry& e : m_fixture.entries())
        expected += e.thumbnail ? 1 : 0;
    QCOMPARE(c.thumbnailsOk, expected);
}

void TestHarnwickDevice::transferCopiesBytes()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    for (const DeviceFolderFixture::Entry& e : m_fixture.entries()) {
        if (!e.id.startsWith("/DCIM/100TEST/"))
            continue;
        LFileInfo info{e.id, e.name, "", "", ""};
        const Result r = h.GetFile(info, target.path(), false);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, QStringLiteral("file is copy to ") + target.path());
        QCOMPARE(readAll(info.localPath), readAll(m_fixture.pathOf(e.id)));
        QCOMPARE(QFileInfo(info.localPath).absolutePath(), QFileInfo(target.path()).absoluteFilePath());
        if (e.picture)
            QVERIFY(!QImage(info.localPath).isNull());
    }
    // The broken JPEG is copied as it is: it is the user's file.
    QVERIFY(entriesOf(target.path()).contains("BROKEN.JPG"));
    // The device's files were only read.
    QCOMPARE(entriesOf(m_fixture.root() + "/DCIM/100TEST").size(), 5);
}

void TestHarnwickDevice::sameNamesNeverOverwrite()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    // A file the user already has under one of the names.
    QFile mine(target.filePath("IMG_0001.JPG"));
    QVERIFY(mine.open(QIODevice::WriteOnly));
    mine.write("the user's own file");
    mine.close();

    LFileInfo first{"/DCIM/100TEST/IMG_0001.JPG", "IMG_0001.JPG", "", "", ""};
    LFileInfo second{"/DCIM/101TEST/IMG_0001.JPG", "IMG_0001.JPG", "", "", ""};
    QVERIFY(h.GetFile(first, target.path(), false).ok);
    QVERIFY(h.GetFile(second, target.path(), false).ok);
    QCOMPARE(readAll(target.filePath("IMG_0001.JPG")), QByteArray("the user's own file"));
    QCOMPARE(first.localPath, target.filePath("IMG_0001 (1).JPG"));
    QCOMPARE(second.localPath, target.filePath("IMG_0001 (2).JPG"));
    QCOMPARE(readAll(first.localPath), readAll(m_fixture.pathOf(first.id)));
    QCOMPARE(readAll(second.localPath), readAll(m_fixture.pathOf(second.id)));
    QVERIFY(readAll(first.localPath) != readAll(second.localPath));
}

void TestHarnwickDevice::hostileNamesStayInTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    // The file's own name on the device, and names a device could report for it.
    QTest::newRow("device name") << DeviceFolderFixture::hostileName() << "x_name.jpg";
    QTest::newRow("climbs up") << "../../escape.jpg" << "escape.jpg";
    QTest::newRow("absolute") << "/tmp/escape.jpg" << "escape.jpg";
    QTest::newRow("dot dot") << ".." << "unnamed";
    QTest::newRow("empty: the id's name") << "" << "x_name.jpg";
}

void TestHarnwickDevice::hostileNamesStayInTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QString target = parent.filePath("target");
    QVERIFY(QDir().mkpath(target));
    LFileInfo info{"/DCIM/100TEST/" + DeviceFolderFixture::hostileName(), name, "", "", ""};
    const Result r = h.GetFile(info, target, false);
    QVERIFY2(r.ok, qPrintable(r.message));
    QCOMPARE(info.localPath, target + "/" + expected);
    QCOMPARE(entriesOf(target), QStringList{expected});
    QCOMPARE(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"target"});
    QVERIFY(!QFile::exists("/tmp/escape.jpg") || QFileInfo("/tmp/escape.jpg").lastModified() < QDateTime::currentDateTime().addSecs(-60));
}

void TestHarnwickDevice::failedTransferLeavesNothing_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("folder"); // relative to a fresh temporary folder
    QTest::newRow("missing object") << "/DCIM/100TEST/NOPE.JPG" << "";
    QTest::newRow("missing folder on the device") << "/DCIM/999NONE/IMG_0001.JPG" << "";
    QTest::newRow("id climbing out") << "/DCIM/100TEST/../../../etc/hostname" << "";
    QTest::newRow("relative id") << "DCIM/100TEST/IMG_0001.JPG" << "";
    QTest::newRow("target folder missing") << "/DCIM/100TEST/IMG_0001.JPG" << "missing";
}

void TestHarnwickDevice::failedTransferLeavesNothing()
{
    QFETCH(QString, id);
    QFETCH(QString, folder);
    Harnwick h;
    QVERIFY(selectFixture(h));
    QTemporaryDir target;
    QVERIFY(target.isValid());
    const QString into = folder.isEmpty() ? target.path() : target.filePath(folder);
    for (bool thumbnail : {false, true}) {
        LFileInfo info{id, "IMG_0001.JPG", "", "", ""};
        const Result r = h.GetFile(info, into, thumbnail);
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(info.localPath.isEmpty());
        QCOMPARE(entriesOf(target.path()), QStringList());
    }
}

void TestHarnwickDevice::listingOfVanishedDeviceStillEnds()
{
    QTemporaryDir card;
    QVERIFY(card.isValid());
    QVERIFY(QDir().mkpath(card.filePath("DCIM")));
    Harnwick h;
    h.SetFolderDevices({card.path()});
    int count = 0;
    int index = -1;
    for (const LDeviceInfo& d : h.GetDeviceInfos(count)) {
        if (d.port == "disk:" + card.path())
            index = d.index;
    }
    QVERIFY(index >= 0);
    QVERIFY(h.SelectDevice(index).ok);
    QVERIFY(card.remove()); // unplugged after it was opened
    Collector c;
    h.SetCallBack(&Collector::callBack, &c);
    const Result r = h.GetAllFileInfosAsyc();
    if (!r.ok)
        return; // refusing at once is as good as ending
    QVERIFY(c.waitForEnd());
    h.CancelListing();
    QCOMPARE(c.statuses.first(), int(FileInfoStart));
    QCOMPARE(c.statuses.last(), int(FileInfoEnd));
    QVERIFY(!h.LastListingResult().ok);
    QVERIFY(!h.LastListingResult().message.isEmpty());
}

void TestHarnwickDevice::cancelJoinsAndStillEnds()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    Collector c;
    h.SetCallBack(&Collector::callBack, &c);
    QVERIFY(h.GetAllFileInfosAsyc().ok);
    h.CancelListing();
    QVERIFY(!h.IsListing());
    // Joined: everything the thread delivered is there, the end included.
    std::lock_guard<std::mutex> guard(c.mutex);
    QCOMPARE(c.statuses.first(), int(FileInfoStart));
    QCOMPARE(c.statuses.last(), int(FileInfoEnd));
    QCOMPARE(c.statuses.count(FileInfoEnd), 1);
}

void TestHarnwickDevice::cancelFromInsideTheCallback()
{
    Harnwick h;
    QVERIFY(selectFixture(h));
    Collector c;
    c.device = &h;
    c.cancelInCallback = true;
    h.SetCallBack(&Collector::callBack, &c);
    QVERIFY(h.GetAllFileInfosAsyc().ok);
    QVERIFY(c.waitForEnd());
    h.CancelListing();
    QVERIFY(c.files.isEmpty()); // stopped before the first object
    QVERIFY(!h.LastListingResult().ok);
}

void TestHarnwickDevice::destructionJoinsTheListing()
{
    Collector c;
    {
        auto h = std::make_unique<Harnwick>();
        QVERIFY(selectFixture(*h));
        c.device = h.get();
        c.thumbnailFolder = QDir::currentPath();
        h->SetCallBack(&Collector::callBack, &c);
        QVERIFY(h->GetAllFileInfosAsyc().ok);
    } // the destructor stops and joins; nothing runs on afterwards
    std::lock_guard<std::mutex> guard(c.mutex);
    QCOMPARE(c.statuses.last(), int(FileInfoEnd));
}

void TestHarnwickDevice::copiesShareTheDevice()
{
    Harnwick a;
    QVERIFY(selectFixture(a));
    Harnwick b(a);
    Harnwick c;
    c = a;
    QTemporaryDir target;
    QVERIFY(target.isValid());
    for (Harnwick* h : {&a, &b, &c}) {
        LFileInfo info{"/DCIM/100TEST/IMG_0002.JPG", "IMG_0002.JPG", "", "", ""};
        QVERIFY(h->GetFile(info, target.path(), false).ok);
    }
    QCOMPARE(entriesOf(target.path()).size(), 3);
    QCOMPARE(a.SetFileSavePath("x").ok, true);
}

BREVANTA_TEST_GUILESS_MAIN(TestHarnwickDevice)
#include "tst_harnwickdevice.moc"
