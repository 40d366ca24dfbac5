#pragma once

#include "base/CGlobalValue.h"
#include "CCompositionRoot.h"
#include "CFuncManager.h"
#include "hub/CModelManager.h"
#include "hub/CPreviewDataModel.h"
#include "QmlTestLoader.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// The whole back end as the program makes and publishes it, with its engine.
// The engine goes first (it refers to the back end), the back end last; the
// global UI state is put back for the next case.
struct AppFrame
{
    AppFrame()
    {
        engine = std::make_unique<QQmlApplicationEngine>();
        backEnd.publish(engine.get());
    }
    ~AppFrame()
    {
        engine.reset();
        CGlobalValue::instance()->setHaveImgFile(false);
        CGlobalValue::instance()->setCurrentView(QStringLiteral("View"));
    }
    AppFrame(const AppFrame&) = delete;
    AppFrame& operator=(const AppFrame&) = delete;

    CFuncManager* funcManager() const { return backEnd.funcManager(); }
    CModelManager* hub() const { return funcManager()->modelManager(); }
    CPreviewDataModel* model() const { return hub()->previewModel(); }
    QStringList loadMain() { return brevanta::test::loadQml(*engine, QUrl(QStringLiteral("qrc:/main.qml"))); }
    // Loads one component alone inside ComponentHost.qml of this folder.
    QStringList host(const QString& file)
    {
        engine->rootContext()->setContextProperty(QStringLiteral("componentUnderTest"), file);
        return brevanta::test::loadQml(*engine, QUrl::fromLocalFile(QFINDTESTDATA("ComponentHost.qml")));
    }
    // The component host() made; null when it could not be made.
    QObject* made() const
    {
        QObject* root = engine->rootObjects().value(0);
        return root ? root->property("made").value<QObject*>() : nullptr;
    }
    // Imports a folder through the tool bar's own call, as "Import a Media
    // Fold" does, and waits until its photos are shown and the import dialog
    // has gone. The main window must be loaded.
    void importThroughToolBar(const QString& folder, int photos)
    {
        QVERIFY(QMetaObject::invokeMethod(find("toolBar"), "scanPath",
                                          Q_ARG(QVariant, QUrl::fromLocalFile(folder).toString())));
        QTRY_COMPARE_WITH_TIMEOUT(model()->showlength(), photos, 20000);
        QObject* manager = find("dialogManager");
        QVERIFY(manager);
        QTRY_VERIFY(!manager->property("importDialog").value<QObject*>()
                    || !manager->property("importDialog").value<QObject*>()->property("visible").toBool());
    }
    QQuickWindow* window() const { return qobject_cast<QQuickWindow*>(engine->rootObjects().value(0)); }
    // Gives the main window the keyboard. The display takes a focus request
    // only when it is newer than its last focus change, and the request
    // carries the last server time this process has seen, which another
    // test's window on the same display may have passed; setting the title
    // again makes the server send this process its time first.
    bool activate()
    {
        QQuickWindow* shown = window();
        for (int attempt = 0; shown && attempt < 5; ++attempt) {
            shown->setTitle(shown->title());
            QTest::qWait(50);
            shown->requestActivate();
            if (QTest::qWaitForWindowActive(shown, 2000))
                return true;
        }
        return false;
    }
    template <typename T = QObject>
    T* find(const char* name) const
    {
        QObject* root = engine->rootObjects().value(0);
        return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    CCompositionRoot backEnd;
    std::unique_ptr<QQmlApplicationEngine> engine;
};
