#include "base/CGlobalValue.h"
#include "DeviceFolderFixture.h"
#include "deviceimport/CDeviceMonitor.h"
#include "deviceimport/ItemInfoModel.h"
#include "deviceimport/LDataModel.h"
#include "import/CScan.h"
#include "TestMain.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

struct Progress
{
    bool visible;
    bool indeterminate;
    int cur;
    int tol;
    QString msg;
};

} // namespace

// The whole device import road against libgphoto2's folder-backed camera:
// device list, listing with thumbnails, date groups, transfer into a chosen
// folder and the scan of that folder into the library.
class TestDeviceImport : public QObject
{
    Q_OBJECT

    std::unique_ptr<DeviceFolderFixture> m_card;
    QTemporaryDir m_work;
    QObject m_popup; // stands in for the QML popup, which receives queued

    // Everything the worker threads report, as the QML popup gets it: queued.
    std::shared_ptr<QList<Progress>> collect(LDataModel& model)
    {
        auto seen = std::make_shared<QList<Progress>>();
        QObject::connect(
            &model, &LDataModel::progressBarStateChanged, &m_popup,
            [seen](bool v, bool i, int c, int t, const QString& m) { seen->append({v, i, c, t, m}); },
            Qt::QueuedConnection);
        return seen;
    }

    static int closes(const QList<Progress>& seen)
    {
        int n = 0;
        for (const Progress& p : seen)
            n += p.msg == QLatin1String("close") ? 1 : 0;
        return n;
    }

    // The device list as the probe off the GUI thread finds it.
    static QStringList probe(LDataModel& model)
    {
        QSignalSpy listed(&model, &LDataModel::devicesListed);
        model.flush();
        if (!listed.wait(30000))
            return {};
        return listed.first().first().toStringList();
    }

    QString cardPort() const { return "disk:" + QDir::cleanPath(QFileInfo(m_card->root()).absoluteFilePath()); }

    int cardIndex(LDataModel& model) const
    {
        const QStringList names = probe(model);
        for (int k = 0; k < names.size(); ++k) {
            if (names.at(k).contains(m_card->root()))
                return k;
        }
        return -1;
    }

    // Lists the card; true once the listing has ended and its rows are in.
    bool listCard(LDataModel& model, std::shared_ptr<QList<Progress>> seen)
    {
        const int index = cardIndex(model);
        if (index < 0 || !model.changeDevice(index))
            return false;
        if (!QTest::qWaitFor([&] { return closes(*seen) > 0; }, 60000))
            return false;
        QCoreApplication::processEvents();
        return !model.isBusy();
    }

    static QStringList filesIn(const QString& folder)
    {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }

    static int itemCount(LDataModel& model)
    {
        int n = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            n += model.getItemInfoModel1(row)->size();
        return n;
    }

private slots:
    void initTestCase()
    {
        m_card = std::make_unique<DeviceFolderFixture>();
        QString error;
        QVERIFY2(m_card->create(&error), qPrintable(error));
    }

    void listsTheCardIntoDateGroups()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        model.chooseDir(m_work.path() + "/list");
        int selected = 0;
        connect(&model, &LDataModel::selectedInfoChanged,
                [&selected](const QString& state, int n, int) { selected = state == "clear" ? 0 : selected + n; });
        const auto seen = collect(model);
        QVERIFY(listCard(model, seen));

        // Newest day first; every picture by name (the broken one too).
        QCOMPARE(model.rowCount(), 3);
        const QHash<int, QByteArray> roles = model.roleNames();
        QStringList days;
        for (int row = 0; row < 3; ++row) {
            days << model.data(model.index(row), roles.key("time_role")).toString();
            QCOMPARE(model.data(model.index(row), roles.key("num_role")).toInt(), 2);
        }
        QCOMPARE(days, (QStringList{"2026-03-03", "2026-03-02", "2026-03-01"}));
        QCOMPARE(selected, 6);

        // Thumbnails: a picture file for the EXIF previews, a clear empty path otherwise.
        int thumbnails = 0;
        for (int row = 0; row < model.rowCount(); ++row) {
            ItemInfoModel* items = model.getItemInfoModel1(row);
            for (int k = 0; k < items->size(); ++k) {
                const ImportData* item = items->item(k);
                const DeviceFolderFixture::Entry entry = [&] {
                    for (const DeviceFolderFixture::Entry& e : m_card->entries())
                        if (e.id == item->id)
                            return e;
                    return DeviceFolderFixture::Entry{};
                }();
                QCOMPARE(entry.id, item->id);
                QCOMPARE(item->size, int(QFileInfo(m_card->pathOf(entry.id)).size()));
                if (entry.thumbnail) {
                    QVERIFY2(item->path.startsWith(m_work.path() + "/list/Thumbnail/"), qPrintable(item->path));
                    QVERIFY(!QImage(item->path).isNull());
                    ++thumbnails;
                } else {
                    QVERIFY2(item->path.isEmpty() || QFile::exists(item->path), qPrintable(item->path));
                }
            }
        }
        QCOMPARE(thumbnails, 3);

        // The popup's story, in order, closed exactly once.
        QVERIFY(!seen->isEmpty());
        QCOMPARE(seen->first().msg, QString("please wait a moment..."));
        QCOMPARE(seen->at(1).msg, QString("start getting file info from device..."));
        QCOMPARE(seen->last().msg, QString("close"));
        QCOMPARE(closes(*seen), 1);
        bool receivedCount = false;
        for (const Progress& p : *seen)
            receivedCount = receivedCount || p.msg.startsWith("recived ");
        QVERIFY(receivedCount);
        QVERIFY(!model.isListingBusy());
        // Nothing but thumbnails went into the folder.
        QCOMPARE(filesIn(m_work.path() + "/list"), QStringList());
    }

    void transfersWithoutOverwritingAndCountsFailures()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        const QString target = m_work.path() + "/target";
        QVERIFY(QDir().mkpath(target));
        {
            QFile mine(target + "/IMG_0002.JPG");
            QVERIFY(mine.open(QIODevice::WriteOnly));
            mine.write("mine");
        }
        model.chooseDir(target);
        const auto seen = collect(model);
        QVERIFY(listCard(model, seen));
        QCOMPARE(itemCount(model), 6);

        // One file vanishes from the card after the listing.
        const QString gone = m_card->pathOf("/DCIM/100TEST/IMG_0003.JPG");
        const QString kept = gone + ".kept";
        QVERIFY(QFile::rename(gone, kept));
        QStringList problems;
        connect(&model, &LDataModel::importProblem, [&problems](const QString& m) { problems << m; });
        QList<QVariantList> finished;
        connect(&model, &LDataModel::transferFinished, &m_popup,
                [&finished](int copied, int failed, const QStringList& names) {
                    finished << QVariantList{copied, failed, names};
                },
                Qt::QueuedConnection);
        seen->clear();
        model.loadAllSelectedItems();
        QVERIFY(model.isTransferBusy());
        const bool done = QTest::qWaitFor([&] { return closes(*seen) > 0; }, 60000);
        QFile::rename(kept, gone);
        QVERIFY(done);
        QCoreApplication::processEvents();
        QVERIFY(!model.isBusy());

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toInt(), 5);
        QCOMPARE(finished.first().at(1).toInt(), 1);
        QCOMPARE(finished.first().at(2).toStringList(), QStringList{"IMG_0003.JPG"});
        QCOMPARE(problems.size(), 1);
        QVERIFY(problems.first().contains("IMG_0003.JPG"));
        QCOMPARE(seen->last().cur, 6);
        QCOMPARE(seen->last().tol, 6);

        // Nothing overwritten, both IMG_0001 kept, nothing outside the folder.
        QFile mine(target + "/IMG_0002.JPG");
        QVERIFY(mine.open(QIODevice::ReadOnly));
        QCOMPARE(mine.readAll(), QByteArray("mine"));
        const QStringList files = filesIn(target);
        QCOMPARE(files.size(), 6);
        QCOMPARE(files.filter(QRegularExpression("^IMG_0001.*\\.JPG$")).size(), 2);
        QCOMPARE(files.filter(QRegularExpression("^IMG_0002.*\\.JPG$")).size(), 2);
        QVERIFY(!QFile::exists(m_work.path() + "/x"));
        for (const QString& name : files)
            QVERIFY2(!name.contains('/') && !name.startsWith('-') && !name.contains('\n'), qPrintable(name));

        // The end of the phase hands the folder to the scan; the thumbnails stay out.
        CScan scanner;
        scanner.setPauses(0, 0);
        connect(CGlobalValue::instance(), &CGlobalValue::sigImportFromDevice, &scanner,
                qOverload<const QString&>(&CScan::scan));
        CGlobalValue::instance()->doImportFromDevice(model.targetFolder());
        QVERIFY(scanner.wait(20000));
        QStringList scanned = scanner.fileList();
        QCOMPARE(scanned.size(), 6);
        for (const QString& path : scanned)
            QVERIFY2(QFileInfo(path).absolutePath() == target, qPrintable(path));
        QVERIFY(!filesIn(target + "/Thumbnail").isEmpty());
    }

    // A device change during the listing stops it, closes the popup once,
    // says "Device Lost" and empties the groups.
    void deviceLostEndsTheListing()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        model.chooseDir(m_work.path() + "/lost");
        int notices = 0;
        model.setDeviceLostNotice([&notices] { ++notices; });
        CDeviceMonitor monitor;
        connect(&monitor, &CDeviceMonitor::devicesChanged, &model, &LDataModel::onDevicesChanged);
        const auto seen = collect(model);
        const int index = cardIndex(model);
        QVERIFY(index >= 0);
        QVERIFY(model.changeDevice(index));
        QVERIFY(model.isListingBusy());
        monitor.handleAction("add", CDeviceMonitor::usbPort(1, 9));
        QCOMPARE(notices, 1);
        QVERIFY(!model.isBusy());
        QCOMPARE(model.rowCount(), 0);
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(closes(*seen), 1);
        monitor.handleAction("remove"); // nothing under way any more
        QCOMPARE(notices, 1);
    }

    // A transfer outlives USB events of other devices and stops when its own
    // device goes.
    void transferOutlivesOtherDevices()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        model.chooseDir(m_work.path() + "/outlive");
        int notices = 0;
        model.setDeviceLostNotice([&notices] { ++notices; });
        CDeviceMonitor monitor;
        connect(&monitor, &CDeviceMonitor::devicesChanged, &model, &LDataModel::onDevicesChanged);
        const auto seen = collect(model);
        QVERIFY(listCard(model, seen));
        // Objects the card no longer has keep the transfer going long enough
        // (10 ms each) for the events below to arrive while it runs.
        for (int k = 0; k < 300; ++k)
            model.append1(QStringLiteral("/DCIM/GONE/%1.JPG").arg(k), "2026-03-04 10:00:00",
                          QStringLiteral("%1.JPG").arg(k), "1", QString());
        QList<int> copied;
        connect(&model, &LDataModel::transferFinished, &m_popup,
                [&copied](int n, int, const QStringList&) { copied << n; }, Qt::QueuedConnection);
        seen->clear();
        model.loadAllSelectedItems();
        QVERIFY(model.isTransferBusy());
        monitor.handleAction("add", CDeviceMonitor::usbPort(1, 9));
        monitor.handleAction("remove", CDeviceMonitor::usbPort(1, 9));
        monitor.handleAction("remove", QString());
        QCOMPARE(notices, 0);
        QVERIFY(model.isTransferBusy());
        monitor.handleAction("remove", cardPort());
        QCOMPARE(notices, 1);
        QVERIFY(!model.isBusy());
        QCOMPARE(model.rowCount(), 0);
        QTRY_COMPARE(copied.size(), 1);
        QVERIFY(copied.first() <= 6);
        QCOMPARE(closes(*seen), 1);
    }

    // The list comes from a probe off the GUI thread; flush answers at once
    // with the last list.
    void flushProbesOffTheGuiThread()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        QSignalSpy listed(&model, &LDataModel::devicesListed);
        const QStringList before = model.flush();
        QVERIFY(before.isEmpty());
        QVERIFY(model.isProbing());
        QVERIFY(listed.wait(30000));
        QVERIFY(!model.isProbing());
        const QStringList names = listed.first().first().toStringList();
        QVERIFY(!names.filter(m_card->root()).isEmpty());
        QCOMPARE(model.flush(), names);
        // Picking while a probe runs lists the device that was shown.
        const int index = names.indexOf(names.filter(m_card->root()).first());
        const auto seen = collect(model);
        QVERIFY(model.isProbing());
        QVERIFY(model.changeDevice(index));
        QVERIFY(QTest::qWaitFor([&] { return closes(*seen) > 0; }, 60000));
        QTRY_COMPARE(model.rowCount(), 3);
    }

    // Cancel stops the thumbnails, still closes the phase and clears the busy flag.
    void cancelEndsTheListing()
    {
        LDataModel model;
        model.setFolderDevices({m_card->root()});
        model.chooseDir(m_work.path() + "/cancel");
        const auto seen = collect(model);
        const int index = cardIndex(model);
        QVERIFY(model.changeDevice(index));
        model.cancel();
        QVERIFY(QTest::qWaitFor([&] { return closes(*seen) > 0; }, 60000));
        QVERIFY(!model.isBusy());
        QVERIFY(itemCount(model) < 6);
    }

    // Shut-down in the middle of a listing and of a transfer joins both.
    void destroyedWhileBusy()
    {
        {
            auto model = std::make_unique<LDataModel>();
            model->setFolderDevices({m_card->root()});
            model->chooseDir(m_work.path() + "/gone");
            QVERIFY(model->changeDevice(cardIndex(*model)));
            QTest::qWait(20);
        }
        {
            LDataModel model;
            model.setFolderDevices({m_card->root()});
            model.chooseDir(m_work.path() + "/gone2");
            model.append1("/DCIM/100TEST/IMG_0001.JPG", "2026-03-01 09:15:30", "IMG_0001.JPG", "1", QString());
            model.loadAllSelectedItems();
        }
    }
};

BREVANTA_TEST_MAIN(TestDeviceImport)
#include "tst_deviceimport.moc"
