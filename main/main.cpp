#include "base/analytics.h"
#include "base/CAppSettings.h"
#include "base/CGlobalValue.h"
#include "CCompositionRoot.h"
#include "CFuncManager.h"
#include "CQuitOnSignal.h"
#include "hub/CModelManager.h"

#include "CCrashHandler.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>

#include <memory>

namespace {

// The lock lives in the user's own runtime folder: in the shared temp folder
// one user's running program would keep every other user's from starting.
QString lockFilePath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QDir folder(runtime.isEmpty() ? QDir::tempPath() : runtime);
    return folder.absoluteFilePath(QStringLiteral("brevanta_singleton.lock"));
}

bool haveDisplay()
{
    return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsSet("DISPLAY")
        || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}

void placeWindow(QQuickWindow* window, QScreen* screen)
{
    if (window->height() < 1920) {
        window->setWindowState(Qt::WindowMaximized);
        return;
    }
    const QRect area = screen->availableGeometry();
    window->setPosition(area.x() + (area.width() - window->width()) / 2,
                        area.y() + (area.height() - window->height()) / 2);
}

// A scripted run, for the start-up tests and for trying Auto Sort on a
// large folder: the folder named by BREVANTA_SORT_FOLDER is imported at start
// and then sorted in the background with every option on, as the tool bar and
// its dialog would.
void startScriptedSort(CFuncManager* funcs)
{
    const QString folder = qEnvironmentVariable("BREVANTA_SORT_FOLDER");
    if (folder.isEmpty())
        return;
    auto started = std::make_shared<bool>(false);
    QObject::connect(funcs, &CFuncManager::loadIndex, funcs, [funcs, started] {
        if (*started)
            return;
        *started = true;
        qInfo() << "---scripted sort started";
        CGlobalValue* global = CGlobalValue::instance();
        global->setFace(true);
        global->setAddr(true);
        global->setDate(true);
        global->setFeat(true);
        funcs->modelManager()->classify(true);
    });
    funcs->scan(folder);
}

} // namespace

int main(int argc, char** argv)
{
    QLockFile lock(lockFilePath());
    if (!lock.tryLock(100))
        return -1;

    if (!haveDisplay()) {
        qWarning("Brevanta needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.");
        return -1;
    }

    CCompositionRoot::prepareApplication();
    QApplication app(argc, argv);
    CCompositionRoot::setApplicationIdentity();

    // Dumps only, nothing uploaded. No folder, no handler: the program runs on.
    const QString crashFolder = CAppSettings::configPath() + "/crash/";
    if (!QDir(crashFolder).exists())
        QDir().mkpath(crashFolder);
    if (QFileInfo(crashFolder).isDir())
        installCrashHandler(crashFolder);

    CQuitOnSignal quitOnSignal;
    CCompositionRoot backEnd;
    QQmlApplicationEngine engine;
    backEnd.publish(&engine);

    const QUrl mainUrl(QStringLiteral("qrc:/main.qml"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreated, &app,
        [mainUrl](QObject* object, const QUrl& url) {
            if (!object && url == mainUrl)
                QCoreApplication::exit(-1);
        },
        Qt::QueuedConnection);
    engine.load(mainUrl);
    if (engine.rootObjects().isEmpty())
        return -1;

    if (auto* window = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst())) {
        QScreen* screen = QGuiApplication::screenAt(window->position());
        if (!screen)
            return -1;
        placeWindow(window, screen);
    }
    qInfo() << "---main window loaded";
    startScriptedSort(backEnd.funcManager());

    const int code = QApplication::exec();

    // Edited pictures never outlive the run.
    QDir(CAppSettings::configPath() + "/tmp/").removeRecursively();
    // The usage counts, while the back end still exists; each batch is bounded.
    analytics::instance()->flush();
    return code;
}
