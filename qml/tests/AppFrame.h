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
    template <typename T = QObject>
    T* find(const char* name) const
    {
        QObject* root = engine->rootObjects().value(0);
        return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
    }

    CCompositionRoot backEnd;
    std::unique_ptr<QQmlApplicationEngine> engine;
};
