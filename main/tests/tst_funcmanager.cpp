/*
 * Checks the back end as QML meets it: an empty CFuncManager, its URL helpers, the names it
 * publishes and the real main window. The QML cases follow one path: build the back end, publish
 * it to an engine, then load a document and compare the list of problems from loadQml() with an
 * empty list. Objects are published before the load, because bindings look them up while the
 * document is being created. One case feeds the loader a broken document, since an empty list
 * proves something only if faults do reach it.
 */
#include "base/CAppSettings.h"
#include "CCompositionRoot.h"
#include "CFuncManager.h"
#ifdef BREVANTA_WITH_DEVICES
#include "deviceimport/LDataModel.h"
#endif
#include "QmlTestLoader.h"
#include "TestMain.h"

#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>

class TestFuncManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(QStringLiteral("Olmiro"));
        QCoreApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
    }

    void nothingImportedYet()
    {
        CFuncManager manager;
        QCOMPARE(manager.getImageCount(), 0);
        // Index 0 is already out of range in an empty manager, so it gives an empty string just as
        // -1 does.
        QCOMPARE(manager.getImageToList(0), QString());
        QCOMPARE(manager.getImageToList(-1), QString());
        QCOMPARE(manager.currentPath(), QDir::currentPath());
    }

    // What QML's file dialogs give and take, through the one URL helper pair.
    void urlsForQml()
    {
        CFuncManager manager;
        // The space and the # must survive the round trip; a # read as the start of a fragment
        // would cut the path to "/tmp/a b".
        QCOMPARE(manager.localPath(QUrl::fromLocalFile("/tmp/a b#c")), QString("/tmp/a b#c"));
        QCOMPARE(manager.localPath(QUrl("https://example.org/a")), QString());
        QCOMPARE(manager.fileUrl("/tmp/a b"), QString("file:///tmp/a%20b"));
    }

    // The program's wiring: the main window sees the root object and, where
    // the program imports from devices, the device model.
    void mainWindowLoadsCleanly()
    {
        // Declared before the engine, so it is destroyed after it and the QML never outlives the
        // objects it is bound to.
        CCompositionRoot backEnd;
        QQmlApplicationEngine engine;
        backEnd.publish(&engine);
        QCOMPARE(brevanta::test::loadQml(engine, QUrl(QStringLiteral("qrc:/main.qml"))), QStringList());
#ifdef BREVANTA_WITH_DEVICES
        const QVariant devices = engine.rootContext()->contextProperty(QStringLiteral("LDataModel"));
        QCOMPARE(devices.value<QObject*>(), static_cast<QObject*>(backEnd.deviceModel()));
#endif
        QVERIFY(backEnd.funcManager()->modelManager());
    }

    void backEndIsPublished()
    {
        CFuncManager manager;
        QQmlApplicationEngine engine;
        manager.registerQml(&engine);
        // Each property binds to one published name, so a missing name or method shows up either
        // as a load problem or as a wrong value below.
        const QString qml = QStringLiteral(R"(
            import QtQuick 2.12
            import com.olmiro.func 1.0
            Item {
                property int count: FuncMgr.getImageCount()
                property string version: AppInfo.version()
                property string view: GlobalValue.currentView
                property int length: Setup.photolength
                property bool autoUpdate: Setup.automaticupdate
                property string config: AppInfo.configPath()
            })");
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Probe.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(qml.toUtf8());
        // Closing flushes the text to disk before the engine reads the file by its URL.
        file.close();
        QCOMPARE(brevanta::test::loadQml(engine, QUrl::fromLocalFile(file.fileName()), 0), QStringList());
        QObject* root = engine.rootObjects().value(0);
        QVERIFY(root);
        QCOMPARE(root->property("count").toInt(), 0);
        QCOMPARE(root->property("version").toString(), QStringLiteral("2.5.0"));
        QCOMPARE(root->property("view").toString(), QStringLiteral("View"));
        QCOMPARE(root->property("length").toInt(), 2);
        QCOMPARE(root->property("autoUpdate").toBool(), true);
        QCOMPARE(root->property("config").toString(), CAppSettings::configPath());
    }

    void strictLoaderReportsBindingWarnings()
    {
        QQmlApplicationEngine engine;
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Broken.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The syntax is valid and the item can be created; only evaluating the width binding
        // fails, so this is a run-time warning and not a load error.
        file.write("import QtQuick 2.12\nItem { width: missingThing.width }\n");
        file.close();
        const QStringList problems = brevanta::test::loadQml(engine, QUrl::fromLocalFile(file.fileName()), 0);
        QVERIFY(!problems.isEmpty());
        QVERIFY(problems.join(' ').contains(QStringLiteral("missingThing")));
    }

    void funcManagerIsNotCreatable()
    {
        CFuncManager manager;
        QQmlApplicationEngine engine;
        manager.registerQml(&engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick 2.12\nimport com.olmiro.func 1.0\nFuncManager {}", QUrl());
        QVERIFY(component.isError());
        // The text matters: an unregistered name would also make the component fail, but with a
        // different message.
        QVERIFY(component.errorString().contains(QStringLiteral("Cannot create")));
    }
};

BREVANTA_TEST_MAIN(TestFuncManager)
#include "tst_funcmanager.moc"
