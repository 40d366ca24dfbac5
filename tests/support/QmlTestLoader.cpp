#include "QmlTestLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <cstdio>

namespace brevanta::test {

namespace {

QMutex g_lock;
QStringList g_collected;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg && type != QtInfoMsg) {
        QMutexLocker locker(&g_lock);
        g_collected << text;
    }
    if (g_previous)
        g_previous(type, context, text);
}

} // namespace

WarningCollector::WarningCollector()
{
    g_previous = qInstallMessageHandler(collect);
}

WarningCollector::~WarningCollector()
{
    qInstallMessageHandler(g_previous);
    g_previous = nullptr;
}

QStringList WarningCollector::take()
{
    QMutexLocker locker(&g_lock);
    QStringList out;
    out.swap(g_collected);
    return out;
}

void chooseSceneGraph()
{
    // The offscreen platform makes its OpenGL contexts on an X display; with
    // none there is no OpenGL, and the first window would abort the test.
    if (QGuiApplication::platformName() != QLatin1String("offscreen") || !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        return;
    QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);
    std::fprintf(stderr,
                 "%s: the offscreen platform has no OpenGL without an X display, so the scene graph is drawn in "
                 "software; for OpenGL run it as CTest does: xvfb-run -a -s \"-screen 0 1920x1080x24\" %s\n",
                 qPrintable(QCoreApplication::applicationName()), qPrintable(QCoreApplication::applicationFilePath()));
}

QStringList loadQml(QQmlApplicationEngine& engine, const QUrl& url, int settleMs)
{
    WarningCollector collector;
    QStringList problems;
    const QMetaObject::Connection connection = QObject::connect(&engine, &QQmlEngine::warnings, &engine, [&problems](const QList<QQmlError>& errors) {
        for (const QQmlError& error : errors)
            problems << error.toString();
    });
    const int before = engine.rootObjects().size();
    engine.load(url);
    if (engine.rootObjects().size() == before)
        problems << QStringLiteral("no root object from %1").arg(url.toString());

    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < settleMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);

    QObject::disconnect(connection);
    for (const QString& line : collector.take())
        if (!problems.contains(line))
            problems << line;
    return problems;
}

} // namespace brevanta::test
