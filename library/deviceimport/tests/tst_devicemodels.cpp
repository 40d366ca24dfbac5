/*
 * Exercises the import data model with literal rows instead of a device, and the device monitor
 * with literal action names. The test slots go through append1, then read back the day groups by
 * row and the items inside a group through getItemInfoModel1. Totals listens to
 * selectedInfoChanged and adds up what it reports, so the sums show whether the model signals
 * exactly the changes it makes. The last test joins both halves by connecting the monitor's signal
 * to a model.
 */
#include "deviceimport/CDeviceMonitor.h"
#include "deviceimport/ItemInfoModel.h"
#include "deviceimport/LDataModel.h"
#include "TestMain.h"

#include <QDir>
#include <QSignalSpy>
#include <QStandardPaths>

// The date groups and the selection totals of the device import models,
// fed the way the listing feeds them; and the device monitor's reaction.
class TestDeviceModels : public QObject
{
    Q_OBJECT

    static QVariant role(const QAbstractItemModel& model, int row, const char* name)
    {
        // The name must be one that roleNames() offers: for an unknown one QHash::key() gives 0,
        // which is the display role.
        const QHash<int, QByteArray> roles = model.roleNames();
        return model.data(model.index(row, 0), roles.key(name));
    }

    // Running totals as the dialog keeps them.
    struct Totals
    {
        // Has to be constructed before the first append, because it hears only of changes
        // signalled after it connects.
        explicit Totals(LDataModel& model)
        {
            QObject::connect(&model, &LDataModel::selectedInfoChanged, [this](const QString& state, int n, int size) {
                // "clear" resets the sums and its numbers are ignored. Other states carry signed
                // differences, so deselecting an item lowers both sums.
                if (state == QLatin1String("clear")) {
                    count = 0;
                    bytes = 0;
                    return;
                }
                count += n;
                bytes += size;
            });
        }
        int count = 0;
        // Wider than the int the signal carries, since many files together can exceed it.
        qint64 bytes = 0;
    };

private slots:
    void defaultFolderIsUnderPictures()
    {
        LDataModel model;
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        // The slash demands a folder below Pictures, not Pictures itself.
        QVERIFY(model.targetFolder().startsWith(pictures + "/"));
        QVERIFY(QDir(model.targetFolder() + "/Thumbnail").exists());
    }

    void groupsByDay_data()
    {
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QList<int>>("counts");
        // The first two times share a day and fall into row 0, the third opens row 1, hence the
        // counts 2 and 1.
        QTest::newRow("two days") << QStringList{"2026-03-02 10:00:00", "2026-03-02 09:00:00", "2026-03-01 08:00:00"}
                                  << QStringList{"2026-03-02", "2026-03-01"} << QList<int>{2, 1};
        // A text shorter than a full date serves as the key as it stands, so both rows meet in one
        // group.
        QTest::newRow("short date") << QStringList{"2026-3", "2026-3"} << QStringList{"2026-3"} << QList<int>{2};
        // A row without a date is accepted too and gets a group of its own.
        QTest::newRow("no date") << QStringList{"", "2026-03-01 08:00:00"} << QStringList{"", "2026-03-01"}
                                 << QList<int>{1, 1};
    }

    void groupsByDay()
    {
        QFETCH(QStringList, times);
        QFETCH(QStringList, keys);
        QFETCH(QList<int>, counts);
        LDataModel model;
        Totals totals(model);
        // Appended items start out selected, so the totals grow with no selecting call: "two days"
        // ends at 3 items and 300 bytes.
        for (int k = 0; k < times.size(); ++k)
            QVERIFY(model.append1(QString("id%1").arg(k), times.at(k), QString("f%1.jpg").arg(k), "100", QString()));
        QCOMPARE(model.rowCount(), keys.size());
        for (int row = 0; row < keys.size(); ++row) {
            QCOMPARE(role(model, row, "time_role").toString(), keys.at(row));
            QCOMPARE(role(model, row, "num_role").toInt(), counts.at(row));
            // A group's item model must know the row that the group has in the outer model.
            QCOMPARE(model.getItemInfoModel1(row)->parentIndex(), row);
        }
        QCOMPARE(totals.count, times.size());
        QCOMPARE(totals.bytes, qint64(100) * times.size());
        // A row just past the end and a negative one both give null instead of the nearest group.
        QVERIFY(!model.getItemInfoModel1(keys.size()));
        QVERIFY(!model.getItemInfoModel1(-1));
    }

    void newestArrivalStandsOnTop()
    {
        LDataModel model;
        model.append1("a", "2026-03-01 10:00:00", "a.jpg", "1", QString());
        // Arrives second but was taken an hour earlier, which tells order of arrival from order of
        // time.
        model.append1("b", "2026-03-01 09:00:00", "b.jpg", "not a number", QString());
        ItemInfoModel* items = model.getItemInfoModel1(0);
        QCOMPARE(role(*items, 0, "id_role").toString(), QString("b"));
        QCOMPARE(role(*items, 1, "id_role").toString(), QString("a"));
        // A size that does not parse as a number becomes 0, and the row is kept.
        QCOMPARE(items->item(0)->size, 0);
        QVERIFY(!role(*items, 0, "dtime_role").isValid());
    }

    // Totals move only by items whose state really changes.
    void selectionCountsOnlyChanges()
    {
        LDataModel model;
        Totals totals(model);
        model.append1("a", "2026-03-02 10:00:00", "a.jpg", "10", QString());
        model.append1("b", "2026-03-02 11:00:00", "b.jpg", "20", QString());
        model.append1("c", "2026-03-01 10:00:00", "c.jpg", "40", QString());
        QCOMPARE(totals.count, 3);
        QCOMPARE(totals.bytes, qint64(70));

        QVERIFY(model.selectedAllByIndex(0, true)); // already selected: nothing moves
        QCOMPARE(totals.count, 3);
        ItemInfoModel* day2 = model.getItemInfoModel1(0);
        // Row 0 of this group is "b", the later arrival, so the calls below deselect the item of
        // 20 bytes.
        const int selected = day2->roleNames().key("selected_role");
        QVERIFY(day2->setData(day2->index(0), false, selected));
        QCOMPARE(totals.count, 2);
        QVERIFY(day2->setData(day2->index(0), false, selected)); // the same state again
        QCOMPARE(totals.count, 2);
        QCOMPARE(day2->selectedCount(), 1);
        // Only "b" is left to change here: the count goes from 2 to 3 and the bytes return to 10 +
        // 20 + 40.
        QVERIFY(model.selectedAll(true));
        QCOMPARE(totals.count, 3);
        QCOMPARE(totals.bytes, qint64(70));
        QVERIFY(model.selectedAll(false));
        QCOMPARE(totals.count, 0);
        QCOMPARE(totals.bytes, qint64(0));
        // Row 1 is the older day, which holds "c" alone, so exactly 1 item and 40 bytes come back.
        QVERIFY(model.selectedAllByIndex(1, true));
        QCOMPARE(totals.count, 1);
        QCOMPARE(totals.bytes, qint64(40));
        // False stands for a row that does not exist, not for a call that changed nothing: there
        // are two groups, so row 2 is out of range, as is item 5 below.
        QVERIFY(!model.selectedAllByIndex(2, true));
        QVERIFY(!day2->setData(day2->index(5), true, selected));
    }

    void clearDropsGroupsAndRowsStillQueued()
    {
        LDataModel model;
        model.append1("a", "2026-03-02 10:00:00", "a.jpg", "10", QString());
        emit model.appendSignal("b", "2026-03-01 10:00:00", "b.jpg", "1", QString()); // queued
        // The row emitted above is delivered only by processEvents(), after this call, and must
        // not turn up in the emptied model.
        model.clear();
        QCoreApplication::processEvents();
        QCOMPARE(model.rowCount(), 0);
        model.append1("c", "2026-03-01 10:00:00", "c.jpg", "1", QString());
        // Group numbering starts again from 0 after a clear.
        QCOMPARE(model.getItemInfoModel1(0)->parentIndex(), 0);
    }

    void chooseDirTakesPathsAndUrls()
    {
        QTemporaryDir dir;
        LDataModel model;
        // In a URL a bare "#" starts the fragment, so this folder name survives only if the text
        // is converted back as a URL and not merely stripped of its scheme.
        model.chooseDir(QUrl::fromLocalFile(dir.path() + "/a b#1").toString());
        QCOMPARE(model.targetFolder(), dir.path() + "/a b#1");
        QVERIFY(QDir(dir.path() + "/a b#1/Thumbnail").exists());
        model.chooseDir(dir.path() + "/c/");
        QCOMPARE(model.targetFolder(), dir.path() + "/c");
        // An empty choice keeps the folder set before.
        model.chooseDir(QString());
        QCOMPARE(model.targetFolder(), dir.path() + "/c");
    }

    // Only additions and removals count as a device change, and a change with
    // nothing under way leaves the groups alone.
    void monitorReactsToAddAndRemoveOnly()
    {
        CDeviceMonitor monitor;
        QSignalSpy changed(&monitor, &CDeviceMonitor::devicesChanged);
        for (const char* action : {"bind", "change", "", "add", "unbind", "remove"})
            monitor.handleAction(action, CDeviceMonitor::usbPort(3, 12));
        // Of the six actions only "add" and "remove" get through, in the order given; the port
        // numbers are padded to three digits.
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed.at(0), (QList<QVariant>{"add", "usb:003,012"}));
        QCOMPARE(changed.at(1), (QList<QVariant>{"remove", "usb:003,012"}));

        LDataModel model;
        int notices = 0;
        model.setDeviceLostNotice([&notices] { ++notices; });
        connect(&monitor, &CDeviceMonitor::devicesChanged, &model, &LDataModel::onDevicesChanged);
        model.append1("a", "2026-03-02 10:00:00", "a.jpg", "10", QString());
        monitor.handleAction("add");
        QCOMPARE(notices, 0);
        QCOMPARE(model.rowCount(), 1);
        // Called directly for its result: even a removal is answered with false while nothing is
        // under way.
        QVERIFY(!model.onDevicesChanged("remove", "usb:003,012"));
    }
};

// The class has Q_OBJECT inside a .cpp, so the generated .moc has to be included after it, or its
// meta-object would be undefined.
BREVANTA_TEST_MAIN(TestDeviceModels)
#include "tst_devicemodels.moc"
