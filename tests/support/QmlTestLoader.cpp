#include "QmlTestLoader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlApplicationEngine>
#include <QQmlError>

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
