// Starts the program's back end and main window over a given library folder,
// imports it through the tool bar's own call, and writes screenshots of the
// grid, the list and the import progress dialog.
//
//   brevanta_screenshot <library folder> <output folder> [width height]
//
// Runs with a temporary home, so the user's settings are never touched; under
// Xvfb: xvfb-run -a -s "-screen 0 1920x1080x24" brevanta_screenshot ...
#include "CCompositionRoot.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdlib>

namespace {

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits until the grid shows at least one photo and its count stops growing.
int waitForImport(QObject* grid, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    int last = -1;
    int stableFor = 0;
    while (timer.elapsed() < timeoutMs) {
        settle(200);
        const int count = grid->property("count").toInt();
        stableFor = (count == last && count > 0) ? stableFor + 200 : 0;
        last = count;
        if (stableFor >= 1000)
            break;
    }
    return last;
}

bool shoot(QQuickWindow* window, const QString& folder, const QString& name)
{
    settle(500);
    const QString path = QDir(folder).filePath(name + ".png");
    const bool saved = window->grabWindow().save(path);
    QTextStream(stdout) << (saved ? "wrote " : "could not write ") << path << "\n";
    return saved;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        QTextStream(stderr) << "usage: brevanta_screenshot <library folder> <output folder> [width height]\n";
        return 2;
    }
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        ::setenv(variable, QFile::encodeName(home.path()).constData(), 1);

    CCompositionRoot::prepareApplication();
    QApplication app(argc, argv);
    CCompositionRoot::setApplicationIdentity();

    const QString library = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString output = QString::fromLocal8Bit(argv[2]);
    const int width = argc > 4 ? std::atoi(argv[3]) : 1366;
    const int height = argc > 4 ? std::atoi(argv[4]) : 768;
    QDir().mkpath(output);

    CCompositionRoot backEnd;
    QQmlApplicationEngine engine;
    backEnd.publish(&engine);
    engine.load(QUrl(QStringLiteral("qrc:/main.qml")));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        QTextStream(stderr) << "the main window did not load\n";
        return 1;
    }
    window->resize(width, height);
    settle(500);

    QObject* toolBar = window->findChild<QObject*>(QStringLiteral("toolBar"));
    QObject* grid = window->findChild<QObject*>(QStringLiteral("iconGrid"));
    QObject* preview = window->findChild<QObject*>(QStringLiteral("previewArea"));
    QObject* dialogs = window->findChild<QObject*>(QStringLiteral("dialogManager"));
    if (!toolBar || !grid || !preview || !dialogs) {
        QTextStream(stderr) << "the main window lacks the tool bar, grid, preview area or dialog manager\n";
        return 1;
    }
    // The same call the tool bar's "Import a Media Fold" makes.
    QMetaObject::invokeMethod(toolBar, "scanPath", Q_ARG(QVariant, QUrl::fromLocalFile(library).toString()));
    const int photos = waitForImport(grid, 120000);
    QTextStream(stdout) << photos << " photos in the grid\n";

    bool ok = shoot(window, output, QStringLiteral("grid"));
    QMetaObject::invokeMethod(preview, "showTableView");
    ok = shoot(window, output, QStringLiteral("list")) && ok;
    QMetaObject::invokeMethod(preview, "showIconView");
    QMetaObject::invokeMethod(dialogs, "showImportDialog");
    if (QObject* dialog = dialogs->property("importDialog").value<QObject*>())
        QMetaObject::invokeMethod(dialog, "setImportProgres", Q_ARG(QVariant, photos / 2), Q_ARG(QVariant, photos));
    ok = shoot(window, output, QStringLiteral("import")) && ok;
    return ok && photos > 0 ? 0 : 1;
}
