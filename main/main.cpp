#include "CAppSettings.h"
#include "CFuncManager.h"
#include "CQuitOnSignal.h"
#include "CThumbnailCache.h"
#ifdef BREVANTA_WITH_DEVICES
#include "CDeviceMonitor.h"
#include "LDataModel.h"
#endif

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFont>
#include <QLockFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QStandardPaths>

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

    QApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Olmiro"));
    QApplication::setOrganizationDomain(QStringLiteral("olmiro.com"));
    QApplication::setApplicationName(QStringLiteral("Olmiro Brevanta"));
    QApplication::setApplicationVersion(CAppSettings::version());

    // The crash folder is made even while no handler writes into it, so the
    // folder layout is the same from the first run on.
    const QString crashFolder = CAppSettings::configPath() + "/crash/";
    if (!QDir(crashFolder).exists())
        QDir().mkpath(crashFolder);

    QApplication::setFont(QFont(QStringLiteral("Arial"), 9));
    CThumbnailCache::instance();
    CQuitOnSignal quitOnSignal;

#ifdef BREVANTA_WITH_DEVICES
    // Made before the root object and gone after the engine; its destructor
    // stops and joins the device listing and the transfer.
    LDataModel deviceModel;
    // udev in place of the system's device-change message.
    CDeviceMonitor deviceMonitor;
    QObject::connect(&deviceMonitor, &CDeviceMonitor::devicesChanged, &deviceModel, &LDataModel::onDevicesChanged);
#endif
    CFuncManager funcManager;
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:///"));
    funcManager.registerQml(&engine);
#ifdef BREVANTA_WITH_DEVICES
    deviceModel.registerQml(&engine);
#endif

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
    qDebug() << "---main window loaded";

    const int code = QApplication::exec();

    // Edited pictures never outlive the run.
    QDir(CAppSettings::configPath() + "/tmp/").removeRecursively();
    return code;
}
