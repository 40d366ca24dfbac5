#include "AppFrame.h"
#include "base/CGlobalValue.h"
#include "DeviceFolderFixture.h"
#include "deviceimport/LDataModel.h"
#include "QmlTestLoader.h"
#include "TestMain.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

// The program's own back end and engine, with the device model it publishes.
struct Frame : AppFrame
{
    Frame() : devices(*backEnd.deviceModel()) {}

    LDataModel& devices;
};

} // namespace

// The device import window and its progress popup under a real engine.
class TestDeviceDialogs : public QObject
{
    Q_OBJECT

private slots:
    void loadsCleanly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("window") << "qml/dialog/CImportFromDeviceDialog.qml";
        QTest::newRow("popup") << "qml/dialog/LDialog.qml";
    }

    void loadsCleanly()
    {
        QFETCH(QString, file);
        Frame frame;
        QCOMPARE(frame.host(file), QStringList());
        QVERIFY(frame.made());
    }

    // The tool bar's "Import from device" opens the window once and shows it again later.
    void toolBarOpensTheWindow()
    {
        Frame frame;
        QCOMPARE(brevanta::test::loadQml(*frame.engine, QUrl(QStringLiteral("qrc:/main.qml"))), QStringList());
        QObject* window = frame.engine->rootObjects().value(0);
        QVERIFY(window);
        QObject* entry = window->findChild<QObject*>("importFromDevice");
        QVERIFY(entry);
        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(entry, "triggered"));
        QObject* dialog = nullptr;
        QTRY_VERIFY((dialog = window->findChild<QObject*>("importFromDeviceDialog")));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(dialog, "reject"));
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(QMetaObject::invokeMethod(entry, "triggered"));
        QTRY_VERIFY(dialog->property("visible").toBool());
        QCOMPARE(window->findChildren<QObject*>("importFromDeviceDialog").size(), 1);
        QCOMPARE(warnings.take(), QStringList());
    }

    // Pick the folder-backed card, see its days, import, and each phase's end
    // hands the transfer folder to the library scan.
    void importsFromACard()
    {
        DeviceFolderFixture card;
        QString error;
        QVERIFY2(card.create(&error), qPrintable(error));
        QTemporaryDir target;
        Frame frame;
        frame.devices.setFolderDevices({card.root()});
        QCOMPARE(frame.host("qml/dialog/CImportFromDeviceDialog.qml"), QStringList());
        QObject* dialog = frame.made();
        QVERIFY(dialog);
        QCOMPARE(dialog->property("selectedCount").toInt(), 0);

        brevanta::test::WarningCollector warnings;
        QVERIFY(QMetaObject::invokeMethod(dialog, "useFolder",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(target.path()).toString())));
        QCOMPARE(dialog->property("folder").toString(), target.path());
        QSignalSpy scans(CGlobalValue::instance(), &CGlobalValue::sigImportFromDevice);
        // The model asks for the listing's outcome from inside its end: a
        // whole listing must not report a problem.
        QSignalSpy problems(&frame.devices, &LDataModel::importProblem);
        QVERIFY(QMetaObject::invokeMethod(dialog, "refillDevices"));
        QObject* box = dialog->findChild<QObject*>("deviceBox");
        QVERIFY(box);
        // The probe runs off the GUI thread; its names fill the box when it ends.
        QTRY_VERIFY_WITH_TIMEOUT(!frame.devices.isProbing(), 30000);
        const int count = box->property("count").toInt();
        QVERIFY(count >= 1);
        // The user picks the card, which stands last in the list.
        QVERIFY(box->setProperty("currentIndex", count - 1));
        QVERIFY(frame.devices.isListingBusy());
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 1, 60000);
        QCOMPARE(scans.first().first().toString(), target.path());
        QCOMPARE(frame.devices.rowCount(), 3);
        QCOMPARE(problems.count(), 0);
        QCOMPARE(dialog->property("selectedCount").toInt(), 6);
        QObject* totals = dialog->findChild<QObject*>("totalsText");
        QVERIFY(totals && totals->property("text").toString().startsWith("Selected 6 files, "));
        auto* list = dialog->findChild<QQuickItem*>("groupList");
        QVERIFY(list);
        QTRY_COMPARE(list->property("count").toInt(), 3);

        QVERIFY(QMetaObject::invokeMethod(dialog, "startImport"));
        QTRY_COMPARE_WITH_TIMEOUT(scans.count(), 2, 60000);
        QCOMPARE(QDir(target.path()).entryList(QDir::Files).size(), 6);
        QVERIFY(!frame.devices.isBusy());
        // The device library's own notes on missing thumbnails are expected; nothing from QML is.
        QStringList qmlWarnings = warnings.take();
        qmlWarnings.erase(std::remove_if(qmlWarnings.begin(), qmlWarnings.end(),
                                         [](const QString& w) { return w.startsWith("Harnwick:"); }),
                          qmlWarnings.end());
        QCOMPARE(qmlWarnings, QStringList());
    }
};

BREVANTA_TEST_MAIN(TestDeviceDialogs)
#include "tst_devicedialogs.moc"
